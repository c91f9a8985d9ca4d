#pragma once
// The settings page (page container 57): language, sleep time, key response
// time with its hint, the game-mode locks, starting with the desktop
// session, resetting the keys, the factory reset and the two update
// buttons, beside a picture of the keyboard. Glue between the controls and
// the settings logic; the page is the logic's view.
#include <functional>
#include <memory>

#include "app/window/main_page.h"
#include "features/settings/application_settings.h"
#include "features/settings/factory_reset.h"
#include "features/settings/settings_logic.h"
#include "features/settings/settings_page_view.h"
#include "features/settings/settings_task_sink.h"

namespace OXA {
class CCheckButton;
class KeyboardCtrl;
class MButton;
class MComboBox;
class MDialog;
class MText;
class UpgradeButton;
}  // namespace OXA

class SettingsPage final : public MainPage, public SettingsPageView, public SettingsTaskSink {
public:
    using Post = std::function<void(std::function<void()>)>;

    struct Hooks {
        std::function<void(int)> queueTask;          // the worker's queue
        std::function<void(int)> waitForTask;        // the wait dialog of a queued task
        Post postToUi;                               // hands work to the UI thread
        std::function<int()> connectMode;            // 0 cable, 1 Bluetooth, 2 receiver, -1 none
        std::function<void()> startFirmwareUpdater;  // button 300
    };

    SettingsPage(Hooks hooks, ApplicationSettings& app, FactoryResetHost& resetHost);
    ~SettingsPage() override;

    SettingsLogic& Logic() { return *m_logic; }
    FactoryReset& Reset() { return *m_reset; }

    // --- MainPage (UI thread) ----------------------------------------------
    int PageId() const override;
    void Create(OXA::MDialog& window, OXA::MTabLayout& container) override;
    void Layout(OXA::CRect container) override;
    bool OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    void OnLayoutLoaded(const LayoutFile& layout) override;
    void OnConnectMode(int connectMode) override;
    void ApplyLanguage() override;

    // --- worker: the settings from the store (applied on the UI thread) ------
    void Reload();

    // --- SettingsPageView ------------------------------------------------------
    void SelectSleepTime(std::optional<int> value) override;
    void SelectKeyResponse(std::optional<int> value) override;
    void SelectLanguage(int language) override;
    void SetResponseHint(const CString& text) override;
    void CheckLock(int lock, bool checked) override;
    void CheckAutostart(bool checked) override;
    bool Confirm(int text, int caption) override;
    void ShowMessage(const CString& text, int caption) override;
    void WaitForTask(int task) override;

    // --- SettingsTaskSink --------------------------------------------------------
    void QueueTask(int task) override;

private:
    void Handle(unsigned id, unsigned code, int check);
    void SetTexts();
    void FillLists();
    void ShowFirmwareButton();

    Hooks m_hooks;
    ApplicationSettings& m_app;
    std::unique_ptr<SettingsLogic> m_logic;
    std::unique_ptr<FactoryReset> m_reset;

    OXA::MDialog* m_window = nullptr;
    OXA::MTabLayout* m_page = nullptr;
    OXA::MText* m_labels[3] = {};  // language, sleep time, key response
    OXA::MComboBox* m_language = nullptr;
    OXA::MComboBox* m_sleep = nullptr;
    OXA::MComboBox* m_response = nullptr;
    OXA::MText* m_hint = nullptr;
    OXA::CCheckButton* m_autostart = nullptr;
    OXA::CCheckButton* m_locks[SettingsLogic::kLockCount] = {};
    OXA::MButton* m_resetKeys = nullptr;
    OXA::MButton* m_factoryReset = nullptr;
    OXA::UpgradeButton* m_softwareUpdate = nullptr;
    OXA::UpgradeButton* m_firmwareUpdate = nullptr;
    OXA::KeyboardCtrl* m_picture = nullptr;
    // UI thread only.
    bool m_firmwareOffered = false;
    int m_connectMode = -1;
    // The values the lists show, kept to select them again after the
    // entries were rewritten in another language.
    std::optional<int> m_sleepValue, m_responseValue;
};
