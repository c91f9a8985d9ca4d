// Dialogs: painting into the off-screen surface, modal runs and their
// results, the quit message, posting from other threads, window timers and
// the message strip.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <thread>

#include "oxa/core/area.h"
#include "oxa/core/manager.h"
#include "oxa/core/message_loop.h"
#include "oxa/core/message_strip.h"
#include "oxa/core/popup_window.h"
#include "oxa/core/screenshot.h"
#include "oxa_test_support.h"

using namespace oxatest;

namespace {

// Paints a 120x80 dialog that has two back colours and one probe control. The sampled pixels on
// the window's edge show the second colour, and those one step in show the first. The probe's
// frame 0 fills its rect, seen at (30,30). (60,40) is the probe rect's right-bottom corner, which
// the rect does not cover, so it shows the inner back colour.
TEST(DialogPaint, BackgroundFrameAndControlsReachTheSurface)
{
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Open(120, 80));
    dlg.GetPaintManager().SetBackColor(RGB(0x10, 0x20, 0x30), RGB(0xA0, 0xB0, 0xC0));
    auto* c = new ProbeControl(&dlg, 41, CRect(20, 20, 60, 40));
    // Frame 0 is made opaque so that (30,30) is exactly orange rather than a blend. State starts
    // at 0, so frame 0 is the one drawn.
    c->frameColours[0] = 0xFFFF8000u;
    dlg.GetPaintManager().AddControl(c);
    c->SetManager(&dlg.GetPaintManager());
    // Invalidating everything before WM_PAINT makes the paint cover every pixel of the surface.
    dlg.GetSafeHwnd()->InvalidateAll();
    dlg.SendMessageW(WM_PAINT, 0, 0);
    const QImage& surface = *dlg.GetPaintManager().GetPaintDC();
    ASSERT_EQ(surface.size(), QSize(120, 80));
    struct Case {
        int x, y;
        int r, g, b;
    } cases[] = {
        {0, 0, 0xA0, 0xB0, 0xC0},    {119, 79, 0xA0, 0xB0, 0xC0}, {0, 40, 0xA0, 0xB0, 0xC0},
        {1, 1, 0x10, 0x20, 0x30},    {118, 78, 0x10, 0x20, 0x30}, {30, 30, 0xFF, 0x80, 0x00},
        {60, 40, 0x10, 0x20, 0x30},
    };
    for (const Case& k : cases) {
        const QRgb p = Pixel(surface, k.x, k.y);
        // A tolerance of 1 allows for rounding when pixels whose alpha is below 255 (the back
        // colour's 0xFE) are converted out of premultiplied form.
        EXPECT_NEAR(qRed(p), k.r, 1) << k.x << "," << k.y;
        EXPECT_NEAR(qGreen(p), k.g, 1) << k.x << "," << k.y;
        EXPECT_NEAR(qBlue(p), k.b, 1) << k.x << "," << k.y;
    }
    // The screenshot is the same picture.
    const QImage shot = dlg.RenderImage();
    // Both images are converted first, so a difference in storage format alone does not fail the
    // comparison.
    EXPECT_EQ(shot.convertToFormat(QImage::Format_ARGB32), surface.convertToFormat(QImage::Format_ARGB32));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + u"/oxa_dialog_shot.png"_qs;
    // SaveWindowScreenshot writes a PNG to the path, and reading the file back checks that it
    // holds the whole 40x... 120x80 window.
    EXPECT_TRUE(SaveWindowScreenshot(dlg, path));
    EXPECT_EQ(QImage(path).size(), QSize(120, 80));
}

