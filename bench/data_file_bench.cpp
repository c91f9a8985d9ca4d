// Reading installation data at the readers' limits: a layout of 1024 keys
// with 255-character names (read as the program does, and checked as
// "varnetctl layout" does), and a catalogue of 1000 keyboards read and
// modelled for the simulator. Each should cost milliseconds and grow in line
// with the file; the second argument shows the growth from a smaller file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "device/catalogue.h"
#include "device/data_file_limits.h"
#include "device/layout_check.h"
#include "device/layout_file.h"
#include "sim/sim_setup.h"
#include "tests/device/data_file_texts.h"
#include "tests/device/test_files.h"

namespace {

const CString kLongestName = CString(kMaxAttributeLength, u'n');

void BM_ReadLayout(benchmark::State& state)
{
    QTemporaryDir dir;
    const CString path = dir.path() + u"/l.xml"_qs;
    WriteTextFile(path, LayoutText(int(state.range(0)), kLongestName));
    for (auto _ : state) {
        LayoutFile layout;
        if (!ReadLayoutFile(path, LayoutFile(), layout)) return state.SkipWithError("layout refused");
        benchmark::DoNotOptimize(layout.keys.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadLayout)->Arg(128)->Arg(kMaxLayoutKeys)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CheckLayout(benchmark::State& state)
{
    QTemporaryDir dir;
    const CString path = dir.path() + u"/l.xml"_qs;
    WriteTextFile(path, LayoutText(int(state.range(0)), kLongestName));
    for (auto _ : state) {
        const LayoutCheck check = CheckLayout(path);
        if (!check.loaded) return state.SkipWithError("layout refused");
        benchmark::DoNotOptimize(check.issues.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckLayout)->Arg(128)->Arg(kMaxLayoutKeys)->Unit(benchmark::kMillisecond)->Complexity();

// The catalogue as --simulate reads it: every keyboard modelled, each
// naming the same layout.
void BM_ReadCatalogueAndModels(benchmark::State& state)
{
    QTemporaryDir dir;
    WriteTextFile(dir.path() + u"/config.xml"_qs, CatalogueText(int(state.range(0)), kLongestName, u"big"_qs));
    WriteTextFile(dir.path() + u"/layouts/big.xml"_qs, LayoutText(kMaxLayoutKeys));
    for (auto _ : state) {
        Catalogue catalogue;
        if (!ReadCatalogue(dir.path() + u"/config.xml"_qs, dir.path(), catalogue))
            return state.SkipWithError("catalogue refused");
        const std::vector<SimModel> models = LoadSimModels(catalogue, dir.path());
        benchmark::DoNotOptimize(models.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadCatalogueAndModels)->Arg(100)->Arg(kMaxCatalogueKeyboards)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
