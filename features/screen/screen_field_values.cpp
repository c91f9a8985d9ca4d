#include "features/screen/screen_field_values.h"

#include <algorithm>

namespace {

// The leading digits as a number, as the C library reads them (no digits: 0);
// long runs are held at a large value instead of overflowing.
long LeadingNumber(const CString& text)
{
    long value = 0;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit()) break;
        value = std::min(value * 10 + c.digitValue(), 1000000L);
    }
    return value;
}

}  // namespace

FieldValue ColourComponentField(const CString& text)
{
    const long n = LeadingNumber(text);
    const int value = int(std::clamp(n, 0L, 255L));
    return {value, value != n};
}

FieldValue FontSizeField(const CString& text)
{
    const long n = LeadingNumber(text);
    const int value = int(std::clamp(n, 1L, 99L));
    return {value, value != n};
}

int DelayFieldValue(const CString& text)
{
    return int(std::clamp(LeadingNumber(text), 30L, 500L));
}
