#pragma once
// The five-line hint under the key response time list: what each response
// time means, as language texts.
#include <functional>

#include "platform/cstring.h"

// For 1 to 4 the texts 600 + 5 (v - 1) to 604 + 5 (v - 1), for any other
// value 620 to 624, as "*<first>\n<second>\n...\n<fifth>".
CString ResponseHint(int value, const std::function<CString(int)>& text);
