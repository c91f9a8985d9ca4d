/*
 * Runs the settings page's factory reset: after confirmation it resets the program's own settings,
 * then, with a keyboard connected, closes the store, deletes the keyboard's database file, reopens
 * the store and queues the restore-defaults task.
 */
#include "features/settings/factory_reset.h"

#include <QFileInfo>

#include "store/data_store.h"

namespace {
constexpr int kConfirmText = 167, kConfirmCaption = 168;
// The database file could not be deleted: nothing was reset on the keyboard.
constexpr int kNotDeletedText = 1041;
}  // namespace

FactoryReset::FactoryReset(DataStore& store, SettingsPageView& view, SettingsTaskSink& tasks,
                           ApplicationSettings& app, FactoryResetHost& host, std::function<CString(int)> text)
    : m_store(store), m_view(view), m_tasks(tasks), m_app(app), m_host(host), m_text(std::move(text))
{
    // Without a text lookup, a message shows its text number.
    if (!m_text) m_text = [](int number) { return CString::number(number); };
    // The default deleter goes through the store; SetFileDeleter can replace it.
    m_deleteFile = [this](const CString& folder, const CString& model) { m_store.DeleteDatabaseFile(folder, model); };
}

void FactoryReset::AddControlReset(std::function<void()> reset)
{
    if (reset) m_controlResets.push_back(std::move(reset));
}

void FactoryReset::SetFileDeleter(std::function<void(const CString&, const CString&)> deleter)
{
    if (deleter) m_deleteFile = std::move(deleter);
}

void FactoryReset::ResetApplicationSettings()
{
    m_app.WriteExitMode(u"0"_qs);
    m_app.ChangeLanguage(m_app.DefaultLanguage());
    m_view.CheckAutostart(m_app.SetAutostart(false));
    for (const auto& reset : m_controlResets) reset();
}

bool FactoryReset::Run()
{
    if (!m_view.Confirm(kConfirmText, kConfirmCaption)) return false;
    ResetApplicationSettings();
    if (!m_host.KeyboardConnected()) return true;

    const CString folder = m_host.DataFolder(), model = m_host.Model();
    const CString path = DataStore::DatabasePath(folder, model);
    // The store is closed before its file is deleted and is reopened on both paths below, so it
    // never stays closed.
    m_store.Close();
    m_deleteFile(folder, model);
    // Checks the file itself, because the deleter reports nothing.
    if (QFileInfo::exists(path)) {
        // Carrying on would send the old data as if it were the defaults.
        m_store.OpenForDevice(folder, model);
        m_view.ShowMessage(m_text(kNotDeletedText).arg(path), kConfirmCaption);
        return true;
    }
    m_store.OpenForDevice(folder, model);
    m_host.SelectDeviceAgain();
    // Queued before its wait dialog opens, the same order OnResetKeys keeps.
    m_tasks.QueueTask(SettingsTask::kRestoreDefaults);
    m_view.WaitForTask(SettingsTask::kRestoreDefaults);
    return true;
}
