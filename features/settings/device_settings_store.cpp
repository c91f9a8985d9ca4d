/*
 * Reads the device settings from the settings profile's configuration values under the store's
 * lock and hands them to the settings write.
 */
#include "features/settings/device_settings_store.h"

#include <mutex>

#include "device/number_text.h"
#include "store/data_store.h"

namespace {

CString Value(DataStore& store, const CString& key)
{
    CString value;
    store.GetConfigValue(DataStore::kSettingsProfile, key, value);
    return value;
}

// Keeps only the low byte: a value of 300 gives 44.
int LowByte(const CString& text) { return DecimalValue(text) & 0xFF; }

}  // namespace

DeviceSettings ReadDeviceSettings(DataStore& store)
{
    std::lock_guard lock(store.Lock());  // one consistent set of values
    DeviceSettings s;
    // Any value other than exactly "1", including "0" or empty, leaves the lock off.
    s.disableAltTab = Value(store, SettingKey::kDisableAltTab) == u"1"_qs;
    s.disableAltF4 = Value(store, SettingKey::kDisableAltF4) == u"1"_qs;
    s.disableWin = Value(store, SettingKey::kDisableWin) == u"1"_qs;
    s.fnSwitch = LowByte(Value(store, SettingKey::kFnSwitch));
    s.sleepTime = LowByte(Value(store, SettingKey::kSleepTime));
    s.keyRespondTime = LowByte(Value(store, SettingKey::kKeyResponse));
    return s;
}

CommandOutcome SendDeviceSettings(const CommandContext& c, DataStore& store)
{
    return WriteSettings(c, ReadDeviceSettings(store));
}
