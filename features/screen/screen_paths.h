#pragma once
// Where the screen animations of one keyboard model live:
//   library     <data folder>led/<layout name>/
//   animation   <library><file_dir>/
//   frame       <animation><file_name>
//   built-in i  <program folder>gif/<layout name>/<i>.gif
// Stored names come from the database and may be damaged: a layout name,
// folder or file name that is empty, "." or "..", or holds a separator or a
// NUL forms no path (an empty folder name would make the animation folder
// the whole library, which a silent delete would then take).
#include <optional>

#include "platform/cstring.h"

// A single file-name component that stays inside its parent folder.
bool IsPlainName(const CString& name);

class ScreenPaths {
public:
    ScreenPaths() = default;
    // Both folders end with "/".
    ScreenPaths(const CString& dataFolder, const CString& programFolder, const CString& layoutName);

    const CString& LayoutName() const { return m_layout; }
    // Empty when the layout name is not a plain name.
    CString LibraryFolder() const;
    std::optional<CString> AnimationFolder(const CString& fileDir) const;
    std::optional<CString> FramePath(const CString& fileDir, const CString& fileName) const;
    CString BuiltInGif(int index) const;

private:
    CString m_data, m_program, m_layout;
};
