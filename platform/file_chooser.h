#pragma once
// The open, save and folder choosers. The program shows the desktop's
// dialogs; tests hand in the answers.
#include <optional>
#include <vector>

#include "platform/cstring.h"

class QObject;

class FileChooser {
public:
    virtual ~FileChooser() = default;
    // filter: "Name (patterns)" as Qt writes it. Nothing when cancelled.
    virtual std::optional<CString> ChooseOpenFile(const CString& title, const CString& filter) = 0;
    virtual std::optional<CString> ChooseSaveFile(const CString& title, const CString& filter,
                                                  const CString& suggestedName) = 0;
    virtual std::optional<CString> ChooseFolder(const CString& title) = 0;
    // Several files at once, in the chooser's order; empty when cancelled.
    virtual std::vector<CString> ChooseOpenFiles(const CString& title, const CString& filter)
    {
        std::optional<CString> one = ChooseOpenFile(title, filter);
        return one ? std::vector<CString>{*one} : std::vector<CString>{};
    }
    // A save chooser that adds ".<suffix>" to a name without it before it
    // asks about overwriting (so the question is about the file written).
    virtual std::optional<CString> ChooseSaveFileWithSuffix(const CString& title, const CString& filter,
                                                            const CString& suffix)
    {
        std::optional<CString> path = ChooseSaveFile(title, filter, CString());
        if (path && !path->endsWith(u'.' + suffix, Qt::CaseInsensitive)) *path += u'.' + suffix;
        return path;
    }
};

// The chooser the program uses; the desktop's unless one was installed.
FileChooser& CurrentFileChooser();
// Installs a chooser (tests); null puts the desktop's back.
void InstallFileChooser(FileChooser* chooser);
