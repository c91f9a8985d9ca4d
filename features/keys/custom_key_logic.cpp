/*
 * Edits the binding of one key in one profile and Fn layer. OnKeyDown and ResetField fill four
 * captured virtual-key slots, and FieldText gives their display names. Apply checks the input for
 * the chosen binding type and converts the captured keys to usages. For program, web address and
 * text bindings it first stores an action and binds its id. Then it saves the KeyBindingRecord
 * through DataStore, remembering it in m_stored only when the save succeeds.
 */
#include "features/keys/custom_key_logic.h"

#include <algorithm>
#include <set>

#include "device/key_codes.h"
#include "features/keys/key_action_lookup.h"
#include "features/keys/key_binding_text.h"
#include "features/keys/key_binding_types.h"
#include "store/data_store.h"

namespace {

// These are the Windows virtual-key codes of left and right Shift, Ctrl and Alt (0xA0..0xA5) and
// of the two Windows keys.
bool IsModifierOrWindows(int vk) { return (vk >= 0xA0 && vk <= 0xA5) || vk == 0x5B || vk == 0x5C; }

}  // namespace

CustomKeyLogic::CustomKeyLogic(DataStore& store, int keyCode, int profile, int layer)
    : m_store(store), m_keyCode(keyCode), m_profile(profile), m_layer(layer)
{
}

bool CustomKeyLogic::OnKeyDown(CaptureField field, int virtualKey)
{
    // Only one-byte virtual keys are kept; false tells the caller the key was not taken.
    if (virtualKey <= 0 || virtualKey > 0xFF) return false;
    // The single-key field refuses modifiers, which reach Apply through CustomKeyInput::modifiers
    // instead.
    if (field == CaptureField::kKey && IsModifierOrWindows(virtualKey)) return false;
    // Slot 0 holds the single key and slots 1 to 3 the combination keys, as Apply reads them.
    m_keys[int(field)] = virtualKey;
    return true;
}

void CustomKeyLogic::ResetField(CaptureField field) { m_keys[int(field)] = 0; }

CString CustomKeyLogic::FieldText(CaptureField field) const
{
    const int vk = m_keys[int(field)];
    return vk ? KeyDisplayName(vk) : CString();
}

int CustomKeyLogic::InsertAction(const CString& desc, const CString& param, int type)
{
    // The keyboard reports the low byte only: one profile's actions keep
    // their bytes apart (the binding being replaced frees its own).
    std::vector<KeyBindingRecord> bindings;
    m_store.ListProfileBindings(m_profile, bindings);
    const std::set<int> used = UsedActionBytes(bindings, m_keyCode, m_layer);
    return InsertActionWithFreeByte([&] { return m_store.InsertKeyAction(desc, param, type); }, used);
}

ApplyResult CustomKeyLogic::Apply(const CustomKeyInput& in)
{
    KeyBindingRecord b;
    b.profile = m_profile;
    b.fn_layer = m_layer;
    b.key_code = m_keyCode;
    b.macro_type = in.type;
    switch (in.type) {
    case KeyBindingType::kKey: {
        const int usage = VirtualKeyToUsage(m_keys[0]);
        // Modifiers alone make a valid binding: with usage 0 and a modifier set, only the modifier
        // text is stored.
        if (!usage && !in.modifiers) return ApplyResult::kNoKey;
        b.macro_value = usage;
        // Only the low four modifier bits are stored.
        b.macro_value2 = in.modifiers & 0x0F;
        b.macro_desc = KeyWithModifiersText(b.macro_value2, usage ? FieldText(CaptureField::kKey) : CString());
        break;
    }
    case KeyBindingType::kCombination:
        b.macro_value = VirtualKeyToUsage(m_keys[1]);
        b.macro_value2 = VirtualKeyToUsage(m_keys[2]);
        b.macro_value3 = VirtualKeyToUsage(m_keys[3]);
        if (!b.macro_value && !b.macro_value2 && !b.macro_value3) return ApplyResult::kNoKey;
        b.macro_desc = CombinationText(b.macro_value ? FieldText(CaptureField::kCombination1) : CString(),
                                       b.macro_value2 ? FieldText(CaptureField::kCombination2) : CString(),
                                       b.macro_value3 ? FieldText(CaptureField::kCombination3) : CString());
        break;
    case KeyBindingType::kMacro:
        if (in.listValue <= 0) return ApplyResult::kMissingValue;
        if (m_store.CountMacroEvents(in.listValue) < 1) return ApplyResult::kEmptyMacro;
        b.macro_value = in.listValue;
        b.macro_value2 = std::clamp(in.playMode, 0, 4);
        // A repeat count is kept only for play mode 1; every other mode stores 0.
        b.macro_value3 = b.macro_value2 == 1 ? RepeatCountFromText(in.countText) : 0;
        b.macro_desc = in.listText;
        break;
    case KeyBindingType::kMouse:
    case KeyBindingType::kMedia:
    case KeyBindingType::kShortcut:
        if (in.listValue <= 0) return ApplyResult::kMissingValue;
        b.macro_value = in.listValue;
        b.macro_desc = in.listText;
        break;
    case KeyBindingType::kProgram:
    case KeyBindingType::kWebAddress:
    case KeyBindingType::kText: {
        if (in.text.isEmpty()) return ApplyResult::kEmptyText;
        // A program key without a program would run nothing.
        if (in.type == KeyBindingType::kProgram && in.programPath.isEmpty()) return ApplyResult::kEmptyText;
        const CString param = in.type == KeyBindingType::kProgram ? in.programPath : CString();
        // The binding holds the id of the stored action; an id of 0 or less means the store
        // refused it.
        const int id = InsertAction(in.text, param, in.type);
        if (id <= 0) return ApplyResult::kActionRefused;
        b.macro_value = id;
        b.macro_desc = in.text;
        break;
    }
    default: return ApplyResult::kMissingValue;
    }
    // A save that returns 0 leaves m_stored holding the previous binding.
    if (m_store.SaveKeyBinding(b) == 0) return ApplyResult::kActionRefused;
    m_stored = b;
    return ApplyResult::kStored;
}