// A background picture with transparent corners and an opaque green centre is loaded and shown in
// layered mode. The corner pixel must keep alpha 0, and the centre must stay fully opaque green.
TEST(DialogPaint, LayeredWindowKeepsTransparencyAndFixesAlphaZeroPixels)
{
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Open(40, 40));
    QImage bk(40, 40, QImage::Format_ARGB32_Premultiplied);
    bk.fill(Qt::transparent);
    QPainter(&bk).fillRect(10, 10, 20, 20, QColor(0, 200, 0));
    // A background picture with transparent corners, through the skin folder.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u"/"_qs;
    QDir().mkpath(folder + u"skins/theme1"_qs);
    bk.save(folder + u"skins/theme1/bk.png"_qs);
    // The program folder is process-wide state. It is pointed at the temporary folder only around
    // LoadBKImage and then restored, so other tests see the old value.
    const CString old = Manager::GetProgramFolder();
    Manager::SetProgramFolder(folder);
    EXPECT_EQ(dlg.LoadBKImage(u"bk.png"_qs), 1);
    Manager::SetProgramFolder(old);
    dlg.SetLayeredWindow(1);
    const QImage image = dlg.RenderImage();
    EXPECT_EQ(qAlpha(Pixel(image, 2, 2)), 0);
    EXPECT_EQ(qGreen(Pixel(image, 20, 20)), 200);
    EXPECT_EQ(qAlpha(Pixel(image, 20, 20)), 255);
    // A picture that does not exist returns 0 instead of 1.
    EXPECT_EQ(dlg.LoadBKImage(u"missing.png"_qs), 0);
}

// For each picture, the rendered dialog must equal the picture drawn over a transparent 80x50
// canvas. Then a paint of one invalid rect must rewrite that rect and nothing else.
TEST(DialogPaint, BackgroundPicturesGiveThePixelsDrawingThemGivesOnlyInsideTheUpdate)
{
    // An opaque picture (copied line by line) and one with a translucent
    // corner (blended), both smaller than the window.
    QImage opaque(60, 40, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&opaque);
        QLinearGradient g(0, 0, 60, 40);
        g.setColorAt(0, QColor(10, 200, 30));
        g.setColorAt(1, QColor(220, 40, 90));
        p.fillRect(opaque.rect(), g);
    }
    QImage translucent = opaque;
    // Makes the top-left pixel translucent (alpha 0x80), so this picture's copy has to blend
    // rather than copy lines.
    translucent.setPixel(0, 0, qRgba(0, 40, 0, 0x80));
    for (const QImage& picture : {opaque, translucent}) {
        QTemporaryDir folder;
        ASSERT_TRUE(QDir().mkpath(folder.path() + u"/skins/theme1"_qs));
        ASSERT_TRUE(picture.save(folder.path() + u"/skins/theme1/bk.png"_qs));
        const CString old = Manager::GetProgramFolder();
        // The trailing slash matters because the folder is joined directly to the relative skin
        // path.
        Manager::SetProgramFolder(folder.path() + u'/');
        RecordingDialog dlg;
        ASSERT_TRUE(dlg.Open(80, 50));
        EXPECT_EQ(dlg.LoadBKImage(u"bk.png"_qs), 1);
        Manager::SetProgramFolder(old);

        QImage expected(80, 50, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        // The expected picture is reloaded from the PNG rather than taken from the in-memory
        // picture, so both sides go through the same file round trip.
        QPainter(&expected).drawImage(QPoint(0, 0), QImage(folder.path() + u"/skins/theme1/bk.png"_qs));
        EXPECT_EQ(dlg.RenderImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);

        // A paint of part of the window changes that part of its surface only.
        dlg.GetSafeHwnd()->InvalidateAll();
        dlg.SendMessageW(WM_PAINT, 0, 0);
        QImage& surface = *dlg.GetPaintManager().GetPaintDC();
        // Filling the surface with a marker colour after a full paint makes the reach of the next
        // paint visible: any pixel outside the invalid rect must still hold 0xFF123456.
        surface.fill(0xFF123456u);
        dlg.GetSafeHwnd()->Invalidate(QRect(10, 5, 20, 10));
        dlg.SendMessageW(WM_PAINT, 0, 0);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool inside = QRect(10, 5, 20, 10).contains(x, y);
                // ASSERT stops at the first wrong pixel instead of reporting up to 4000 failures.
                ASSERT_EQ(Pixel(surface, x, y), inside ? Pixel(expected, x, y) : 0xFF123456u) << x << "," << y;
            }
    }
}

