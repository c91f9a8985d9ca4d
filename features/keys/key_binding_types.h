#pragma once
// The kinds of key binding a profile can hold (macro_type of a stored key
// binding), and the tip caption each kind shows on the keyboard picture.
#include <optional>

namespace KeyBindingType {
constexpr int kNone = 0;         // the key's own function; never stored
constexpr int kDisabled = 1;
constexpr int kKey = 2;          // a key with modifier bits
constexpr int kMacro = 3;
constexpr int kMouse = 5;
constexpr int kMedia = 6;
constexpr int kShortcut = 7;
constexpr int kProgram = 8;      // key actions run by the program (8..11)
constexpr int kWebAddress = 9;
constexpr int kText = 10;
constexpr int kProfile = 11;
constexpr int kSpecial = 12;     // chooser items 500..517
constexpr int kCombination = 13;
}  // namespace KeyBindingType

// Modifier bits of a key binding.
namespace KeyModifier {
constexpr int kCtrl = 1;
constexpr int kShift = 2;
constexpr int kAlt = 4;
constexpr int kWin = 8;
}  // namespace KeyModifier

// The language text shown as the caption of a bound key's tip; none for the
// types that show no tip (0, 4, 11 and unknown types).
std::optional<int> TipLabelText(int macroType);

// Bindings whose value is a key action identifier the keyboard reports back.
inline bool IsKeyActionType(int macroType)
{
    return macroType >= KeyBindingType::kProgram && macroType <= KeyBindingType::kProfile;
}

// Chooser item data: below 500 a key (HID usage), 500..517 a special function.
constexpr int kFirstSpecialItem = 500;
constexpr int kLastSpecialItem = 517;
