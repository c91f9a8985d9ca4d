#pragma once
// Stored key bindings as the keyboard's key entries and key tables.
#include <optional>
#include <vector>

#include "link/key_entry.h"
#include "store/store_records.h"

class DataStore;

KeyAssignment ToAssignment(const KeyBindingRecord& binding);
std::vector<KeyAssignment> ToAssignments(const std::vector<KeyBindingRecord>& bindings);

// The 4-byte entry of a binding; nothing for types that write no entry.
// `macroIds`: every stored macro in list order (a macro binding carries its
// macro's position there, so it is read when the entry is built).
std::optional<KeyEntryBytes> EncodeKeyBinding(const KeyBindingRecord& binding, const std::vector<int>& macroIds);

// The identifiers of the stored macros in list order.
std::vector<int> MacroIdsInOrder(DataStore& store);
