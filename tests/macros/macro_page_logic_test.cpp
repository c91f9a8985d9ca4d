// The macro page's logic against a real store: the list operations, the
// editor's saves, the room rules, recording through the logic, and the
// display names per language.
#include "macro_page_fakes.h"

#include <random>

#include "features/macros/macro_area.h"
#include "features/macros/macro_room.h"
#include "link/macro_command.h"

namespace {

// Builds a key event from an XKB keycode with neither flag set; the result is dereferenced, so the
// keycodes used must give one.
LowLevelKeyEvent Xkb(int keycode, bool down) { return *MakeLowLevelKeyEvent(keycode, down, false, false); }
constexpr int kXkbA = 38;
constexpr int kXkbLeftShift = 50;

}  // namespace

TEST_F(MacroPageTest, NewMacrosAreNumberedSelectedAndEnableTheEditor)
{
    // Set beforehand so the check below shows that NewMacro resets the field to 1.
    view.playTimes = u"7"_qs;
    logic.NewMacro();
    logic.NewMacro();
    ASSERT_EQ(view.macros.size(), 2u);
    // Names count on from 1 after the default name MacroTestTexts gives.
    EXPECT_EQ(view.macros[0].first, u"New Macro 1"_qs);
    EXPECT_EQ(view.macros[1].first, u"New Macro 2"_qs);
    EXPECT_EQ(view.selectedMacro, 1);
    EXPECT_TRUE(view.editorEnabled);
    EXPECT_EQ(view.playTimes, u"1"_qs);
    EXPECT_EQ(view.delayType, 1);
}

TEST_F(MacroPageTest, PlayTimesAreKeptWithinOneToNinetyNine)
{
    logic.NewMacro();
    struct Case {
        const char* typed;
        int stored;
        const char* shown;
    } cases[] = {{"0", 1, "1"}, {"150", 99, "99"}, {"", 1, "1"}, {"x", 1, "1"}, {"42", 42, "42"}};
    for (const Case& c : cases) {
        view.playTimes = QString::fromLatin1(c.typed);
        logic.SaveMacroPlayback();
        MacroRecord m;
        ASSERT_TRUE(Store().GetMacro(SelectedId(), m));
        EXPECT_EQ(m.play_times, c.stored) << c.typed;
        EXPECT_EQ(view.playTimes, QString::fromLatin1(c.shown)) << c.typed;
    }
    // Every save queues the send.
    EXPECT_EQ(tasks.sends, 5);
}

TEST_F(MacroPageTest, FixedPauseIsStoredForTheFixedChoiceOnlyAndHeldToSixteenBits)
{
    logic.NewMacro();
    struct Case {
        int delayType;
        const char* field;
        int stored;
    } cases[] = {{3, "250", 250}, {3, "99999", 65535}, {3, "", 10}, {1, "250", 10}, {2, "250", 10}};
    for (const Case& c : cases) {
        logic.OnDelayTypeChoice(c.delayType);
        // The fixed-delay field is enabled for type 3 alone.
        EXPECT_EQ(view.fixedDelayEnabled, c.delayType == 3);
        view.fixedDelay = QString::fromLatin1(c.field);
        logic.SaveMacroPlayback();
        MacroRecord m;
        ASSERT_TRUE(Store().GetMacro(SelectedId(), m));
        EXPECT_EQ(m.delay_type, c.delayType);
        EXPECT_EQ(m.delay_time, c.stored) << c.delayType << " " << c.field;
    }
    // The editor shows what was stored.
    logic.OnDelayTypeChoice(3);
    view.fixedDelay = u"321"_qs;
    logic.SaveMacroPlayback();
    // Reloading the editor from the store shows the saved type and delay again.
    logic.LoadMacroEditor(SelectedId());
    EXPECT_EQ(view.delayType, 3);
    EXPECT_EQ(view.fixedDelay, u"321"_qs);
    EXPECT_TRUE(view.fixedDelayEnabled);
}

