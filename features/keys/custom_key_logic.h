#pragma once
// The key assignment dialog's behaviour without its controls: the captured
// keys of the key and combination fields, and building and storing the
// binding when the user applies it.
#include <functional>
#include <optional>

#include "platform/cstring.h"
#include "store/store_records.h"

class DataStore;

// The capture fields.
enum class CaptureField { kKey, kCombination1, kCombination2, kCombination3 };

// What the dialog's controls hold when the user applies.
struct CustomKeyInput {
    int type = 2;             // the binding type chosen in the type list
    int modifiers = 0;        // KeyModifier bits of the four boxes (type 2)
    int listValue = 0;        // the value list's item data (types 3, 5, 6, 7)
    CString listText;         // its text
    int playMode = 0;         // macro play mode (type 3)
    CString countText;        // the repeat count field (play mode 1)
    CString text;             // the text field (types 8, 9, 10)
    CString programPath;      // the chosen program's full path (type 8)
};

enum class ApplyResult {
    kStored,
    kNoKey,          // type 2 or 13 without a captured key
    kEmptyMacro,     // the macro has no events: message 865, caption 864
    kMissingValue,   // no macro or list entry chosen
    kEmptyText,      // types 8, 9, 10 without text, or 8 without a program
    kActionRefused,  // the key action could not be stored
};

class CustomKeyLogic {
public:
    CustomKeyLogic(DataStore& store, int keyCode, int profile, int layer);

    // A captured key-down (kind 256 or 260) for a field: true when the
    // field took it. The key field ignores Shift, Ctrl, Alt and the
    // Windows keys; a combination field takes any key.
    bool OnKeyDown(CaptureField field, int virtualKey);
    // Focus on a capture field: its key and text are cleared.
    void ResetField(CaptureField field);
    int CapturedKey(CaptureField field) const { return m_keys[int(field)]; }
    // What the field shows.
    CString FieldText(CaptureField field) const;

    // Builds the binding and stores it; the dialog closes on kStored.
    ApplyResult Apply(const CustomKeyInput& input);
    const KeyBindingRecord& Stored() const { return m_stored; }

private:
    int InsertAction(const CString& desc, const CString& param, int type);

    DataStore& m_store;
    int m_keyCode, m_profile, m_layer;
    int m_keys[4] = {};  // virtual keys: key field, combination 1..3
    KeyBindingRecord m_stored;
};
