#pragma once
// Key actions on this desktop: programs start detached in the home folder,
// desktop entries run their command, other files and web addresses open
// with the desktop's default application, texts are pasted.
#include "app/clipboard_paste.h"
#include "platform/key_action_runner.h"

class DesktopKeyActions final : public KeyActionRunner {
public:
    void RunProgram(const CString& path) override;
    void OpenWebAddress(const CString& address) override;
    void TypeText(const CString& text) override;

private:
    ClipboardPaste m_paste;
};
