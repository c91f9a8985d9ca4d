/*
 * Serves a simulator command channel over a UNIX stream socket on a background thread, and also
 * provides the matching client call. Start prepares the socket file, clearing only a stale socket
 * of the same user, then binds it, restricts it to the owner, records its device and inode, and
 * starts a thread running Run. Run accepts one client at a time, and Serve reads one line, handles
 * "quit" itself and passes anything else to ExecuteSimCommand. Stop wakes the thread through an
 * eventfd, joins it and removes the socket file only if it is still the one bound. SendSimCommand
 * connects, writes one line, half-closes and collects the reply until end of stream or time-out.
 */
#include "sim/sim_control_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <pthread.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstring>

#include "sim/sim_control.h"

namespace {

// Reading stops once at least this many bytes have arrived without a newline, and what was read is
// used as the line.
constexpr size_t kMaxLine = 4096;
// Each wait for client bytes is bounded by this; Run serves clients one after another, so a slow
// client delays the ones queued behind it.
constexpr int kClientTimeoutMs = 2000;

// The memset supplies sun_path's terminating zero, which is why a path must be strictly shorter
// than sun_path.
bool Address(const std::string& path, sockaddr_un& a)
{
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof a.sun_path) return false;
    std::memcpy(a.sun_path, path.c_str(), path.size());
    return true;
}

// Reads until a newline, the end of the stream, the size limit or the time-out.
std::string ReadLine(int fd, int timeoutMs)
{
    std::string line;
    char buffer[512];
    while (line.size() < kMaxLine) {
        pollfd p{fd, POLLIN, 0};
        // A time-out or poll error ends reading with whatever arrived so far, and that partial
        // line is still executed by Serve.
        if (poll(&p, 1, timeoutMs) <= 0) break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, size_t(n));
        if (line.find('\n') != std::string::npos) break;
    }
    // Anything after the first newline, such as a second command in the same read, is discarded.
    const size_t end = line.find('\n');
    if (end != std::string::npos) line.resize(end);
    return line;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // MSG_NOSIGNAL makes writing to a peer that has gone away fail with an error instead of
        // raising SIGPIPE, which would end the process.
        const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        // Interrupted sends are retried; a zero-byte send or any other error gives up.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Makes way for a new socket at `path`: nothing there, or a socket of ours
// that nobody listens on any more (removed). Anything else stays.
bool ClearPath(const std::string& path, const sockaddr_un& a, std::string& why)
{
    struct stat st {};
    // lstat rather than stat, so a symlink at the path is treated as a non-socket and left in
    // place.
    if (lstat(path.c_str(), &st) < 0) {
        if (errno == ENOENT) return true;
        why = "cannot check " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISSOCK(st.st_mode)) {
        why = path + " exists and is not a socket; it is left alone";
        return false;
    }
    if (st.st_uid != getuid()) {
        why = path + " belongs to another user";
        return false;
    }
    // A successful connect means some server still accepts there; a refused one marks the socket
    // stale and removable.
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool live = probe >= 0 && connect(probe, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    if (probe >= 0) close(probe);
    if (live) {
        why = "another simulator listens at " + path;
        return false;
    }
    // The unlink result is not checked; if removal fails, bind reports the error.
    unlink(path.c_str());
    return true;
}

}  // namespace

SimControlServer::SimControlServer(std::shared_ptr<SimBackend> sim) : m_sim(std::move(sim)) {}

SimControlServer::~SimControlServer()
{
    Stop();
}

