// Combo box: items, selection, the drop-down window and its list.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "controls_test_support.h"
#include "oxa/controls/combo_box.h"
#include "oxa/controls/combo_box_list.h"
#include "oxa/controls/combo_box_wnd.h"
#include "oxa/core/scroll_bar.h"

using namespace ctltest;

namespace {

// Polls pred while pumping the event loop in slices of up to 10 ms, until it holds or timeoutMs
// has passed. The tests use it to wait for the drop-down to be gone before going on.
bool SpinUntil(const std::function<bool()>& pred, int timeoutMs = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A 400×300 dialog holding one combo box with id 11, 200 pixels wide at 20,20, which is the
// drop-down width the height test expects.
class Combo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(400, 300));
        box = dlg.Make<MComboBox>(u"MComboBox", 11, CRect(20, 20, 220, 50));
        ASSERT_NE(box, nullptr);
    }
    // Item i carries data 10*i, so SelectData(20) finds row 2.
    void Fill(int n)
    {
        for (int i = 0; i < n; ++i)
            box->AddItem(QString(u"Item %1"_qs).arg(i), long(10 * i));
    }
    // Clicks row `row` of the open drop-down's list.
    void Choose(int row)
    {
        CComboBoxWnd* drop = box->GetDropDown();
        ASSERT_NE(drop, nullptr);
        // Aims at the middle of a row, taking 30-pixel rows below a 6-pixel top; row 1 gives y = 6
        // + 30 + 15 = 51.
        const int y = 6 + row * 30 + 15;
        drop->SendMessageW(WM_MOUSEMOVE, 0, MAKELONG(40, y));
        drop->SendMessageW(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(40, y));
        drop->SendMessageW(WM_LBUTTONUP, 0, MAKELONG(40, y));
    }
    NoteDialog dlg;
    MComboBox* box = nullptr;
};

TEST_F(Combo, SelectionOperationsAreSilentAndBounded)
{
    Fill(3);
    // With three items, index 3 is out of range: the call returns 0 and nothing is selected.
    EXPECT_EQ(box->SetCurSel(3), 0);
    EXPECT_EQ(box->GetCurSel(), -1);
    EXPECT_EQ(box->SelectData(20), 1);
    EXPECT_EQ(box->GetCurSel(), 2);
    EXPECT_EQ(box->GetCurData(), 20);
    EXPECT_EQ(box->SelectData(99), 0);
    EXPECT_EQ(box->GetCurSel(), 2);
    // Positions below 0 or above the count of 3 are refused with -1; position 0 is accepted and
    // shifts the selected row from 2 to 3.
    EXPECT_EQ(box->InsertItem(-2, u"x"_qs), -1);
    EXPECT_EQ(box->InsertItem(4, u"x"_qs), -1);
    EXPECT_EQ(box->InsertItem(0, u"first"_qs, 5), 0);
    EXPECT_EQ(box->GetCurSel(), 3);  // follows its item
    EXPECT_EQ(box->SetCurSel(-1), 1);
    EXPECT_EQ(box->GetCurSel(), -1);
    EXPECT_TRUE(dlg.notes.empty());
}

struct HeightCase {
    int items;
    int height;
    bool scrollBar;
};

TEST_F(Combo, DropDownHeightFollowsTheRowsUpToTen)
{
    // Heights fit 30-pixel rows plus 12 pixels: 3 × 30 + 12 = 102 and 10 × 30 + 12 = 312. Twelve
    // rows are capped at ten rows' height and get the scroll bar instead.
    const HeightCase cases[] = {{3, 102, false}, {10, 312, false}, {12, 312, true}};
    for (const auto& c : cases) {
        box->DelAllItems();
        Fill(c.items);
        // A click inside the closed box opens the drop-down.
        dlg.Click(100, 35);
        CComboBoxWnd* drop = box->GetDropDown();
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(box->DropDownHeight(), c.height);
        EXPECT_EQ(drop->GetClientRect().Height(), c.height);
        EXPECT_EQ(drop->GetClientRect().Width(), 200);
        EXPECT_EQ(drop->GetWindowTextW(), u"ComboWnd"_qs);
        ASSERT_NE(drop->GetList(), nullptr);
        EXPECT_EQ(drop->GetList()->GetItemCount(), c.items);
        EXPECT_EQ(drop->GetList()->GetScrollVertical()->IsVisible() != 0, c.scrollBar) << c.items;
        box->CloseDropDown();
        EXPECT_TRUE(SpinUntil([&] { return box->GetDropDown() == nullptr; }));
    }
}

