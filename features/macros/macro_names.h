#pragma once
// Names of new and pasted macros.
#include <vector>

#include "platform/cstring.h"

// "<base> <n>" for the first n = 1, 2, ... that no existing name equals
// (exact, case-sensitive); the search ends at n = 1001, which is used then.
CString MakeUniqueMacroName(const CString& base, const std::vector<CString>& existing);
// The name of a new macro: the default macro name and the list's size + 1.
CString NewMacroName(const CString& defaultName, int macrosInList);
