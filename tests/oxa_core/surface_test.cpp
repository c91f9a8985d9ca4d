// The window's picture: what the screen shows equals what was painted
// through every change of where the picture lives (shown, hidden, resized,
// its back buffer dropped), and controls that copy a kept frame over the
// background give the pixels a full render gives.
#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QScreen>
#include <QTemporaryDir>

#include "oxa/core/manager.h"
#include "oxa_test_support.h"

using namespace oxatest;

namespace {

// Each frame a half transparent colour over what lies beneath, drawn on
// demand and kept; the frame shown is its state.
class KeptFrames : public MControl {
public:
    using MControl::MControl;
    int state = 0;
    int drawn = 0;
    ARGB colours[2] = {0x80FF0000u, 0x8000FF00u};

    void DrawControl(HDC& hdc, CRect) override
    {
        DrawCachedFrame(hdc, 2, state, [this](QPainter& p, int frame, CRect dst) {
            ++drawn;
            MRender::DrawColor(p, dst, colours[frame]);
        });
    }
    int KeptFrameShown() const override { return state; }
};

QImage Shown(NativeWindow* window) { return window->screen()->grabWindow(window->winId()).toImage(); }

// The surface as the screen shows it (RGB32).
QImage AsShown(const QImage& surface)
{
    QImage image(surface.size(), QImage::Format_RGB32);
    image.fill(0);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), surface);
    return image;
}

void Paint(MDialog& dlg, QRect rect = QRect(0, 0, 1 << 16, 1 << 16))
{
    dlg.GetSafeHwnd()->Invalidate(rect);
    dlg.SendMessageW(WM_PAINT, 0, 0);
}

TEST(WindowSurface, TheScreenShowsThePictureThroughEveryMoveOfIt)
{
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Open(120, 80));
    dlg.GetPaintManager().SetBackColor(RGB(0x10, 0x20, 0x30), RGB(0xA0, 0xB0, 0xC0));
    auto* probe = new ProbeControl(&dlg, 41, CRect(20, 20, 60, 40));
    dlg.GetPaintManager().AddControl(probe);
    probe->SetManager(&dlg.GetPaintManager());
    NativeWindow* window = dlg.GetSafeHwnd();
    // Painted before the window is shown: the picture is its own image.
    Paint(dlg);
    dlg.ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isExposed());
    QImage& surface = *dlg.GetPaintManager().GetPaintDC();

    const struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"shown", [] {}},
        {"part repainted", [&] {
             probe->frameColours[0] = 0xFF00FF00u;
             probe->UpdateControl(1, 0);
             Paint(dlg, QRect(20, 20, 40, 20));
         }},
        {"changed while hidden", [&] {
             dlg.ShowWindow(SW_HIDE);
             QCoreApplication::processEvents();
             probe->frameColours[0] = 0xFFFF00FFu;
             probe->UpdateControl(1, 0);
             Paint(dlg);
             dlg.ShowWindow(SW_SHOW);
             QCoreApplication::processEvents();
             Paint(dlg, QRect(0, 0, 1, 1));
         }},
        {"resized", [&] {
             window->resize(150, 90);
             QCoreApplication::processEvents();
             Paint(dlg);
         }},
        {"back buffer dropped", [&] {
             const QImage before = surface.copy();
             window->SetPerPixelAlpha(true);
             // The picture keeps its pixels while the window is made anew.
             EXPECT_EQ(surface, before);
             window->SetPerPixelAlpha(false);
             QCoreApplication::processEvents();
             Paint(dlg);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        ASSERT_TRUE(window->isExposed());
        const QImage shown = Shown(window);
        ASSERT_EQ(shown.size(), window->size());
        EXPECT_EQ(shown, AsShown(surface));
        EXPECT_EQ(Pixel(surface, 30, 30) | 0xFF000000u, Pixel(AsShown(dlg.RenderImage()), 30, 30));
    }
    EXPECT_EQ(Pixel(surface, 30, 30), 0xFFFF00FFu);
}

class KeptFramesOverAPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder.path() + u"/skins/theme1"_qs));
        QImage back(160, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&back);
        QLinearGradient g(0, 0, 160, 100);
        g.setColorAt(0, QColor(10, 200, 30));
        g.setColorAt(1, QColor(220, 40, 90));
        p.fillRect(back.rect(), g);
        p.end();
        ASSERT_TRUE(back.save(folder.path() + u"/skins/theme1/bk.png"_qs));
        const CString old = Manager::GetProgramFolder();
        Manager::SetProgramFolder(folder.path() + u'/');
        ASSERT_TRUE(dlg.Open(160, 100));
        ASSERT_EQ(dlg.LoadBKImage(u"bk.png"_qs), 1);
        Manager::SetProgramFolder(old);
        dlg.ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
    }
    template <class C>
    C* Add(unsigned id, CRect rect)
    {
        auto* c = new C(&dlg, id, rect);
        dlg.GetPaintManager().AddControl(c);
        c->SetManager(&dlg.GetPaintManager());
        all.push_back(c);
        return c;
    }
    // Every cache dropped, the whole window drawn from scratch.
    QImage FromScratch()
    {
        for (MControl* c : all)
            c->SetUpdate(0);
        return dlg.RenderImage();
    }

    std::vector<MControl*> all;

    QTemporaryDir folder;
    RecordingDialog dlg;
};

TEST_F(KeptFramesOverAPicture, GiveThePixelsOfAFullRender)
{
    KeptFrames* a = Add<KeptFrames>(41, CRect(10, 10, 70, 40));
    KeptFrames* b = Add<KeptFrames>(42, CRect(60, 30, 130, 70));  // over a
    // Beneath c, drawn before it: it keeps a copy of what lies under it.
    ProbeControl* under = Add<ProbeControl>(43, CRect(90, 60, 150, 95));
    KeptFrames* c = Add<KeptFrames>(44, CRect(100, 70, 140, 90));
    Paint(dlg);
    const QImage& surface = *dlg.GetPaintManager().GetPaintDC();

    // Every cache valid, the whole window painted again: a, b and c copy
    // their frames, the picture is only copied around them.
    const int drawn = a->drawn + b->drawn + c->drawn;
    Paint(dlg);
    EXPECT_EQ(a->drawn + b->drawn + c->drawn, drawn);
    EXPECT_EQ(surface, FromScratch());

    // The control beneath c draws itself anew (its cache dropped from
    // another thread, c's kept) under c's kept frame: what it keeps must be
    // the picture, not c's old pixels, as shows once c is gone.
    Paint(dlg);
    under->SetUpdate(0);
    Paint(dlg);
    c->SetVisible(0);
    Paint(dlg);
    EXPECT_EQ(surface, FromScratch());

    // A state shown for the first time is drawn over the picture.
    b->state = 1;
    b->UpdateControl(0, 0);
    Paint(dlg, QRect(60, 30, 70, 40));
    EXPECT_EQ(surface, FromScratch());
}

TEST_F(KeptFramesOverAPicture, AHeldFrameIsCopiedOnceThoughTheCacheWentStale)
{
    KeptFrames* a = Add<KeptFrames>(41, CRect(10, 10, 70, 40));
    Paint(dlg);
    Paint(dlg);
    const QImage& surface = *dlg.GetPaintManager().GetPaintDC();
    const QImage before = surface.copy();
    ASSERT_TRUE(a->HoldKeptFrame(surface));
    const int drawn = a->drawn;
    // Marked stale from another thread between the hold and the draw: the
    // draw copies the held frame (the picture beneath was not drawn) ...
    a->colours[0] = 0x800000FFu;
    a->SetUpdate(0);
    HDC hdc;
    QImage target = surface.copy();
    hdc.surface = &target;
    a->Draw(hdc, CRect(0, 0, 160, 100));
    EXPECT_EQ(a->drawn, drawn);
    EXPECT_EQ(target, before);
    // ... and the repaint the mark asks for draws the new frame.
    Paint(dlg);
    EXPECT_EQ(a->drawn, drawn + 1);
    EXPECT_EQ(surface, FromScratch());
    EXPECT_NE(surface, before);
}

}  // namespace
