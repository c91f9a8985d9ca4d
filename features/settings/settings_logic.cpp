/*
 * Carries the settings page's behaviour: it loads stored device settings into the view, stores
 * each control change in the settings profile and queues the settings write, and runs the key
 * reset and the update button. Entry points that touch the store or the key page take the
 * recursive m_lock, and confirmations and wait dialogs run outside it.
 */
#include "features/settings/settings_logic.h"

#include "features/settings/device_settings_store.h"
#include "features/settings/response_hint.h"
#include "store/data_store.h"

namespace {

constexpr int kResetKeysText = 165, kResetKeysCaption = 166;
constexpr int kUpToDateText = 175, kSoftwareUpdateCaption = 156;
// Indexed by the view's lock box numbers: 0 Alt+Tab, 1 Alt+F4, 2 Windows key.
const CString* const kLockKeys[SettingsLogic::kLockCount] = {&SettingKey::kDisableAltTab, &SettingKey::kDisableAltF4,
                                                             &SettingKey::kDisableWin};

// The value of a list whose entries run from `first` to `last`; none for
// anything else (also for text that is not a plain number).
std::optional<int> ListValue(const CString& stored, int first, int last)
{
    bool ok = false;
    // Surrounding spaces are ignored: " 3 " gives 3 for a list of 1 to 5, while "7" or "x" gives
    // none.
    const int value = stored.trimmed().toInt(&ok);
    if (!ok || value < first || value > last) return std::nullopt;
    return value;
}

}  // namespace

SettingsLogic::SettingsLogic(DataStore& store, SettingsPageView& view, SettingsTaskSink& tasks,
                             ApplicationSettings& app, SettingsTextLookup text)
    : m_store(store), m_view(view), m_tasks(tasks), m_app(app), m_text(std::move(text))
{
    if (!m_text) m_text = [](int number) { return CString::number(number); };
    // Until a source is set, the mode reads -1, so a key reset queues no task.
    m_connectMode = [] { return -1; };
}

void SettingsLogic::SetKeyPage(KeyPageAccess keys)
{
    std::lock_guard lock(m_lock);
    m_keys = std::move(keys);
}

void SettingsLogic::SetConnectModeSource(std::function<int()> connectMode)
{
    std::lock_guard lock(m_lock);
    if (connectMode) m_connectMode = std::move(connectMode);
}

void SettingsLogic::Load()
{
    std::lock_guard lock(m_lock);
    std::lock_guard storeLock(m_store.Lock());
    CString value;
    m_store.GetConfigValue(DataStore::kSettingsProfile, SettingKey::kKeyResponse, value);
    m_view.SelectKeyResponse(ListValue(value, 1, 5));
    // A value outside 1..5 shows the hint for 0, which is texts 620 to 624.
    m_view.SetResponseHint(ResponseHint(ListValue(value, 1, 5).value_or(0), m_text));
    m_store.GetConfigValue(DataStore::kSettingsProfile, SettingKey::kSleepTime, value);
    m_view.SelectSleepTime(ListValue(value, 0, 3));
    for (int i = 0; i < kLockCount; ++i) {
        m_store.GetConfigValue(DataStore::kSettingsProfile, *kLockKeys[i], value);
        // Only exactly "1" checks a box.
        m_view.CheckLock(i, value == u"1"_qs);
    }
}

void SettingsLogic::ShowLanguage() { m_view.SelectLanguage(m_app.CurrentLanguage()); }

void SettingsLogic::ShowAutostart() { m_view.CheckAutostart(m_app.AutostartExists()); }

// Callers hold m_lock; every stored change queues a full settings write.
void SettingsLogic::Store(const CString& key, const CString& value)
{
    m_store.SetConfigValue(DataStore::kSettingsProfile, key, value);
    m_tasks.QueueTask(SettingsTask::kWriteSettings);
}

void SettingsLogic::OnSleepTime(int value)
{
    std::lock_guard lock(m_lock);
    Store(SettingKey::kSleepTime, CString::number(value));
}

void SettingsLogic::OnKeyResponse(int value)
{
    std::lock_guard lock(m_lock);
    m_view.SetResponseHint(ResponseHint(value, m_text));
    Store(SettingKey::kKeyResponse, CString::number(value));
}

void SettingsLogic::OnLock(int lock, bool checked)
{
    // Indices outside 0..2 return before locking, so kLockKeys is never read out of range.
    if (lock < 0 || lock >= kLockCount) return;
    std::lock_guard guard(m_lock);
    Store(*kLockKeys[lock], checked ? u"1"_qs : u"0"_qs);
}

void SettingsLogic::OnLanguage(int language)
{
    // Choosing the current language again skips resetting every window text.
    if (language == m_app.CurrentLanguage()) return;
    m_app.ChangeLanguage(language);
}

void SettingsLogic::OnAutostart(bool checked)
{
    // The box shows what is so afterwards, also when writing failed.
    m_view.CheckAutostart(m_app.SetAutostart(checked));
}

void SettingsLogic::OnResetKeys()
{
    if (!m_view.Confirm(kResetKeysText, kResetKeysCaption)) return;
    int task = 0;
    {
        std::lock_guard lock(m_lock);
        // Bindings are deleted only for a real profile, but the key page reloads either way.
        const int profile = m_keys.keyProfile ? m_keys.keyProfile() : 0;
        if (profile > 0) m_store.DeleteProfileBindings(profile);
        if (m_keys.loadKeyPage) m_keys.loadKeyPage();
        const int mode = m_connectMode();
        // Cable (0) writes the key map and receiver (2) resets it; any other mode queues nothing
        // and opens no wait dialog.
        if (mode == 0)
            task = SettingsTask::kWriteKeyMap;
        else if (mode == 2)
            task = SettingsTask::kResetKeyMap;
        // The task before its wait dialog: the worker closes the dialog of a
        // task it drops as well.
        if (task != 0) m_tasks.QueueTask(task);
    }
    // Waiting outside the lock lets a reload reach the page while the dialog is open.
    if (task != 0) m_view.WaitForTask(task);
}

void SettingsLogic::OnSoftwareUpdate(bool updateOffered)
{
    // No lock is taken, because neither path touches the store.
    if (updateOffered)
        m_tasks.QueueTask(SettingsTask::kUpdateSoftware);
    else
        m_view.ShowMessage(m_text(kUpToDateText), kSoftwareUpdateCaption);
}
