#pragma once
// The editor's event list as the macro logic uses it: the page implements
// it over its record list control, tests over a vector. No call raises a
// notification of the control.
#include <vector>

#include "features/macros/macro_list_event.h"

class MacroEventList {
public:
    virtual ~MacroEventList() = default;
    virtual int Count() const = 0;
    virtual std::vector<MacroListEvent> Events() const = 0;
    virtual void Append(const MacroListEvent& event) = 0;
    // Before `index`; at the end for an index at or past the end.
    virtual void Insert(int index, const MacroListEvent& event) = 0;
    // The last row's pause; false on an empty list.
    virtual bool SetLastDelay(int delay) = 0;
    virtual void SetDelay(int index, int delay) = 0;
    virtual void Swap(int a, int b) = 0;
    virtual void Remove(int index) = 0;
    virtual void Clear() = 0;
    virtual int Selected() const = 0;  // -1: none
    virtual void Select(int index) = 0;
};
