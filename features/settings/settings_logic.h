#pragma once
// The settings page's behaviour without its controls: loading the device
// settings from the store, storing a change and queuing its send, the
// language, starting with the desktop session, resetting the key profile's
// keys and the software update button.
//
// Every operation runs on the UI thread (the worker's reload hands its load
// over to it); the lock keeps them apart from a reload all the same, and no
// lock is held while a modal box runs.
#include <functional>
#include <mutex>
#include <vector>

#include "features/settings/application_settings.h"
#include "features/settings/settings_page_view.h"
#include "features/settings/settings_task_sink.h"

class DataStore;

using SettingsTextLookup = std::function<CString(int number)>;

// The key page's part in resetting the keys.
struct KeyPageAccess {
    std::function<int()> keyProfile;    // the key profile (0: none)
    std::function<void()> loadKeyPage;  // shows the key profile's bindings again
};

class SettingsLogic {
public:
    static constexpr int kLockCount = 3;

    SettingsLogic(DataStore& store, SettingsPageView& view, SettingsTaskSink& tasks, ApplicationSettings& app,
                  SettingsTextLookup text);

    void SetKeyPage(KeyPageAccess keys);
    // The connection mode (0 cable, 1 Bluetooth, 2 receiver, -1 none).
    void SetConnectModeSource(std::function<int()> connectMode);

    // Settings load: response time with its hint, sleep time, the locks. A
    // stored value that is not one of a list's entries selects none.
    void Load();
    // The current language selected in the language list.
    void ShowLanguage();
    // The autostart box shows whether the entry exists.
    void ShowAutostart();

    // --- control notifications ------------------------------------------
    void OnSleepTime(int value);    // 295: 0..3
    void OnKeyResponse(int value);  // 292: 1..5
    void OnLock(int lock, bool checked);
    void OnLanguage(int language);  // 290
    void OnAutostart(bool checked);  // 296
    void OnResetKeys();              // 297
    // 299: the update task when an update is offered, else "up to date".
    void OnSoftwareUpdate(bool updateOffered);

private:
    void Store(const CString& key, const CString& value);

    DataStore& m_store;
    SettingsPageView& m_view;
    SettingsTaskSink& m_tasks;
    ApplicationSettings& m_app;
    SettingsTextLookup m_text;
    KeyPageAccess m_keys;
    std::function<int()> m_connectMode;
    std::recursive_mutex m_lock;
};
