#pragma once
// The keyboard's settings as the store holds them (the settings profile's
// configuration values), and the send of task 12.
#include "link/device_commands.h"
#include "platform/cstring.h"

class DataStore;

// The configuration keys of the device settings.
namespace SettingKey {
inline const CString kSleepTime = u"sleep_time"_qs;
inline const CString kKeyResponse = u"key_respondtime"_qs;
inline const CString kFnSwitch = u"fn_switch"_qs;
inline const CString kDisableAltTab = u"disable_alttab"_qs;
inline const CString kDisableAltF4 = u"disable_altf4"_qs;
inline const CString kDisableWin = u"disable_win"_qs;
}  // namespace SettingKey

// Read from the store: a lock is on exactly when its value is "1" (what the
// page's check boxes show); the Fn switch, sleep time and response time are
// the values' decimal numbers (empty or missing: 0), low byte.
DeviceSettings ReadDeviceSettings(DataStore& store);

// Task 12: the stored settings in the connection mode's form (nothing over
// Bluetooth or without a keyboard).
CommandOutcome SendDeviceSettings(const CommandContext& c, DataStore& store);