TEST_F(MacroPageTest, PastingTwiceNumbersTheCopiesAndCopiesEventsAndSettings)
{
    const int source = StoreMacro(u"Macro A"_qs, 4);
    MacroRecord settings;
    settings.macro_id = source;
    settings.play_times = 5;
    settings.delay_type = 3;
    settings.delay_time = 40;
    // The playback settings are stored before the page loads, so the copy has to carry them over
    // from the store.
    Store().UpdateMacroPlayback(settings);
    logic.LoadPage();
    Select(0);
    logic.CopyMacro();
    // The paste menu comes up on right-click once something is copied.
    logic.OnMacroListRightClick();
    EXPECT_EQ(view.pasteMenus, 1);
    logic.PasteMacro();
    logic.PasteMacro();
    ASSERT_EQ(view.macros.size(), 3u);
    // Each paste takes the next free number after the source name.
    EXPECT_EQ(view.macros[1].first, u"Macro A - 1"_qs);
    EXPECT_EQ(view.macros[2].first, u"Macro A - 2"_qs);
    MacroRecord copy;
    ASSERT_TRUE(Store().GetMacro(view.macros[2].second, copy));
    EXPECT_EQ(copy.play_times, 5);
    EXPECT_EQ(copy.delay_type, 3);
    EXPECT_EQ(copy.delay_time, 40);
    EXPECT_EQ(StoredEvents(view.macros[2].second).size(), 4u);
}

TEST_F(MacroPageTest, RightClickSelectsAndLoadsSoASaveKeepsEachMacrosEvents)
{
    const int first = StoreMacro(u"First"_qs, 2);
    const int second = StoreMacro(u"Second"_qs, 6);
    logic.LoadPage();
    Select(1);
    logic.CopyMacro();
    // Changes the view's selection without telling the logic; OnMacroListRightClick must load the
    // first macro's two events itself.
    view.SelectMacroIndex(0);  // the right button selected the first
    logic.OnMacroListRightClick();
    EXPECT_EQ(view.pasteMenus, 1);
    EXPECT_EQ(view.events.Count(), 2);
    // Had the editor still held the second macro's six events, this save would have written them
    // into the first.
    logic.SaveMacroEvents();
    EXPECT_EQ(StoredEvents(first).size(), 2u);
    EXPECT_EQ(StoredEvents(second).size(), 6u);
    logic.PasteMacro();
    // The paste copies the macro copied earlier, not the one right-clicked.
    EXPECT_EQ(view.macros.back().first, u"Second - 1"_qs);
}

TEST_F(MacroPageTest, PasteOfAVanishedSourceOrWithoutCopyDoesNothing)
{
    // Nothing copied yet: the right-click shows no paste menu.
    logic.OnMacroListRightClick();
    EXPECT_EQ(view.pasteMenus, 0);
    StoreMacro(u"Gone"_qs, 2);
    logic.LoadPage();
    Select(0);
    logic.CopyMacro();
    // The source is deleted straight from the store, behind the logic's back.
    Store().DeleteMacro(view.macros[0].second);
    logic.PasteMacro();
    EXPECT_EQ(view.macros.size(), 1u);
    std::vector<MacroRecord> all;
    // ListMacros returns the count: the paste added no row.
    EXPECT_EQ(Store().ListMacros(all), 0);
}

