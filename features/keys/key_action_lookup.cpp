/*
 * Finds the action for a reported byte and picks identifiers whose low byte is still free in a
 * profile. FindReportedKeyAction searches the profile's action bindings before asking the store.
 * UsedActionBytes collects the bytes a profile already uses, and InsertActionWithFreeByte calls
 * the insert callback again and again until it gets an identifier outside that set.
 */
#include "features/keys/key_action_lookup.h"

#include "features/keys/key_binding_types.h"
#include "store/data_store.h"

KeyActionRecord FindReportedKeyAction(DataStore& store, int profile, int reportedByte)
{
    KeyActionRecord action;
    // A value outside one byte cannot be reported, so the default record with type 0 is returned.
    if (reportedByte < 0 || reportedByte > 255) return action;
    int id = reportedByte;
    std::vector<KeyBindingRecord> bindings;
    if (profile > 0) store.ListProfileBindings(profile, bindings);
    for (const KeyBindingRecord& b : bindings) {
        // Example: a binding with value 419 (0x1A3) matches reported byte 163 (0xA3), so
        // identifier 419 is read instead of 163. The first match in list order wins.
        if (IsKeyActionType(b.macro_type) && (b.macro_value & 0xFF) == reportedByte) {
            id = b.macro_value;
            break;
        }
    }
    // The outputs keep these values when the row does not exist.
    CString desc, param;
    int type = 0;
    store.GetKeyAction(id, desc, param, type);
    action.id = id;
    action.type = type;
    action.desc = desc;
    action.param = param;
    return action;
}

std::set<int> UsedActionBytes(const std::vector<KeyBindingRecord>& profileBindings, int exceptKey, int exceptLayer)
{
    std::set<int> used;
    for (const KeyBindingRecord& b : profileBindings) {
        if (!IsKeyActionType(b.macro_type)) continue;
        if (b.key_code == exceptKey && b.fn_layer == exceptLayer) continue;
        used.insert(b.macro_value & 0xFF);
    }
    return used;
}

int InsertActionWithFreeByte(const std::function<int()>& insert, const std::set<int>& used)
{
    // Example: with used {5}, an insert returning 261 has low byte 5 and is tried again; a next id
    // of 262 (low byte 6) is returned.
    for (int attempt = 0; attempt < 256; ++attempt) {
        const int id = insert();
        if (id <= 0) return 0;
        const int low = id & 0xFF;
        if (low != 0 && used.count(low) == 0) return id;
    }
    return 0;
}
