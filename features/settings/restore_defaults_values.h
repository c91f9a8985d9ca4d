#pragma once
// What task 14 sends after a factory reset, read from the fresh database:
// the key profile's two layers, the light page's active effect and side
// light, the user light page's selected set and the stored settings, with
// the page flags of the connection mode. Pages whose sends are built later
// fill their part through a fill step.
#include <functional>
#include <vector>

#include "device/layout_file.h"
#include "link/device_commands.h"

class DataStore;
class LightPageState;
class UserLightState;

using RestoreFillStep = std::function<void(DataStore& store, RestoreDefaultsValues& values)>;

struct RestoreDefaultsSources {
    int keyProfile = 0;
    const LightPageState* light = nullptr;      // none: the light page's sends are left out
    const UserLightState* userLight = nullptr;  // none: no user light set
    std::vector<RestoreFillStep> fillSteps;      // macros and what joins later
};

RestoreDefaultsValues GatherRestoreDefaults(DataStore& store, const LayoutFile& layout, int connectMode,
                                            const RestoreDefaultsSources& sources);

// The screen-animation library of the model, through the screen library's
// own reset: the folder "<data>/led/<model>" with everything in it and the
// table rows. Nothing for an empty or unsafe model name (the whole library
// folder would go). False when the folder stayed.
bool ClearScreenLibrary(DataStore& store, const CString& dataFolder, const CString& model);
