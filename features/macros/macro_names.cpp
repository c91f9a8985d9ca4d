/*
 * Builds the names of new and pasted macros by numbering a base name.
 */
#include "features/macros/macro_names.h"

#include <algorithm>

CString MakeUniqueMacroName(const CString& base, const std::vector<CString>& existing)
{
    constexpr int kLast = 1001;
    CString candidate;
    for (int n = 1; n <= kLast; ++n) {
        candidate = QStringLiteral("%1 %2").arg(base).arg(n);
        // If every number up to 1001 is taken, the loop ends with the number 1001 name, which is
        // returned as it is.
        if (std::find(existing.begin(), existing.end(), candidate) == existing.end()) break;
    }
    return candidate;
}

CString NewMacroName(const CString& defaultName, int macrosInList)
{
    // This name is not checked against existing names: with 3 macros listed, it gives "<default>
    // 4".
    return QStringLiteral("%1 %2").arg(defaultName).arg(macrosInList + 1);
}
