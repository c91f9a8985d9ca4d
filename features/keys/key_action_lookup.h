#pragma once
// Key actions (program, web address, text, profile switch) by the one byte
// the keyboard reports for them.
//
// The keyboard carries only the low byte of an action's identifier, and the
// store never reuses identifiers, so an identifier above 255 would collide
// with an older action. The action of a reported byte is therefore looked
// up among the key profile's own action bindings first, and the assignment
// dialog keeps the low bytes of one profile's actions distinct.
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "platform/cstring.h"
#include "store/store_records.h"

class DataStore;

struct KeyActionRecord {
    int id = 0;
    int type = 0;  // 0: none
    CString desc;
    CString param;
};

// The action the keyboard reports with `reportedByte`: the profile's
// action binding (either layer) whose identifier has that low byte, else
// the stored action with that identifier; type 0 when there is none.
KeyActionRecord FindReportedKeyAction(DataStore& store, int profile, int reportedByte);

// The low bytes of the profile's action bindings, leaving out the binding
// of `exceptKey` on `exceptLayer` (the binding about to be replaced).
std::set<int> UsedActionBytes(const std::vector<KeyBindingRecord>& profileBindings, int exceptKey, int exceptLayer);

// Inserts key actions with `insert` until one's low byte is not in `used`
// (and is not 0, which a keyboard reports for no action); 0 when the insert
// fails or no free byte came within 256 tries.
int InsertActionWithFreeByte(const std::function<int()>& insert, const std::set<int>& used);
