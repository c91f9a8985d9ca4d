/*
 * Works out the user's folders from the environment. The home folder comes from $HOME, else the
 * password entry, else the root path. Each XDG variable is used, cleaned, only when it holds an
 * absolute path; otherwise the home-based or temporary fallback is used. The private runtime
 * folder is accepted only after lstat shows a real directory owned by this user with no group or
 * other permission bits.
 */
#include "platform/user_folders.h"
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace {

CString HomeFolder()
{
    const CString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty()) return home;
    // An empty $HOME falls through to the password database, and an entry with no folder falls
    // through to the root path.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return QString::fromLocal8Bit(pw->pw_dir);
    return QDir::rootPath();
}

// An XDG variable counts only when it holds an absolute path; relative
// values are ignored, as the base directory rules ask.
CString XdgFolder(const char* variable, const CString& fallback)
{
    const CString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
    return fallback;
}

}  // namespace

CString UserDataHome()
{
    return XdgFolder("XDG_DATA_HOME", QDir::cleanPath(HomeFolder() + u"/.local/share"_qs));
}

CString UserConfigHome()
{
    return XdgFolder("XDG_CONFIG_HOME", QDir::cleanPath(HomeFolder() + u"/.config"_qs));
}

CString UserRuntimeFolder()
{
    return XdgFolder("XDG_RUNTIME_DIR", QDir::cleanPath(QDir::tempPath()));
}

namespace {

// A real folder (not a link to one) of this user that no one else may use.
bool IsPrivateFolder(const QByteArray& path)
{
    struct stat st {};
    return lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 077) == 0;
}

}  // namespace

CString PrivateRuntimeFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && IsPrivateFolder(runtime)) return QFile::decodeName(runtime);
    const QByteArray own =
        QFile::encodeName(QDir::cleanPath(QDir::tempPath()) + u"/varnet-"_qs + QString::number(getuid()));
    // An existing folder (EEXIST) is not an error here: whether it is ours from an earlier run or
    // someone else's is left to IsPrivateFolder.
    if (mkdir(own.constData(), 0700) != 0 && errno != EEXIST) return CString();
    return IsPrivateFolder(own) ? QFile::decodeName(own) : CString();
}

CString FileNameFromSoftwareName(const CString& softwareName)
{
    CString name = softwareName;
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) c = u'_';
    // Only the check trims: "  a " is returned untouched, while "   " becomes "Varnet"; "a/b"
    // arrives here as "a_b".
    if (name.trimmed().isEmpty() || name == u"."_qs || name == u".."_qs) return u"Varnet"_qs;
    return name;
}

CString DataFolder(const CString& softwareName)
{
    return UserDataHome() + u'/' + FileNameFromSoftwareName(softwareName) + u" Files/"_qs;
}
