// varnetctl sim: drives a simulated keyboard living in another process (the
// program started with --simulate) through its control socket, or serves one
// itself (sim serve) for tests and experiments.
#include <QFileInfo>
#include <csignal>
#include <thread>

#include "cli/commands.h"
#include "cli/device_session.h"
#include "sim/sim_control.h"
#include "sim/sim_control_server.h"

namespace {

// Set to 1 only by OnSignal, which Serve installs for SIGINT and SIGTERM; volatile sig_atomic_t is
// the type a handler may write and the wait loop in Serve polls it.
volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) { g_stop = 1; }

void SimUsage()
{
    PrintError(
        u"usage: varnetctl sim [--sim-socket PATH] COMMAND ...\n"
        "       varnetctl sim serve [--simulate=MODEL:MODES] [--sim-trace FILE] [--sim-socket PATH]\n\n"
        "commands (sent to the simulator):\n"
        "  status                      keyboards, interfaces, battery, link\n"
        "  plug|unplug MODE [INDEX]    MODE: cable, receiver, bluetooth; INDEX: one interface\n"
        "  mode MODE                   only this connection plugged\n"
        "  battery PERCENT | link | unlink | key VALUE | release 0xNNNN\n"
        "  press KEY [fn]              a key of the layout (0xNN code or name) pressed; says what it does\n"
        "  notify MODE HEX             an input report on the notify interface\n"
        "  fault NAME [COUNT] [VALUE]  none, no-answer, late MS, wrong-echo, busy, nack, garbage,\n"
        "                              disconnect-after N, latency MS (COUNT -1: always)\n"
        "  memory | macros | errors | clear-errors | quit (ends sim serve)\n"
        "  screen SLOT [FILE]          the slot's frame count and delay bytes; the raw image to FILE\n"
        "  kb=N                        picks the keyboard (device type or index)\n"
        "socket: --sim-socket, else $VARNET_SIM_SOCKET, else varnet-sim.sock in the private runtime folder\n"
        "($XDG_RUNTIME_DIR when it is ours alone, else <temp>/varnet-<uid>, made 0700)\n"_qs);
}

// Opens a simulated session from a copy of the command line with simulate forced on, starts its
// trace, then listens on the socket; any failure in these steps prints the error and returns 1.
// Afterwards it blocks, polling every 50 ms, until a signal or a quit command arrives.
int Serve(const CommandLine& line, const std::string& socket)
{
    CommandLine simulated = line;
    simulated.simulate = true;
    DeviceSession session;
    CString error;
    if (!session.Open(simulated, error) || !session.StartTrace(error)) {
        PrintError(u"varnetctl sim serve: "_qs + error + u"\n"_qs);
        return 1;
    }
    if (!session.Simulation().Listen(socket, error)) {
        PrintError(u"varnetctl sim serve: "_qs + error + u"\n"_qs);
        return 1;
    }
    SimControlServer& server = *session.Simulation().Server();
    Print(u"simulator listening at "_qs + QString::fromStdString(socket) + u"\n"_qs);
    // stdout is block-buffered when it is a pipe, so the listening line is flushed before the loop
    // blocks, letting a parent process read the address right away.
    std::fflush(stdout);
    // Handlers are installed only once listening has succeeded, so an interrupt before then ends
    // the process the default way.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop && !server.QuitRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    session.Simulation().StopListening();
    return 0;
}

}  // namespace

int RunSimCommand(const CommandLine& line)
{
    // With no words the usage is printed and 2 returned; "help" prints the same text and returns
    // 0.
    if (line.words.isEmpty() || line.words[0] == u"help") {
        SimUsage();
        return line.words.isEmpty() ? 2 : 0;
    }
    const std::string socket = line.simSocket.isEmpty() ? DefaultSimSocketPath() : line.simSocket.toStdString();
    if (line.words[0] == u"serve") return Serve(line, socket);

    // The simulator writes "screen SLOT FILE" itself: the file as this
    // command's folder names it.
    QStringList words = line.words;
    // Paths are made absolute against this process's working directory, because the simulator
    // writes the file from its own. Only words from index 2 on are rewritten and kb= words are
    // kept, so "screen 3 out.bin" run in /work becomes "screen 3 /work/out.bin".
    if (words[0] == u"screen")
        for (qsizetype i = 2; i < words.size(); ++i)
            if (!words[i].startsWith(u"kb="_qs)) words[i] = QFileInfo(words[i]).absoluteFilePath();
    std::string reply;
    // All words go as one line joined by single spaces. When the socket cannot be reached, reached
    // is false and reply holds the error text.
    const bool reached = SendSimCommand(socket, words.join(u' ').toStdString(), reply);
    if (!reached) {
        PrintError(u"varnetctl sim: "_qs + QString::fromStdString(reply));
        return 1;
    }
    // The reply succeeds only when it begins with "ok". Any other reply goes to standard error and
    // gives exit status 1.
    const bool ok = reply.rfind("ok", 0) == 0;
    (ok ? Print : PrintError)(QString::fromStdString(reply));
    return ok ? 0 : 1;
}
