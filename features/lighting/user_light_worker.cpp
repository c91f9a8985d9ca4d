#include "features/lighting/user_light_worker.h"

#include <vector>

#include "store/data_store.h"

std::optional<std::map<int, uint32_t>> UserLightColours(DataStore& store, int setId)
{
    if (setId <= UserLightState::kNoSet) return std::nullopt;
    std::vector<UserLightColourRecord> rows;
    store.ListUserLightColours(setId, rows);
    std::map<int, uint32_t> colours;
    for (const UserLightColourRecord& r : rows) colours.emplace(r.key_code, uint32_t(r.key_rgb) & 0x00FFFFFF);
    return colours;
}

CommandOutcome SendUserLight(const CommandContext& c, DataStore& store, const UserLightState& state)
{
    // The set is read when the task runs: the newest stored colours go out.
    return WriteUserLight(c, UserLightColours(store, state.SelectedSet()));
}
