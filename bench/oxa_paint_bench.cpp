// Paint cost of an oxa dialog: 1280 x 720 with 200 buttons that carry an
// image strip and a title. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_oxa_paint
// Absolute times differ from machine to machine, so the same run also
// draws the same picture with plain QPainter calls and no cache (the
// baseline) and ends with oxa's times as ratios of it: a full re-render
// should cost no more than the baseline (the caches pay for what they
// keep), a paint from the caches at most 0.15 of it. On a busy machine
// repeat the runs (--benchmark_repetitions=7): the ratios then use medians.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

#include "oxa/core/control_font.h"
#include "oxa/core/dialog.h"
#include "oxa/core/manager.h"
#include "oxa/core/native_window.h"
#include "oxa/core/render.h"

using namespace OXA;

namespace {

// A push button as oxa's buttons draw: a cache of four frames (background
// copy, nine-slice of its strip, title), each rendered the first time its
// state is shown, then copied.
class BenchButton : public MControlFont {
public:
    using MControlFont::MControlFont;
    int state = 0;
    void DrawControl(HDC& hdc, CRect) override
    {
        DrawCachedFrame(hdc, 4, state, [this](QPainter& p, int frame, CRect dst) {
            DrawImageStrip(p, frame, dst, 8);
            MRender::DrawText(p, dst, m_title, m_textColor, GetGDIFont(), 1, 4);
        });
    }
    int KeptFrameShown() const override { return state; }
    int OnControlMouseMove(unsigned, CPoint pt) override
    {
        const int s = m_rect.PtInRect(pt) ? 1 : 0;
        if (s != state) {
            state = s;
            UpdateControl(0, 0);
        }
        return 1;
    }
};

struct Fixture {
    QTemporaryDir dir;
    MDialog dlg;
    std::vector<BenchButton*> buttons;

    Fixture()
    {
        Manager::SetProgramFolder(dir.path());
        QDir().mkpath(dir.path() + u"/skins/theme1"_qs);
        QImage strip(4 * 40, 30, QImage::Format_ARGB32_Premultiplied);
        strip.fill(Qt::transparent);
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colours[4] = {QColor(60, 60, 60), QColor(80, 80, 80), QColor(0xEE, 0x6E, 0x01), QColor(40, 40, 40)};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            p.setPen(Qt::NoPen);
            p.drawRoundedRect(QRectF(i * 40 + 0.5, 0.5, 39, 29), 6, 6);
        }
        p.end();
        strip.save(dir.path() + u"/skins/theme1/btn.png"_qs);
        QImage back(1280, 720, QImage::Format_ARGB32_Premultiplied);
        QPainter b(&back);
        QLinearGradient g(0, 0, 1280, 720);
        g.setColorAt(0, QColor(20, 22, 26));
        g.setColorAt(1, QColor(40, 30, 20));
        b.fillRect(back.rect(), g);
        b.end();
        back.save(dir.path() + u"/skins/theme1/back.png"_qs);
        dlg.Create(nullptr, u"bench"_qs, WS_POPUP, 0, CRect(0, 0, 1280, 720));
        dlg.LoadBKImage(u"back.png"_qs);
        PaintManager& pm = dlg.GetPaintManager();
        for (int i = 0; i < 200; ++i) {
            const int col = i % 10, row = i / 10;
            auto* button = new BenchButton(&dlg, 100 + i, CRect(20 + col * 125, 20 + row * 34, 135 + col * 125, 50 + row * 34),
                                           QStringLiteral("Button %1").arg(i));
            pm.AddControl(button);
            button->SetManager(&pm);
            button->SetImage(u"btn.png"_qs, 4);
            buttons.push_back(button);
        }
        // Shown, so every paint is also copied to the window's back buffer.
        dlg.ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
        FullPaint();
    }
    void FullPaint()
    {
        dlg.GetSafeHwnd()->InvalidateAll();
        dlg.SendMessageW(WM_PAINT, 0, 0);
    }
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

// The same picture with plain QPainter calls into an image of the window's
// size, every time from scratch: the background, each button's strip frame
// in nine slices (8-pixel borders, as the buttons draw it) and its title,
// centred, in the buttons' font and colour.
struct Baseline {
    QImage target{1280, 720, QImage::Format_ARGB32_Premultiplied};
    QImage back, strip;
    QFont font;
    QColor text;
    std::vector<std::pair<QRect, QString>> buttons;

