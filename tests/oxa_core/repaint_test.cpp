// The repaint protocol (stale marking, overlap widening, invalidation) and
// the cached state frames.
#include <gtest/gtest.h>

#include <QRegion>

#include "oxa/core/panel.h"
#include "oxa/core/paint_manager.h"
#include "oxa_test_support.h"

using namespace oxatest;

namespace {

class Repaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(400, 300));
        Settle();
    }
    ProbeControl* Top(unsigned id, CRect rect)
    {
        auto* c = new ProbeControl(&dlg, id, rect);
        dlg.GetPaintManager().AddControl(c);
        c->SetManager(&dlg.GetPaintManager());
        return c;
    }
    // Paints everything once so every cache is valid; clears the invalid region.
    void Settle()
    {
        dlg.GetSafeHwnd()->InvalidateAll();
        dlg.SendMessageW(WM_PAINT, 0, 0);
    }
    QRect Invalid() { return dlg.GetSafeHwnd()->TakeUpdateRect(); }

    RecordingDialog dlg;
};

TEST_F(Repaint, LaterOverlappingControlsAreMarkedStaleAndAdded)
{
    ProbeControl* before = Top(40, CRect(0, 0, 60, 60));
    ProbeControl* changed = Top(41, CRect(50, 50, 150, 100));
    ProbeControl* over = Top(42, CRect(140, 90, 200, 140));
    ProbeControl* apart = Top(43, CRect(300, 200, 350, 250));
    ProbeControl* hidden = Top(44, CRect(60, 60, 70, 70));
    hidden->SetVisible(0);
    Settle();
    ASSERT_EQ(over->GetUpdate(), 1);
    changed->UpdateControl(1, 0);
    EXPECT_EQ(changed->GetUpdate(), 0);
    EXPECT_EQ(over->GetUpdate(), 0);
    EXPECT_EQ(before->GetUpdate(), 1);
    EXPECT_EQ(apart->GetUpdate(), 1);
    EXPECT_EQ(Invalid(), QRect(50, 50, 150, 90));  // (50,50)-(200,140)
}

// A page's control repaints its own rectangle: the page around it is not
// painted again (a recoloured key would otherwise repaint the whole page).
TEST_F(Repaint, AControlOnAPanelRepaintsOnlyItself)
{
    auto* page = new MPanel(&dlg, 60, CRect(20, 20, 380, 280));
    dlg.GetPaintManager().AddControl(page);
    page->SetManager(&dlg.GetPaintManager());
    auto* child = new ProbeControl(page, 61, CRect(100, 100, 140, 130));
    page->AddChild(child);
    child->SetManager(&dlg.GetPaintManager());
    Settle();
    Invalid();
    child->UpdateControl(1, 0);
    EXPECT_EQ(Invalid(), QRect(100, 100, 40, 30));
}

