// Names of new and pasted macros, and the places of hand-made events.
#include <gtest/gtest.h>

#include "features/macros/event_placement.h"
#include "features/macros/macro_names.h"

TEST(MacroNames, UniqueNameTakesTheFirstFreeNumberAndStopsAt1001)
{
    EXPECT_EQ(MakeUniqueMacroName(u"Macro A -"_qs, {u"Macro A"_qs}), u"Macro A - 1"_qs);
    EXPECT_EQ(MakeUniqueMacroName(u"Macro A -"_qs, {u"Macro A"_qs, u"Macro A - 1"_qs}), u"Macro A - 2"_qs);
    // Case counts: "macro a - 1" is another name.
    EXPECT_EQ(MakeUniqueMacroName(u"Macro A -"_qs, {u"macro a - 1"_qs}), u"Macro A - 1"_qs);
    std::vector<CString> taken;
    for (int n = 1; n <= 1200; ++n) taken.push_back(u"X %1"_qs.arg(n));
    EXPECT_EQ(MakeUniqueMacroName(u"X"_qs, taken), u"X 1001"_qs);
    EXPECT_EQ(NewMacroName(u"New Macro"_qs, 2), u"New Macro 3"_qs);
}

TEST(EventPlacement, PairAndPauseTargetsByPositionAndSelection)
{
    constexpr auto B = InsertPosition::kBefore;
    constexpr auto A = InsertPosition::kAfter;
    struct Case {
        InsertPosition position;
        int selected, count;
        int pairAt;
        std::optional<int> pauseOf;
    } cases[] = {
        // Empty list: appended, no pause to set.
        {A, -1, 0, 0, std::nullopt},
        {B, -1, 0, 0, std::nullopt},
        // Nothing selected: appended; the pause goes to the last event.
        {A, -1, 4, 4, 3},
        {B, -1, 4, 4, 3},
        // After the last selected: appended.
        {A, 3, 4, 4, 3},
        // After a middle one: right after it.
        {A, 1, 4, 2, 1},
        // Before a selection: right before it; the pause of the one before.
        {B, 1, 4, 1, 0},
        {B, 3, 4, 3, 2},
        // Before the first: at the top; no event before it.
        {B, 0, 4, 0, std::nullopt},
        // A stale selection beyond the list counts as none.
        {A, 9, 4, 4, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PairInsertIndex(c.position, c.selected, c.count), c.pairAt)
            << int(c.position) << " " << c.selected << " " << c.count;
        EXPECT_EQ(PauseTargetIndex(c.position, c.selected, c.count), c.pauseOf)
            << int(c.position) << " " << c.selected << " " << c.count;
    }
}
