#include "features/lighting/user_light_name.h"

namespace {

// The words default names were stored with, in the order they are tried.
const char16_t* const kStoredPrefixes[] = {u"Custom Light", u"自定義燈光", u"自定义灯光", u"커스텀 RGB"};

}  // namespace

CString UserLightDisplayName(const CString& stored, const CString& defaultWord)
{
    for (const char16_t* prefix : kStoredPrefixes) {
        const CString p = CString::fromUtf16(prefix);
        if (stored.startsWith(p, Qt::CaseSensitive)) return defaultWord + stored.mid(p.size());
    }
    return stored;
}
