/*
 * Maps X key codes to Windows low-level hook records through one fixed table. Each row joins an
 * evdev code with a virtual key, a set-1 scan code, an extended flag and, for number pad keys, the
 * virtual key given with Num Lock off. LowLevelKeyOf subtracts the xkb offset and searches the
 * table linearly. MakeLowLevelKeyEvent wraps the found key with a message kind chosen from press
 * or release and from Alt. Codes missing from the table give no key, so the capture lets such
 * events pass.
 */
#include "platform/low_level_key.h"

namespace {

// Worked: xkb code 10 gives evdev 2, which finds the row {2, 0x31, 0x02, false, 0}.
constexpr int kEvdevOffset = 8;  // xkb key code - evdev code

// Lookup takes the first row whose evdev field matches, so each evdev code should appear in only
// one row.
struct Row {
    int evdev;
    int virtualKey;
    int scanCode;
    bool extended;
    int navigationKey;  // the pad key's virtual key with Num Lock off (0: none)
};

// Evdev codes 1..88 carry their set-1 scan code as their number.
const Row kRows[] = {
    {1, 0x1B, 0x01, false, 0},    {2, 0x31, 0x02, false, 0},    {3, 0x32, 0x03, false, 0},
    {4, 0x33, 0x04, false, 0},    {5, 0x34, 0x05, false, 0},    {6, 0x35, 0x06, false, 0},
    {7, 0x36, 0x07, false, 0},    {8, 0x37, 0x08, false, 0},    {9, 0x38, 0x09, false, 0},
    {10, 0x39, 0x0A, false, 0},   {11, 0x30, 0x0B, false, 0},   {12, 0xBD, 0x0C, false, 0},
    {13, 0xBB, 0x0D, false, 0},   {14, 0x08, 0x0E, false, 0},   {15, 0x09, 0x0F, false, 0},
    {16, 'Q', 0x10, false, 0},    {17, 'W', 0x11, false, 0},    {18, 'E', 0x12, false, 0},
    {19, 'R', 0x13, false, 0},    {20, 'T', 0x14, false, 0},    {21, 'Y', 0x15, false, 0},
    {22, 'U', 0x16, false, 0},    {23, 'I', 0x17, false, 0},    {24, 'O', 0x18, false, 0},
    {25, 'P', 0x19, false, 0},    {26, 0xDB, 0x1A, false, 0},   {27, 0xDD, 0x1B, false, 0},
    {28, 0x0D, 0x1C, false, 0},   {29, 0xA2, 0x1D, false, 0},   {30, 'A', 0x1E, false, 0},
    {31, 'S', 0x1F, false, 0},    {32, 'D', 0x20, false, 0},    {33, 'F', 0x21, false, 0},
    {34, 'G', 0x22, false, 0},    {35, 'H', 0x23, false, 0},    {36, 'J', 0x24, false, 0},
    {37, 'K', 0x25, false, 0},    {38, 'L', 0x26, false, 0},    {39, 0xBA, 0x27, false, 0},
    {40, 0xDE, 0x28, false, 0},   {41, 0xC0, 0x29, false, 0},   {42, 0xA0, 0x2A, false, 0},
    {43, 0xDC, 0x2B, false, 0},   {44, 'Z', 0x2C, false, 0},    {45, 'X', 0x2D, false, 0},
    {46, 'C', 0x2E, false, 0},    {47, 'V', 0x2F, false, 0},    {48, 'B', 0x30, false, 0},
    {49, 'N', 0x31, false, 0},    {50, 'M', 0x32, false, 0},    {51, 0xBC, 0x33, false, 0},
    {52, 0xBE, 0x34, false, 0},   {53, 0xBF, 0x35, false, 0},   {54, 0xA1, 0x36, false, 0},
    {55, 0x6A, 0x37, false, 0},   {56, 0xA4, 0x38, false, 0},   {57, 0x20, 0x39, false, 0},
    {58, 0x14, 0x3A, false, 0},   {59, 0x70, 0x3B, false, 0},   {60, 0x71, 0x3C, false, 0},
    {61, 0x72, 0x3D, false, 0},   {62, 0x73, 0x3E, false, 0},   {63, 0x74, 0x3F, false, 0},
    {64, 0x75, 0x40, false, 0},   {65, 0x76, 0x41, false, 0},   {66, 0x77, 0x42, false, 0},
    {67, 0x78, 0x43, false, 0},   {68, 0x79, 0x44, false, 0},   {69, 0x90, 0x45, true, 0},
    {70, 0x91, 0x46, false, 0},   {71, 0x67, 0x47, false, 0x24}, {72, 0x68, 0x48, false, 0x26},
    {73, 0x69, 0x49, false, 0x21}, {74, 0x6D, 0x4A, false, 0},  {75, 0x64, 0x4B, false, 0x25},
    {76, 0x65, 0x4C, false, 0x0C}, {77, 0x66, 0x4D, false, 0x27}, {78, 0x6B, 0x4E, false, 0},
    {79, 0x61, 0x4F, false, 0x23}, {80, 0x62, 0x50, false, 0x28}, {81, 0x63, 0x51, false, 0x22},
    {82, 0x60, 0x52, false, 0x2D}, {83, 0x6E, 0x53, false, 0x2E}, {86, 0xE2, 0x56, false, 0},
    {87, 0x7A, 0x57, false, 0},   {88, 0x7B, 0x58, false, 0},
    // The extended keys.
    {96, 0x0D, 0x1C, true, 0},    {97, 0xA3, 0x1D, true, 0},    {98, 0x6F, 0x35, true, 0},
    {99, 0x2C, 0x37, true, 0},    {100, 0xA5, 0x38, true, 0},   {102, 0x24, 0x47, true, 0},
    {103, 0x26, 0x48, true, 0},   {104, 0x21, 0x49, true, 0},   {105, 0x25, 0x4B, true, 0},
    {106, 0x27, 0x4D, true, 0},   {107, 0x23, 0x4F, true, 0},   {108, 0x28, 0x50, true, 0},
    {109, 0x22, 0x51, true, 0},   {110, 0x2D, 0x52, true, 0},   {111, 0x2E, 0x53, true, 0},
    {113, 0xAD, 0x20, true, 0},   {114, 0xAE, 0x2E, true, 0},   {115, 0xAF, 0x30, true, 0},
    {119, 0x13, 0x45, false, 0},  {125, 0x5B, 0x5B, true, 0},   {126, 0x5C, 0x5C, true, 0},
    {127, 0x5D, 0x5D, true, 0},   {163, 0xB0, 0x19, true, 0},   {164, 0xB3, 0x22, true, 0},
    {165, 0xB1, 0x10, true, 0},   {166, 0xB2, 0x24, true, 0},
    // F13..F24.
    {183, 0x7C, 0x64, false, 0},  {184, 0x7D, 0x65, false, 0},  {185, 0x7E, 0x66, false, 0},
    {186, 0x7F, 0x67, false, 0},  {187, 0x80, 0x68, false, 0},  {188, 0x81, 0x69, false, 0},
    {189, 0x82, 0x6A, false, 0},  {190, 0x83, 0x6B, false, 0},  {191, 0x84, 0x6C, false, 0},
    {192, 0x85, 0x6D, false, 0},  {193, 0x86, 0x6E, false, 0},  {194, 0x87, 0x76, false, 0},
};

// True for the virtual keys the table gives evdev codes 56 and 100.
bool IsAlt(int virtualKey) { return virtualKey == 0xA4 || virtualKey == 0xA5; }

}  // namespace

