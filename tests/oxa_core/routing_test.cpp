// Mouse, button, double-click, wheel, key and timer routing through the
// window's manager and the control tree.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "oxa/core/manager.h"
#include "oxa/core/panel.h"
#include "oxa/core/tooltip_window.h"
#include "oxa_test_support.h"

using namespace oxatest;

namespace {

// Fixture with a 400x300 dialog. Top registers a control with the paint manager; Child adds it
// under a parent instead. Every control is given the same paint manager.
class Routing : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Open(400, 300)); }

    // T defaults to ProbeControl and must be constructible from (parent, id, rect).
    template <typename T = ProbeControl>
    T* Top(unsigned id, CRect rect)
    {
        auto* c = new T(&dlg, id, rect);
        dlg.GetPaintManager().AddControl(c);
        c->SetManager(&dlg.GetPaintManager());
        return c;
    }
    template <typename T = ProbeControl>
    T* Child(MControl* parent, unsigned id, CRect rect)
    {
        auto* c = new T(parent, id, rect);
        parent->AddChild(c);
        c->SetManager(&dlg.GetPaintManager());
        return c;
    }
    void Move(int x, int y, unsigned flags = 0) { dlg.Send(WM_MOUSEMOVE, flags, x, y); }
    // The press carries MK_LBUTTON and the release carries no flags, the same as a real button
    // release.
    void Click(int x, int y)
    {
        dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        dlg.Send(WM_LBUTTONUP, 0, x, y);
    }

    RecordingDialog dlg;
};

TEST_F(Routing, DoubleClickOnAButtonIsASecondPress)
{
    ProbeControl* button = Top(42, CRect(10, 10, 110, 40));
    Move(20, 20);
    Click(20, 20);
    // The button has not asked for double clicks, so WM_LBUTTONDBLCLK is routed as a second press.
    // The notes therefore show press (1) and click (2) twice, and no "dblclk" entry is logged.
    dlg.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 20, 20);
    dlg.Send(WM_LBUTTONUP, 0, 20, 20);
    const std::vector<Notification> expected = {{42, 1, 0, 0}, {42, 2, 0, 0}, {42, 1, 0, 0}, {42, 2, 0, 0}};
    EXPECT_EQ(dlg.notes, expected);
    EXPECT_EQ(button->CountOf("dblclk"), 0);
}

TEST_F(Routing, DoubleClickInsideAPanelReachesTheChildAsAPress)
{
    auto* panel = Top<MPanel>(50, CRect(0, 0, 300, 200));
    ProbeControl* button = Child(panel, 61, CRect(10, 10, 110, 40));
    ProbeControl* lister = Child(panel, 62, CRect(10, 100, 110, 140));
    // Only this child opts into double clicks, and it reports them as handled.
    lister->SetDoubleClick(1);
    lister->dblClkResult = 1;
    Move(20, 20);
    Click(20, 20);
    dlg.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 20, 20);
    dlg.Send(WM_LBUTTONUP, 0, 20, 20);
    // Inside a panel the button still gets the double click as its second down/up pair.
    EXPECT_EQ(button->CountOf("down"), 2);
    EXPECT_EQ(button->CountOf("up"), 2);
    Move(20, 110);
    Click(20, 110);
    dlg.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 20, 110);
    EXPECT_EQ(lister->CountOf("dblclk"), 1);
    // The lister gets the double click itself, so its only "down" is the one from the first click.
    EXPECT_EQ(lister->CountOf("down"), 1);
}

TEST_F(Routing, PressMoveOutReleaseSendsPressButNoClick)
{
    Top(42, CRect(10, 10, 110, 40));
    Move(20, 20);
    dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    Move(200, 200, MK_LBUTTON);
    dlg.Send(WM_LBUTTONUP, 0, 200, 200);
    // A press followed by a release outside the button yields only the press note (code 1), never
    // the click (code 2).
    const std::vector<Notification> expected = {{42, 1, 0, 0}};
    EXPECT_EQ(dlg.notes, expected);
}

