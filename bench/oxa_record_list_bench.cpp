// Cost of painting the macro event list. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_oxa_record_list
// Only the rows shown are drawn: a list of 2000 rows scrolled to its middle
// paints as fast as one of 20 rows (aim: ratio 1.2 or less, BM_Ratio's
// counter).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>

#include "oxa/core/dialog.h"
#include "oxa/core/manager.h"
#include "oxa/core/panel.h"
#include "oxa/core/scroll_bar.h"
#include "oxa/core/window_messages.h"
#include "oxa/keyboard/keyboard_controls.h"
#include "oxa/keyboard/record_list.h"

using namespace OXA;

namespace {

struct Fixture {
    QTemporaryDir dir;
    MDialog dlg;
    CRecordList* list = nullptr;

    explicit Fixture(int rows)
    {
        Manager::SetProgramFolder(dir.path());
        RegisterKeyboardControls();
        dlg.Create(nullptr, u"bench"_qs, WS_POPUP, 0, CRect(0, 0, 460, 520));
        auto* page = dynamic_cast<MPanel*>(dlg.CreateControl(u"MTabLayout"_qs, 10, CRect(0, 0, 460, 520), CString(), 1, 1));
        list = dynamic_cast<CRecordList*>(
            page->CreateControl(u"CRecordList"_qs, 286, CRect(10, 10, 435, 510), CString(), 1, 1));
        for (int i = 0; i < rows; ++i) list->AddString(u"Key %1"_qs.arg(i), 2 + i % 2, 0x41, i);
        if (CScrollVertical* bar = list->GetScrollVertical()) bar->SetScrollPos(bar->GetScrollRange() / 2);
        dlg.GetPaintManager().RenderImage();
    }
    void Paint()
    {
        list->UpdateControl(1, 0);
        benchmark::DoNotOptimize(dlg.GetPaintManager().RenderImage());
    }
};

Fixture& Long()
{
    static Fixture f(2000);
    return f;
}

Fixture& Short()
{
    static Fixture f(20);
    return f;
}

void BM_Paint2000RowsMiddle(benchmark::State& state)
{
    for (auto _ : state) Long().Paint();
}
BENCHMARK(BM_Paint2000RowsMiddle)->Unit(benchmark::kMicrosecond);

void BM_Paint20Rows(benchmark::State& state)
{
    for (auto _ : state) Short().Paint();
}
BENCHMARK(BM_Paint20Rows)->Unit(benchmark::kMicrosecond);

// Both lists painted in turn; the counter is the long list's time over the
// short list's.
void BM_Ratio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration longTime{}, shortTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        Long().Paint();
        auto t1 = Clock::now();
        Short().Paint();
        auto t2 = Clock::now();
        longTime += t1 - t0;
        shortTime += t2 - t1;
    }
    state.counters["ratio"] = double(longTime.count()) / double(std::max<Clock::rep>(1, shortTime.count()));
}
BENCHMARK(BM_Ratio)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
