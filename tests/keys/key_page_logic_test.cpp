// The key page's logic over a recording view and a real store: the profile
// list, choosing functions, the key menu, Fn-locked keys, the layers, the
// send-one-key queue and the profile switch of a key action.
#include "key_page_fakes.h"

#include "features/keys/key_binding_types.h"

TEST_F(KeyPageTest, NewStoreListsThreeProfilesWithTheFirstChosen)
{
    // SetUp has already loaded the list, so these checks see that load. KeyTestText turns text 65
    // into "#65", and each seeded profile shows it followed by its number, so profile 3 shows as
    // "#65 3".
    ASSERT_EQ(view.profiles.size(), 3u);
    EXPECT_EQ(view.profiles[0], std::make_pair(u"#65 1"_qs, 1));
    EXPECT_EQ(view.profiles[2], std::make_pair(u"#65 3"_qs, 3));
    EXPECT_EQ(view.selectedProfile, 1);
    EXPECT_EQ(logic.KeyProfile(), 1);
    // Layer 0 is the normal layer. SetUp gave the layout an Fn layer and one Fn-locked key, One.
    EXPECT_EQ(view.shownLayer, 0);
}

TEST_F(KeyPageTest, ChooserItemsStoreKeyOrSpecialBindings)
{
    // Items 0x3F and 499 are stored as kKey, and 500 and 517 as kSpecial. The stored value is the
    // chooser item's own number in both kinds.
    const struct {
        int item;
        const char* text;
        int type;
    } cases[] = {{0x3F, "F6", KeyBindingType::kKey},
                 {499, "x", KeyBindingType::kKey},
                 {500, "My Computer", KeyBindingType::kSpecial},
                 {517, "Web Search", KeyBindingType::kSpecial}};
    // Every pass clicks key Q and picks one item. It then reads back the binding of profile 1,
    // layer 0, key Q.
    for (const auto& c : cases) {
        logic.OnKeyClicked(kKeyQ);
        view.Press(c.item, c.text);
        logic.PickKeyFunction();
        const auto stored = Stored(1, 0, kKeyQ);
        ASSERT_TRUE(stored) << c.item;
        EXPECT_EQ(stored->macro_type, c.type) << c.item;
        EXPECT_EQ(stored->macro_value, c.item);
        EXPECT_EQ(stored->macro_value2, 0);  // a chooser key has no modifiers
        EXPECT_EQ(stored->macro_desc, QString::fromUtf8(c.text));
        EXPECT_EQ(view.chooserCheck, (FakeKeyView::Check{c.item, 0, 0}));
        EXPECT_TRUE(view.marked.count(kKeyQ));
        // Both key and special bindings get the label text 205, shown as "#205". The tip's body is
        // the chooser text.
        EXPECT_EQ(view.tips[kKeyQ], std::make_pair(u"#205"_qs, QString::fromUtf8(c.text)));
        // Take returns the queue and empties it, so each pass sees only the one write its own pick
        // queued.
        EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteOneKey});
    }
}

TEST_F(KeyPageTest, ChooserWithoutSelectedKeyDoesNothing)
{
    // No key has been clicked, so the pick and a right-click on key 0 must store nothing, queue
    // nothing and open no menu.
    view.Press(0x3F, "F6");
    logic.PickKeyFunction();
    logic.OnKeyRightClicked(0);
    EXPECT_TRUE(tasks.queued.empty());
    EXPECT_EQ(view.menus, 0);
    std::vector<KeyBindingRecord> all;
    // ListProfileBindings returns the number of rows profile 1 holds.
    EXPECT_EQ(Store().ListProfileBindings(1, all), 0);
}

TEST_F(KeyPageTest, PictureClickMarksOnlyKeyAndSpecialBindings)
{
    // Fields by position: profile 1, layer 0, key A, type kMacro, value 0x3F. That value is the
    // same number as the F6 item used elsewhere.
    KeyBindingRecord macro{0, 1, 0, kKeyA, 0, {}, KeyBindingType::kMacro, 0x3F, 0, 0, u"m"_qs};
    ASSERT_NE(Store().SaveKeyBinding(macro), 0);
    KeyBindingRecord special{0, 1, 0, kKeyQ, 0, {}, KeyBindingType::kSpecial, 504, 0, 0, u"Play"_qs};
    ASSERT_NE(Store().SaveKeyBinding(special), 0);

    logic.OnKeyClicked(kKeyQ);
    // Clicking a key with a special binding checks the chooser item equal to its stored value,
    // 504.
    EXPECT_EQ(view.chooserCheck, (FakeKeyView::Check{504, 0, 0}));
    // A macro id is no key usage, although it may equal one.
    logic.OnKeyClicked(kKeyA);
    // If the macro's value were read as a usage, the F6 item would be checked. Instead the chooser
    // is cleared to {0, 0, 0}.
    EXPECT_EQ(view.chooserCheck, (FakeKeyView::Check{0, 0, 0}));
}

