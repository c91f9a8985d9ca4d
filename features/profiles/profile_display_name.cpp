/*
 * Swaps a known stored default-name prefix for the current default, checking the prefixes in order
 * and using the first match.
 */
#include "features/profiles/profile_display_name.h"

CString ProfileDisplayName(const CString& stored, const CString& currentDefault)
{
    static const char16_t* const prefixes[] = {u"My Exclusive Config", u"我的專屬配寘", u"我的专属配置", u"프로필"};
    for (const char16_t* p : prefixes) {
        const CString prefix = QString::fromUtf16(p);
        if (stored.startsWith(prefix)) return currentDefault + stored.mid(prefix.size());
    }
    return stored;
}
