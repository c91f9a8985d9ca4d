#pragma once
// The built-in items of the key function chooser, in list order: the row of
// eighteen functions, then the keys of a full keyboard row by row.
#include "oxa/core/geometry.h"

namespace OXA {

struct KeyFuncItemDef {
    int itemData;
    const char16_t* text;
    CRect rect;                 // control coordinates
    const char16_t* iconPath;   // relative to the skin folder; empty for keys
};

// The definitions; `count` receives their number.
const KeyFuncItemDef* KeyFuncItemDefs(int& count);

}  // namespace OXA
