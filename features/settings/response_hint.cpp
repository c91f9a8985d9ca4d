/*
 * Builds the response time hint from five consecutive language texts.
 */
#include "features/settings/response_hint.h"

namespace {
constexpr int kFirstHintText = 600;
constexpr int kOtherHintText = 620;
constexpr int kHintLines = 5;
}  // namespace

CString ResponseHint(int value, const std::function<CString(int)>& text)
{
    // A value of 3 starts at 600 + 5 × 2 = 610, giving texts 610 to 614; 0 or 5 gives 620 to 624.
    const int first = value >= 1 && value <= 4 ? kFirstHintText + kHintLines * (value - 1) : kOtherHintText;
    CString hint = u"*"_qs;
    for (int i = 0; i < kHintLines; ++i) {
        if (i > 0) hint += u'\n';
        hint += text(first + i);
    }
    return hint;
}
