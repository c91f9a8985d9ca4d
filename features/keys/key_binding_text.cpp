/*
 * Builds the texts the assignment dialog shows and stores: key names come from the device name
 * table, modifier lists follow a fixed order, and captured keys are joined into combinations. It
 * also parses the repeat count field. Every join puts " + " only between non-empty parts, so no
 * text starts with a separator or has two in a row.
 */
#include "features/keys/key_binding_text.h"

#include <algorithm>

#include "device/key_names.h"
#include "features/keys/key_binding_types.h"

CString KeyDisplayName(int virtualKey) { return VirtualKeyName(virtualKey); }

CString ModifierText(int modifierBits)
{
    static const struct {
        int bit;
        const char16_t* name;
    } order[] = {{KeyModifier::kShift, u"Shift"},
                 {KeyModifier::kCtrl, u"Ctrl"},
                 {KeyModifier::kWin, u"Win"},
                 {KeyModifier::kAlt, u"Alt"}};
    CString text;
    // The table's order decides the output, not the bit values: bits 3 (Ctrl 1 | Shift 2) give
    // "Shift + Ctrl".
    for (const auto& m : order) {
        if (!(modifierBits & m.bit)) continue;
        if (!text.isEmpty()) text += u" + "_qs;
        text += QString::fromUtf16(m.name);
    }
    return text;
}

CString KeyWithModifiersText(int modifierBits, const CString& keyName)
{
    const CString modifiers = ModifierText(modifierBits);
    if (modifiers.isEmpty()) return keyName;
    if (keyName.isEmpty()) return modifiers;
    return modifiers + u" + "_qs + keyName;
}

CString CombinationText(const CString& key1, const CString& key2, const CString& key3)
{
    CString text;
    for (const CString* name : {&key1, &key2, &key3}) {
        if (name->isEmpty()) continue;
        if (!text.isEmpty()) text += u" + "_qs;
        text += *name;
    }
    return text;
}

int RepeatCountFromText(const CString& text)
{
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok) return 1;
    // Example: "0" gives 1, "300" gives 255 and " 12 " gives 12. Parsing as 64-bit lets large
    // numbers reach the clamp without overflowing an int.
    return int(std::clamp<qlonglong>(n, 1, 255));
}
