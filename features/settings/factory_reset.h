#pragma once
// The factory reset of the settings page: the program's own settings back
// to their defaults and, with a keyboard connected, the keyboard's database
// made afresh and every default sent to the keyboard (task 14).
#include <functional>
#include <vector>

#include "features/settings/application_settings.h"
#include "features/settings/settings_page_view.h"
#include "features/settings/settings_task_sink.h"

class DataStore;

// What the reset needs of the window and the device side.
class FactoryResetHost {
public:
    virtual ~FactoryResetHost() = default;
    virtual bool KeyboardConnected() = 0;
    // The data folder and the connected keyboard's model (its database).
    virtual CString DataFolder() = 0;
    virtual CString Model() = 0;
    // Selects the keyboard again: its layout and the pages load from the
    // fresh database.
    virtual void SelectDeviceAgain() = 0;
};

class FactoryReset {
public:
    FactoryReset(DataStore& store, SettingsPageView& view, SettingsTaskSink& tasks, ApplicationSettings& app,
                 FactoryResetHost& host, std::function<CString(int)> text);

    // Brings a page's controls back to their starting values during the
    // reset of the program's settings (the lighting pages' sliders, numbers
    // and check boxes). Added before the window runs.
    void AddControlReset(std::function<void()> reset);
    // Deletes the database file (tests put a deletion that fails here).
    void SetFileDeleter(std::function<void(const CString& dataFolder, const CString& model)> deleter);

    // Asks first; false when cancelled.
    bool Run();
    // "exit_mode" "0", the default language, no autostart entry, the
    // controls' starting values.
    void ResetApplicationSettings();

private:
    DataStore& m_store;
    SettingsPageView& m_view;
    SettingsTaskSink& m_tasks;
    ApplicationSettings& m_app;
    FactoryResetHost& m_host;
    std::function<CString(int)> m_text;
    std::vector<std::function<void()>> m_controlResets;
    std::function<void(const CString&, const CString&)> m_deleteFile;
};
