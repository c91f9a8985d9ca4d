/*
 * Builds the per-user screen data folder from the XDG data home or the home directory plus a
 * folder-safe device name, and the path of a frame editor working copy inside that folder.
 */
#include "oxa/screen/screen_data_folder.h"

#include <QDir>
#include <pwd.h>
#include <unistd.h>

#include "oxa/core/manager.h"

namespace OXA {
namespace {

CString Home()
{
    const CString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return QString::fromLocal8Bit(pw->pw_dir);
    return QDir::rootPath();
}

// A name that is safe as one folder name.
CString FolderName(CString name)
{
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    // A name that is blank, "." or ".." after the replacements falls back to Varnet; "A/B" becomes
    // "A_B".
    if (name.trimmed().isEmpty() || name == u"."_qs || name == u".."_qs)
        return u"Varnet"_qs;
    return name;
}

}  // namespace

CString ScreenDataFolder()
{
    // Only an absolute XDG_DATA_HOME counts, as the base directory rules ask.
    CString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = Home() + u"/.local/share"_qs;
    // cleanPath drops a trailing or doubled slash: XDG_DATA_HOME "/data/" and device "K1" give
    // "/data/K1 Files/".
    return QDir::cleanPath(base) + u'/' + FolderName(Manager::GetDeviceName()) + u" Files/"_qs;
}

CString WorkingCopyPath(const CString& source)
{
    // With no separator cut is -1 and the whole source is kept; "C:\pics\a.gif" gives edit_a.gif.
    const qsizetype cut = std::max(source.lastIndexOf(u'\\'), source.lastIndexOf(u'/'));
    return ScreenDataFolder() + u"edit/edit_"_qs + source.mid(cut + 1);
}

}  // namespace OXA