// A long drop-down opens with the selected row in view and scrolls by
// rows: three a wheel notch.
TEST_F(Combo, DropDownShowsTheSelectionAndTheWheelScrollsRows)
{
    Fill(15);
    box->SetCurSel(14);
    dlg.Click(100, 35);
    CComboBoxWnd* drop = box->GetDropDown();
    ASSERT_NE(drop, nullptr);
    CComboBoxList* list = drop->GetList();
    ASSERT_NE(list, nullptr);
    // Row 14 of 15 with ten rows in view: an offset of (15 - 10) × 30 = 150 puts it on the bottom
    // row.
    EXPECT_EQ(list->GetVOffset(), (15 - 10) * 30);  // the last row at the bottom
    // The wheel message takes screen coordinates, so the point is mapped from client ones; the
    // move before it uses client coordinates.
    const CPoint at = drop->ClientToScreen(CPoint(40, 40));
    drop->SendMessageW(WM_MOUSEMOVE, 0, MAKELONG(40, 40));
    drop->SendMessageW(WM_MOUSEWHEEL, unsigned(120) << 16, MAKELONG(at.x, at.y));  // away from the user
    // One notch of 120 scrolls three rows back: 150 - 3 × 30 = 60.
    EXPECT_EQ(list->GetVOffset(), (15 - 10 - 3) * 30);
    box->CloseDropDown();
    EXPECT_TRUE(SpinUntil([&] { return box->GetDropDown() == nullptr; }));
}

TEST_F(Combo, ChoosingARowSelectsItReportsAndCloses)
{
    Fill(3);
    dlg.Click(100, 35);
    Choose(1);
    EXPECT_EQ(box->GetCurSel(), 1);
    // Choosing row 1 selects it and sends exactly one note, whose first field matches the box's id
    // 11.
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{11, 2, 1, 0}}));
    EXPECT_TRUE(SpinUntil([&] { return box->GetDropDown() == nullptr; }));
    // The already selected row reports again.
    dlg.Click(100, 35);
    Choose(1);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{11, 2, 1, 0}, {11, 2, 1, 0}}));
}

TEST_F(Combo, ItemsShowTheirColourSwatchOrIconBesideTheText)
{
    ColourSkin skin;
    // A 12×12 icon made entirely of the green colour, so any pixel of it reads 0xFF00FF00.
    skin.Strip(u"mark.png"_qs, 12, 12, {0xFF00FF00u});
    box->AddItem(u"Red"_qs, 1, CString(), 0xFFFF0000u);
    box->AddItem(u"Marked"_qs, 2, u"mark.png"_qs, 0);
    box->AddItem(u"Plain"_qs, 3);
    box->SetCurSel(0);
    // Closed box: the swatch sits in the same 50-pixel gutter as in the
    // drop-down's rows.
    QImage shot = dlg.RenderImage();
    // x = 20 + 25 is the middle of the box's 50-pixel gutter, and y = 35 is the middle of its
    // height (20 to 50).
    EXPECT_EQ(At(shot, 20 + 25, 35), 0xFFFF0000u);
    box->SetCurSel(1);
    shot = dlg.RenderImage();
    EXPECT_EQ(At(shot, 20 + 25, 35), 0xFF00FF00u);

    dlg.Click(100, 35);
    CComboBoxWnd* drop = box->GetDropDown();
    ASSERT_NE(drop, nullptr);
    CComboBoxList* list = drop->GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemColour(0), 0xFFFF0000u);
    EXPECT_NE(list->GetItemIcon(1), nullptr);
    EXPECT_EQ(list->GetItemIcon(2), nullptr);
    EXPECT_EQ(list->GetItemColour(2), 0u);
    // In the list both go in the 50-pixel gutter left of the row text.
    const QImage rows = drop->RenderImage();
    // Row middles sit at 6 + 30 × row + 15.
    EXPECT_EQ(At(rows, 25, 6 + 15), 0xFFFF0000u);       // row 0: swatch
    EXPECT_EQ(At(rows, 25, 6 + 30 + 15), 0xFF00FF00u);  // row 1: icon
    EXPECT_NE(At(rows, 25, 6 + 60 + 15), 0xFFFF0000u);  // row 2: nothing
    EXPECT_NE(At(rows, 25, 6 + 60 + 15), 0xFF00FF00u);
    box->CloseDropDown();
    EXPECT_TRUE(SpinUntil([&] { return box->GetDropDown() == nullptr; }));
}

// The box's text starts where the rows' text starts in the drop-down.
TEST_F(Combo, BoxTextHasThePaddingOfTheRows)
{
    box->SetTextColor(0xFFFFFFFFu);
    Fill(3);
    box->SetCurSel(0);
    // White text pixels (on a dark or orange row) from 3 pixels in, clear
    // of the edges' frames.
    auto firstInk = [](const QImage& image, int left, int top, int bottom) {
        for (int x = left + 3; x < image.width(); ++x)
            for (int y = top; y < bottom; ++y)
                if (qGray(image.pixel(x, y)) > 0xA0 && qBlue(image.pixel(x, y)) > 0xA0)
                    return x - left;
        return -1;
    };
    // Rows 22 to 48 keep inside the box's 20 to 50 height.
    const int boxText = firstInk(dlg.RenderImage(), 20, 22, 48);
    dlg.Click(100, 35);
    CComboBoxWnd* drop = box->GetDropDown();
    ASSERT_NE(drop, nullptr);
    const int rowText = firstInk(drop->RenderImage(), 0, 6, 6 + 30);
    ASSERT_GT(boxText, 0);
    // A difference of one pixel is allowed.
    EXPECT_NEAR(boxText, rowText, 1);
    box->CloseDropDown();
    EXPECT_TRUE(SpinUntil([&] { return box->GetDropDown() == nullptr; }));
}

}  // namespace
