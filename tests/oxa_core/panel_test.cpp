// Panel content measuring, scroll bar layout and scrolling.
#include <gtest/gtest.h>

#include "oxa/core/panel.h"
#include "oxa/core/scroll_bar.h"
#include "oxa_test_support.h"

using namespace oxatest;

namespace {

// Fixture with a 600x800 dialog; AddPanel registers a panel as a top-level control, and Child
// hangs a probe control under a panel.
class Panels : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Open(600, 800)); }
    // The panel gets id 50 and is added to the paint manager before its manager is set, the same
    // order every test here uses.
    MPanel* AddPanel(CRect rect)
    {
        auto* panel = new MPanel(&dlg, 50, rect);
        dlg.GetPaintManager().AddControl(panel);
        panel->SetManager(&dlg.GetPaintManager());
        return panel;
    }
    // The child's rect is in window coordinates, not panel coordinates; the content tests below
    // measure it back from the panel's corner.
    ProbeControl* Child(MPanel* panel, unsigned id, CRect rect)
    {
        auto* c = new ProbeControl(panel, id, rect);
        panel->AddChild(c);
        c->SetManager(&dlg.GetPaintManager());
        return c;
    }
    RecordingDialog dlg;
};

TEST_F(Panels, ScrollBarsAreLaidAlongTheEdgesWheneverTheRectIsSet)
{
    MPanel* panel = AddPanel(CRect(0, 0, 10, 10));
    // Before any child is added the panel already holds two controls, ids 1 and 2, which the later
    // lines reach as its vertical and horizontal bars.
    ASSERT_EQ(panel->GetControls().size(), 2u);
    EXPECT_EQ(panel->GetControls()[0]->GetControlID(), 1u);
    EXPECT_EQ(panel->GetControls()[1]->GetControlID(), 2u);
    panel->GetScrollVertical()->SetRect(CRect(7, 7, 9, 9));
    panel->GetScrollHorizontal()->SetRect(CRect(1, 2, 3, 4));
    // Setting the panel's rect overwrites whatever rects the bars were given. For panel
    // (100,50)-(400,250) the vertical bar is the 5-pixel strip x 395..400 at the right edge, and
    // the horizontal bar is y 245..250 along the bottom.
    panel->SetRect(CRect(100, 50, 400, 250));
    EXPECT_EQ(panel->GetScrollVertical()->GetRect(), CRect(395, 50, 400, 250));
    EXPECT_EQ(panel->GetScrollHorizontal()->GetRect(), CRect(100, 245, 400, 250));
}

TEST_F(Panels, ContentIsMeasuredFromThePanelsOwnCorner)
{
    MPanel* panel = AddPanel(CRect(40, 300, 240, 500));
    Child(panel, 61, CRect(50, 310, 100, 700));  // ends 400 below the panel top
    panel->Relayout();
    // Height is the child's bottom less the panel's top: 700 - 300 = 400.
    EXPECT_EQ(panel->GetContentHeight(), 400);
    Child(panel, 62, CRect(60, 320, 300, 650));  // ends 350 below, 260 right
    panel->Relayout();
    // The second child ends at 650 - 300 = 350, below the 400 already reached, so the height keeps
    // the largest bottom. Its right edge gives the width: 300 - 40 = 260.
    EXPECT_EQ(panel->GetContentHeight(), 400);
    EXPECT_EQ(panel->GetContentWidth(), 260);
    // Both extents exceed the 200x200 panel, so both bars show, each with a range equal to its
    // content extent.
    EXPECT_EQ(panel->GetScrollVertical()->IsVisible(), 1);
    EXPECT_EQ(panel->GetScrollVertical()->GetScrollRange(), 400);
    EXPECT_EQ(panel->GetScrollHorizontal()->IsVisible(), 1);
    EXPECT_EQ(panel->GetScrollHorizontal()->GetScrollRange(), 260);
}

TEST_F(Panels, BarsShowOnlyWhenTheContentOverflows)
{
    MPanel* panel = AddPanel(CRect(0, 0, 200, 200));
    Child(panel, 61, CRect(0, 0, 200, 200));
    panel->Relayout();
    // Content exactly the panel's size (200 in both directions) is not an overflow, so neither bar
    // shows.
    EXPECT_EQ(panel->GetScrollVertical()->IsVisible(), 0);
    EXPECT_EQ(panel->GetScrollHorizontal()->IsVisible(), 0);
}

