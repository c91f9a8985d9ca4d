/*
 * Replaces a known default-name prefix at the start of a stored macro name with the current
 * default name, keeping the rest of the name.
 */
#include "features/keys/macro_display_name.h"

CString MacroDisplayName(const CString& stored, const CString& currentDefault)
{
    static const char16_t* const prefixes[] = {u"New Macro", u"新建巨集", u"新建宏", u"새 매크로"};
    for (const char16_t* p : prefixes) {
        const CString prefix = QString::fromUtf16(p);
        if (stored.startsWith(prefix)) return currentDefault + stored.mid(prefix.size());
    }
    return stored;
}
