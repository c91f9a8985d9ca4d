// Key function chooser: the built-in items, marking and reading items,
// presses between items, tooltips only for functions, drawing of the mark
// and the hover, and the cost of mouse moves.
#include <gtest/gtest.h>

#include "keyboard_test_support.h"
#include "oxa/keyboard/key_func_control.h"

using namespace kbtest;

namespace {

// Notifications from the chooser carry this id.
constexpr unsigned kChooserId = 75;
// Item rectangles are in control coordinates; Centre adds this origin to reach window points.
constexpr int kLeft = 10, kTop = 20;
// Colour of the marked item's fill; kFill is the fill of an unmarked item.
constexpr QRgb kOrange = 0xFFEE6E01u;
constexpr QRgb kFill = 0xFF515151u;

class KeyFunc : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(820, 280));
        auto* page = dlg.Make<MPanel>(u"MTabLayout", 10, CRect(0, 0, 820, 280));
        ASSERT_NE(page, nullptr);
        chooser = dynamic_cast<KeyFuncControl*>(page->CreateControl(
            u"KeyFuncControl"_qs, kChooserId, CRect(kLeft, kTop, kLeft + 800, kTop + 255), CString(), 1, 1));
        ASSERT_NE(chooser, nullptr);
        // Builds the built-in items; a later call rebuilds them and reads any icon pictures
        // present by then.
        chooser->InitItemInfo();
    }
    // index stays -1 when no item carries the data asked for.
    struct Found {
        int index = -1;
        CRect rect;
        CString text;
        bool icon = false;
    };
    // Scans the items in order through GetItem and returns the first whose data matches.
    Found Find(int data)
    {
        for (int i = 0; i < chooser->GetItemCount(); ++i) {
            Found f;
            int d = 0;
            chooser->GetItem(i, d, f.text, f.rect, f.icon);
            if (d == data) {
                f.index = i;
                return f;
            }
        }
        return {};
    }
    // Space at (152, 220, 299, 250) gives (10 + 225, 20 + 235) = (235, 255), with integer halving.
    CPoint Centre(int data)
    {
        const CRect r = Find(data).rect;
        return CPoint(kLeft + (r.left + r.right) / 2, kTop + (r.top + r.bottom) / 2);
    }
    PictureFolder pictures;
    NoteDialog dlg;
    KeyFuncControl* chooser = nullptr;
};

}  // namespace

TEST_F(KeyFunc, BuiltInItems)
{
    // Each case gives an item's data, its text and its rectangle.
    EXPECT_EQ(chooser->GetItemCount(), 129);
    const struct {
        int data;
        const char* text;
        CRect rect;
    } cases[] = {
        {500, "My Computer", CRect(0, 0, 39, 30)},
        {517, "Web Search", CRect(748, 0, 787, 30)},
        {0x29, "Esc", CRect(0, 40, 32, 70)},
        {0x2C, "Space", CRect(152, 220, 299, 250)},
        {0x57, "+", CRect(760, 115, 792, 180)},     // reaches down two rows
        {0x58, "Enter", CRect(760, 185, 792, 250)},  // the pad's Enter
        {0x63, ".", CRect(690, 220, 757, 250)},
        {0xAF, "Fn", CRect(416, 220, 451, 250)},
    };
    for (const auto& c : cases) {
        const Found f = Find(c.data);
        ASSERT_GE(f.index, 0) << c.text;
        EXPECT_EQ(f.text, QString::fromUtf8(c.text));
        EXPECT_EQ(f.rect, c.rect) << c.text;
    }
    EXPECT_EQ(Find(0x2C).rect.Height(), 30);
    EXPECT_EQ(Find(0x57).rect.Height(), 65);
    EXPECT_EQ(Find(0x58).rect.Height(), 65);
}

TEST_F(KeyFunc, PressReportsTheItemAndGetCurItemDataReadsIt)
{
    // Sentinel values show which outputs GetCurItemData writes; unused keeps 7 after a successful
    // read.
    int unused = 7, data = -5, v2 = -5, v3 = -5;
    CString text = u"old"_qs;
    // Nothing pressed yet: false and nothing written.
    EXPECT_FALSE(chooser->GetCurItemData(unused, data, v2, v3, text));
    EXPECT_EQ(data, -5);
    EXPECT_EQ(text, u"old"_qs);

    const CPoint f6 = Centre(0x3F);
    dlg.Move(f6.x, f6.y);
    dlg.Down(f6.x, f6.y);
    ASSERT_FALSE(dlg.notes.empty());
    // The press notifies code 1 with F6's item index.
    EXPECT_EQ(dlg.notes.back(), (Note{kChooserId, 1, unsigned(Find(0x3F).index), 0}));
    EXPECT_TRUE(chooser->GetCurItemData(unused, data, v2, v3, text));
    EXPECT_EQ(unused, 7);
    EXPECT_EQ(data, 0x3F);
    EXPECT_EQ(v2, 0);
    EXPECT_EQ(text, u"F6"_qs);
    dlg.Up(f6.x, f6.y);

    // Between items: code 1 with -1, and no current item any more.
    dlg.Move(kLeft + 36, kTop + 50);
    dlg.Down(kLeft + 36, kTop + 50);
    EXPECT_EQ(dlg.notes.back(), (Note{kChooserId, 1, unsigned(-1), 0}));
    EXPECT_FALSE(chooser->GetCurItemData(unused, data, v2, v3, text));
}

