#pragma once
// The worker's feature operations, performed by the pages that hold their
// values: the light page's effect and side-light sends and its colour
// mirror, and the reload of the pages when a keyboard connects. Operations
// of pages not built yet do nothing.
#include <functional>
#include <vector>

#include "app/shell/feature_tasks.h"
#include "features/macros/macro_sync.h"
#include "features/settings/restore_defaults_values.h"

class DeviceLinkSide;
class KeyPage;
class LightPage;
class MusicPage;
class MacroPage;
class SettingsPage;
class ScreenPage;
class UserLightPage;

class PageTasks final : public NoFeatureTasks {
public:
    PageTasks(DeviceLinkSide& device, LightPage& light) : m_device(device), m_light(light) {}

    // The key page, once it is built (before the worker starts).
    void SetKeyPage(KeyPage* keys) { m_keys = keys; }

    void ReloadPages() override;
    bool WriteKeyMap() override;
    bool WriteOneKey() override;
    bool WriteMacros() override;
    void ResetKeyMap() override;
    bool WriteLightMode() override;
    bool WriteSideLightMode() override;
    void ReadKeyColours() override;
    bool WriteUserLight() override;
    bool WriteSettings() override;
    void RestoreDefaults() override;

    // The macro page, when the window has one.
    void SetMacroPage(MacroPage* page) { m_macros = page; }

    void SaveScreenAnimation() override;
    void UploadScreenAnimation() override;
    void MaintainScreenLibrary() override;
    void WriteScreenClock() override;
    // The screen page, when the window has one.
    void SetScreenPage(ScreenPage* page) { m_screen = page; }

    // The user light page, when the window has one.
    void SetUserLightPage(UserLightPage* page) { m_userLight = page; }
    // The music page, when the window has one.
    void SetMusicPage(MusicPage* page) { m_music = page; }
    void StartAudioCapture() override;
    void MusicFrame() override;
    // The settings page, reloaded with the others.
    void SetSettingsPage(SettingsPage* page) { m_settings = page; }

    // --- the factory reset's task (14), set before the worker starts -----------
    // Where the databases and the screen library lie.
    void SetDataFolder(const CString& folder) { m_dataFolder = folder; }
    // Waits until the UI thread has applied what was handed to it so far
    // (the pages' reloads); false when it did not in time.
    void SetUiBarrier(std::function<bool()> barrier) { m_uiBarrier = std::move(barrier); }
    // A page's reset of its stored data after the database was made afresh
    // (the screen library's own reset joins here), run on the worker before
    // the pages reload.
    void AddResetStep(std::function<void()> step) { m_resetSteps.push_back(std::move(step)); }
    // A page's part of the values sent after the reset (macros and the pages
    // built later).
    void AddRestoreFillStep(RestoreFillStep step) { m_fillSteps.push_back(std::move(step)); }

private:
    DeviceLinkSide& m_device;
    LightPage& m_light;
    KeyPage* m_keys = nullptr;
    UserLightPage* m_userLight = nullptr;
    MusicPage* m_music = nullptr;
    MacroPage* m_macros = nullptr;
    // The macro lists the keyboard's key maps and macro area were built from.
    MacroSentLists m_sentLists;
    SettingsPage* m_settings = nullptr;
    CString m_dataFolder;
    std::function<bool()> m_uiBarrier;
    std::vector<std::function<void()>> m_resetSteps;
    std::vector<RestoreFillStep> m_fillSteps;
    ScreenPage* m_screen = nullptr;
};
