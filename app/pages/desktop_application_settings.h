#pragma once
// The program's own settings on the desktop: the language texts with their
// stored "LCID", the XDG autostart entry of the running program, and
// "exit_mode" in the settings file. A language change re-applies every text
// of the window through the window's message 2022.
#include <functional>

#include "features/settings/application_settings.h"

class DesktopApplicationSettings final : public ApplicationSettings {
public:
    // applyTexts: sets every text of the window again (UI thread).
    DesktopApplicationSettings(CString softwareName, CString executablePath, std::function<void()> applyTexts);

    int CurrentLanguage() const override;
    int DefaultLanguage() const override;
    void ChangeLanguage(int language) override;
    bool SetAutostart(bool on) override;
    bool AutostartExists() const override;
    void WriteExitMode(const CString& value) override;

private:
    CString m_softwareName;
    CString m_executable;
    std::function<void()> m_applyTexts;
};
