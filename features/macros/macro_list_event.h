#pragma once
// One row of the macro editor's event list.
#include "platform/cstring.h"

// Event kinds as stored.
namespace MacroEventType {
constexpr int kRepeat = 0;
constexpr int kKeyDown = 2;
constexpr int kKeyUp = 3;
constexpr int kMouseDown = 4;
constexpr int kMouseUp = 5;
}  // namespace MacroEventType

struct MacroListEvent {
    CString text;
    int type = 0;
    int value = 0;
    int delay = 0;  // milliseconds after the event
    bool operator==(const MacroListEvent&) const = default;
};
