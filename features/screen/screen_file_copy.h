#pragma once
// Frame files are replaced whole: the copy goes to a temporary file beside
// the target and is renamed over it, so a failed copy leaves the target as
// it was.
#include "platform/cstring.h"

// True when target now holds source's bytes (also when they are the same file).
bool ReplaceFileWith(const CString& source, const CString& target);
