#pragma once
// What the settings logic does to the settings page's controls. The page
// implements it over its oxa controls; tests with a recording fake. Setters
// never raise the control's own notification.
#include <optional>
#include <vector>

#include "platform/cstring.h"

class SettingsPageView {
public:
    virtual ~SettingsPageView() = default;

    // Lists by item value; nullopt (or a value no entry has) selects none.
    virtual void SelectSleepTime(std::optional<int> value) = 0;
    virtual void SelectKeyResponse(std::optional<int> value) = 0;
    virtual void SelectLanguage(int language) = 0;
    virtual void SetResponseHint(const CString& text) = 0;
    // Lock boxes: 0 Alt+Tab (302), 1 Alt+F4 (303), 2 Windows key (304).
    virtual void CheckLock(int lock, bool checked) = 0;
    virtual void CheckAutostart(bool checked) = 0;

    // --- modal ---------------------------------------------------------------
    // Two buttons; true on confirmation.
    virtual bool Confirm(int text, int caption) = 0;
    virtual void ShowMessage(const CString& text, int caption) = 0;
    // The wait dialog of a task just queued, until the worker closes it.
    virtual void WaitForTask(int task) = 0;
};