// Pieces far apart are painted one by one; many pieces, or pieces filling
// most of their box, as the box.
TEST_F(Repaint, FewSmallPiecesArePaintedOneByOne)
{
    auto pieces = [](std::initializer_list<QRect> rects) {
        QRegion region;
        for (const QRect& r : rects) region += r;
        return PaintManager::PaintPieces(region);
    };
    const QRect a(0, 0, 10, 10), b(300, 200, 10, 10);
    EXPECT_EQ(pieces({a}), std::vector<QRect>{a});
    EXPECT_EQ(pieces({a, b}).size(), 2u);
    EXPECT_EQ(pieces({QRect(0, 0, 100, 10), QRect(0, 12, 100, 10)}), std::vector<QRect>{QRect(0, 0, 100, 22)});
    std::initializer_list<QRect> many = {QRect(0, 0, 5, 5),   QRect(40, 0, 5, 5),  QRect(80, 0, 5, 5),
                                         QRect(120, 0, 5, 5), QRect(160, 0, 5, 5), QRect(200, 0, 5, 5),
                                         QRect(240, 0, 5, 5), QRect(280, 0, 5, 5), QRect(320, 0, 5, 5)};
    EXPECT_EQ(pieces(many), std::vector<QRect>{QRect(0, 0, 325, 5)});

    // Painted one by one, the window shows what a whole repaint shows.
    ProbeControl* left = Top(45, CRect(0, 0, 20, 20));
    ProbeControl* right = Top(46, CRect(360, 260, 400, 300));
    Settle();
    left->UpdateControl(1, 0);
    right->UpdateControl(1, 0);
    const int leftRenders = left->renders, rightRenders = right->renders;
    dlg.SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(left->renders, leftRenders + 1);
    EXPECT_EQ(right->renders, rightRenders + 1);
    const QImage shown = dlg.GetPaintManager().GetPaintDC()->convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, dlg.RenderImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(Repaint, RedrawZeroOnlyCopiesTheCachedFrame)
{
    ProbeControl* button = Top(41, CRect(50, 50, 150, 100));
    Settle();
    const int renders = button->renders;
    dlg.Send(WM_MOUSEMOVE, 0, 60, 60);  // hover: state 1, redraw 0
    EXPECT_EQ(Invalid(), QRect(50, 50, 100, 50));
    dlg.GetSafeHwnd()->Invalidate(QRect(50, 50, 100, 50));
    dlg.SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(button->renders, renders);
    EXPECT_EQ(button->GetUpdate(), 1);
    button->UpdateControl(1, 0);
    dlg.SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(button->renders, renders + 1);
}

TEST_F(Repaint, StateFramesKeepTheBackgroundCopiedUnderThem)
{
    dlg.GetPaintManager().SetBackColor(RGB(0, 0, 200), RGB(0, 0, 200));
    ProbeControl* button = Top(41, CRect(50, 50, 150, 100));
    Settle();
    const QImage& cache = button->GetMemImage();
    ASSERT_EQ(cache.width(), 400);
    // Each frame: its colour at alpha 0x80 over the blue background.
    const QRgb frame0 = Pixel(cache, 10, 10);
    const QRgb frame1 = Pixel(cache, 110, 10);
    const QRgb frame3 = Pixel(cache, 310, 10);
    EXPECT_NEAR(qRed(frame0), 0x80, 2);
    EXPECT_NEAR(qBlue(frame0), 200 * 0x7F / 255, 2);
    EXPECT_NEAR(qGreen(frame1), 0x80, 2);
    EXPECT_NEAR(qBlue(frame1), 200 * 0x7F / 255, 2);
    EXPECT_NEAR(qRed(frame3), 0x40, 2);
    // The window shows frame 0 now and frame 1 after the hover change.
    const QImage* surface = dlg.GetPaintManager().GetPaintDC();
    EXPECT_EQ(Pixel(*surface, 60, 60), frame0);
    dlg.Send(WM_MOUSEMOVE, 0, 60, 60);
    dlg.SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(Pixel(*surface, 60, 60), frame1);
    button->SetEnabled(0);
    dlg.SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(Pixel(*surface, 60, 60), frame3);
}

// A control whose state frames are drawn on demand (DrawCachedFrame), each
// its colour at half alpha, counting how often each frame is drawn.
class OnDemandFrames : public MControl {
public:
    using MControl::MControl;
    int state = 0;
    int drawn[4] = {0, 0, 0, 0};
    static constexpr ARGB kColours[4] = {0x80FF0000u, 0x8000FF00u, 0x800000FFu, 0x80808080u};

    void DrawControl(HDC& hdc, CRect) override
    {
        DrawCachedFrame(hdc, 4, m_enabled ? state : 3, [this](QPainter& p, int frame, CRect dst) {
            ++drawn[frame];
            MRender::DrawColor(p, dst, kColours[frame]);
        });
    }
    int OnControlMouseMove(unsigned, CPoint pt) override
    {
        const int s = m_rect.PtInRect(pt) ? 1 : 0;
        if (s != state) {
            state = s;
            UpdateControl(0, 0);
        }
        return 1;
    }
    std::vector<int> Drawn() const { return {drawn[0], drawn[1], drawn[2], drawn[3]}; }
};

TEST_F(Repaint, StateFramesAreDrawnWhenFirstShownOverTheBackgroundUnderThem)
{
    dlg.GetPaintManager().SetBackColor(RGB(0, 0, 200), RGB(0, 0, 200));
    auto* button = new OnDemandFrames(&dlg, 41, CRect(50, 50, 150, 100));
    dlg.GetPaintManager().AddControl(button);
    button->SetManager(&dlg.GetPaintManager());
    Settle();
    const QImage* surface = dlg.GetPaintManager().GetPaintDC();
    // A render draws the frame shown, not the frames of the other states.
    EXPECT_EQ(button->Drawn(), (std::vector<int>{1, 0, 0, 0}));
    const QRgb frame0 = Pixel(*surface, 60, 60);
    EXPECT_NEAR(qRed(frame0), 0x80, 2);
    EXPECT_NEAR(qBlue(frame0), 200 * 0x7F / 255, 2);

    // The hover frame is drawn when the hover shows it, over the same
    // background, and comes from the cache after that.
    dlg.Send(WM_MOUSEMOVE, 0, 60, 60);
    dlg.SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(button->Drawn(), (std::vector<int>{1, 1, 0, 0}));
    const QRgb frame1 = Pixel(*surface, 60, 60);
    EXPECT_NEAR(qGreen(frame1), 0x80, 2);
    EXPECT_NEAR(qBlue(frame1), 200 * 0x7F / 255, 2);
    for (int i = 0; i < 2; ++i) {
        dlg.Send(WM_MOUSEMOVE, 0, 10, 10);
        dlg.SendMessageW(WM_PAINT, 0, 0);
        EXPECT_EQ(Pixel(*surface, 60, 60), frame0);
        dlg.Send(WM_MOUSEMOVE, 0, 60, 60);
        dlg.SendMessageW(WM_PAINT, 0, 0);
        EXPECT_EQ(Pixel(*surface, 60, 60), frame1);
    }
    EXPECT_EQ(button->Drawn(), (std::vector<int>{1, 1, 0, 0}));

    // A stale cache forgets every frame: the one shown is drawn again at once,
    // the others when they are shown.
    button->UpdateControl(1, 0);
    dlg.SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(button->Drawn(), (std::vector<int>{1, 2, 0, 0}));
    EXPECT_EQ(Pixel(*surface, 60, 60), frame1);
    dlg.Send(WM_MOUSEMOVE, 0, 10, 10);
    dlg.SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(button->Drawn(), (std::vector<int>{2, 2, 0, 0}));
    EXPECT_EQ(Pixel(*surface, 60, 60), frame0);
    button->SetEnabled(0);
    dlg.SendMessageW(WM_PAINT, 0, 0);
    EXPECT_EQ(button->Drawn(), (std::vector<int>{2, 2, 0, 1}));
    EXPECT_NEAR(qRed(Pixel(*surface, 60, 60)), 0x40, 2);
}

// The rect widens to the later children it meets (their cached frames hold
// the old pixels under them), not to the whole panel.
TEST_F(Repaint, PanelWidensToItsLaterOverlappingChildren)
{
    auto* panel = new MPanel(&dlg, 50, CRect(100, 100, 300, 250));
    dlg.GetPaintManager().AddControl(panel);
    panel->SetManager(&dlg.GetPaintManager());
    auto* a = new ProbeControl(panel, 61, CRect(110, 110, 150, 130));
    auto* b = new ProbeControl(panel, 62, CRect(140, 120, 180, 140));
    auto* c = new ProbeControl(panel, 63, CRect(200, 200, 220, 220));
    for (ProbeControl* p : {a, b, c}) {
        panel->AddChild(p);
        p->SetManager(&dlg.GetPaintManager());
    }
    panel->Relayout();
    Settle();
    a->UpdateControl(1, 0);
    EXPECT_EQ(a->GetUpdate(), 0);
    EXPECT_EQ(b->GetUpdate(), 0);
    EXPECT_EQ(c->GetUpdate(), 1);
    EXPECT_EQ(Invalid(), QRect(110, 110, 70, 30));  // (110,110)-(180,140)
}

// A part of an animated background changes under a page that covers the
// window: only the cached controls on that part are rendered again, not the
// whole page (which keeps no picture of its own).
TEST_F(Repaint, AChangeUnderAPageAddsOnlyTheCachedControlsItMeets)
{
    ProbeControl* background = Top(40, CRect(0, 0, 400, 300));
    auto* page = new MPanel(&dlg, 50, CRect(0, 0, 400, 300));
    dlg.GetPaintManager().AddControl(page);
    page->SetManager(&dlg.GetPaintManager());
    auto* met = new ProbeControl(page, 61, CRect(100, 100, 200, 150));
    auto* apart = new ProbeControl(page, 62, CRect(20, 250, 380, 290));
    for (ProbeControl* p : {met, apart}) {
        page->AddChild(p);
        p->SetManager(&dlg.GetPaintManager());
    }
    page->Relayout();
    Settle();
    background->UpdateControl(CRect(150, 120, 170, 200), 0, 0);
    EXPECT_EQ(Invalid(), QRect(100, 100, 100, 100));  // (100,100)-(200,200)
    EXPECT_EQ(met->GetUpdate(), 0);
    EXPECT_EQ(apart->GetUpdate(), 1);
}

TEST_F(Repaint, HiddenPanelChildrenAreNotDrawn)
{
    auto* panel = new MPanel(&dlg, 50, CRect(100, 100, 300, 250));
    dlg.GetPaintManager().AddControl(panel);
    panel->SetManager(&dlg.GetPaintManager());
    auto* a = new ProbeControl(panel, 61, CRect(110, 110, 150, 130));
    panel->AddChild(a);
    a->SetManager(&dlg.GetPaintManager());
    Settle();
    const int draws = a->draws;
    panel->SetVisible(0);
    Settle();
    EXPECT_EQ(a->draws, draws);
}

}  // namespace
