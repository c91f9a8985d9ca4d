#pragma once
// Key events as the program's key capture reports them: the record a
// Windows low-level keyboard hook gives (message kind, virtual key as the
// US engraving names it, set-1 scan code, extended flag), made from the X
// keyboard's key code (xkb key code = Linux evdev code + 8, which is what
// Qt reports as the native scan code on xcb and Wayland).
#include <cstdint>
#include <optional>

// Message kinds.
constexpr int kKeyDownMessage = 256;
constexpr int kKeyUpMessage = 257;
constexpr int kSysKeyDownMessage = 260;  // with Alt held (or Alt itself)
constexpr int kSysKeyUpMessage = 261;

struct LowLevelKey {
    int virtualKey = 0;
    int scanCode = 0;  // set 1, without the extended bit
    bool extended = false;
};

struct LowLevelKeyEvent {
    int kind = 0;
    LowLevelKey key;
    // When the key went down or up: milliseconds of the input system's
    // monotonic clock (it wraps; differences are taken unsigned).
    uint32_t timeMs = 0;
    int Flags() const { return (key.extended ? 1 : 0) | (kind == kKeyUpMessage || kind == kSysKeyUpMessage ? 0x80 : 0); }
};

// The key of an xkb key code; none for codes the table does not know. With
// Num Lock off the number pad's digit and point keys give the navigation
// keys (Home, Up, ...) with their non-extended pad scan codes, as Windows
// does.
std::optional<LowLevelKey> LowLevelKeyOf(int xkbKeycode, bool numLock);

// A press or release; `altHeld`: an Alt key is down (the key itself aside).
std::optional<LowLevelKeyEvent> MakeLowLevelKeyEvent(int xkbKeycode, bool press, bool altHeld, bool numLock);
