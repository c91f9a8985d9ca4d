// varnetctl's device commands run as a program: send with the simulator and
// its trace file, devices, and sim driving a simulator through its socket.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "sim/sim_control_server.h"
#include "sim/sim_setup.h"
#include "tests/link/link_test_support.h"

using namespace linktest;

namespace {

// Path of the built tool, under the directory the VARNET_BIN_DIR macro names; SetUp skips every
// test when nothing is there.
QString Tool() { return QString::fromUtf8(VARNET_BIN_DIR) + u"/varnetctl"_qs; }

// Result of one run: code stays -1 and both texts stay empty when the process does not finish, so
// such a run fails every exit-code check below.
struct ToolRun {
    int code = -1;
    QString out, err;
};

ToolRun Varnetctl(const QStringList& args)
{
    QProcess p;
    p.start(Tool(), args);
    ToolRun r;
    // Waits up to 60 seconds; a process that failed to start also returns false here, leaving the
    // defaults in r.
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Parses a --sim-trace file into its lines; a file that cannot be opened, as when the tool wrote
// no trace, gives an empty vector, and any line SimTrace::ParseLine refuses is dropped.
std::vector<SimTraceLine> ReadTrace(const QString& path)
{
    std::vector<SimTraceLine> lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& l : f.readAll().split('\n')) {
        SimTraceLine line;
        if (SimTrace::ParseLine(l.toStdString(), line)) lines.push_back(line);
    }
    return lines;
}

// Leaves a socket file at `path` that nobody listens on, as a killed
// simulator would; the closed descriptor, or -1.
int socket_fd_bound_and_closed(const std::string& path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The zero-initialised address keeps the last byte of sun_path zero, so the copied path stays
    // terminated; a longer path is cut short.
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket file, but the socket never listens; closing it leaves the file
    // behind with nobody accepting on it.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) return -1;
    close(fd);
    // Callers only test the sign of the returned number, as the descriptor is already closed.
    return fd;
}

class VarnetctlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body, so a build without the tool reports these tests
        // as skipped.
        if (!QFileInfo::exists(Tool())) GTEST_SKIP() << "varnetctl not built";
    }
    QString TracePath(const QString& name) const { return dir.path() + u"/"_qs + name; }
    // Each test gets its own directory for trace files and sockets, removed when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST_F(VarnetctlTest, SendShowsTheReportsOfEachForm)
{
    // The same four settings are sent over each of the three forms below.
    const QStringList settings = {u"send"_qs, u"settings"_qs, u"alttab=1"_qs, u"sleep=5"_qs, u"respond=3"_qs};
    // Cable: the framing, the announce, the packet, ConfigEnd, with their acknowledges.
    ToolRun r = Varnetctl(settings + QStringList{u"--simulate=vn87:cable"_qs, u"--sim-trace"_qs, TracePath(u"c"_qs)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    std::vector<SimTraceLine> lines = ReadTrace(TracePath(u"c"_qs));
    const char* ops[] = {"set-feature", "get-feature", "set-feature", "get-feature", "set-feature", "set-feature", "get-feature"};
    // ASSERT rather than EXPECT, so the indexing into ops and lines below stays in range.
    ASSERT_EQ(lines.size(), std::size(ops));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].iface, "cmd");
        EXPECT_EQ(lines[i].op, ops[i]);
    }
    EXPECT_EQ(PayloadOf(lines[0]), Pad(Bytes("04 18")));
    EXPECT_EQ(PayloadOf(lines[2]), Pad(Bytes("04 17 01 00 00 00 00 00 01")));
    // The packet report is compared whole: Pad's result is indexed up to byte 63, where the last
    // two bytes must be AA 55.
    std::vector<uint8_t> packet = Pad(Bytes("00 01 01 00 00 00 05 00 03"));
    packet[62] = 0xAA;
    packet[63] = 0x55;
    EXPECT_EQ(PayloadOf(lines[4]), packet);
    EXPECT_EQ(PayloadOf(lines[5]), Pad(Bytes("04 02")));
    // The vn87 layout's command delay of 10 ms sits between the reports.
    EXPECT_GE(lines[1].micros - lines[0].micros, 10000);

    // Receiver: one request and its answer.
    r = Varnetctl(settings + QStringList{u"--simulate=vn104:receiver"_qs, u"--sim-trace"_qs, TracePath(u"r"_qs)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    lines = ReadTrace(TracePath(u"r"_qs));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].iface, "rcv");
    EXPECT_EQ(lines[0].op, "write");
    // Only the first 20 written bytes are compared; the rest of the receiver's request is not
    // checked.
    EXPECT_EQ(std::vector<uint8_t>(lines[0].bytes.begin(), lines[0].bytes.begin() + 20),
              Bytes("00 07 10 00 00 01 01 00 00 00 05 00 03 00 00 00 00 00 AA 55"));
    EXPECT_EQ(lines[1].op, "read");

    // Bluetooth: nothing.
    r = Varnetctl(settings + QStringList{u"--simulate=vn104:bluetooth"_qs, u"--sim-trace"_qs, TracePath(u"b"_qs)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"skipped"_qs));
    // ReadTrace is empty both for an empty trace and for a missing file, so either passes.
    EXPECT_TRUE(ReadTrace(TracePath(u"b"_qs)).empty());
}

