#pragma once
// How a stored macro name is shown: a name that begins with the default
// macro name of any language the program ever stored ("New Macro" and its
// Chinese and Korean forms) shows the current language's default name in
// place of that beginning; any other name is shown as stored.
#include "platform/cstring.h"

// currentDefault: the current language's default macro name.
CString MacroDisplayName(const CString& stored, const CString& currentDefault);