std::optional<LowLevelKey> LowLevelKeyOf(int xkbKeycode, bool numLock)
{
    // No range check is needed: a code outside the table, including a negative one from an xkb
    // code below 8, matches no row and yields nullopt.
    const int evdev = xkbKeycode - kEvdevOffset;
    for (const Row& r : kRows) {
        if (r.evdev != evdev) continue;
        LowLevelKey key;
        // With Num Lock off, a pad key reports its navigation virtual key but keeps its pad scan
        // code and non-extended flag. E.g. xkb 79 gives evdev 71, virtual key 0x24 instead of
        // 0x67, scan code 0x47, not extended.
        key.virtualKey = !numLock && r.navigationKey ? r.navigationKey : r.virtualKey;
        key.scanCode = r.scanCode;
        key.extended = r.extended;
        return key;
    }
    return std::nullopt;
}

std::optional<LowLevelKeyEvent> MakeLowLevelKeyEvent(int xkbKeycode, bool press, bool altHeld, bool numLock)
{
    const std::optional<LowLevelKey> key = LowLevelKeyOf(xkbKeycode, numLock);
    // An unknown key gives no event, so the key capture returns false and Qt handles the key as
    // usual.
    if (!key) return std::nullopt;
    LowLevelKeyEvent e;
    e.key = *key;
    // Alt's own press counts as a system key; its release does not.
    const bool system = press ? (altHeld || IsAlt(key->virtualKey)) : (altHeld && !IsAlt(key->virtualKey));
    if (press)
        e.kind = system ? kSysKeyDownMessage : kKeyDownMessage;
    else
        e.kind = system ? kSysKeyUpMessage : kKeyUpMessage;
    return e;
}