bool SimControlServer::Start(const std::string& path, std::string* error)
{
    // Every failure closes the listening socket, so Start can be tried again from scratch.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        if (m_listen >= 0) close(m_listen);
        m_listen = -1;
        return false;
    };
    // A joinable thread means an earlier Start succeeded, and Stop must run before starting again.
    if (m_thread.joinable()) return fail("already started");
    sockaddr_un a;
    if (!Address(path, a)) return fail("socket path too long or empty: " + path);
    m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listen < 0) return fail(std::string("socket: ") + std::strerror(errno));
    if (std::string why; !ClearPath(path, a, why)) return fail(why);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0)
        return fail("bind " + path + ": " + std::strerror(errno));
    struct stat bound {};
    // Permission is narrowed right after bind. The bound file's device and inode are then
    // recorded, so Stop can tell this socket from one another process places at the same path
    // later.
    if (chmod(path.c_str(), S_IRUSR | S_IWUSR) < 0 || lstat(path.c_str(), &bound) < 0) {
        const std::string why = "chmod " + path + ": " + std::strerror(errno);
        unlink(path.c_str());
        return fail(why);
    }
    m_device = bound.st_dev;
    m_inode = bound.st_ino;
    if (listen(m_listen, 8) < 0) return fail(std::string("listen: ") + std::strerror(errno));
    m_stopFd = eventfd(0, EFD_CLOEXEC);
    if (m_stopFd < 0) return fail(std::string("eventfd: ") + std::strerror(errno));
    m_path = path;
    // The thread starts only after both descriptors that Run polls exist.
    m_thread = std::thread([this] {
        pthread_setname_np(pthread_self(), "sim-control");
        Run();
    });
    return true;
}

void SimControlServer::Stop()
{
    // Does nothing unless Start succeeded, so repeated calls and the destructor after a failed
    // Start do nothing.
    if (!m_thread.joinable()) return;
    const uint64_t one = 1;
    // Writing 1 makes the eventfd readable, which Run treats as the stop request; the write result
    // is not checked.
    [[maybe_unused]] const ssize_t written = write(m_stopFd, &one, sizeof one);
    // Joining before closing ensures Run never polls a closed descriptor.
    m_thread.join();
    close(m_stopFd);
    close(m_listen);
    m_stopFd = m_listen = -1;
    struct stat now {};
    // Removes the file only if it is still the inode bound in Start; a socket that replaced it
    // stays.
    if (lstat(m_path.c_str(), &now) == 0 && now.st_dev == m_device && now.st_ino == m_inode) unlink(m_path.c_str());
}

void SimControlServer::Run()
{
    // Waits with no time-out on the listening socket and the stop eventfd.
    pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event on the eventfd ends the loop before accepting, even when a client is waiting.
        if (fds[1].revents) break;
        if (!(fds[0].revents & POLLIN)) continue;
        const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Clients are served serially on this thread, and each connection is closed after one
        // reply.
        Serve(client);
        close(client);
    }
}

void SimControlServer::Serve(int client)
{
    const std::string line = ReadLine(client, kClientTimeoutMs);
    // Splits on spaces with empty parts dropped, so "  quit " still matches; tabs or a trailing
    // carriage return are not separators.
    const QStringList words = QString::fromUtf8(line.c_str()).split(u' ', Qt::SkipEmptyParts);
    std::string reply;
    if (words.size() == 1 && words[0] == u"quit") {
        // Only sets the flag; the server keeps accepting commands until its owner calls Stop.
        m_quit.store(true);
        reply = "ok\n";
    } else {
        reply = ExecuteSimCommand(*m_sim, words);
    }
    // A failed write is ignored, and the client then sees no reply.
    WriteAll(client, reply);
}

// Every failure path leaves an error line ending in a newline in reply and returns false.
bool SendSimCommand(const std::string& path, const std::string& line, std::string& reply, int timeoutMs)
{
    reply.clear();
    sockaddr_un a;
    if (!Address(path, a)) {
        reply = "error: socket path too long or empty\n";
        return false;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        reply = std::string("error: socket: ") + std::strerror(errno) + "\n";
        return false;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0) {
        reply = "error: no simulator listening at " + path + " (" + std::strerror(errno) + ")\n";
        close(fd);
        return false;
    }
    if (!WriteAll(fd, line + "\n")) {
        reply = "error: the simulator closed the connection\n";
        close(fd);
        return false;
    }
    // Half-closing the write side lets a server that reads to end of stream see the request as
    // complete.
    shutdown(fd, SHUT_WR);
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Each wait is timed separately, so the whole reply can take longer than timeoutMs if data
        // keeps trickling in.
        if (poll(&p, 1, timeoutMs) <= 0) break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        reply.append(buffer, size_t(n));
    }
    close(fd);
    // A connection that closes without any bytes counts as a failure.
    if (reply.empty()) {
        reply = "error: no reply from the simulator\n";
        return false;
    }
    return true;
}
