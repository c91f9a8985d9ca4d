/*
 * Turns the light page's active effect and side light into device writes, and copies the
 * keyboard's key colours into the picture. ActiveLightModeValues reads the stored record of the
 * active effect, and SendLightMode hands that record, or nothing, to WriteLightMode.
 * MirrorKeyColors reads colours only when connectMode is 0.
 */
#include "features/lighting/light_mode_worker.h"

#include "store/data_store.h"

std::optional<LightModeValues> ActiveLightModeValues(DataStore& store, const LightPageState& state)
{
    const int active = state.ActiveEffect();
    LightModeRecord r;
    // When there is no active effect or no stored record, the result is nullopt, and SendLightMode
    // still passes that to WriteLightMode.
    if (active == LightPageState::kNoEffect || !store.GetLightMode(active, r)) return std::nullopt;
    LightModeValues v;
    v.mode = r.mode;
    v.colour = uint32_t(r.color_value);
    v.colorful = r.colorful;
    v.brightness = r.brightness;
    v.speed = r.speed;
    v.direction = r.direction;
    return v;
}

CommandOutcome SendLightMode(const CommandContext& c, DataStore& store, const LightPageState& state)
{
    return WriteLightMode(c, ActiveLightModeValues(store, state));
}

CommandOutcome SendSideLightMode(const CommandContext& c, const LightPageState& state)
{
    return WriteSideLightMode(c, state.SideLight());
}

bool MirrorKeyColors(const CommandContext& c, KeyColourSink& picture)
{
    if (c.connectMode != 0) return false;
    const std::optional<std::map<int, uint32_t>> colours = ReadKeyColours(c);
    if (!colours) return false;
    // A keyboard showing what the picture shows costs no repaint.
    if (picture.SetKeyColours(*colours)) picture.Repaint();
    return true;
}