// Shows the window, grabs it from the screen, and compares the grab with the surface copied in
// Source mode. Source mode replaces pixels, alpha included, instead of blending them over what is
// below.
TEST(DialogPaint, TheWindowShowsTheSurfaceAsASourceCopyOfItGives)
{
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Open(120, 80));
    // Pixels of every kind: the back colour's alpha 0xFE, half transparent
    // frames over it, and opaque ones.
    dlg.GetPaintManager().SetBackColor(RGB(0x10, 0x20, 0x30), RGB(0xA0, 0xB0, 0xC0));
    auto* c = new ProbeControl(&dlg, 41, CRect(20, 20, 60, 40));
    auto* d = new ProbeControl(&dlg, 42, CRect(70, 30, 110, 70));
    d->frameColours[0] = 0xFFFF8000u;
    for (ProbeControl* probe : {c, d}) {
        dlg.GetPaintManager().AddControl(probe);
        probe->SetManager(&dlg.GetPaintManager());
    }
    dlg.ShowWindow(SW_SHOW);
    // Processes pending events so the window becomes exposed before it is grabbed.
    QCoreApplication::processEvents();
    NativeWindow* window = dlg.GetSafeHwnd();
    ASSERT_TRUE(window->isExposed());
    // Runs one full update and one partial update. After each paint, the whole shown window must
    // still match the surface.
    for (const QRect& update : {QRect(0, 0, 120, 80), QRect(15, 25, 70, 30)}) {
        window->Invalidate(update);
        dlg.SendMessageW(WM_PAINT, 0, 0);
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        ASSERT_EQ(shown.size(), QSize(120, 80));
        QImage expected(shown.size(), shown.format());
        expected.fill(0);
        {
            QPainter p(&expected);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(QPoint(0, 0), *dlg.GetPaintManager().GetPaintDC());
        }
        EXPECT_EQ(shown, expected) << update.x() << "," << update.y();
    }
}

// onShow runs from a zero-delay timer queued in OnInitDialog. It therefore fires once an event
// loop runs, which is inside ShowModal, and not during Create.
class ClosingDialog : public RecordingDialog {
public:
    std::function<void(ClosingDialog&)> onShow;
    int OnInitDialog() override
    {
        RecordingDialog::OnInitDialog();
        if (onShow)
            QTimer::singleShot(0, [this] { onShow(*this); });
        return 1;
    }
};

// Each close method must end ShowModal with its code: OK gives 1, Cancel and Close give 2, Yes
// gives 6 and No gives 7. The window handle must be null afterwards. A dialog that was never
// created returns 0xFFFFFFFF.
TEST(DialogModal, ResultIsTheCloseRequestsCode)
{
    struct Case {
        void (MDialog::*close)();
        unsigned result;
    } cases[] = {{&MDialog::DoOK, 1}, {&MDialog::DoCancel, 2}, {&MDialog::DoClose, 2}, {&MDialog::DoYes, 6},
                 {&MDialog::DoNo, 7}};
    for (const Case& c : cases) {
        ClosingDialog dlg;
        // Capturing c by reference holds because each dialog runs and closes within its own loop
        // iteration.
        dlg.onShow = [&c](ClosingDialog& d) { (d.*c.close)(); };
        ASSERT_TRUE(dlg.Open(100, 60));
        EXPECT_EQ(dlg.ShowModal(), c.result);
        EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
    }
    MDialog none;
    EXPECT_EQ(none.ShowModal(), 0xFFFFFFFFu);
}

TEST(DialogModal, OwnerIsDisabledDuringTheRunAndEnabledAfter)
{
    RecordingDialog owner;
    ASSERT_TRUE(owner.Open(200, 100));
    ClosingDialog dlg;
    // -1 marks that the callback never ran, which keeps the later check from passing by accident.
    int ownerEnabledInside = -1;
    dlg.onShow = [&](ClosingDialog& d) {
        ownerEnabledInside = owner.IsWindowEnabled();
        d.DoOK();
    };
    // Create is given the owner's handle so the modal run has an owner window to disable.
    ASSERT_TRUE(dlg.Create(owner.GetSafeHwnd(), u"modal"_qs, WS_POPUP, 0, CRect(0, 0, 80, 40)));
    EXPECT_EQ(dlg.ShowModal(), 1u);
    EXPECT_EQ(ownerEnabledInside, 0);
    EXPECT_EQ(owner.IsWindowEnabled(), 1);
}