TEST_F(MacroPageTest, DeleteLoadsTheMacroNowSelectedSoSaveCannotOverwriteIt)
{
    const int first = StoreMacro(u"First"_qs, 2);
    StoreMacro(u"Second"_qs, 4);
    logic.LoadPage();
    // Deleting index 1 leaves First at index 0, selected and loaded.
    Select(1);
    logic.DeleteMacro();
    // The one before is selected and shown; saving keeps its events.
    EXPECT_EQ(SelectedId(), first);
    EXPECT_EQ(view.events.Count(), 2);
    EXPECT_TRUE(view.editorEnabled);
    logic.SaveMacroEvents();
    EXPECT_EQ(StoredEvents(first).size(), 2u);
    EXPECT_EQ(tasks.deletes, 1);
    EXPECT_GE(tasks.sends, 1);  // the delete itself queues the send

    // The first goes: the new first is selected; the last goes: the editor closes.
    const int third = StoreMacro(u"Third"_qs, 6);
    logic.LoadPage();
    Select(0);
    // Deleting index 0 removes First; Third moves up and is loaded with its six events.
    logic.DeleteMacro();
    EXPECT_EQ(SelectedId(), third);
    EXPECT_EQ(view.events.Count(), 6);
    // Deleting the only macro left disables the editor and empties the event list.
    logic.DeleteMacro();
    EXPECT_EQ(view.macros.size(), 0u);
    EXPECT_FALSE(view.editorEnabled);
    EXPECT_EQ(view.events.Count(), 0);
}

TEST_F(MacroPageTest, InsertPlacesPairsSavesAndInsertsNothingWithoutAKey)
{
    logic.NewMacro();
    // No key captured: nothing.
    logic.InsertEventPair();
    EXPECT_EQ(view.events.Count(), 0);

    // The captured key shows in the field as A and is what the next insert uses.
    logic.OnKeyFieldKey(Xkb(kXkbA, true));
    EXPECT_EQ(view.keyField, u"A"_qs);
    logic.InsertEventPair();
    logic.OnEventChoice(EventChoice::kMouse);
    view.mouseButton = 3;
    view.position = 0;  // before
    view.events.selected = 1;  // the key-up
    // Before selected row 1 of 2 rows, the mouse pair goes to index 1, inside the key pair: types
    // 2,4,5,3.
    logic.InsertEventPair();
    EXPECT_EQ(view.events.Types(), (std::vector<int>{2, 4, 5, 3}));
    const auto stored = StoredEvents(SelectedId());
    ASSERT_EQ(stored.size(), 4u);
    // The stored button value is 3, and the desc comes from the view's button text.
    EXPECT_EQ(stored[1].value, 3);
    EXPECT_EQ(stored[1].desc, u"#309"_qs);
    // Record indices are renumbered 0..3 after the insert, and every event keeps the default delay
    // of 10.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(stored[size_t(i)].record_index, i);
        EXPECT_EQ(stored[size_t(i)].delay_time, 10);
    }

    // The pause choice sets the pause of the event before the selection.
    logic.OnEventChoice(EventChoice::kPause);
    view.events.selected = 2;
    logic.InsertEventPair();  // empty field: nothing
    view.pauseField = u"1234"_qs;
    // Position is still before, so with row 2 selected the pause goes to row 1.
    logic.InsertEventPair();
    EXPECT_EQ(view.events.Delays(), (std::vector<int>{10, 1234, 10, 10}));
    EXPECT_EQ(StoredEvents(SelectedId())[1].delay_time, 1234);
}

TEST_F(MacroPageTest, MovesAndDeletesKeepTheSelectionAndSave)
{
    logic.NewMacro();
    for (const char* name : {"a", "b", "c"}) view.events.Append({QString::fromLatin1(name), 2, 0x41, 10});
    view.events.selected = 0;
    // Traced: a,b,c with row 0 selected becomes b,a,c, then b,c,a; the third move does nothing at
    // the end, and moving up gives b,a,c with row 1 selected; each move is saved.
    logic.MoveEventDown();
    EXPECT_EQ(view.events.selected, 1);
    logic.MoveEventDown();
    EXPECT_EQ(view.events.selected, 2);
    logic.MoveEventDown();  // already last
    logic.MoveEventUp();
    EXPECT_EQ(view.events.selected, 1);
    auto names = [&] {
        CString s;
        for (const auto& e : StoredEvents(SelectedId())) s += e.desc;
        return s;
    };
    EXPECT_EQ(names(), u"bac"_qs);
    view.events.selected = 2;
    // Deleting the last row moves the selection onto the new last row.
    logic.DeleteEvent();
    EXPECT_EQ(view.events.selected, 1);
    EXPECT_EQ(names(), u"ba"_qs);
}