TEST_F(KeyFunc, MarkDescAndDisabled)
{
    // Marking matches both item data and the modifier argument; 0x14 with modifier 1 matches
    // nothing and clears the mark.
    chooser->SetItemCheckByItemData(0x14, 0, 0);
    EXPECT_EQ(chooser->GetCheckIndex(), Find(0x14).index);
    chooser->SetItemCheckByItemData(0x14, 1, 0);  // modifiers differ: no item
    EXPECT_EQ(chooser->GetCheckIndex(), -1);
    chooser->SetItemCheckByItemData(504, 0, 0);
    dlg.ForgetRepaints();
    // Data 0 clears the mark set on 504 and asks for a repaint.
    chooser->SetItemCheckByItemData(0, 0, 0);
    EXPECT_EQ(chooser->GetCheckIndex(), -1);
    EXPECT_TRUE(dlg.RepaintPending());

    chooser->SetItemDesc(504, u"Lecture"_qs);
    // Data that no item holds leaves every text unchanged.
    chooser->SetItemDesc(9999, u"nothing"_qs);
    EXPECT_EQ(Find(504).text, u"Lecture"_qs);

    // Once disabled, the chooser neither notifies nor tracks the hover.
    chooser->SetControlEnabled(0);
    const CPoint q = Centre(0x14);
    const size_t before = dlg.notes.size();
    dlg.Move(q.x, q.y);
    dlg.Down(q.x, q.y);
    EXPECT_EQ(dlg.notes.size(), before);
    EXPECT_EQ(chooser->GetHoverIndex(), -1);
}

// Item 504 shows its tooltip text; key item 0x14 shows none.
TEST_F(KeyFunc, TooltipsOnlyForFunctions)
{
    const CPoint play = Centre(504);
    dlg.Move(play.x, play.y);
    dlg.Move(play.x + 1, play.y);  // the second move inside the item shows it
    EXPECT_EQ(dlg.GetPaintManager().GetTooltipText(), u"Play/Pause"_qs);
    const CPoint q = Centre(0x14);
    dlg.Move(q.x, q.y);
    dlg.Move(q.x + 1, q.y);
    EXPECT_TRUE(dlg.GetPaintManager().GetTooltipText().isEmpty());
}

TEST_F(KeyFunc, DrawsMarkHoverAndIcons)
{
    // The icon file is written before InitItemInfo runs again, so only item 500 gets it.
    pictures.Skin(u"icon/icon_pc.png"_qs, 20, 20, 0xFF00FF00u);
    chooser->InitItemInfo();  // the icon is read now
    EXPECT_TRUE(Find(500).icon);
    EXPECT_FALSE(Find(501).icon);  // missing picture: the text shows instead
    chooser->SetItemCheckByItemData(0x14, 0, 0);
    const QImage shot = dlg.RenderImage();
    const CRect q = Find(0x14).rect;
    // A 4 x 4 block 3 pixels inside the marked item must be all mark colour, 16 pixels; unmarked
    // item 0x1A gives 16 of kFill.
    const QRect qWin(kLeft + q.left + 3, kTop + q.top + 3, 4, 4);
    EXPECT_EQ(Count(shot, qWin, kOrange), 16);
    const CRect w = Find(0x1A).rect;
    EXPECT_EQ(Count(shot, QRect(kLeft + w.left + 3, kTop + w.top + 3, 4, 4), kFill), 16);
    // The icon centred in the item: (39 - 20) / 2 = 9, (30 - 20) / 2 = 5.
    EXPECT_EQ(At(shot, kLeft + 9 + 10, kTop + 5 + 10), 0xFF00FF00u);
}

// Moves that stay inside one item schedule no repaint and do not raise GetRenderCount; entering
// another item schedules one.
TEST_F(KeyFunc, MovesWithinOneItemRenderNothing)
{
    const CPoint q = Centre(0x14);
    dlg.Move(q.x, q.y);
    dlg.RenderImage();
    const int renders = chooser->GetRenderCount();
    dlg.ForgetRepaints();
    for (int dx = 0; dx < 5; ++dx) dlg.Move(q.x + dx, q.y);
    EXPECT_FALSE(dlg.RepaintPending());
    dlg.RenderImage();
    EXPECT_EQ(chooser->GetRenderCount(), renders);
    // Another item: one render.
    const CPoint w = Centre(0x1A);
    dlg.Move(w.x, w.y);
    EXPECT_TRUE(dlg.RepaintPending());
}
