// Layer button: checking by click and Space, the group, the states of the
// mouse and of enabling, and the colour of the title in each state.
#include <gtest/gtest.h>

#include "keyboard_test_support.h"
#include "oxa/core/panel.h"
#include "oxa/keyboard/key_layer_button.h"

using namespace kbtest;

namespace {

// Three buttons on one page: Normal and Fn share the default group, while Other is moved to its
// own group.
class LayerButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(400, 200));
        page = dlg.Make<MPanel>(u"MTabLayout", 10, CRect(0, 0, 400, 200));
        ASSERT_NE(page, nullptr);
        normal = Make(78, CRect(10, 10, 110, 40), u"Normal"_qs);
        fn = Make(79, CRect(120, 10, 220, 40), u"Fn"_qs);
        other = Make(80, CRect(230, 10, 330, 40), u"Other"_qs);
        // A separate group shows that checking Fn unchecks only Normal.
        other->SetGroupName(u"elsewhere"_qs);
        ASSERT_TRUE(normal && fn && other);
    }
    KeyLayerButton* Make(unsigned id, CRect rect, const CString& title)
    {
        return dynamic_cast<KeyLayerButton*>(page->CreateControl(u"KeyLayerButton"_qs, id, rect, title, 1, 1));
    }
    NoteDialog dlg;
    MPanel* page = nullptr;
    KeyLayerButton *normal = nullptr, *fn = nullptr, *other = nullptr;
};

}  // namespace

// States seen here: 1 hovered, 2 pressed, 5 checked and hovered, 4 checked without the mouse, 0
// unchecked. A check notifies code 2.
TEST_F(LayerButtons, ClickChecksAndUnchecksTheGroupOnly)
{
    EXPECT_EQ(CString(QString::fromUtf16(normal->GetClassNameW())), u"KeyLayerButton"_qs);
    EXPECT_EQ(normal->GetGroupName(), u"KeyLayerButton"_qs);
    EXPECT_EQ(normal->IsTabStop(), 1);
    normal->SetCheck(1);
    other->SetCheck(1);
    dlg.Move(150, 20);
    EXPECT_EQ(fn->GetState(), 1);
    dlg.Down(150, 20);
    EXPECT_EQ(fn->GetState(), 2);
    dlg.Up(150, 20);
    EXPECT_EQ(fn->GetCheck(), 1);
    EXPECT_EQ(fn->GetState(), 5);
    EXPECT_EQ(normal->GetCheck(), 0);
    EXPECT_EQ(normal->GetState(), 0);
    EXPECT_EQ(other->GetCheck(), 1);  // another group
    ASSERT_FALSE(dlg.notes.empty());
    EXPECT_EQ(dlg.notes.back(), (Note{79, 2, 0, 0}));
    dlg.Move(300, 100);
    EXPECT_EQ(fn->GetState(), 4);
    // Release outside after a press: no check, no notification.
    dlg.notes.clear();
    // Pressing Normal and releasing off it leaves it unchecked and sends nothing.
    dlg.Down(20, 20);
    dlg.Move(300, 100);
    dlg.Up(300, 100);
    EXPECT_EQ(normal->GetCheck(), 0);
    EXPECT_TRUE(dlg.notes.empty());
}

// Space with the focus flag is taken (returns 1), checks Fn, unchecks its group peer and notifies
// code 7 with 1 as the last value.
TEST_F(LayerButtons, SpaceWithFocusChecksAndSendsCodeSeven)
{
    normal->SetCheck(1);
    fn->SetControlFocus(1);
    EXPECT_TRUE(fn->HasFocusFlag());
    dlg.notes.clear();
    EXPECT_EQ(fn->OnControlKeyDown(0x20, 1, 0), 1);
    EXPECT_EQ(fn->GetCheck(), 1);
    EXPECT_EQ(fn->GetState(), 4);
    EXPECT_EQ(normal->GetCheck(), 0);
    // Checked already: code 7 again, nothing else changes.
    EXPECT_EQ(fn->OnControlKeyDown(0x20, 1, 0), 1);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{79, 7, 0, 1}, {79, 7, 0, 1}}));
    // Other keys and Space without the focus flag are not taken.
    EXPECT_EQ(fn->OnControlKeyDown(0x41, 1, 0), 0);
    EXPECT_EQ(normal->OnControlKeyDown(0x20, 1, 0), 0);
}

// A disabled button refuses SetCheck but takes SetControlCheck. It reads state 3 when unchecked
// and 7 when checked, while an enabled checked button reads 4.
TEST_F(LayerButtons, DisabledIgnoresSetCheckButFollowsSetControlCheck)
{
    fn->SetControlEnabled(0);
    EXPECT_EQ(fn->GetState(), 3);
    EXPECT_EQ(fn->SetCheck(1), 0);
    EXPECT_EQ(fn->GetCheck(), 0);
    fn->SetControlCheck(1);
    EXPECT_EQ(fn->GetCheck(), 1);
    EXPECT_EQ(fn->GetState(), 4);
    fn->SetControlEnabled(1);
    EXPECT_EQ(fn->GetState(), 4);
    fn->SetControlEnabled(0);
    EXPECT_EQ(fn->GetState(), 7);
    // A disabled button takes no click.
    dlg.notes.clear();
    dlg.Click(150, 20);
    EXPECT_TRUE(dlg.notes.empty());
}

// Fn clears Normal's check through their shared parent; a button made without a parent returns 0
// and does nothing.
TEST_F(LayerButtons, ResetGroupCheckNeedsAParent)
{
    normal->SetCheck(1);
    EXPECT_EQ(fn->ResetGroupCheck(), 1);
    EXPECT_EQ(normal->GetCheck(), 0);
    KeyLayerButton orphan(nullptr, 1, CRect(0, 0, 10, 10));
    EXPECT_EQ(orphan.ResetGroupCheck(), 0);
}

// Frame colour by state: opaque white for 0, translucent white with alpha 0xC8 for 1, 2, 3, 6 and
// 7, and orange for 4 and 5.
TEST_F(LayerButtons, TitleColourFollowsTheState)
{
    EXPECT_EQ(KeyLayerButton::FrameColour(0), 0xFFFFFFFFu);
    for (int f : {1, 2, 3, 6, 7}) EXPECT_EQ(KeyLayerButton::FrameColour(f), 0xC8FFFFFFu) << f;
    EXPECT_EQ(KeyLayerButton::FrameColour(4), 0xFFEE6E01u);
    EXPECT_EQ(KeyLayerButton::FrameColour(5), 0xFFEE6E01u);
    normal->SetFont(u"Open Sans"_qs, 16, 1);
    // A bold title of wide letters gives enough ink that the checked orange title shows more than
    // 10 orange pixels in the button's rectangle.
    normal->SetControlTitle(u"MMMMMM"_qs);
    normal->SetCheck(1);
    const QImage shot = dlg.RenderImage();
    EXPECT_GT(Count(shot, QRect(10, 10, 100, 30), 0xFFEE6E01u), 10);
}
