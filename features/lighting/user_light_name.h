#pragma once
// How a stored user light set name is shown. Default names are stored as the
// language's word for "custom light" followed by a number; a name that starts
// with that word in any of the shipped languages shows the current
// language's word instead, so default names follow a language switch.
#include "platform/cstring.h"

// `defaultWord` is the current language's word (text 78). The stored prefixes
// are compared case-sensitively, in a fixed order; the rest of the stored
// name follows the word unchanged. Any other name is shown as stored.
CString UserLightDisplayName(const CString& stored, const CString& defaultWord);
