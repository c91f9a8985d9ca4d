/*
 * Reads every macro and its events from the store in one locked pass to build the area sent to the
 * keyboard, and lists the ids in the same order.
 */
#include "features/macros/macro_area.h"

#include <mutex>

#include "store/data_store.h"

std::vector<Macro> BuildMacroArea(DataStore& store)
{
    // One lock covers all the reads, so no edit can land between the macro list and the events
    // read for it.
    std::lock_guard lock(store.Lock());
    std::vector<MacroRecord> macros;
    store.ListMacros(macros);
    std::vector<Macro> area;
    area.reserve(macros.size());
    std::vector<MacroEventRecord> events;
    for (const MacroRecord& m : macros) {
        Macro& out = area.emplace_back();
        out.id = m.macro_id;
        store.ListMacroEvents(m.macro_id, events);
        out.records.reserve(events.size());
        // Only the type, value and pause are carried; the event's description is not.
        for (const MacroEventRecord& e : events) out.records.push_back({e.type, e.value, e.delay_time});
    }
    return area;
}

std::vector<int> MacroAreaIds(const std::vector<Macro>& area)
{
    std::vector<int> ids;
    ids.reserve(area.size());
    for (const Macro& m : area) ids.push_back(m.id);
    return ids;
}