TEST(DialogModal, QuitEndsTheModalRunAndIsPostedAgain)
{
    RecordingDialog owner;
    ASSERT_TRUE(owner.Open(200, 100));
    ClosingDialog dlg;
    // Posts quit with code 5 from inside the modal run.
    dlg.onShow = [](ClosingDialog&) { Manager::PostQuitMessage(5); };
    ASSERT_TRUE(dlg.Create(owner.GetSafeHwnd(), u"modal"_qs, WS_POPUP, 0, CRect(0, 0, 80, 40)));
    dlg.ShowModal();
    EXPECT_EQ(owner.IsWindowEnabled(), 1);
    // The quit message is there for the next loop, which ends at once.
    EXPECT_EQ(Manager::MessageLoop(), 5);
}

class CountingDialog : public RecordingDialog {
public:
    // The counter is atomic because the test thread reads it after the run.
    std::atomic<int> received{0};
    long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override
    {
        if (msg == WM_USER + 5) {
            // The 1000th message ends the run with OK, so ShowModal returns 1 only if every posted
            // message arrived.
            if (++received == 1000)
                DoOK();
            return 0;
        }
        return RecordingDialog::OnWindowMessage(msg, wParam, lParam);
    }
};

TEST(DialogModal, MessagesPostedFromAnotherThreadArriveOnTheUiThread)
{
    CountingDialog dlg;
    ASSERT_TRUE(dlg.Open(100, 60));
    // The worker posts while the main thread enters ShowModal, so messages may arrive before the
    // run starts or during it.
    std::thread worker([&dlg] {
        for (int i = 0; i < 1000; ++i)
            dlg.PostMessageW(WM_USER + 5, unsigned(i), 0);
    });
    EXPECT_EQ(dlg.ShowModal(), 1u);
    worker.join();
    EXPECT_EQ(dlg.received.load(), 1000);
    // A destroyed window takes no more messages.
    EXPECT_EQ(dlg.PostMessageW(WM_USER + 5, 0, 0), 0);
}

TEST(DialogTimers, WindowTimerReachesTheDialog)
{
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Open(100, 60));
    // SetTimer returns the id, 300, for a 5 ms timer. SpinUntil then pumps events for up to 2 s
    // until OnTimer has recorded a tick.
    EXPECT_EQ(dlg.SetTimer(300, 5), 300u);
    EXPECT_TRUE(SpinUntil([&] { return !dlg.timers.empty(); }));
    EXPECT_EQ(dlg.timers.front(), 300u);
    // KillTimer returns 1 for a timer that was running.
    EXPECT_EQ(dlg.KillTimer(300), 1);
}

// Records the strip's timer requests.
struct StripHarness {
    MessageStrip strip;
    // Maps each running timer id to its interval. Start overwrites the entry and stop erases it,
    // so tests can see which timers the strip wants without a real window.
    std::map<unsigned, unsigned> running;
    int invalidations = 0;
    StripHarness()
    {
        strip.startTimer = [this](unsigned id, unsigned ms) { running[id] = ms; };
        strip.stopTimer = [this](unsigned id) { running.erase(id); };
        strip.invalidate = [this](CRect) { ++invalidations; };
    }
};

// On a 400x300 client with an empty rect, the strip sits at (0,240)-(400,298) and starts a 10 ms
// progress timer. Shown rises by 2 per tick, so 25 ticks reach 50 and the timer stops. The extra
// direct OnTimer calls leave Shown at 50.
TEST(MessageStripTest, ProgressAnimatesInStepsOfTwoOrJumps)
{
    StripHarness h;
    const CRect client(0, 0, 400, 300);
    h.strip.SetProgress(50, u"Loading"_qs, CRect(), client);
    EXPECT_EQ(h.strip.Rect(), CRect(0, 240, 400, 298));
    EXPECT_EQ(h.running.at(MessageStrip::kProgressTimer), 10u);
    EXPECT_EQ(h.strip.Shown(), 0);
    h.strip.OnTimer(MessageStrip::kProgressTimer);
    EXPECT_EQ(h.strip.Shown(), 2);
    for (int i = 0; i < 30; ++i)
        h.strip.OnTimer(MessageStrip::kProgressTimer);
    EXPECT_EQ(h.strip.Shown(), 50);
    EXPECT_EQ(h.running.count(MessageStrip::kProgressTimer), 0u);

    StripHarness j;
    // A target of 3 from 0 is shown at once, with no progress timer started.
    j.strip.SetProgress(3, u"x"_qs, CRect(), client);
    EXPECT_EQ(j.strip.Shown(), 3);
    EXPECT_EQ(j.running.count(MessageStrip::kProgressTimer), 0u);
    j.strip.SetProgress(3, u"x"_qs, CRect(), client);  // unchanged target: ignored
    // Going from 3 to 100 animates. Reaching 100 starts the fade timer.
    j.strip.SetProgress(100, u"x"_qs, CRect(), client);
    for (int i = 0; i < 60; ++i)
        j.strip.OnTimer(MessageStrip::kProgressTimer);
    EXPECT_EQ(j.strip.Shown(), 100);
    EXPECT_EQ(j.running.count(MessageStrip::kFadeTimer), 1u);
}

