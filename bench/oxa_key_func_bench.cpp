// Cost of the key function chooser's mouse handling. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_oxa_key_func
// A hover change re-renders the chooser (aim: 2 ms or less, paint
// included); a move within the item under the mouse renders nothing and
// should stay under 50 us.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include "oxa/core/dialog.h"
#include "oxa/core/manager.h"
#include "oxa/core/panel.h"
#include "oxa/core/window_messages.h"
#include "oxa/keyboard/key_func_control.h"

using namespace OXA;

namespace {

struct Fixture {
    QTemporaryDir dir;
    MDialog dlg;
    KeyFuncControl* chooser = nullptr;

    Fixture()
    {
        Manager::SetProgramFolder(dir.path());
        dlg.Create(nullptr, u"bench"_qs, WS_POPUP, 0, CRect(0, 0, 820, 280));
        auto* page = dynamic_cast<MPanel*>(dlg.CreateControl(u"MTabLayout"_qs, 10, CRect(0, 0, 820, 280), CString(), 1, 1));
        chooser = dynamic_cast<KeyFuncControl*>(
            page->CreateControl(u"KeyFuncControl"_qs, 75, CRect(10, 10, 810, 265), CString(), 1, 1));
        chooser->InitItemInfo();
        chooser->SetBackgroundColour(0xFFDCDCDCu);
        dlg.GetPaintManager().RenderImage();
    }
    void Move(int x, int y) { dlg.SendMessageW(WM_MOUSEMOVE, 0, MAKELONG(x, y)); }
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

// Q (55..87, 115..145) and W (90..122) in control coordinates, +10 for the chooser's place.
void BM_HoverChange(benchmark::State& state)
{
    Fixture& f = Shared();
    bool onQ = false;
    for (auto _ : state) {
        onQ = !onQ;
        f.Move(onQ ? 81 : 116, 140);
        benchmark::DoNotOptimize(f.dlg.GetPaintManager().RenderImage());
    }
}
BENCHMARK(BM_HoverChange)->Unit(benchmark::kMicrosecond);

void BM_MoveWithinItem(benchmark::State& state)
{
    Fixture& f = Shared();
    f.Move(81, 140);
    f.dlg.GetPaintManager().RenderImage();
    const int renders = f.chooser->GetRenderCount();
    int dx = 0;
    for (auto _ : state) {
        dx = (dx + 1) % 8;
        f.Move(76 + dx, 140);
    }
    if (f.chooser->GetRenderCount() != renders) state.SkipWithError("a move within one item rendered");
}
BENCHMARK(BM_MoveWithinItem)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
