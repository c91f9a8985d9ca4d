#pragma once
// How a stored profile name is shown: a name that begins with the default
// profile name of any language the program ever stored ("My Exclusive
// Config" and its Chinese and Korean forms) shows the current language's
// default name in place of that beginning; any other name is shown as stored.
#include "platform/cstring.h"

CString ProfileDisplayName(const CString& stored, const CString& currentDefault);