TEST_F(Panels, PointsAreShiftedByTheScrollOffsetExceptForTheBars)
{
    MPanel* panel = AddPanel(CRect(0, 0, 200, 200));
    ProbeControl* row = Child(panel, 61, CRect(0, 0, 180, 400));
    panel->Relayout();
    panel->GetScrollVertical()->SetScrollPos(200);  // half of 400
    // The offset scales the scroll position over the hidden part: the content is 400 and the page
    // 200, so 200 pixels are hidden. Position 200 of range 400 gives 200 * 200 / 400 = 100.
    EXPECT_EQ(panel->GetVOffset(), 100);            // (400 - 200) * 200 / 400
    dlg.Send(WM_MOUSEMOVE, 0, 50, 50);
    // A window point (50,50) reaches the child as (50,150), moved down by the 100-pixel offset.
    EXPECT_EQ(row->moves.back(), CPoint(50, 150));
    // The vertical bar gets the point as it is.
    dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON, 197, 190);
    // x = 197 falls inside the vertical bar (195..200). The check accepts either a moved position
    // or a drag that has begun.
    EXPECT_TRUE(panel->GetScrollVertical()->GetScrollPos() != 200 || panel->GetScrollVertical()->IsDragging());
}

TEST_F(Panels, WheelScrollsThreeRowsWhenTheContentIsTallEnough)
{
    MPanel* panel = AddPanel(CRect(0, 0, 200, 200));
    Child(panel, 61, CRect(0, 0, 180, 400));
    panel->Relayout();
    EXPECT_EQ(panel->OnScroll(1, 1, CPoint(50, 50)), 1);
    // One notch with direction 1 moves down three wheel rows.
    EXPECT_EQ(panel->GetVOffset(), 3 * MPanel::kWheelRow);
    EXPECT_EQ(panel->OnScroll(1, 0, CPoint(50, 50)), 1);
    EXPECT_EQ(panel->OnScroll(1, 0, CPoint(50, 50)), 1);
    // Two notches back up stop at 0 and still report handled.
    EXPECT_EQ(panel->GetVOffset(), 0);
    MPanel* small = AddPanel(CRect(300, 0, 500, 200));
    Child(small, 62, CRect(300, 0, 400, 100));
    small->Relayout();
    // 100x100 content in a 200x200 panel has nothing to scroll, so the wheel is not taken (0).
    EXPECT_EQ(small->OnScroll(1, 1, CPoint(350, 50)), 0);
}

TEST_F(Panels, DraggingTheBarReportsCode8AndScrolls)
{
    MPanel* panel = AddPanel(CRect(0, 0, 200, 600));
    Child(panel, 61, CRect(0, 0, 180, 1800));
    panel->Relayout();
    CScrollVertical* bar = panel->GetScrollVertical();
    ASSERT_EQ(bar->IsVisible(), 1);
    const int thumb = bar->ThumbLength();
    // The thumb is page / content times the bar's length: 600 / 1800 * 600 = 200, which leaves 600
    // - 200 = 400 pixels of travel.
    EXPECT_EQ(thumb, 200);  // page 600 of 1800 over 600 pixels
    dlg.Send(WM_MOUSEMOVE, 0, 197, 10);
    dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON, 197, 10);
    dlg.Send(WM_MOUSEMOVE, MK_LBUTTON, 197, 210);
    dlg.Send(WM_LBUTTONUP, 0, 197, 210);
    // Dragging from y = 10 to 210 moves the thumb 200 of 400 travel pixels, which is half of 1800
    // = 900.
    EXPECT_EQ(bar->GetScrollPos(), 900);  // 200 of 400 pixels of travel
    ASSERT_FALSE(dlg.notes.empty());
    // The last notification is from control 1 (the bar), with code 8 and the new position 900.
    EXPECT_EQ(dlg.notes.back(), (Notification{1, 8, 900, 0}));
    // (1800 - 600) * 900 / 1800 = 600.
    EXPECT_EQ(panel->GetVOffset(), 600);
}

TEST_F(Panels, EnablingReachesEveryChild)
{
    MPanel* panel = AddPanel(CRect(0, 0, 200, 200));
    ProbeControl* c = Child(panel, 61, CRect(0, 0, 10, 10));
    // SetEnabled on the panel is passed down to each child.
    panel->SetEnabled(0);
    EXPECT_EQ(c->IsEnabled(), 0);
    panel->SetEnabled(1);
    EXPECT_EQ(c->IsEnabled(), 1);
}

}  // namespace
