/*
 * Builds the paths of one layout's screen animations, each level on top of the one above, so a
 * layout name that is not a plain name also empties the animation and frame paths.
 */
#include "features/screen/screen_paths.h"

namespace {

CString WithSlash(const CString& folder)
{
    // An empty folder stays empty, so an unset data folder still reads as unset in LibraryFolder;
    // "a" becomes "a/", and "a/" stays as it is.
    if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
    return folder + u'/';
}

}  // namespace

bool IsPlainName(const CString& name)
{
    // Rejects names that would point at the parent folder itself or above it.
    if (name.isEmpty() || name == u"."_qs || name == u".."_qs) return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == QChar(0)) return false;
    return true;
}

ScreenPaths::ScreenPaths(const CString& dataFolder, const CString& programFolder, const CString& layoutName)
    : m_data(WithSlash(dataFolder)), m_program(WithSlash(programFolder)), m_layout(layoutName)
{
}

CString ScreenPaths::LibraryFolder() const
{
    if (m_data.isEmpty() || !IsPlainName(m_layout)) return {};
    return m_data + u"led/"_qs + m_layout + u'/';
}

std::optional<CString> ScreenPaths::AnimationFolder(const CString& fileDir) const
{
    const CString library = LibraryFolder();
    if (library.isEmpty() || !IsPlainName(fileDir)) return std::nullopt;
    return library + fileDir + u'/';
}

std::optional<CString> ScreenPaths::FramePath(const CString& fileDir, const CString& fileName) const
{
    const std::optional<CString> folder = AnimationFolder(fileDir);
    if (!folder || !IsPlainName(fileName)) return std::nullopt;
    return *folder + fileName;
}

CString ScreenPaths::BuiltInGif(int index) const
{
    if (!IsPlainName(m_layout)) return {};
    return m_program + u"gif/"_qs + m_layout + u'/' + QString::number(index) + u".gif"_qs;
}