TEST_F(Routing, LeavingAChildGivesItOneLastMoveFirst)
{
    auto* panel = Top<MPanel>(50, CRect(0, 0, 300, 200));
    // Added first, this child comes before the other in the panel's list even though it sits to
    // the right.
    ProbeControl* second = Child(panel, 62, CRect(100, 10, 150, 40));  // earlier in the list
    ProbeControl* first = Child(panel, 61, CRect(10, 10, 60, 40));
    std::vector<int> order;
    second->onTick = nullptr;
    Move(20, 20);
    ASSERT_EQ(panel->GetActiveChild(), first);
    EXPECT_EQ(first->state, 1);
    const size_t firstMoves = first->moves.size();
    const size_t secondMoves = second->moves.size();
    // Moving from the first child onto the second changes the active child.
    Move(120, 20);
    EXPECT_EQ(panel->GetActiveChild(), second);
    ASSERT_EQ(first->moves.size(), firstMoves + 1);
    // Before the switch, the child being left gets one more move carrying the new point. That
    // point lies outside it, so it drops its hover state to 0.
    EXPECT_EQ(first->moves.back(), CPoint(120, 20));
    EXPECT_EQ(first->state, 0);  // dropped its hover look
    EXPECT_EQ(second->moves.size(), secondMoves + 1);
    EXPECT_EQ(second->state, 1);
}

TEST_F(Routing, ControlWithoutMouseResponseIsNeverActiveNorShowsItsTooltip)
{
    auto* panel = Top<MPanel>(50, CRect(0, 0, 300, 200));
    ProbeControl* mute = Child(panel, 61, CRect(10, 10, 60, 40));
    // With response 0 the control is skipped by routing: it never becomes active, gets no moves or
    // presses, and its tooltip is never shown.
    mute->SetRresponse(0);
    mute->SetTooltip(u"hidden"_qs);
    Move(20, 20);
    EXPECT_EQ(panel->GetActiveChild(), nullptr);
    EXPECT_TRUE(mute->moves.empty());
    EXPECT_NE(dlg.GetPaintManager().GetTooltipOwner(), mute);
    dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    dlg.Send(WM_LBUTTONUP, 0, 20, 20);
    EXPECT_EQ(mute->CountOf("down"), 0);

    ProbeControl* talker = Child(panel, 62, CRect(100, 10, 160, 40));
    talker->SetTooltip(u"shown"_qs);
    Move(110, 20);
    // A responding sibling added to the same panel does become the tooltip owner, with its own
    // text.
    EXPECT_EQ(dlg.GetPaintManager().GetTooltipOwner(), talker);
    EXPECT_EQ(dlg.GetPaintManager().GetTooltipText(), u"shown"_qs);
}

// The tooltip is drawn in the library's dark look: a dark panel with light
// text, as the windows it belongs to.
TEST(Tooltip, IsDrawnDarkWithLightText)
{
    // The picture is rendered directly from the text, without showing any window.
    const QImage tip = TooltipWindow::Picture(u"Battery: 15%"_qs);
    ASSERT_FALSE(tip.isNull());
    EXPECT_GT(tip.width(), 40);
    EXPECT_LT(tip.width(), 257);
    // x = 3 at mid height lies inside the border and before the text; it must be dark (lightness
    // below 70).
    EXPECT_LT(tip.pixelColor(3, tip.height() / 2).lightness(), 70);  // inside the border, before the text
    int light = 0;
    for (int y = 0; y < tip.height(); ++y)
        for (int x = 0; x < tip.width(); ++x) light += tip.pixelColor(x, y).lightness() > 180;
    // More than 20 pixels lighter than 180 must come from the text.
    EXPECT_GT(light, 20);
}

// Once shown, the tooltip stays put: the window system's expose events only
// repaint it. (Placing it again on every expose exposed it again, a loop
// that kept the event loop busy and starved its timers.)
TEST_F(Routing, AShownTooltipIsExposedOnlyWhenItAppears)
{
    ProbeControl* talker = Top(61, CRect(100, 10, 160, 40));
    talker->SetTooltip(u"Visit the website"_qs);
    Move(110, 20);
    TooltipWindow* tip = nullptr;
    // Turns the event loop until the tooltip window exists and is visible.
    ASSERT_TRUE(SpinUntil([&] {
        tip = dlg.GetPaintManager().GetToolTipWnd();
        return tip && tip->isVisible();
    }));
    struct CountExposes : QObject {
        int exposes = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            exposes += e->type() == QEvent::Expose;
            // Returning false only counts the event; it is still delivered to the tooltip.
            return false;
        }
    } counter;
    tip->installEventFilter(&counter);
    // The exposes of its appearance end (on a loaded machine they may come
    // late); a tooltip placed again on every expose never settles.
    int seen = -1;
    QElapsedTimer settling;
    settling.start();
    // Spins in 250 ms slices until a whole slice brings no new expose, for at most 3 seconds.
    while (seen != counter.exposes && settling.elapsed() < 3000) {
        seen = counter.exposes;
        SpinUntil([] { return false; }, 250);
    }
    const int settled = counter.exposes;
    SpinUntil([] { return false; }, 500);
    tip->removeEventFilter(&counter);
    // Up to four exposes are allowed for the tooltip appearing; none more may come during a
    // further 500 ms.
    EXPECT_LE(settled, 4);
    EXPECT_EQ(counter.exposes, settled) << "exposed again while shown";
    EXPECT_TRUE(tip->isVisible());
}