TEST_F(KeyPageTest, MenuRestoreDisableAndCustom)
{
    // Restore on an unassigned key stores nothing and leaves it unmarked.
    logic.OnKeyRightClicked(kKeyQ);
    // Right-clicking an unbound key still opens the menu. The later choices act on Q without
    // another right-click.
    EXPECT_EQ(view.menus, 1);
    logic.OnMenuChoice(KeyPageLogic::kMenuRestore);
    EXPECT_FALSE(Stored(1, 0, kKeyQ));
    EXPECT_FALSE(view.marked.count(kKeyQ));

    logic.OnMenuChoice(KeyPageLogic::kMenuDisable);
    const auto disabled = Stored(1, 0, kKeyQ);
    ASSERT_TRUE(disabled);
    EXPECT_EQ(disabled->macro_type, KeyBindingType::kDisabled);
    // A disabled binding stores value 1 and uses text 202 as its description.
    EXPECT_EQ(disabled->macro_value, 1);
    EXPECT_EQ(disabled->macro_desc, u"#202"_qs);
    EXPECT_EQ(view.tips[kKeyQ], std::make_pair(u"#202"_qs, CString()));  // a disabled key's tip has no body

    // Restore after Disable removes the row, the mark and the tip alike.
    logic.OnMenuChoice(KeyPageLogic::kMenuRestore);
    EXPECT_FALSE(Stored(1, 0, kKeyQ));
    EXPECT_FALSE(view.marked.count(kKeyQ));
    EXPECT_FALSE(view.tips.count(kKeyQ));

    // The dialog stores while it runs; OK reloads the page and sends the key.
    tasks.Take();
    // dialogAction saves a Ctrl + F7 binding while RunCustomKeyDialog runs. Because the answer is
    // true, the page reloads, so the tip shows the saved text and one write is queued.
    view.dialogAnswer = true;
    view.dialogAction = [] {
        KeyBindingRecord b{0, 1, 0, kKeyQ, 0, {}, KeyBindingType::kKey, 0x40, 1, 0, u"Ctrl + F7"_qs};
        DataStore::Instance().SaveKeyBinding(b);
    };
    logic.OnMenuChoice(KeyPageLogic::kMenuCustom);
    ASSERT_EQ(view.dialogs.size(), 1u);
    // The dialog receives the selected key, the current profile and the current layer.
    EXPECT_EQ(view.dialogs[0], std::make_tuple(kKeyQ, 1, 0));
    EXPECT_EQ(view.tips[kKeyQ], std::make_pair(u"#205"_qs, u"Ctrl + F7"_qs));
    EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteOneKey});
}

TEST_F(KeyPageTest, FnLockedKeyIsRefusedOnTheFnLayerOnly)
{
    // Moving to the Fn layer queues a key-map write and shows one wait dialog. It also hands the
    // layout's Fn-locked keys to the view.
    logic.OnLayerButton(1);
    EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteKeyMap});
    EXPECT_EQ(view.waitDialogs, 1);
    EXPECT_EQ(view.locked, std::vector<int>{kKeyOne});

    logic.OnKeyClicked(kKeyOne);
    // A locked key on the Fn layer gets message 237 with caption 205 and is not selected. Because
    // of that, the pick and right-click that follow have no key to act on.
    EXPECT_EQ(view.messages, (std::vector<std::pair<int, int>>{{237, 205}}));
    EXPECT_EQ(logic.SelectedKey(), 0);
    view.Press(0x3F, "F6");
    logic.PickKeyFunction();
    logic.OnKeyRightClicked(kKeyOne);
    EXPECT_EQ(view.menus, 0);
    EXPECT_FALSE(Stored(1, 1, kKeyOne));

    // Selected on the normal layer, then refused when chosen on the Fn layer.
    logic.OnLayerButton(0);
    // The normal layer locks no key, so One can be selected there.
    EXPECT_TRUE(view.locked.empty());
    logic.OnKeyClicked(kKeyOne);
    EXPECT_EQ(logic.SelectedKey(), kKeyOne);
    // The selection survives the layer change. Even so, picking on layer 1 stores nothing for the
    // locked key.
    logic.OnLayerButton(1);
    logic.PickKeyFunction();
    EXPECT_FALSE(Stored(1, 1, kKeyOne));
}