    explicit Baseline(Fixture& f)
    {
        const QString skin = f.dir.path() + u"/skins/theme1/"_qs;
        back = QImage(skin + u"back.png"_qs).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        strip = QImage(skin + u"btn.png"_qs).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        font = f.buttons.front()->GetGDIFont();
        text = QColor::fromRgba(f.buttons.front()->GetTextColor());
        for (BenchButton* b : f.buttons)
            buttons.emplace_back(b->GetRect().ToQRect(), b->GetTitle());
    }

    // Frame 0 of the strip (40 x 30) stretched to r with 8-pixel borders.
    void NineSlice(QPainter& p, const QRect& r) const
    {
        constexpr int sw = 40, sh = 30, e = 8;
        const int xs[] = {r.left(), r.left() + e, r.right() + 1 - e}, ws[] = {e, r.width() - 2 * e, e};
        const int ys[] = {r.top(), r.top() + e, r.bottom() + 1 - e}, hs[] = {e, r.height() - 2 * e, e};
        const int sxs[] = {0, e, sw - e}, sws[] = {e, sw - 2 * e, e};
        const int sys[] = {0, e, sh - e}, shs[] = {e, sh - 2 * e, e};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawImage(QRect(xs[col], ys[row], ws[col], hs[row]), strip,
                            QRect(sxs[col], sys[row], sws[col], shs[row]));
    }

    // Out of line, so that a profile shows it as one function.
    __attribute__((noinline)) void Paint()
    {
        QPainter p(&target);
        p.drawImage(0, 0, back);
        p.setFont(font);
        p.setPen(text);
        for (const auto& [rect, title] : buttons) {
            NineSlice(p, rect);
            p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, title);
        }
    }
};

void BM_BaselinePlainQPainter(benchmark::State& state)
{
    static Baseline baseline(Shared());
    for (auto _ : state) {
        baseline.Paint();
        benchmark::DoNotOptimize(baseline.target.constBits());
    }
}
BENCHMARK(BM_BaselinePlainQPainter)->Unit(benchmark::kMillisecond);

void BM_FullPaintCached(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        f.FullPaint();
}
BENCHMARK(BM_FullPaintCached)->Unit(benchmark::kMillisecond);

void BM_FullPaintRendering(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        for (BenchButton* b : f.buttons)
            b->SetUpdate(0, 0);
        f.FullPaint();
    }
}
BENCHMARK(BM_FullPaintRendering)->Unit(benchmark::kMillisecond);

void BM_HoverRepaint(benchmark::State& state)
{
    Fixture& f = Shared();
    int k = 0;
    for (auto _ : state) {
        // Alternate between two buttons: one leaves its hover frame, the
        // other takes it; both are repainted with redraw 0.
        const int x = (k++ % 2) ? 30 : 160;
        f.dlg.SendMessageW(WM_MOUSEMOVE, 0, MAKELONG(x, 30));
        f.dlg.SendMessageW(WM_PAINT, 0, 0);
    }
}
BENCHMARK(BM_HoverRepaint)->Unit(benchmark::kMicrosecond);

// The console's report, and each benchmark's processor time per iteration
// kept for the ratios (processor time: other programs on the machine make
// the wall clock wander): the median of its repetitions when it is
// repeated, else its one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Coloured on a terminal only, as the library's own console report.
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[name] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            else if (run.run_type == Run::RT_Iteration)
                seconds[name] = run.cpu_accumulated_time / double(run.iterations);
        }
        for (const auto& [name, median] : medians)
            seconds[name] = median;
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        const auto baseline = seconds.find("BM_BaselinePlainQPainter");
        if (baseline == seconds.end() || baseline->second <= 0)
            return;
        std::printf("\noxa / plain QPainter without caches (%.3f ms of processor time):\n", baseline->second * 1e3);
        const struct {
            const char* name;
            const char* what;
            double target;
        } ratios[] = {{"BM_FullPaintRendering", "full re-render", 1.0}, {"BM_FullPaintCached", "cached full paint", 0.15}};
        for (const auto& r : ratios) {
            const auto it = seconds.find(r.name);
            if (it == seconds.end())
                continue;
            const double ratio = it->second / baseline->second;
            std::printf("  %-18s %8.3f ms  %5.2f x  (target <= %.2f: %s)\n", r.what, it->second * 1e3, ratio, r.target,
                        ratio <= r.target ? "met" : "NOT met");
        }
    }

private:
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