TEST_F(Routing, PressOnEmptySpaceOrMuteControlMovesTheWindow)
{
    // Only WM_NCLBUTTONDOWN is recorded; one is sent each time a press starts moving the window.
    dlg.watch = {WM_NCLBUTTONDOWN};
    ProbeControl* button = Top(42, CRect(10, 10, 110, 40));
    ProbeControl* mute = Top(43, CRect(10, 100, 110, 140));
    mute->SetRresponse(0);
    struct Case {
        int x, y;
        size_t drags;
    } cases[] = {{20, 20, 0}, {300, 250, 1}, {20, 120, 1}};
    for (const Case& c : cases) {
        dlg.windowMessages.clear();
        Move(c.x, c.y);
        dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON, c.x, c.y);
        dlg.Send(WM_LBUTTONUP, 0, c.x, c.y);
        EXPECT_EQ(dlg.windowMessages.size(), c.drags) << c.x << "," << c.y;
    }
    EXPECT_EQ(button->CountOf("down"), 1);
    dlg.windowMessages.clear();
    // With window dragging switched off, a press on empty space sends no move message.
    dlg.GetPaintManager().EnableWndDrag(0);
    dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON, 300, 250);
    EXPECT_TRUE(dlg.windowMessages.empty());
}

TEST_F(Routing, DeactivationReleasesThePressedControl)
{
    ProbeControl* button = Top(42, CRect(10, 10, 110, 40));
    Move(20, 20);
    dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    EXPECT_EQ(button->state, 2);
    // Deactivating the window (wParam 0) releases the pressed control. It gets an "up" at (-1,-1),
    // leaves its pressed state, and the hover control is cleared.
    dlg.SendMessageW(WM_NCACTIVATE, 0, 0);
    EXPECT_EQ(button->CountOf("up"), 1);
    EXPECT_EQ(button->state, 0);  // released at (-1, -1): outside
    EXPECT_EQ(dlg.GetPaintManager().GetHoverControl(), nullptr);
    // Only the press note remains, because a release outside the control is not a click.
    EXPECT_EQ(dlg.notes.size(), 1u);  // no click
}

