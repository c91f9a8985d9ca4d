// The recorder: kinds of held keys, pauses by delay type, the clock's wrap,
// the number pad and the generic modifiers, and the budget with the key-ups
// a stop owes.
#include "macro_page_fakes.h"

#include "features/macros/macro_recorder.h"
#include "link/macro_command.h"

namespace {

// Key codes go through the key code table by way of Xkb; the tests expect A to be recorded as
// value 0x41 and left Shift as 0xA0.
constexpr int kXkbA = 38;
constexpr int kXkbLeftShift = 50;
constexpr int kXkbB = 56;
constexpr int kXkbKeypad7 = 79;

// Builds an event straight from a virtual-key code and a scan code, bypassing the key code table;
// the extended flag is what tells navigation Home apart from pad 7 in the keypad cases.
LowLevelKeyEvent Key(int vk, int scan, bool down, bool extended = false)
{
    LowLevelKeyEvent e;
    e.kind = down ? kKeyDownMessage : kKeyUpMessage;
    e.key = {vk, scan, extended};
    return e;
}

LowLevelKeyEvent Xkb(int keycode, bool down)
{
    return *MakeLowLevelKeyEvent(keycode, down, false, false);
}

// Hook times are uint32_t, so a session can span the clock's wrap and pauses must come from
// unsigned differences.
struct Step {
    LowLevelKeyEvent event;
    uint32_t time;
};

// Runs one whole session: Start, then every step in order, then Stop, which appends the key-ups
// owed for keys still held. The default budget of 1000 keeps every test except the budget test
// clear of the limit.
VectorEventList Record(int delayType, int fixed, const std::vector<Step>& steps, int budget = 1000)
{
    VectorEventList list;
    MacroRecorder r;
    r.Start(delayType, fixed, budget);
    for (const Step& s : steps) r.OnHookEvent(s.event, s.time, list);
    r.Stop(list);
    return list;
}

}  // namespace

TEST(MacroRecorder, HeldKeyGivesDownRepeatsUpWithMeasuredPauses)
{
    const VectorEventList list = Record(1, 10,
                                        {{Xkb(kXkbA, true), 1000},
                                         {Xkb(kXkbA, true), 1500},
                                         {Xkb(kXkbA, true), 1530},
                                         {Xkb(kXkbA, false), 1600}});
    // Further downs of a held A become repeats (type 0) between the first down (2) and the up (3),
    // not new presses.
    EXPECT_EQ(list.Types(), (std::vector<int>{2, 0, 0, 3}));
    // Each row's pause is the time to the next event: 1500-1000=500, 1530-1500=30, 1600-1530=70;
    // the last row has none, so 0.
    EXPECT_EQ(list.Delays(), (std::vector<int>{500, 30, 70, 0}));
    for (const auto& row : list.rows) {
        EXPECT_EQ(row.value, 0x41);
        EXPECT_EQ(row.text, u"A"_qs);
    }
}

TEST(MacroRecorder, PausesByDelayTypeLongPausesAndClockWrap)
{
    struct Case {
        const char* what;
        int delayType;
        int fixed;
        uint32_t t0, t1, t2;
        std::vector<int> delays;
    } cases[] = {
        {"measured", 1, 10, 100, 350, 350, {250, 0, 0}},
        {"no pauses", 2, 10, 100, 350, 5000, {0, 0, 0}},
        {"fixed", 3, 75, 100, 350, 5000, {75, 75, 0}},
        {"31 s at most", 1, 10, 0, 45000, 45001, {31000, 1, 0}},
        {"clock wraps", 1, 10, 0xFFFFFF00u, 0x00000064u, 0x64u, {0x164, 0, 0}},
    };
    for (const Case& c : cases) {
        const VectorEventList list =
            Record(c.delayType, c.fixed, {{Xkb(kXkbA, true), c.t0}, {Xkb(kXkbA, false), c.t1}, {Xkb(kXkbB, true), c.t2}});
        // The stop adds B's key-up with pause 0.
        std::vector<int> expected = c.delays;
        expected.push_back(0);
        EXPECT_EQ(list.Delays(), expected) << c.what;
    }
}

