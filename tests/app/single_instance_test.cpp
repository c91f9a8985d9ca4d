// The single-instance socket on a shared folder: a listener of another user
// at our name is never asked or believed, so it can neither end our starts
// silently nor make them wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/single_instance.h"

namespace {

// A child process that, as user `uid`, listens at `path` and answers every
// connection with "ok". Ended with the object.
class ForeignListener {
public:
    ForeignListener(const QString& path, uid_t uid)
    {
        int ready[2];
        if (pipe(ready) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            if (setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = path.toLocal8Bit();
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", name.constData());
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) _exit(3);
            chmod(address.sun_path, 0777);
            if (write(ready[1], "r", 1) != 1) _exit(4);
            for (;;) {
                const int peer = accept(fd, nullptr, nullptr);
                if (peer < 0) continue;
                if (write(peer, "ok\n", 3) != 3) {
                }
                close(peer);
            }
        }
        close(ready[1]);
        char c = 0;
        m_ready = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~ForeignListener()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    bool Ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

TEST(SingleInstance, AnotherUsersListenerIsNotBelieved)
{
    if (getuid() != 0) GTEST_SKIP() << "needs root, to listen as a second user (nobody)";
    std::unique_ptr<QCoreApplication> app;
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);

    // A folder of its own in the system's shared temporary folder, which the
    // test's private one (closed to other users) cannot stand for.
    QTemporaryDir shared(u"/tmp/varnet-shared-XXXXXX"_qs);
    ASSERT_TRUE(shared.isValid());
    chmod(QFile::encodeName(shared.path()).constData(), 01777);
    const QString path = shared.path() + u"/Varnet-0.instance"_qs;
    ForeignListener other(path, 65534);
    ASSERT_TRUE(other.Ready());

    SingleInstance instance(path);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(instance.Claim(3000), SingleInstance::Result::kUnavailable);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_TRUE(instance.Error().contains(u"another user"_qs)) << instance.Error().toStdString();
}

}  // namespace
