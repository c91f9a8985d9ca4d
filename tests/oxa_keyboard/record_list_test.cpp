// The macro event list: row operations and their answers, the kind column,
// the scroll bar and the wheel, the rows shown after an append, and the
// in-place pause edit with its commit rules.
#include <gtest/gtest.h>

#include "keyboard_test_support.h"
#include "oxa/controls/edit.h"
#include "oxa/core/panel.h"
#include "oxa/core/scroll_bar.h"
#include "oxa/keyboard/record_list.h"

using namespace kbtest;

namespace {

constexpr unsigned kListId = 286;
constexpr int kLeft = 10, kTop = 20, kHeight = 200, kRow = 41;

class RecordList : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(480, 260));
        page = dlg.Make<MPanel>(u"MTabLayout", 10, CRect(0, 0, 480, 260));
        ASSERT_NE(page, nullptr);
        list = dynamic_cast<CRecordList*>(
            page->CreateControl(u"CRecordList"_qs, kListId, CRect(kLeft, kTop, kLeft + 425, kTop + kHeight), CString(), 1, 1));
        ASSERT_NE(list, nullptr);
    }
    void Fill(int n)
    {
        for (int i = 0; i < n; ++i) list->AddString(u"K%1"_qs.arg(i), 2 + i % 2, 0x41, 10 * i);
    }
    // A window point in row `shown` (counted from the top of the control)
    // at x from the control's left.
    static CPoint In(int shown, int x) { return CPoint(kLeft + x, kTop + shown * kRow + kRow / 2); }
    void Press(CPoint pt)
    {
        dlg.Move(pt.x, pt.y);
        dlg.Down(pt.x, pt.y);
        dlg.Up(pt.x, pt.y);
    }
    std::vector<Note> NotesOf(unsigned code)
    {
        std::vector<Note> out;
        for (const Note& n : dlg.notes)
            if (n.id == kListId && n.code == code) out.push_back(n);
        return out;
    }
    NoteDialog dlg;
    MPanel* page = nullptr;
    CRecordList* list = nullptr;
};

}  // namespace

TEST_F(RecordList, RowOperationsAnswerAsDocumented)
{
    EXPECT_FALSE(list->UpdateDelayTime(5));
    EXPECT_EQ(list->AddString(u"a"_qs, 2, 1, 0), 0);
    EXPECT_EQ(list->AddString(u"b"_qs, 3, 1, 0), 1);
    EXPECT_EQ(list->AddString(u"c"_qs, 4, 1, 0), 2);
    // Inserted at the top, the answer is count - 1.
    EXPECT_EQ(list->InsertString(0, u"top"_qs, 5, 2, 7), 3);
    EXPECT_EQ(list->GetRecordItems().front()->text, u"top"_qs);
    EXPECT_EQ(list->InsertString(-1, u"end"_qs, 2, 3, 0), 4);
    EXPECT_EQ(list->GetRecordItems().back()->text, u"end"_qs);
    EXPECT_TRUE(list->UpdateDelayTime(250));
    EXPECT_EQ(list->GetRecordItems().back()->delay, 250);

    struct Sel {
        int index, answer, selected;
    } sels[] = {{-2, 0, -1}, {5, 0, -1}, {2, 1, 2}, {2, 1, 2}, {-1, 1, -1}, {4, 1, 4}};
    for (const Sel& s : sels) {
        EXPECT_EQ(list->SetCurSel(s.index), s.answer) << s.index;
        EXPECT_EQ(list->GetCurSel(), s.selected) << s.index;
    }
    list->SwapItem(0, 4);
    list->SwapItem(0, 9);  // outside: nothing
    EXPECT_EQ(list->GetRecordItems().front()->text, u"end"_qs);
    EXPECT_EQ(list->DeleteItem(7), 0);
    EXPECT_EQ(list->DeleteItem(0), 1);
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->DeleteAllItems(), 1);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(dlg.notes.empty());  // none of these notifies
}

TEST_F(RecordList, KindColumnIsEmptyForTypesWithoutAKind)
{
    list->AddString(u"A"_qs, 2, 0x41, 20);
    list->AddString(u"X"_qs, 1, 0x41, 20);
    const QImage shot = dlg.RenderImage();
    auto white = [&](int row, int left, int right) {
        return Count(shot, QRect(kLeft + left, kTop + row * kRow + 5, right - left, kRow - 10), 0xFFFFFFFFu);
    };
    EXPECT_GT(white(0, 180, 280), 0);   // "Key Dn"
    EXPECT_GT(white(1, 0, 160), 0);     // the name
    EXPECT_GT(white(1, 300, 420), 0);   // the pause
    // Kind column of the type-1 row: the same as an empty row's.
    EXPECT_EQ(white(1, 180, 280), white(3, 180, 280));
}