TEST_F(MacroPageTest, RenameToNothingSaysSoAndKeepsTheName)
{
    StoreMacro(u"Keep"_qs, 0);
    logic.LoadPage();
    Select(0);
    // An empty name shows the empty-name message under the macros caption and leaves the old name
    // in the list.
    logic.OnRenameEnded(0, CString());
    EXPECT_EQ(view.messages, (std::vector<std::pair<int, int>>{{MacroText::kEmptyName, MacroText::kMacros}}));
    EXPECT_EQ(view.macros[0].first, u"Keep"_qs);
    logic.OnRenameEnded(0, u"Other"_qs);
    MacroRecord m;
    ASSERT_TRUE(Store().GetMacro(view.macros[0].second, m));
    // A non-empty rename reaches the store.
    EXPECT_EQ(m.name, u"Other"_qs);
}

TEST_F(MacroPageTest, DisplayNamesFollowTheLanguage)
{
    StoreMacro(u"New Macro 1"_qs, 0);
    StoreMacro(QString::fromUtf8("新建宏 2"), 0);
    StoreMacro(QString::fromUtf8("새 매크로 3"), 0);
    StoreMacro(u"Mine"_qs, 0);
    // Names made of a default name and a number are shown with the current language's default
    // name; other names stay as stored.
    texts->defaultName = QString::fromUtf8("新建巨集");
    logic.LoadPage();
    EXPECT_EQ(view.macros[0].first, QString::fromUtf8("新建巨集 1"));
    EXPECT_EQ(view.macros[1].first, QString::fromUtf8("新建巨集 2"));
    EXPECT_EQ(view.macros[2].first, QString::fromUtf8("新建巨集 3"));
    EXPECT_EQ(view.macros[3].first, u"Mine"_qs);
    texts->defaultName = u"New Macro"_qs;
    // ApplyLanguage relabels the loaded list without reloading the page.
    logic.ApplyLanguage();
    EXPECT_EQ(view.macros[1].first, u"New Macro 2"_qs);
    // The stored name is untouched.
    MacroRecord m;
    ASSERT_TRUE(Store().GetMacro(view.macros[1].second, m));
    EXPECT_EQ(m.name, QString::fromUtf8("新建宏 2"));
}

TEST_F(MacroPageTest, NewAndPasteRefuseAtOneHundredMacrosAndAtTheMemoryEdge)
{
    // 99 empty macros and one with 2 events: 100 macros, room 337-100-2.
    for (int i = 0; i < 99; ++i) Store().InsertMacro(u"m%1"_qs.arg(i));
    StoreMacro(u"two"_qs, 2);
    logic.LoadPage();
    // NewMacro and PasteMacro are each refused at 100 macros with the too-many message, one
    // message each.
    logic.NewMacro();
    Select(99);
    logic.CopyMacro();
    logic.PasteMacro();
    EXPECT_EQ(view.messages, (std::vector<std::pair<int, int>>{{MacroText::kTooManyMacros, MacroText::kMacros},
                                                               {MacroText::kTooManyMacros, MacroText::kMacros}}));
    std::vector<MacroRecord> all;
    EXPECT_EQ(Store().ListMacros(all), 100);
}