TEST(MacroRecorder, NoPausesRecordedStillReachTheKeyboardAsTheShortestPause)
{
    const VectorEventList list = Record(2, 10, {{Xkb(kXkbA, true), 0}, {Xkb(kXkbA, false), 900}});
    ASSERT_EQ(list.Delays(), (std::vector<int>{0, 0}));
    Macro m;
    // The recorder's rows are copied unchanged, so the 10 ms pauses in the block come from
    // BuildMacroBlock raising a recorded 0.
    for (const auto& r : list.rows) m.records.push_back({r.type, r.value, r.delay});
    const MacroBlock block = BuildMacroBlock({m}, LinkForm::kCable);
    ASSERT_TRUE(block.accepted);
    // Body at 400: entry count 4, then A down, pause 10, A up, pause 10.
    const std::vector<uint8_t> body(block.bytes.begin() + 408, block.bytes.begin() + 424);
    EXPECT_EQ(body, (std::vector<uint8_t>{0, 0, 0x04, 0xB0, 10, 0, 0, 0x50, 0, 0, 0x04, 0x30, 10, 0, 0, 0x50}));
}

TEST(MacroRecorder, KeypadWithoutNumLockAndGenericModifiersAreNamedAsRecorded)
{
    struct Case {
        const char* what;
        LowLevelKeyEvent event;
        int value;
        const char* name;
    } cases[] = {
        {"pad 7, Num Lock off (Home, scan 0x47)", Key(0x24, 0x47, true), 0x67, "Num 7"},
        {"Home of the navigation block", Key(0x24, 0x47, true, true), 0x24, "Home"},
        {"pad Enter", Key(0x0D, 0x1C, true, true), 0x6C, "Num-Enter"},
        {"generic Shift", Key(0x10, 0x2A, true), 0xA0, "Shift"},
        {"generic Ctrl", Key(0x11, 0x1D, true), 0xA2, "Ctrl"},
        {"pad 7 through the key code table", Xkb(kXkbKeypad7, true), 0x67, "Num 7"},
        {"left Shift through the key code table", Xkb(kXkbLeftShift, true), 0xA0, "Shift"},
    };
    for (const Case& c : cases) {
        const VectorEventList list = Record(1, 10, {{c.event, 0}});
        ASSERT_GE(list.Count(), 1) << c.what;
        EXPECT_EQ(list.rows[0].type, 2) << c.what;
        EXPECT_EQ(list.rows[0].value, c.value) << c.what;
        EXPECT_EQ(list.rows[0].text, QString::fromLatin1(c.name)) << c.what;
    }
}

TEST(MacroRecorder, ReachingTheBudgetLeavesRoomForTheKeyUpsOfHeldKeys)
{
    VectorEventList list;
    MacroRecorder r;
    // A budget of 4 rows, which must also hold the key-ups that Stop will add for keys still down.
    r.Start(1, 10, 4);
    EXPECT_EQ(r.OnHookEvent(Xkb(kXkbLeftShift, true), 0, list), MacroRecorder::Result::kAdded);
    // Shift and A down, both held: 2 events + 2 key-ups owed = the budget.
    EXPECT_EQ(r.OnHookEvent(Xkb(kXkbA, true), 40, list), MacroRecorder::Result::kBudgetReached);
    r.Stop(list);
    EXPECT_EQ(list.Types(), (std::vector<int>{2, 2, 3, 3}));
    EXPECT_EQ(list.rows[2].value, 0x41);  // the last pressed is released first
    EXPECT_EQ(list.rows[3].value, 0xA0);
    // Shift down waits 40 ms for A. A down has no later recorded event, so it gets 0, and the
    // added key-ups carry 0.
    EXPECT_EQ(list.Delays(), (std::vector<int>{40, 0, 0, 0}));
    EXPECT_FALSE(r.Recording());
    // After the stop nothing more is taken.
    EXPECT_EQ(r.OnHookEvent(Xkb(kXkbB, true), 50, list), MacroRecorder::Result::kIgnored);
    EXPECT_EQ(list.Count(), 4);
}
