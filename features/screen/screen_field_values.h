#pragma once
// The page's number fields as values: a colour component 0..255, a font
// size of at least 1, a frame delay 30..500 ms. Each gives the value and
// whether the field must be rewritten to show it.
#include "platform/cstring.h"

struct FieldValue {
    int value = 0;
    bool rewrite = false;
};

FieldValue ColourComponentField(const CString& text);
FieldValue FontSizeField(const CString& text);
int DelayFieldValue(const CString& text);
