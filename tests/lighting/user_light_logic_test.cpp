// The user light page's logic against a real store: the set list, storing
// the painted picture, when task 11 is queued, and the colour controls.
#include "features/lighting/user_light_name.h"
#include "tests/lighting/user_light_fakes.h"

namespace {

using C = ColourChannel;
// The queue after exactly one user-light write. Comparing tasks.queued with it checks both that
// the send was queued and that it was queued only once.
const std::vector<int> kSend{kTaskWriteUserLight};

// UserLightDisplayName swaps a stored default prefix for the current language's word and keeps the
// rest. With w = "自定义灯光", the stored "Custom Light 3" is shown as "自定义灯光 3". "커스텀 RGB" counts as
// such a prefix too, and no space is needed after it, which is why "Custom Lightning" becomes w +
// "ning".
TEST(UserLightName, DefaultNamesFollowTheLanguage)
{
    struct Case {
        const char16_t* stored;
        const char16_t* shownAfterWord;  // null: shown as stored
    };
    // The rows shown as stored prove the prefix match is exact and case-sensitive. A different
    // letter case, a prefix one letter short, an unrelated name and an empty name all come back
    // unchanged.
    const Case cases[] = {
        {u"커스텀 RGB 1", u" 1"},
        {u"Custom Lightning", u"ning"},
        {u"Custom Light 3", u" 3"},
        {u"自定義燈光 2", u" 2"},
        {u"自定义灯光7", u"7"},
        {u"custom light 2", nullptr},  // letter case differs
        {u"Custom Ligh", nullptr},
        {u"My keys", nullptr},
        {u"", nullptr},
    };
    // The word of each shipped language.
    for (const char16_t* word : {u"Custom Light", u"自定义灯光", u"自定義燈光"}) {
        const CString w = CString::fromUtf16(word);
        for (const Case& c : cases) {
            const CString stored = CString::fromUtf16(c.stored);
            SCOPED_TRACE((w + u" / "_qs + stored).toStdString());
            // With a suffix, the expected text is w followed by that suffix; without one it is the
            // stored name itself, for each of the three words.
            EXPECT_EQ(UserLightDisplayName(stored, w),
                      c.shownAfterWord ? w + CString::fromUtf16(c.shownAfterWord) : stored);
        }
    }
}

// Loading with no stored set must reset what was left on the page, so a ticked quick-select box
// and a checked key are set up first and then expected gone.
TEST_F(UserLightTest, EmptyDatabaseDisablesEditing)
{
    view.quick[QuickSelect::kWasd] = true;
    view.CheckKey(0x04, true);
    logic.LoadUserLightPage();
    EXPECT_FALSE(view.editing);
    EXPECT_TRUE(view.items.empty());
    EXPECT_FALSE(view.IsQuickSelected(QuickSelect::kWasd));
    EXPECT_TRUE(view.Checked().empty());
    // kNoSet marks that no set is selected; the colour click below relies on it to store and queue
    // nothing.
    EXPECT_EQ(logic.State().SelectedSet(), UserLightState::kNoSet);
    // Colours need a set: nothing is stored or sent.
    logic.OnSwatchClicked(0x0000FF);
    EXPECT_TRUE(tasks.Take().empty());
}

// Sets are listed in the store's row order and the first is shown. The stored default name "커스텀
// RGB 1" is listed with the page's word as "Set 1", while "Keys" is not a default name and stays
// as stored.
TEST_F(UserLightTest, LoadListsSetsInRowOrderAndShowsTheFirst)
{
    const int first = AddStoredSet(u"커스텀 RGB 1"_qs, {{0x29, 0x0000FF}, {0x04, 0x00FF00}});
    const int second = AddStoredSet(u"Keys"_qs);
    // A colour painted before the load checks that loading replaces the whole picture: a key with
    // no row in the shown set ends black (0) instead of keeping 0x123456.
    view.SetKeyColour(0x1E, 0x123456);  // left over from another set
    logic.LoadUserLightPage();
    EXPECT_TRUE(view.editing);
    EXPECT_EQ(view.Texts(), (std::vector<CString>{u"Set 1"_qs, u"Keys"_qs}));
    // SetIdAt maps a list row to its stored id, so row 1 holds the second set added.
    EXPECT_EQ(view.SetIdAt(1), second);
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(logic.State().SelectedSet(), first);
    EXPECT_EQ(view.Colours().at(0x29), 0x0000FFu);
    EXPECT_EQ(view.Colours().at(0x04), 0x00FF00u);
    EXPECT_EQ(view.Colours().at(0x1E), 0u);
    EXPECT_TRUE(tasks.queued.empty());  // loading sends nothing

    // Choosing a set (or entering the tab) shows it and sends it, without
    // the wait window.
    Select(1);
    EXPECT_EQ(logic.State().SelectedSet(), second);
    EXPECT_EQ(view.Colours().at(0x29), 0u);
    EXPECT_EQ(tasks.queued, kSend);
    // waits counts how often the wait window opened. A plain selection sends with none, while
    // adding or colouring opens it once, as the tests below check.
    EXPECT_EQ(tasks.waits, 0);
}

TEST_F(UserLightTest, AddStoresADefaultSetSelectsItAndSendsIt)
{
    AddStoredSet(u"Mine"_qs, {{0x29, 0x0000FF}});
    Load();
    // Adding stores a new row, lists it last, selects it and queues the send with the wait window.
    logic.OnAddClicked();
    std::vector<UserLightRecord> sets;
    Store().ListUserLights(sets);
    ASSERT_EQ(sets.size(), 2u);
    const UserLightRecord& added = sets.back();
    EXPECT_EQ(added.name, u"Set 2"_qs);
    // A new set starts with speed 15, brightness 15 and status 0.
    EXPECT_EQ((std::vector<int>{added.speed, added.brightness, added.status}), (std::vector<int>{15, 15, 0}));
    EXPECT_EQ(view.Texts().back(), u"Set 2"_qs);
    EXPECT_EQ(view.selected, 1);
    EXPECT_EQ(logic.State().SelectedSet(), added.userlight_id);
    // The first set's blue Esc is not carried over: every key of the new set's picture is black.
    for (const auto& [code, colour] : view.Colours()) EXPECT_EQ(colour, 0u) << code;
    EXPECT_EQ(tasks.queued, kSend);
    EXPECT_EQ(tasks.waits, 1);
}

TEST_F(UserLightTest, FirstAddEnablesEditing)
{
    logic.LoadUserLightPage();
    logic.OnAddClicked();
    EXPECT_TRUE(view.editing);
    EXPECT_EQ(view.Texts(), std::vector<CString>{u"Set 1"_qs});
}

// Ending an edit with no key checked changes no colour, but it still writes a row for every key in
// the view, so the stored rows match the picture one for one.
TEST_F(UserLightTest, ColourWithNoKeyCheckedStoresTheWholePictureAndSends)
{
    const int id = AddStoredSet(u"A"_qs, {{0x29, 0x0000FF}});
    Load();
    view.fields = {{C::kRed, u"1"_qs}, {C::kGreen, u"2"_qs}, {C::kBlue, u"3"_qs}};
    // The three fields hold 1, 2 and 3, but with no key checked that colour is applied nowhere.
    logic.OnChannelEditEnded(C::kRed);
    const std::map<int, uint32_t> stored = StoredColours(id);
    EXPECT_EQ(stored, view.Colours());
    EXPECT_EQ(stored.size(), view.keys.size());
    EXPECT_EQ(stored.at(0x29), 0x0000FFu);  // unchecked keys keep their colour
    EXPECT_EQ(tasks.queued, kSend);
    EXPECT_EQ(tasks.waits, 1);

    // Checked keys take the colour.
    view.CheckKey(0x04, true);
    // Discards the send queued by the first change.
    tasks.Take();
    // Colours are 0x00BBGGRR, so 0x00FF0000 is pure blue, and the swatch also sets the blue field
    // to "255" and the blue slider to 255.
    logic.OnSwatchClicked(0x00FF0000);
    EXPECT_EQ(StoredColours(id).at(0x04), 0x00FF0000u);
    EXPECT_EQ(StoredColours(id).at(0x29), 0x0000FFu);
    EXPECT_EQ(view.fields.at(C::kBlue), u"255"_qs);
    EXPECT_EQ(view.sliders.at(C::kBlue), 255);
}

// While task 11 sits in the queue, further colour changes only update the store, because the task
// reads the stored picture when it runs. The last colour, 0xFF0000, is what it will send.
TEST_F(UserLightTest, WaitingSendCoversChangesButOtherTasksDoNot)
{
    const int id = AddStoredSet(u"A"_qs);
    Load();
    view.CheckAllKeys(true);
    logic.OnSwatchClicked(0x0000FF);
    EXPECT_EQ(tasks.queued, kSend);
    // Task 11 still waits: it will read what is stored when it runs.
    logic.OnSwatchClicked(0x00FF00);
    logic.OnSwatchClicked(0xFF0000);
    EXPECT_EQ(tasks.queued, kSend);
    EXPECT_EQ(tasks.waits, 1);
    EXPECT_EQ(StoredColours(id).at(0x04), 0xFF0000u);

    // Another task waits (the light mode send): 11 is still queued.
    tasks.Take();
    tasks.QueueTask(9);
    tasks.queued.clear();
    logic.OnSwatchClicked(0x00FFFF);
    EXPECT_EQ(tasks.queued, kSend);
    EXPECT_EQ(tasks.waits, 1);
}

// The trigger makes any insert of a row for key code 7 fail, so storing all keys in white fails
// part way. The whole write is undone and the picture goes back to the stored colours: Esc blue,
// key 0x1E black rather than white. Nothing is queued.
TEST_F(UserLightTest, FailedStoreKeepsRowsAndPictureAndSendsNothing)
{
    const int id = AddStoredSet(u"A"_qs, {{0x29, 0x0000FF}, {0x04, 0x00FF00}});
    Load();
    {
        // The trigger is created on the store's connection while holding the store's lock; Exec
        // returning 0 means it was created.
        std::lock_guard lock(Store().Lock());
        ASSERT_EQ(Store().Connection().Exec("CREATE TRIGGER refuse BEFORE INSERT ON t_userlightrgb_data "
                                            "WHEN NEW.key_code = 7 BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
                  0);
    }
    view.CheckAllKeys(true);
    logic.OnSwatchClicked(0xFFFFFF);
    EXPECT_EQ(StoredColours(id), (std::map<int, uint32_t>{{0x29, 0x0000FF}, {0x04, 0x00FF00}}));
    EXPECT_EQ(view.Colours().at(0x29), 0x0000FFu);
    EXPECT_EQ(view.Colours().at(0x1E), 0u);
    EXPECT_TRUE(tasks.queued.empty());
}

// Rows whose key codes the view has no key for, such as 0x1234, stay out of the picture. Writing
// the picture back still keeps them with their colours.
TEST_F(UserLightTest, RowsOfCodesThePictureLacksAreKeptButNotShown)
{
    const int id = AddStoredSet(u"A"_qs, {{0x29, 0x0000FF}, {0x1234, 0x00ABCDEF}, {0x64, 0x000010}});
    Load();
    EXPECT_EQ(view.Colours().size(), view.keys.size());  // nothing added to the picture
    view.CheckKey(0x29, true);
    logic.OnSwatchClicked(0x00FF00);
    const std::map<int, uint32_t> stored = StoredColours(id);
    EXPECT_EQ(stored.at(0x29), 0x00FF00u);
    EXPECT_EQ(stored.at(0x1234), 0x00ABCDEFu);
    EXPECT_EQ(stored.at(0x64), 0x000010u);
}

// Deleting selects the row before the deleted one, or the new first row when the first was
// deleted. It shows that set's picture and queues nothing. Each case gives the row deleted, the
// row selected after and the list left.
TEST_F(UserLightTest, DeleteSelectsTheSetBeforeAndSendsNothing)
{
    struct Case {
        int deleted;                 // list index
        int selectedAfter;           // list index
        std::vector<CString> after;  // list texts
    };
    const Case cases[] = {
        {1, 0, {u"A"_qs, u"C"_qs}},  // middle
        {0, 0, {u"B"_qs, u"C"_qs}},  // first: the new first item
        {2, 1, {u"A"_qs, u"B"_qs}},  // last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        // Each case reopens the store in its own temporary directory, so it starts with exactly
        // three fresh sets.
        Store().Close();
        QTemporaryDir own;
        ASSERT_TRUE(Store().OpenForDevice(own.path(), u"vn104"_qs));
        const int ids[] = {AddStoredSet(u"A"_qs, {{0x29, 0x0000FF}}), AddStoredSet(u"B"_qs, {{0x29, 0x00FF00}}),
                           AddStoredSet(u"C"_qs, {{0x29, 0xFF0000}})};
        Load();
        Select(c.deleted);
        // Drops the send queued by selecting the set to delete, so the check below sees only what
        // deleting does.
        tasks.Take();
        logic.OnDeleteClicked();
        EXPECT_EQ(view.Texts(), c.after);
        EXPECT_EQ(view.selected, c.selectedAfter);
        const int shownId = view.SetIdAt(c.selectedAfter);
        EXPECT_EQ(logic.State().SelectedSet(), shownId);
        EXPECT_EQ(view.Colours().at(0x29), StoredColours(shownId).at(0x29));
        EXPECT_TRUE(tasks.queued.empty());
        // The next colour goes into the set shown, over its own picture.
        view.CheckKey(0x04, true);
        logic.OnSwatchClicked(0x00FFFF);
        EXPECT_EQ(StoredColours(shownId).at(0x04), 0x00FFFFu);
        // Every set's Esc is non-zero, so a non-zero Esc after the write shows the change went
        // over the shown set's own picture, not a cleared one.
        EXPECT_NE(StoredColours(shownId).at(0x29), 0u);
        EXPECT_EQ(StoredColours(ids[c.deleted]).size(), 1u);  // the deleted set's rows stay, unread
        // The view outlives the loop; unchecking stops key 0x04 staying checked into the next
        // case.
        view.CheckAllKeys(false);
    }
}

// Removing the last set leaves the page as an empty database leaves it: no rows, selection -1,
// editing off, quick boxes and key checks cleared.
TEST_F(UserLightTest, DeletingTheOnlySetDisablesEditing)
{
    AddStoredSet(u"A"_qs);
    Load();
    view.quick[QuickSelect::kAllKeys] = true;
    view.CheckAllKeys(true);
    logic.OnDeleteClicked();
    EXPECT_TRUE(view.items.empty());
    EXPECT_EQ(view.selected, -1);
    EXPECT_FALSE(view.editing);
    EXPECT_FALSE(view.IsQuickSelected(QuickSelect::kAllKeys));
    EXPECT_TRUE(view.Checked().empty());
    EXPECT_EQ(logic.State().SelectedSet(), UserLightState::kNoSet);
    EXPECT_TRUE(tasks.queued.empty());
    // With selection -1 the second delete touches nothing, so the store still counts 0 sets.
    logic.OnDeleteClicked();  // nothing selected: nothing happens
    EXPECT_EQ(Store().CountUserLights(), 0);
}

TEST_F(UserLightTest, RenameStoresANameAndAnEmptyOneRestoresTheStoredName)
{
    const int id = AddStoredSet(u"Custom Light 1"_qs);
    Load();
    // Clicking rename only asks the view for the in-place editor; the name is stored when the edit
    // ends.
    logic.OnRenameClicked();
    EXPECT_EQ(view.editRequests, 1);
    view.items[0].text = u"Desk"_qs;  // what the in-place editor leaves
    logic.OnNameEdited(u"Desk"_qs);
    std::vector<UserLightRecord> sets;
    Store().ListUserLights(sets);
    EXPECT_EQ(sets.at(0).name, u"Desk"_qs);

    // An empty or blank name is not stored. The row keeps "Desk" in the store and the list text is
    // put back from it.
    for (const CString& empty : {CString(), u"   "_qs}) {
        view.items[0].text = empty;
        logic.OnNameEdited(empty);
        Store().ListUserLights(sets);
        EXPECT_EQ(sets.at(0).name, u"Desk"_qs);
        EXPECT_EQ(view.items[0].text, u"Desk"_qs);
    }
    // The rename changes the name in the same row, so the id is unchanged.
    EXPECT_EQ(sets.at(0).userlight_id, id);
    EXPECT_TRUE(tasks.queued.empty());
}

TEST_F(UserLightTest, QuickSelectBoxesCheckTheirKeys)
{
    // A view with only these 17 key codes makes the checked sets exact. The number-row box must
    // check the ten codes 0x1E to 0x27 but not 0x28, and the WASD box the four codes 0x1A, 0x04,
    // 0x16 and 0x07.
    view = FakeUserLightView({0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x1A, 0x04, 0x16,
                              0x07, 0x08, 0x29});
    AddStoredSet(u"A"_qs);
    Load();
    view.quick[QuickSelect::kNumberRow] = true;
    logic.OnQuickSelectClicked(QuickSelect::kNumberRow);
    EXPECT_EQ(view.Checked(), (std::set<int>{0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27}));
    // Unticking the number row unchecks its ten keys, so afterwards only the WASD keys are
    // checked.
    view.quick[QuickSelect::kNumberRow] = false;
    logic.OnQuickSelectClicked(QuickSelect::kNumberRow);
    view.quick[QuickSelect::kWasd] = true;
    logic.OnQuickSelectClicked(QuickSelect::kWasd);
    EXPECT_EQ(view.Checked(), (std::set<int>{0x1A, 0x04, 0x16, 0x07}));

    view.quick[QuickSelect::kAllKeys] = true;
    // Checking every key also ticks the number-row and WASD boxes, since all their keys are now
    // checked. Unticking All keys clears the checks and those boxes again.
    logic.OnQuickSelectClicked(QuickSelect::kAllKeys);
    EXPECT_EQ(view.Checked().size(), view.keys.size());
    EXPECT_TRUE(view.IsQuickSelected(QuickSelect::kNumberRow));
    EXPECT_TRUE(view.IsQuickSelected(QuickSelect::kWasd));
    view.quick[QuickSelect::kAllKeys] = false;
    logic.OnQuickSelectClicked(QuickSelect::kAllKeys);
    EXPECT_TRUE(view.Checked().empty());
    EXPECT_FALSE(view.IsQuickSelected(QuickSelect::kWasd));
    // The five box clicks repaint the keyboard at least five times in all.
    EXPECT_GE(view.repaints, 5);
    EXPECT_TRUE(tasks.queued.empty());  // selecting keys stores nothing
}

// A typed channel is read as a whole number and clamped to 0..255; text that is not a number, or
// an empty field, reads as 0. With red and blue at 0, the checked Esc stores the green value in
// bits 8 to 15, so "300" gives 255 and 0x00FF00.
TEST_F(UserLightTest, TypedChannelsAreClampedAndMoveTheirSlider)
{
    struct Case {
        const char16_t* typed;
        const char16_t* shown;
        int value;
    };
    const Case cases[] = {{u"300", u"255", 255}, {u"-4", u"0", 0}, {u"abc", u"0", 0}, {u"", u"0", 0}, {u"17", u"17", 17}};
    const int id = AddStoredSet(u"A"_qs);
    Load();
    view.CheckKey(0x29, true);
    view.fields = {{C::kRed, u"0"_qs}, {C::kGreen, u"0"_qs}, {C::kBlue, u"0"_qs}};
    for (const Case& c : cases) {
        SCOPED_TRACE(CString::fromUtf16(c.typed).toStdString());
        view.fields[C::kGreen] = CString::fromUtf16(c.typed);
        logic.OnChannelEditEnded(C::kGreen);
        EXPECT_EQ(view.fields.at(C::kGreen), CString::fromUtf16(c.shown));
        EXPECT_EQ(view.sliders.at(C::kGreen), c.value);
        EXPECT_EQ(StoredColours(id).at(0x29), uint32_t(c.value) << 8);
    }
    // A slider writes its number into its field.
    view.sliders[C::kRed] = 9;
    logic.OnChannelSliderChanged(C::kRed);
    EXPECT_EQ(view.fields.at(C::kRed), u"9"_qs);
    EXPECT_EQ(StoredColours(id).at(0x29), 0x001109u);
}

// While dragging (false), the wheel colour only fills the fields and sliders: 0x00102030 gives red
// 0x30 = 48 and blue 0x10. Only the button-up call (true) paints the checked key, stores it and
// queues the send.
TEST_F(UserLightTest, WheelAppliesOnlyOnButtonUp)
{
    const int id = AddStoredSet(u"A"_qs);
    Load();
    view.CheckKey(0x29, true);
    view.wheel = 0x00102030;
    logic.OnWheelColour(false);  // dragging: the numbers follow
    EXPECT_EQ(view.fields.at(C::kRed), u"48"_qs);
    EXPECT_EQ(view.sliders.at(C::kBlue), 0x10);
    EXPECT_EQ(view.Colours().at(0x29), 0u);
    EXPECT_TRUE(tasks.queued.empty());
    logic.OnWheelColour(true);
    EXPECT_EQ(StoredColours(id).at(0x29), 0x00102030u);
    EXPECT_EQ(tasks.queued, kSend);
}

// Once the store is reopened for another keyboard, the page no longer shows the current store, so
// a colour change is dropped and queues no send.
TEST_F(UserLightTest, ChangesForAnotherKeyboardsStoreAreDropped)
{
    AddStoredSet(u"A"_qs);
    Load();
    Store().Close();
    QTemporaryDir other;
    ASSERT_TRUE(Store().OpenForDevice(other.path(), u"vn87"_qs));
    view.CheckAllKeys(true);
    logic.OnSwatchClicked(0x0000FF);
    EXPECT_TRUE(tasks.queued.empty());
    EXPECT_FALSE(logic.ShowsCurrentStore());
}

}  // namespace
