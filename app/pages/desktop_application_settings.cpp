/*
 * Adapts ApplicationSettings to the desktop helpers. A language change is checked, set, stored and
 * then the window texts are re-applied through the callback. Autostart writes or deletes the entry
 * under the software name and then reports whether an entry exists.
 */
#include "app/pages/desktop_application_settings.h"

#include "app/shell/language_texts.h"
#include "platform/autostart_entry.h"
#include "platform/settings_file.h"

DesktopApplicationSettings::DesktopApplicationSettings(CString softwareName, CString executablePath,
                                                       std::function<void()> applyTexts)
    : m_softwareName(std::move(softwareName)), m_executable(std::move(executablePath)),
      m_applyTexts(std::move(applyTexts))
{
}

int DesktopApplicationSettings::CurrentLanguage() const { return ::CurrentLanguage(); }

int DesktopApplicationSettings::DefaultLanguage() const { return ::DefaultLanguage(); }

void DesktopApplicationSettings::ChangeLanguage(int language)
{
    // An unoffered language changes nothing, and the callback does not run.
    if (!IsLanguageOffered(language)) return;
    SetCurrentLanguage(language);
    WriteLanguageNumber(language);
    if (m_applyTexts) m_applyTexts();
}

bool DesktopApplicationSettings::SetAutostart(bool on)
{
    if (on)
        WriteAutostartEntry(m_softwareName, m_executable);
    else
        DeleteAutostartEntry(m_softwareName);
    // The result is read back rather than assumed, so a failed write reports false.
    return AutostartExists();
}

bool DesktopApplicationSettings::AutostartExists() const { return AutostartEntryExists(m_softwareName); }

void DesktopApplicationSettings::WriteExitMode(const CString& value) { WriteRegistryText(u"exit_mode"_qs, value); }
