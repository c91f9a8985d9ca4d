/*
 * Converts stored key binding records field by field into the link layer's KeyAssignment form. It
 * also reads the stored macro identifiers in list order, which the entry encoder needs to turn a
 * macro binding into its macro's position.
 */
#include "features/keys/key_binding_encode.h"

#include "store/data_store.h"

KeyAssignment ToAssignment(const KeyBindingRecord& binding)
{
    KeyAssignment a;
    a.keyCode = binding.key_code;
    a.macroType = binding.macro_type;
    a.value = binding.macro_value;
    a.value2 = binding.macro_value2;
    a.value3 = binding.macro_value3;
    return a;
}

std::vector<KeyAssignment> ToAssignments(const std::vector<KeyBindingRecord>& bindings)
{
    std::vector<KeyAssignment> out;
    out.reserve(bindings.size());
    for (const KeyBindingRecord& b : bindings) out.push_back(ToAssignment(b));
    return out;
}

std::optional<KeyEntryBytes> EncodeKeyBinding(const KeyBindingRecord& binding, const std::vector<int>& macroIds)
{
    return KeyEntry(ToAssignment(binding), macroIds);
}

std::vector<int> MacroIdsInOrder(DataStore& store)
{
    std::vector<MacroRecord> macros;
    // The order ListMacros returns is kept, because a macro's position in this vector is what its
    // key entry carries.
    store.ListMacros(macros);
    std::vector<int> ids;
    ids.reserve(macros.size());
    for (const MacroRecord& m : macros) ids.push_back(m.macro_id);
    return ids;
}