TEST_F(KeyPageTest, LayersLoadTheirOwnBindings)
{
    // One media binding sits on the Fn layer, and one profile-switch binding sits on the normal
    // layer.
    KeyBindingRecord fn{0, 1, 1, kKeyQ, 0, {}, KeyBindingType::kMedia, 1, 0, 0, u"Play"_qs};
    ASSERT_NE(Store().SaveKeyBinding(fn), 0);
    KeyBindingRecord profileless{0, 1, 0, kKeyA, 0, {}, KeyBindingType::kProfile, 5, 0, 0, u"P2"_qs};
    ASSERT_NE(Store().SaveKeyBinding(profileless), 0);
    // LoadKeyPage marks only the current layer's bindings.
    logic.LoadKeyPage();
    EXPECT_EQ(view.marked, std::set<int>{kKeyA});
    EXPECT_TRUE(view.tips.empty());  // a profile switch shows no tip
    logic.OnLayerButton(1);
    EXPECT_EQ(view.marked, std::set<int>{kKeyQ});
    // A media binding's tip label is text 208.
    EXPECT_EQ(view.tips[kKeyQ], std::make_pair(u"#208"_qs, u"Play"_qs));
}

TEST_F(KeyPageTest, LayerButtonsNeedAnFnLayer)
{
    // With no Fn layer, the layer button leaves layer 0 and neither queues a task nor shows a wait
    // dialog.
    logic.SetLayout(false, {});
    logic.OnLayerButton(1);
    EXPECT_EQ(logic.CurrentLayer(), 0);
    EXPECT_TRUE(tasks.queued.empty());
    EXPECT_EQ(view.waitDialogs, 0);
}

TEST_F(KeyPageTest, SendOneKeyCarriesTheKeyItWasQueuedFor)
{
    logic.OnKeyClicked(kKeyQ);
    view.Press(0x3F, "F6");
    // The pending send captures key, layer and profile when the pick queues it. Selecting A and
    // changing layer afterwards leave it unchanged.
    logic.PickKeyFunction();
    // Another key is selected before the worker runs the task.
    logic.OnKeyClicked(kKeyA);
    logic.OnLayerButton(1);
    const std::vector<PendingKeySend> pending = logic.PendingKeySends();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].keyCode, kKeyQ);
    EXPECT_EQ(pending[0].layer, 0);
    EXPECT_EQ(pending[0].profile, 1);
    // KeySendsDone(1) drops the one finished send.
    logic.KeySendsDone(1);
    EXPECT_TRUE(logic.PendingKeySends().empty());
}

TEST_F(KeyPageTest, ProfileSelectionAndSwitch)
{
    // Profile 2 gets one disabled binding on Q, so choosing it must mark Q.
    KeyBindingRecord b{0, 2, 0, kKeyQ, 0, {}, KeyBindingType::kDisabled, 1, 0, 0, u"off"_qs};
    ASSERT_NE(Store().SaveKeyBinding(b), 0);

    // Setting the view's selection and then calling OnProfileSelected plays the user choosing a
    // profile.
    view.selectedProfile = 2;
    logic.OnProfileSelected();
    EXPECT_EQ(logic.KeyProfile(), 2);
    EXPECT_EQ(view.marked, std::set<int>{kKeyQ});
    EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteKeyMap});
    EXPECT_EQ(view.waitDialogs, 1);

    // With nothing selected, the picture is disabled.
    view.selectedProfile.reset();
    logic.OnProfileSelected();
    EXPECT_FALSE(view.pictureEnabled);

    // A switch-profile key: the profile is selected and sent, without a wait dialog.
    EXPECT_TRUE(logic.SwitchToProfile(1));
    // SwitchToProfile selects 1 in the view, enables the picture and shows profile 1's marks,
    // which are none. It queues a key-map write, while waitDialogs stays at the 1 left from
    // before.
    EXPECT_EQ(view.selectedProfile, 1);
    EXPECT_TRUE(view.pictureEnabled);
    EXPECT_TRUE(view.marked.empty());
    EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteKeyMap});
    EXPECT_EQ(view.waitDialogs, 1);

    // A deleted profile changes nothing.
    ASSERT_TRUE(Store().DeleteProfile(2));
    // Switching to the deleted profile 2, or to 0, returns false, keeps profile 1 and queues
    // nothing.
    EXPECT_FALSE(logic.SwitchToProfile(2));
    EXPECT_FALSE(logic.SwitchToProfile(0));
    EXPECT_EQ(logic.KeyProfile(), 1);
    EXPECT_TRUE(tasks.queued.empty());
}