TEST_F(RecordList, TwentyRowsShowTheBarAndAWheelNotchMovesItAHundred)
{
    Fill(20);
    CScrollVertical* bar = list->GetScrollVertical();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_EQ(bar->GetScrollRange(), 20 * kRow);
    // After the appends the list shows its last rows.
    dlg.RenderImage();
    const CPoint bottom(kLeft + 50, kTop + kHeight - 5);
    dlg.Move(bottom.x, bottom.y);
    EXPECT_EQ(list->GetHoverIndex(), 19);
    // Wheel: from the top, one notch towards the user moves the bar 100.
    bar->SetScrollPos(0);
    dlg.RenderImage();
    dlg.SendMessageW(WM_MOUSEWHEEL, MAKELONG(0, uint16_t(-120)), MAKELONG(kLeft + 50, kTop + 50));
    EXPECT_EQ(bar->GetScrollPos(), 100);
    dlg.SendMessageW(WM_MOUSEWHEEL, MAKELONG(0, 120), MAKELONG(kLeft + 50, kTop + 50));
    EXPECT_EQ(bar->GetScrollPos(), 0);
    // Hit testing follows the scrolled rows (offset within the cache).
    bar->SetScrollPos(100);  // 100 of 820 over a travel of 620: 75 px down
    dlg.RenderImage();
    Press(CPoint(kLeft + 50, kTop + 10));
    EXPECT_EQ(list->GetCurSel(), (10 + 75) / kRow);  // the row under y = 10 + 75
    Press(CPoint(kLeft + 50, kTop + 10 + kRow));
    EXPECT_EQ(list->GetCurSel(), (10 + kRow + 75) / kRow);
    // Five rows fit: no bar, the wheel is not taken.
    list->DeleteAllItems();
    Fill(4);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(list->OnControlScroll(1, 1, CPoint(kLeft + 5, kTop + 5)), 0);
}

TEST_F(RecordList, PressesSelectAndNotifyRightReleaseOnlyOverARow)
{
    Fill(3);
    dlg.RenderImage();
    Press(In(1, 50));
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(NotesOf(1), (std::vector<Note>{{kListId, 1, 1, 0}}));
    Press(In(4, 50));  // below the rows
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(NotesOf(1).back(), (Note{kListId, 1, unsigned(-1), 0}));
    const CPoint pt = In(2, 50);
    dlg.Move(pt.x, pt.y);
    dlg.Send(WM_RBUTTONDOWN, 0, pt.x, pt.y);
    dlg.Send(WM_RBUTTONUP, 0, pt.x, pt.y);
    EXPECT_EQ(NotesOf(5), (std::vector<Note>{{kListId, 5, 2, 0}}));
    const CPoint below = In(4, 50);
    dlg.Send(WM_RBUTTONUP, 0, below.x, below.y);
    EXPECT_EQ(NotesOf(5).size(), 1u);
    // Disabled: presses are swallowed, nothing changes.
    list->SetControlEnabled(0);
    Press(In(0, 50));
    EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(RecordList, DelayEditOpensOnTheSelectedRowAndCommitsOnlyChanges)
{
    Fill(3);  // pauses 0, 10, 20
    dlg.RenderImage();
    Press(In(1, 350));
    ASSERT_EQ(list->GetEditIndex(), 1);
    MEdit* edit = list->GetEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsVisible());
    EXPECT_EQ(edit->GetEditText(), u"10"_qs);
    EXPECT_EQ(edit->GetRect().left, kLeft + 300);
    EXPECT_EQ(edit->GetRect().right, kLeft + 420);
    // Digits only, at most five.
    for (char c : std::string("4a56789"))
        dlg.SendMessageW(WM_CHAR, unsigned(c), 0);
    EXPECT_EQ(edit->GetEditText(), u"10456"_qs);
    // Another row's name column commits: one 29 with the edited row.
    Press(In(2, 50));
    EXPECT_EQ(list->GetEditIndex(), -1);
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(list->GetRecordItems()[1]->delay, 10456);
    EXPECT_EQ(NotesOf(29), (std::vector<Note>{{kListId, 29, 0, 1}}));
    // Unchanged: no 29.
    Press(In(2, 350));
    ASSERT_EQ(list->GetEditIndex(), 2);
    Press(In(0, 50));
    EXPECT_EQ(NotesOf(29).size(), 1u);
    // Emptied and left: 10.
    Press(In(0, 350));
    ASSERT_EQ(list->GetEditIndex(), 0);
    edit->SetEditText(CString());
    edit->SetControlFocus(0);
    EXPECT_EQ(list->GetEditIndex(), -1);
    EXPECT_EQ(list->GetRecordItems()[0]->delay, 10);
    EXPECT_EQ(NotesOf(29).back(), (Note{kListId, 29, 0, 0}));
}

TEST_F(RecordList, WheelAndFocusLossCommitTheEdit)
{
    Fill(20);
    list->GetScrollVertical()->SetScrollPos(0);
    dlg.RenderImage();
    Press(In(0, 350));
    ASSERT_EQ(list->GetEditIndex(), 0);
    list->GetEdit()->SetEditText(u"77"_qs);
    dlg.SendMessageW(WM_MOUSEWHEEL, MAKELONG(0, uint16_t(-120)), MAKELONG(kLeft + 50, kTop + 50));
    EXPECT_EQ(list->GetEditIndex(), -1);
    EXPECT_EQ(list->GetRecordItems()[0]->delay, 77);
    // Without a row under the mouse nothing opens.
    dlg.Move(kLeft + 50, kTop + kHeight + 20);
    list->SetCurSel(3);
    list->ShowEdit();
    EXPECT_EQ(list->GetEditIndex(), -1);
}
