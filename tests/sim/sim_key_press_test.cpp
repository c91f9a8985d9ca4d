// Keys pressed on the simulated keyboard: what each kind of key map entry
// makes the keyboard do, and an action key's notification.
#include <gtest/gtest.h>

#include "link/key_map_command.h"
#include "sim/sim_key_press.h"
#include "tests/link/link_test_support.h"

using namespace linktest;

TEST(SimKeyPress, EntriesSayWhatTheKeyboardDoes)
{
    const struct {
        std::array<uint8_t, 4> entry;
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0}, "own function"},
        {{0x02, 0x01, 0x40, 0}, "key F7 + Ctrl"},
        {{0x02, 0x00, 0x3F, 0}, "key F6"},
        {{0x02, 0x03, 0x00, 0}, "modifiers + Ctrl + Shift"},
        {{0x01, 0x01, 0x01, 0}, "mouse 01 01"},
        {{0x03, 0xCD, 0x00, 0}, "consumer 0x00cd"},
        {{0x03, 0x94, 0x01, 0}, "consumer 0x0194"},
        {{0x05, 0x03, 0, 0}, "disabled"},
        {{0x05, 0x02, 44, 0}, "action 44"},
        {{0x06, 2, 1, 3}, "play macro 2 mode 1 count 3"},
        {{0x07, 0xE1, 0x04, 0}, "combination 0xe1 0x04 0x00"},
        {{0x09, 1, 2, 3}, "unknown 09 01 02 03"},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribeKeyEntry(c.entry), c.text);
}

TEST(SimKeyPress, PressReadsTheLayerAndSendsActions)
{
    ConnectedKeyboard kb;
    kb.Connect(kK104, 0);
    // A (position 46 in the tests' layout): F6 on the base layer, action 44 on the Fn layer.
    const KeyPlacement placement(kb.layout, kb.tables);
    const std::vector<KeyAssignment> base = {{0x04, 2, 0x3F, 0, 0}};
    const std::vector<KeyAssignment> fn = {{0x04, 10, 44, 0, 0}};
    ASSERT_EQ(WriteKeyMaps(kb.Context(), base, fn, {}), CommandOutcome::kDone);
    kb.rig.Take();

    EXPECT_EQ(kb.rig.sim->PressKey(kb.kb, 0x04, false), std::optional<std::string>("press 0x04: key F6"));
    EXPECT_TRUE(kb.rig.Take("ntf").empty());
    EXPECT_EQ(kb.rig.sim->PressKey(kb.kb, 0x04, true), std::optional<std::string>("press 0x04 fn: action 44"));
    // The notification waits on the notify interface: 05 02 2C.
    // (MI_01 holds the media keys and the notify collection: whichever answers.)
    uint8_t report[65] = {};
    int got = 0;
    for (const HidInterfaceInfo& i : kb.rig.sim->Enumerate())
        if (i.interfaceNumber == 1 && got <= 0)
            if (std::unique_ptr<HidDevice> device = kb.rig.sim->Open(i.path)) got = device->ReadTimeout(report, sizeof report, 0);
    ASSERT_GT(got, 2);
    EXPECT_EQ(report[0], 0x05);
    EXPECT_EQ(report[1], 0x02);
    EXPECT_EQ(report[2], 44);

    EXPECT_FALSE(kb.rig.sim->PressKey(kb.kb, 0x99, false));  // the layout lacks it
    EXPECT_FALSE(kb.rig.sim->PressKey(-1, 0x04, false));
    const std::vector<std::string> recent = kb.rig.sim->RecentPresses(kb.kb);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[1], "press 0x04 fn: action 44");
}