TEST_F(VarnetctlTest, EveryCommandCanBeSent)
{
    struct Case {
        const char* desc;
        QStringList args;
    };
    const Case cases[] = {
        {"vn75:cable", {u"clock"_qs, u"slot=2"_qs, u"time=2025-12-31T23:59:58"_qs}},
        {"vn104:cable", {u"keymap"_qs, u"04=2:0x05"_qs, u"fn.29=6:1"_qs}},
        {"vn104:receiver", {u"keyentry"_qs, u"key=04"_qs, u"assign=2:0x05"_qs}},
        {"vn104:receiver", {u"resetkeymap"_qs}},
        {"vn104:cable", {u"macros"_qs, u"macro=1:2/65/20,3/65/20"_qs, u"macro2=2:"_qs}},
        {"vn104:cable", {u"light"_qs, u"mode=3"_qs, u"color=FF8000"_qs, u"brightness=4"_qs}},
        {"vn104:receiver", {u"sidelight"_qs, u"value=35"_qs}},
        {"vn87:cable", {u"userlight"_qs, u"all=FFFFFF"_qs}},
        {"vn75:cable", {u"screen"_qs, u"slot=1"_qs, u"frames=2"_qs}},
        {"vn104:cable", {u"readcolours"_qs}},
        {"vn104:cable", {u"liveframe"_qs, u"all=00FF00"_qs}},
        {"vn104:receiver", {u"musicframe"_qs, u"heights=1,2,3,9"_qs}},
        {"vn75:receiver", {u"resetall"_qs}},
        {"vn75:receiver", {u"battery"_qs}},
    };
    // Numbers the trace files 1, 2, ... so no case reads another case's trace.
    int n = 0;
    for (const Case& c : cases) {
        // Labels each failure with the command words of its case.
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const QString trace = TracePath(QString::number(++n));
        const ToolRun r = Varnetctl(QStringList{u"send"_qs} + c.args +
                                QStringList{u"--simulate="_qs + QString::fromLatin1(c.desc), u"--sim-trace"_qs, trace});
        EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
        // Each case must print ': done' and leave at least one traced report.
        EXPECT_TRUE(r.out.contains(u": done"_qs)) << r.out.toStdString();
        EXPECT_FALSE(ReadTrace(trace).empty());
    }
    // Mistakes are told, not sent.
    EXPECT_EQ(Varnetctl({u"send"_qs, u"settings"_qs, u"colour=1"_qs, u"--simulate"_qs}).code, 2);
    EXPECT_EQ(Varnetctl({u"send"_qs, u"settings"_qs, u"sleep=x"_qs, u"--simulate"_qs}).code, 2);
    EXPECT_EQ(Varnetctl({u"send"_qs, u"nothing"_qs, u"--simulate"_qs}).code, 2);
    // An unknown model exits with 1, where the argument mistakes above exit with 2.
    EXPECT_EQ(Varnetctl({u"send"_qs, u"settings"_qs, u"--simulate=vn999"_qs}).code, 1);
}

TEST_F(VarnetctlTest, DevicesListsTheClassification)
{
    // One simulated model in two forms; the JSON output is one array with an object per listed
    // device.
    const ToolRun r = Varnetctl({u"devices"_qs, u"--json"_qs, u"--simulate=vn75:cable,receiver"_qs});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_EQ(list.size(), 9);
    QStringList roles;
    // Collects each entry's role in the order listed; the expected list fixes both the roles and
    // their order across the nine entries.
    for (const QJsonValue& v : list) roles << v.toObject()[u"role"_qs].toString();
    EXPECT_EQ(roles, (QStringList{u"closed"_qs, u"closed"_qs, u"notify"_qs, u"screen"_qs, u"command"_qs,
                                  u"closed"_qs, u"closed"_qs, u"notify"_qs, u"receiver"_qs}));
    // On the machine's own hidraw devices it runs without error, keyboard or not.
    EXPECT_EQ(Varnetctl({u"devices"_qs}).code, 0);
}