TEST(MessageStripTest, MessageHoldsThenFadesOut)
{
    StripHarness h;
    // A message starts fully opaque with a 3000 ms hold timer. When the hold ends, a 50 ms fade
    // timer starts, and each fade tick lowers alpha by 10.
    h.strip.SetMessage(u"Saved"_qs, CRect(10, 10, 210, 68), 0);
    EXPECT_EQ(h.strip.Alpha(), 255);
    EXPECT_EQ(h.running.at(MessageStrip::kHoldTimer), 3000u);
    h.strip.OnTimer(MessageStrip::kHoldTimer);
    EXPECT_EQ(h.running.count(MessageStrip::kHoldTimer), 0u);
    EXPECT_EQ(h.running.at(MessageStrip::kFadeTimer), 50u);
    h.strip.OnTimer(MessageStrip::kFadeTimer);
    EXPECT_EQ(h.strip.Alpha(), 245);
    // steps counts fade ticks. The cap of 100 keeps a timer that never stops from looping forever.
    int steps = 1;
    while (h.running.count(MessageStrip::kFadeTimer) && steps < 100) {
        h.strip.OnTimer(MessageStrip::kFadeTimer);
        ++steps;
    }
    // 255, 245, ..., 25 then below 20 becomes 0: 24 steps.
    EXPECT_EQ(steps, 24);
    EXPECT_EQ(h.strip.Alpha(), 0);
    EXPECT_FALSE(h.strip.IsShown());
}

// With offset 5 and no rect given, a message in a 400x300 dialog gets the rect (100,245)-(300,303)
// and window timer 66 is running.
TEST(DialogStrip, DefaultMessageRectSitsAboveTheBottom)
{
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Open(400, 300));
    dlg.SetMessageOffset(5);
    dlg.SetMessage(u"Hello"_qs);
    EXPECT_EQ(dlg.GetPaintManager().GetMessageStrip().Rect(), CRect(100, 245, 300, 303));
    EXPECT_TRUE(dlg.GetSafeHwnd()->HasTimer(66));
}

}  // namespace

namespace {

// Checks the popup's colour key, that a message sent with no parent returns 0, and that once a
// parent is set the message reaches the owner as notification {0,2,5,19}. Create adds the
// tool-window extended style and leaves dragging off.
TEST(Popup, TalksToItsLogicalParentAndClosesItself)
{
    RecordingDialog owner;
    MPopupWnd popup;
    EXPECT_EQ(popup.GetColorKey(), 0xF1F1F1u);
    EXPECT_EQ(popup.SendMessageToParent(2, 5, 19), 0);  // no parent yet
    popup.SetParent(&owner);
    popup.SendMessageToParent(2, 5, 19);
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0], (Notification{0, 2, 5, 19}));
    ASSERT_TRUE(popup.Create(nullptr, u"ComboWnd"_qs, WS_POPUP, 0, CRect(10, 10, 110, 70)));
    EXPECT_TRUE(popup.GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_EQ(popup.GetPaintManager().IsWndDragEnabled(), 0);
    popup.CloseWindow();
    // CloseWindow does not destroy at once. The handle becomes null only after events are
    // processed.
    EXPECT_TRUE(SpinUntil([&] { return popup.GetSafeHwnd() == nullptr; }));
}

}  // namespace
