#pragma once
// The user light page's work on the worker thread: sending the selected set
// (task 11), also used by the restore of defaults.
#include <map>
#include <optional>

#include "features/lighting/user_light_state.h"
#include "link/device_commands.h"

class DataStore;

// The set's colours by key code; none when no set is given.
std::optional<std::map<int, uint32_t>> UserLightColours(DataStore& store, int setId);

// Task 11: the selected set in the connection mode's form (light mode 0x80,
// then the colours); nothing over Bluetooth or without a selected set.
CommandOutcome SendUserLight(const CommandContext& c, DataStore& store, const UserLightState& state);