TEST_F(MacroPageTest, RoomEdgeForPasteAndInsert)
{
    // One macro of 330 events: 337 - 1 - 330 = 6 units left.
    const int big = StoreMacro(u"big"_qs, 330);
    const int small = StoreMacro(u"small"_qs, 5);  // now 337 - 2 - 335 = 0
    logic.LoadPage();
    Select(1);
    logic.CopyMacro();
    logic.PasteMacro();  // needs 6
    // A copy of small needs one macro unit and five event units, 6 in all, against 0 left.
    EXPECT_EQ(view.messages.back(), (std::pair<int, int>{MacroText::kMacroNoRoom, MacroText::kMacros}));
    logic.OnKeyFieldKey(Xkb(kXkbA, true));
    // A key pair needs 2 units: refused with the events message, and the store keeps its 5 events.
    logic.InsertEventPair();
    EXPECT_EQ(view.messages.back(), (std::pair<int, int>{MacroText::kEventsNoRoom, MacroText::kMacros}));
    EXPECT_EQ(StoredEvents(small).size(), 5u);
    // One event less: the pair still does not fit; two less: it fits exactly.
    view.events.selected = 0;
    logic.DeleteEvent();
    // After one delete the room is 1: the pair is refused and the store holds the 4 left.
    logic.InsertEventPair();
    EXPECT_EQ(StoredEvents(small).size(), 4u);
    logic.DeleteEvent();
    view.messages.clear();
    // After the second delete the room is 2, which the pair takes exactly: 5 events again and no
    // message.
    logic.InsertEventPair();
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(StoredEvents(small).size(), 5u);
    EXPECT_EQ(MacroRoom(2, 335), 0);
    // At zero room the built block is still accepted in both link forms.
    for (LinkForm form : {LinkForm::kCable, LinkForm::kReceiver})
        EXPECT_TRUE(BuildMacroBlock(BuildMacroArea(Store()), form).accepted);
    (void)big;
}

TEST_F(MacroPageTest, RecordingBudgetMessagesAndTheStopWithKeyUps)
{
    // With the empty macro to record into: (325 - 2 - 318) x 2 = 10 events,
    // below 20: recording starts with message 362.
    StoreMacro(u"big"_qs, 318);
    const int target = Store().InsertMacro(u"rec"_qs);
    logic.LoadPage();
    Select(1);
    logic.StartMacroRecording();
    ASSERT_TRUE(logic.Recording());
    EXPECT_TRUE(view.grabbing);
    EXPECT_EQ(view.messages.back(), (std::pair<int, int>{MacroText::kMemoryLow, MacroText::kRecordingCaption}));
    view.messages.clear();
    // The room is 337 - 2 - 318 = 17: the allowance of 10 is the budget.
    uint32_t t = 0;
    // Shift is held down first so that the stop has a key to release.
    logic.OnRecordedKey(Xkb(kXkbLeftShift, true), t += 100);
    // The loop ends when the logic stops itself at the budget; ten more presses are more than it
    // allows after the Shift.
    for (int i = 0; i < 10 && logic.Recording(); ++i) logic.OnRecordedKey(Xkb(kXkbA, (i % 2) == 0), t += 100);
    EXPECT_FALSE(logic.Recording());
    EXPECT_FALSE(view.grabbing);
    // Reaching the budget shows the memory-low message once more.
    EXPECT_EQ(view.messages, (std::vector<std::pair<int, int>>{{MacroText::kMemoryLow, MacroText::kRecordingCaption}}));
    const auto stored = StoredEvents(target);
    // Exactly the budget is stored, with the key-up the stop adds counted within it.
    ASSERT_EQ(stored.size(), 10u);
    EXPECT_EQ(stored.back().type, 3);
    EXPECT_EQ(stored.back().value, 0xA0);  // Shift released by the stop
    EXPECT_EQ(stored.back().delay_time, 0);

    // A macro more with 12 events: (325 - 3 - 340) x 2 < 10: no recording.
    StoreMacro(u"more"_qs, 12);
    logic.LoadPage();
    Select(1);
    logic.StartMacroRecording();
    // The allowance is below 10, so recording does not start and the memory-full message shows.
    EXPECT_FALSE(logic.Recording());
    EXPECT_EQ(view.messages.back(), (std::pair<int, int>{MacroText::kMemoryFull, MacroText::kRecordingCaption}));
}

