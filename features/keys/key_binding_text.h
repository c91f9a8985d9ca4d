#pragma once
// The descriptions the assignment dialog stores with a binding, and the
// repeat count read from its count field.
#include "platform/cstring.h"

// The name a captured virtual key shows in the dialog's capture fields.
CString KeyDisplayName(int virtualKey);

// Ticked modifiers in the order Shift, Ctrl, Win, Alt: "Shift + Ctrl".
CString ModifierText(int modifierBits);
// A key with modifiers: "Shift + Ctrl + A"; the key name alone without
// modifiers, the modifier text alone without a key.
CString KeyWithModifiersText(int modifierBits, const CString& keyName);
// Up to three keys joined by " + "; keys not captured are left out.
CString CombinationText(const CString& key1, const CString& key2, const CString& key3);

// The macro repeat count of a field: a number clamped to 1..255; an empty
// field or text that is not a number counts as 1.
int RepeatCountFromText(const CString& text);
