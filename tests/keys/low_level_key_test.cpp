// Captured keys as low-level records: the table's rows for the keys that
// differ between X and Windows, Num Lock on the number pad, and the kinds
// with Alt.
#include <gtest/gtest.h>

#include "platform/low_level_key.h"

namespace {
int Xkb(int evdev) { return evdev + 8; }
}  // namespace

TEST(LowLevelKeys, TableRows)
{
    const struct {
        int evdev;
        bool numLock;
        int vk, scan;
        bool extended;
    } cases[] = {
        {16, true, 'Q', 0x10, false},
        {97, true, 0xA3, 0x1D, true},    // Right Ctrl
        {29, true, 0xA2, 0x1D, false},   // Left Ctrl
        {96, true, 0x0D, 0x1C, true},    // pad Enter
        {28, true, 0x0D, 0x1C, false},   // main Enter
        {71, true, 0x67, 0x47, false},   // pad 7 with Num Lock on
        {71, false, 0x24, 0x47, false},  // pad 7 as Home: the pad's own scan code
        {83, false, 0x2E, 0x53, false},  // pad point as Delete
        {102, false, 0x24, 0x47, true},  // the Home key stays extended
        {125, true, 0x5B, 0x5B, true},   // left Windows key
        {42, true, 0xA0, 0x2A, false},   // Left Shift
        {65, true, 0x76, 0x41, false},   // F7
        {183, true, 0x7C, 0x64, false},  // F13
    };
    for (const auto& c : cases) {
        const auto key = LowLevelKeyOf(Xkb(c.evdev), c.numLock);
        ASSERT_TRUE(key) << c.evdev;
        EXPECT_EQ(key->virtualKey, c.vk) << c.evdev;
        EXPECT_EQ(key->scanCode, c.scan) << c.evdev;
        EXPECT_EQ(key->extended, c.extended) << c.evdev;
    }
    EXPECT_FALSE(LowLevelKeyOf(0, true));
    EXPECT_FALSE(LowLevelKeyOf(Xkb(240), true));
    EXPECT_FALSE(LowLevelKeyOf(-5, true));
}

TEST(LowLevelKeys, KindsWithAlt)
{
    const int altKey = Xkb(56), fKey = Xkb(33);
    EXPECT_EQ(MakeLowLevelKeyEvent(altKey, true, false, true)->kind, kSysKeyDownMessage);
    EXPECT_EQ(MakeLowLevelKeyEvent(fKey, true, true, true)->kind, kSysKeyDownMessage);  // Alt+F
    EXPECT_EQ(MakeLowLevelKeyEvent(fKey, false, true, true)->kind, kSysKeyUpMessage);
    EXPECT_EQ(MakeLowLevelKeyEvent(altKey, false, false, true)->kind, kKeyUpMessage);
    EXPECT_EQ(MakeLowLevelKeyEvent(fKey, true, false, true)->kind, kKeyDownMessage);
    const auto up = MakeLowLevelKeyEvent(Xkb(97), false, false, true);
    EXPECT_EQ(up->Flags(), 0x81);  // extended, released
}
