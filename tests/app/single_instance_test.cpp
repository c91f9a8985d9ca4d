// The single-instance socket on a shared folder: a listener of another user
// at our name is never asked or believed, so it can neither end our starts
// silently nor make them wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
#include "platform/user_folders.h"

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

    // A shared folder inside the test's own temporary folder: the other
    // user may pass through that one and the private home around it (0711)
    // and write in this one (1777).
    for (const QString& own : {QDir::tempPath(), QFileInfo(QDir::tempPath()).path()})
        chmod(QFile::encodeName(own).constData(), 0711);
    QTemporaryDir shared;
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

namespace {

// What PrivateRuntimeFolder makes of $XDG_RUNTIME_DIR and of the temporary
// folder's "varnet-<uid>".
TEST(PrivateRuntimeFolder, OnlyARealFolderOfOursClosedToOthersIsUsed)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldTemp = qgetenv("TMPDIR");
    const QString temp = root.path() + u"/temp"_qs;
    QDir().mkpath(temp);
    qputenv("TMPDIR", QFile::encodeName(temp));
    const QString fallback = temp + u"/varnet-"_qs + QString::number(getuid());

    const auto folder = [&](const char* name, mode_t mode) {
        const QString path = root.path() + u'/' + QLatin1String(name);
        QDir().mkpath(path);
        chmod(QFile::encodeName(path).constData(), mode);
        return path;
    };
    const QString closed = folder("closed", 0700), open = folder("open", 0755);
    const QString link = root.path() + u"/link"_qs;
    ASSERT_TRUE(QFile::link(closed, link));
    const struct {
        QString runtime;
        QString expected;
    } cases[] = {
        {closed, closed},
        {open, fallback},      // others may enter it
        {link, fallback},      // a link, which another user may have laid
        {u"relative"_qs, fallback},
        {QString(), fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runtime.toStdString());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtime));
        EXPECT_EQ(PrivateRuntimeFolder(), c.expected);
    }
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(fallback).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A "varnet-<uid>" another user made first is not ours: none is used.
    if (getuid() == 0) {
        QDir(fallback).removeRecursively();
        QDir().mkpath(fallback);
        chmod(QFile::encodeName(fallback).constData(), 0700);
        ASSERT_EQ(chown(QFile::encodeName(fallback).constData(), 65534, 65534), 0);
        qputenv("XDG_RUNTIME_DIR", QByteArray());
        EXPECT_EQ(PrivateRuntimeFolder(), QString());
        EXPECT_EQ(SingleInstance::ServerPathFor(u"Varnet"_qs), QString());
    }
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    qputenv("TMPDIR", oldTemp);
}

}  // namespace