TEST_F(VarnetctlTest, SimCommandsDriveASimulatorThroughItsSocket)
{
    // A simulator set up with the models read from the source tree's data folder, served on a
    // socket in the test directory.
    auto sim = SimBackend::Create();
    const Catalogue catalogue = [] {
        Catalogue c;
        const QString data = QString::fromUtf8(VARNET_SOURCE_DIR) + u"/data"_qs;
        ReadCatalogue(data + u"/config.xml"_qs, data, c);
        return c;
    }();
    SetUpSimulator(*sim, LoadSimModels(catalogue, QString::fromUtf8(VARNET_SOURCE_DIR) + u"/data"_qs), SimChoice{101, {0}});
    SimControlServer server(sim);
    const QString socket = dir.path() + u"/sim.sock"_qs;
    ASSERT_TRUE(server.Start(socket.toStdString()));
    // Runs 'varnetctl sim --sim-socket <socket>' followed by the given words; each call is a
    // separate process.
    auto sim_ = [&](const QStringList& words) {
        return Varnetctl(QStringList{u"sim"_qs, u"--sim-socket"_qs, socket} + words);
    };
    EXPECT_EQ(sim_({u"mode"_qs, u"receiver"_qs}).code, 0);
    EXPECT_EQ(sim_({u"battery"_qs, u"42"_qs}).code, 0);
    EXPECT_EQ(sim_({u"unlink"_qs}).code, 0);
    EXPECT_EQ(sim_({u"fault"_qs, u"busy"_qs, u"3"_qs}).code, 0);
    EXPECT_EQ(sim_({u"unplug"_qs, u"receiver"_qs, u"3"_qs}).code, 0);
    // The effects are read straight from the simulator object the server shares, not through the
    // tool.
    EXPECT_EQ(sim.get()->Memory(0).battery, 42);
    EXPECT_FALSE(sim->Memory(0).linked);
    EXPECT_EQ(sim->Faults(0).busy, 3);
    int plugged = 0;
    for (const SimInterfaceState& s : sim->Interfaces()) plugged += s.plugged;
    EXPECT_EQ(plugged, 3);  // the receiver without its command interface

    const ToolRun status = sim_({u"status"_qs});
    EXPECT_EQ(status.code, 0);
    EXPECT_TRUE(status.out.contains(u"battery 42 unlinked"_qs)) << status.out.toStdString();
    // An unknown plug target exits with 1 and an error line on stderr.
    const ToolRun bad = sim_({u"plug"_qs, u"carrier-pigeon"_qs});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.startsWith(u"error:"_qs));
    server.Stop();
    EXPECT_EQ(sim_({u"status"_qs}).code, 1);  // nobody listening
}

// Two simulators started with the same socket path: the second may not take
// the first one's socket, and nothing but a stale socket of ours is removed.
TEST_F(VarnetctlTest, SimSocketPathIsNeverTakenFromItsOwner)
{
    auto sim = SimBackend::Create();
    const std::string socket = (dir.path() + u"/taken.sock"_qs).toStdString();
    SimControlServer first(sim);
    ASSERT_TRUE(first.Start(socket));
    struct stat st {};
    // lstat, not stat, so the socket file itself is examined; only its permission bits are
    // compared.
    ASSERT_EQ(lstat(socket.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    SimControlServer second(sim);
    std::string why;
    // The refusal reason goes into why and must say the path already listens.
    EXPECT_FALSE(second.Start(socket, &why));
    EXPECT_NE(why.find("listens"), std::string::npos) << why;
    // Stopping the server that never started must leave the first server's socket alone, which the
    // status call below checks.
    second.Stop();
    std::string reply;
    EXPECT_TRUE(SendSimCommand(socket, "status", reply)) << reply;  // the first still answers

    // The first goes; its socket file with it. A file in its place stays.
    first.Stop();
    // lstat failing shows the socket file went with Stop.
    EXPECT_NE(lstat(socket.c_str(), &st), 0);
    const QString notes = dir.path() + u"/notes.txt"_qs;
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    SimControlServer third(sim);
    // A regular file at the path is refused, and its seven bytes are still there afterwards.
    EXPECT_FALSE(third.Start(notes.toStdString(), &why));
    EXPECT_NE(why.find("not a socket"), std::string::npos) << why;
    EXPECT_EQ(QFileInfo(notes).size(), 7);

    // A socket nobody listens on any more (its owner was killed) is replaced.
    const int stale = socket_fd_bound_and_closed(socket);
    ASSERT_GE(stale, 0);
    SimControlServer fourth(sim);
    // The fourth start succeeds over that stale file.
    EXPECT_TRUE(fourth.Start(socket, &why)) << why;
}

TEST_F(VarnetctlTest, SimServeRunsUntilAskedToQuit)
{
    const QString socket = dir.path() + u"/serve.sock"_qs;
    QProcess serve;
    serve.start(Tool(), {u"sim"_qs, u"serve"_qs, u"--simulate=vn87"_qs, u"--sim-socket"_qs, socket});
    // The first output is awaited before any command, so the server already listens when the key
    // arrives; 10 seconds at most.
    ASSERT_TRUE(serve.waitForReadyRead(10000));
    EXPECT_TRUE(QString::fromUtf8(serve.readAllStandardOutput()).contains(u"listening"_qs));
    const ToolRun key = Varnetctl({u"sim"_qs, u"--sim-socket"_qs, socket, u"key"_qs, u"7"_qs});
    EXPECT_EQ(key.code, 0) << key.err.toStdString();
    // quit ends the serve process, which must then exit within 5 seconds with code 0.
    EXPECT_EQ(Varnetctl({u"sim"_qs, u"--sim-socket"_qs, socket, u"quit"_qs}).code, 0);
    EXPECT_TRUE(serve.waitForFinished(5000));
    EXPECT_EQ(serve.exitCode(), 0);
}

}  // namespace
