/*
 * Maps each binding type to the number of the language text used as the caption of its key tip.
 * The key type (2) and the special type (12) share caption 205.
 */
#include "features/keys/key_binding_types.h"

std::optional<int> TipLabelText(int macroType)
{
    switch (macroType) {
    case KeyBindingType::kDisabled: return 202;
    case KeyBindingType::kKey: return 205;
    case KeyBindingType::kMacro: return 206;
    case KeyBindingType::kMouse: return 207;
    case KeyBindingType::kMedia: return 208;
    case KeyBindingType::kShortcut: return 209;
    case KeyBindingType::kProgram: return 210;
    case KeyBindingType::kWebAddress: return 211;
    case KeyBindingType::kText: return 212;
    case KeyBindingType::kSpecial: return 205;
    case KeyBindingType::kCombination: return 213;
    default: return std::nullopt;
    }
}
