/*
 * Gathers, under the store's lock, every value task 14 sends from the fresh database, and clears a
 * model's screen-animation library through the screen library's reset.
 */
#include "features/settings/restore_defaults_values.h"

#include <QDir>
#include <QFileInfo>

#include "features/screen/screen_library_reset.h"
#include "features/screen/screen_paths.h"
#include "features/keys/key_binding_encode.h"
#include "features/lighting/light_mode_worker.h"
#include "features/lighting/user_light_worker.h"
#include "features/settings/device_settings_store.h"
#include "store/data_store.h"

namespace {

std::vector<KeyAssignment> Layer(DataStore& store, int profile, int layer)
{
    std::vector<KeyBindingRecord> bindings;
    // A profile of 0 or below reads no bindings for that layer.
    if (profile > 0) store.ListLayerBindings(profile, layer, bindings);
    return ToAssignments(bindings);
}

}  // namespace

RestoreDefaultsValues GatherRestoreDefaults(DataStore& store, const LayoutFile& layout, int connectMode,
                                            const RestoreDefaultsSources& sources)
{
    std::lock_guard lock(store.Lock());  // one consistent view of the store
    RestoreDefaultsValues v;
    // Only receiver mode (2) takes the receiver's page flags; every other mode takes the cable
    // ones.
    v.pageFlags = connectMode == 2 ? layout.pageFlagsReceiver : layout.pageFlagsCable;
    v.baseKeys = Layer(store, sources.keyProfile, 0);
    v.fnKeys = Layer(store, sources.keyProfile, 1);
    v.macroIds = MacroIdsInOrder(store);
    if (sources.userLight) v.userLight = UserLightColours(store, sources.userLight->SelectedSet());
    if (sources.light) {
        v.lightMode = ActiveLightModeValues(store, *sources.light);
        v.sideLight = sources.light->SideLight();
    } else {
        // Without the light page, its two flags are cleared so the flags name no send that was
        // left out.
        v.pageFlags &= ~(kPageLightMode | kPageSideLight);
    }
    v.settings = ReadDeviceSettings(store);
    // Fill steps run last and in order, so they can overwrite values gathered above; empty steps
    // are skipped.
    for (const RestoreFillStep& step : sources.fillSteps)
        if (step) step(store, v);
    return v;
}

bool ClearScreenLibrary(DataStore& store, const CString& dataFolder, const CString& model)
{
    if (dataFolder.isEmpty()) return false;
    const CString folder = dataFolder.endsWith(u'/') ? dataFolder : dataFolder + u'/';
    if (!ResetScreenLibrary(store, ScreenPaths(folder, CString(), model.trimmed()))) return false;
    // Success is judged by the folder being gone, not only by the reset's answer.
    return !QFileInfo::exists(folder + u"led/"_qs + model.trimmed());
}