TEST_F(Routing, MouseLeaveDropsTheHoverLook)
{
    ProbeControl* button = Top(42, CRect(10, 10, 110, 40));
    Move(20, 20);
    EXPECT_EQ(dlg.GetPaintManager().GetHoverControl(), button);
    // Leaving the window gives the hover control a last move at (-1,-1) and clears the hover.
    dlg.SendMessageW(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(button->moves.back(), CPoint(-1, -1));
    EXPECT_EQ(button->state, 0);
    EXPECT_EQ(dlg.GetPaintManager().GetHoverControl(), nullptr);
}

TEST_F(Routing, HoverControlAloneGetsMovesInsideIt)
{
    // This control lies under the button and is added before it.
    ProbeControl* under = Top(41, CRect(0, 0, 200, 200));
    ProbeControl* button = Top(42, CRect(10, 10, 110, 40));
    Move(20, 20);
    EXPECT_EQ(dlg.GetPaintManager().GetHoverControl(), button);
    const size_t underMoves = under->moves.size();
    Move(30, 25);
    Move(40, 30);
    // Once the button is the hover control, moves that stay inside it go to it alone, not to the
    // control beneath.
    EXPECT_EQ(under->moves.size(), underMoves);
    EXPECT_EQ(button->moves.back(), CPoint(40, 30));
}

TEST_F(Routing, DragThatBeganInsideKeepsGoingToTheActiveChild)
{
    auto* panel = Top<MPanel>(50, CRect(0, 0, 300, 200));
    ProbeControl* knob = Child(panel, 61, CRect(10, 10, 60, 40));
    ProbeControl* other = Child(panel, 62, CRect(100, 10, 160, 40));
    Move(20, 20);
    dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
    const size_t otherMoves = other->moves.size();
    // With the button held down, a move over the other child still goes to the child pressed, and
    // the active child does not change.
    Move(120, 20, MK_LBUTTON);
    EXPECT_EQ(knob->moves.back(), CPoint(120, 20));
    EXPECT_EQ(other->moves.size(), otherMoves);
    EXPECT_EQ(panel->GetActiveChild(), knob);
}

TEST_F(Routing, WheelGoesToTheHoverControlThenToTheOthers)
{
    ProbeControl* first = Top(41, CRect(0, 0, 200, 200));
    ProbeControl* hover = Top(42, CRect(10, 10, 110, 40));
    Move(20, 20);
    // Two notches towards the user (negative delta); points are in screen
    // coordinates and the window sits at the origin.
    dlg.SendMessageW(WM_MOUSEWHEEL, unsigned(-240 & 0xFFFF) << 16, MAKELONG(20, 20));
    EXPECT_EQ(hover->CountOf("scroll1:1"), 2);
    // Each notch goes first to the hover control. Because it returns 0 (not handled), each notch
    // is passed on to the other controls as well.
    EXPECT_EQ(first->CountOf("scroll1:1"), 2);  // the hover control did not take them
    hover->scrollResult = 1;
    dlg.SendMessageW(WM_MOUSEWHEEL, unsigned(120) << 16, MAKELONG(20, 20));
    EXPECT_EQ(hover->CountOf("scroll1:0"), 1);
    // Once the hover control reports the notch handled, it goes no further.
    EXPECT_EQ(first->CountOf("scroll1:0"), 0);
    hover->SetEnabled(0);
    dlg.SendMessageW(WM_MOUSEWHEEL, unsigned(120) << 16, MAKELONG(20, 20));
    EXPECT_EQ(hover->CountOf("scroll1:0"), 1);  // disabled controls ignore the wheel
}

// Key presses are passed down to the focused child, not to the child under the mouse.
TEST_F(Routing, KeysDescendIntoTheFocusedChild)
{
    auto* panel = Top<MPanel>(50, CRect(0, 0, 300, 200));
    ProbeControl* a = Child(panel, 61, CRect(10, 10, 60, 40));
    ProbeControl* b = Child(panel, 62, CRect(100, 10, 160, 40));
    b->SetFocused(1);
    b->keyResult = 1;
    Move(20, 20);
    dlg.SendMessageW(WM_KEYDOWN, 'A', 1);
    EXPECT_EQ(b->CountOf("key65:0"), 1);
    EXPECT_EQ(a->CountOf("key65:0"), 0);
    // Hiding the focused child stops the search there: neither child gets the key.
    b->SetVisible(0);  // a hidden focused child ends the search
    b->log.clear();
    dlg.SendMessageW(WM_KEYDOWN, 'A', 1);
    EXPECT_TRUE(b->log.empty());
    EXPECT_EQ(a->CountOf("key65:0"), 0);
    b->SetFocused(0);
    dlg.SendMessageW(WM_KEYDOWN, 'B', 1);
    // With no focused child, the key does reach the other child.
    EXPECT_GE(a->CountOf("key66:0"), 1);
}

TEST_F(Routing, FocusFollowsThePress)
{
    ProbeControl* a = Top(41, CRect(10, 10, 60, 40));
    ProbeControl* b = Top(42, CRect(100, 10, 160, 40));
    Move(20, 20);
    Click(20, 20);
    // A click gives the pressed control the focus. A later click on another control moves the
    // focus and clears IsFocused on the first.
    EXPECT_EQ(dlg.GetPaintManager().GetFocusControl(), a);
    EXPECT_EQ(a->IsFocused(), 1);
    Move(120, 20);
    Click(120, 20);
    EXPECT_EQ(dlg.GetPaintManager().GetFocusControl(), b);
    EXPECT_EQ(b->IsFocused(), 1);
    EXPECT_EQ(a->IsFocused(), 0);
}

TEST_F(Routing, TimerTicksReachRunningVisibleChildrenOnly)
{
    // A stack root that is never added to the paint manager; its children have empty rects, since
    // only timer routing is checked.
    ProbeControl root(&dlg, 1, CRect(0, 0, 10, 10));
    auto* running = new ProbeControl(&root, 2, CRect());
    auto* stopped = new ProbeControl(&root, 3, CRect());
    auto* hidden = new ProbeControl(&root, 4, CRect());
    hidden->SetVisible(0);
    root.AddChild(running);
    root.AddChild(stopped);
    root.AddChild(hidden);
    running->SetRunTimer(1);
    hidden->SetRunTimer(1);
    // OnTimer reports 1. Only the child that runs a timer and is visible ticks; a hidden child
    // with a running timer gets nothing.
    EXPECT_EQ(root.OnTimer(), 1);
    EXPECT_EQ(running->ticks, 1);
    EXPECT_EQ(stopped->ticks, 0);
    EXPECT_EQ(hidden->ticks, 0);
}

TEST_F(Routing, TabMovesFocusAmongTabStopsAndWraps)
{
    ProbeControl* a = Top(41, CRect(0, 0, 10, 10));
    ProbeControl* skip = Top(42, CRect(0, 0, 10, 10));
    ProbeControl* b = Top(43, CRect(0, 0, 10, 10));
    ProbeControl* hidden = Top(44, CRect(0, 0, 10, 10));
    a->SetTabStop(1);
    b->SetTabStop(1);
    hidden->SetTabStop(1);
    hidden->SetVisible(0);
    (void)skip;
    // Tab is handled in PreTranslateMessage, which returns 1 when it takes the key.
    MSG tab{dlg.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 1};
    PaintManager& pm = dlg.GetPaintManager();
    EXPECT_EQ(dlg.PreTranslateMessage(&tab), 1);
    EXPECT_EQ(pm.GetFocusControl(), a);
    EXPECT_EQ(dlg.PreTranslateMessage(&tab), 1);
    EXPECT_EQ(pm.GetFocusControl(), b);
    EXPECT_EQ(dlg.PreTranslateMessage(&tab), 1);
    // The order goes a, then b, then back to a. "skip" is not a tab stop, and the hidden tab stop
    // is passed over, so focus wraps from b to a.
    EXPECT_EQ(pm.GetFocusControl(), a);
    EXPECT_EQ(a->CountOf("focus"), 2);
}

TEST_F(Routing, ControlTimersDrawIdsAndRestart)
{
    ProbeControl* c = Top(41, CRect(0, 0, 10, 10));
    PaintManager& pm = dlg.GetPaintManager();
    // Starting control timer 7 returns 1 and creates native timer 17. Timer 8 maps to the next id,
    // 18.
    EXPECT_EQ(pm.SetTimer(c, 7, 1000), 1);
    EXPECT_TRUE(dlg.GetSafeHwnd()->HasTimer(17));  // 4097 mod 240
    // Starting a timer that is already running returns 0 and leaves it as it is.
    EXPECT_EQ(pm.SetTimer(c, 7, 1000), 0);          // running: left alone
    EXPECT_EQ(pm.SetTimer(c, 8, 1000), 1);
    EXPECT_TRUE(dlg.GetSafeHwnd()->HasTimer(18));
    EXPECT_EQ(pm.KillTimer(c, 7), 1);
    EXPECT_FALSE(dlg.GetSafeHwnd()->HasTimer(17));
    // After a kill, the same control id restarts under the same native id.
    EXPECT_EQ(pm.SetTimer(c, 7, 1000), 1);  // restarted under its id
    EXPECT_TRUE(dlg.GetSafeHwnd()->HasTimer(17));
    dlg.SendMessageW(WM_TIMER, 18, 0);
    EXPECT_EQ(c->ticks, 1);
    dlg.SendMessageW(WM_TIMER, 200, 0);  // unknown ids are ignored
    EXPECT_EQ(c->ticks, 1);
    // Every WM_TIMER reaches the dialog's own list, including ids no control owns.
    EXPECT_EQ(dlg.timers, (std::vector<unsigned>{18, 200}));  // the dialog sees every timer
    // Called without an id, KillTimer stops all of the control's timers.
    pm.KillTimer(c);
    EXPECT_FALSE(dlg.GetSafeHwnd()->HasTimer(17));
    EXPECT_FALSE(dlg.GetSafeHwnd()->HasTimer(18));
}

}  // namespace