TEST_F(MacroPageTest, LeavingThePageStopsRecordingAsStopDoes)
{
    logic.NewMacro();
    logic.StartMacroRecording();
    logic.OnRecordedKey(Xkb(kXkbA, true), 5);
    // Leaving the page ends recording and appends the key-up for the held A, as a stop would.
    logic.OnPageLeft();
    EXPECT_FALSE(logic.Recording());
    EXPECT_FALSE(view.recording);
    EXPECT_FALSE(view.grabbing);
    const auto stored = StoredEvents(SelectedId());
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].type, 3);
    // Keys after the stop are not taken.
    EXPECT_FALSE(logic.OnRecordedKey(Xkb(kXkbA, true), 9));
}

TEST_F(MacroPageTest, AFailedEventReplacementKeepsTheStoredEvents)
{
    const int id = StoreMacro(u"kept"_qs, 4);
    logic.LoadPage();
    Select(0);
    // Every insert fails: the replacement must not have deleted the old rows.
    ASSERT_EQ(Store().Connection().Exec(
                  "CREATE TRIGGER no_inserts BEFORE INSERT ON t_macrorecord BEGIN SELECT RAISE(ABORT, 'full'); END"),
              0);
    view.events.Append({u"B"_qs, 2, 0x42, 10});
    logic.SaveMacroEvents();
    // The save failed, and the four old rows are still there.
    EXPECT_EQ(StoredEvents(id).size(), 4u);
}

TEST_F(MacroPageTest, AnythingThePageAllowsIsAcceptedInBothForms)
{
    // A fixed seed, so every run replays the same 400 rounds.
    std::mt19937 random(1234);
    // Starts at the full cable room; each round lowers it to the least room seen so far.
    int leastRoom = kMacroUnitsCable;
    for (int round = 0; round < 400; ++round) {
        // Ops 0 to 4 change the macros when their conditions hold; op 5, or an op whose condition
        // fails, changes nothing, but the checks below still run.
        const int op = int(random() % 6);
        if (op == 0) logic.NewMacro();
        else if (op == 1 && view.MacroCount() > 0) {
            Select(int(random() % view.MacroCount()));
            logic.CopyMacro();
            logic.PasteMacro();
        } else if (op == 2 && view.MacroCount() > 0) {
            Select(int(random() % view.MacroCount()));
            logic.OnEventChoice(EventChoice::kMouse);
            // Twenty mouse pairs at a time drive the room down; refusals past the edge are
            // expected.
            for (int i = 0; i < 20; ++i) logic.InsertEventPair();
        } else if (op == 3 && view.MacroCount() > 0 && random() % 3 == 0) {
            Select(int(random() % view.MacroCount()));
            logic.StartMacroRecording();
            // Up to 300 keys, cut short once the logic stops at its budget.
            for (uint32_t i = 0; i < 300 && logic.Recording(); ++i)
                logic.OnRecordedKey(Xkb(kXkbA + int(random() % 3), random() % 2 == 0), i * 7);
            logic.StopMacroRecording();
        } else if (op == 4 && view.MacroCount() > 3 && random() % 4 == 0) {
            Select(int(random() % view.MacroCount()));
            logic.DeleteMacro();
        }
        // After every round the whole area is rebuilt from the store and must be accepted in both
        // forms.
        const std::vector<Macro> area = BuildMacroArea(Store());
        int events = 0;
        for (const Macro& m : area) events += int(m.records.size());
        // MacroRoom takes the macro and event counts and gives the room left, e.g. MacroRoom(2,
        // 335) is 0.
        leastRoom = std::min(leastRoom, MacroRoom(int(area.size()), events));
        for (LinkForm form : {LinkForm::kCable, LinkForm::kReceiver})
            ASSERT_TRUE(BuildMacroBlock(area, form).accepted) << "round " << round << ": "
                                                              << BuildMacroBlock(area, form).refusal;
    }
    // The run went to the edge of the memory.
    EXPECT_LT(leastRoom, 3);
}
