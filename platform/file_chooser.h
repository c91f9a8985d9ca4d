#pragma once
// The open, save and folder choosers. The program shows the desktop's
// dialogs; tests hand in the answers.
#include <optional>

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
};

// The chooser the program uses; the desktop's unless one was installed.
FileChooser& CurrentFileChooser();
// Installs a chooser (tests); null puts the desktop's back.
void InstallFileChooser(FileChooser* chooser);
