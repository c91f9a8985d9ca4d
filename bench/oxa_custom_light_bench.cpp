// Cost of the per-key lighting editor on the shipped 104-key layout, every
// key animated (every effect represented). Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_oxa_custom_light
// Aims: one animation step at most 20 us and no heap allocation (the
// "allocs" counter, from a replacement operator new); a re-render of the
// 940 x 300 picture after a step that changed every key at most 0.3 ms; a
// step that changed no key only copies the cache. The full re-render (a new
// cache, the pixels under the control kept again) is reported beside them.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <cstdlib>
#include <new>

#include "oxa/controls/tab_layout.h"
#include "oxa/core/dialog.h"
#include "oxa/core/manager.h"
#include "oxa/keyboard/custom_light_mode.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace OXA;

namespace {

constexpr int kWidth = 940, kHeight = 300;
constexpr int kModes[] = {1, 4, 5, 6, 7, 8, 9, 10, 11, 12};

struct LayoutKey {
    unsigned long code;
    CRect rect;
    int row, column;
};

// The keys of the shipped 104-key layout (code, rectangle, row and column).
std::vector<LayoutKey> ShippedKeys()
{
    QFile file(QStringLiteral(OXA_DATA_DIR "/layouts/vn104.xml"));
    std::vector<LayoutKey> keys;
    if (!file.open(QIODevice::ReadOnly)) return keys;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression element(QStringLiteral("<key [^>]*>"));
    static const QRegularExpression attribute(QStringLiteral("(\\w+)=\"([^\"]*)\""));
    for (auto it = element.globalMatch(text); it.hasNext();) {
        QMap<QString, QString> a;
        const QString e = it.next().captured(0);
        for (auto jt = attribute.globalMatch(e); jt.hasNext();) {
            const auto m = jt.next();
            a[m.captured(1)] = m.captured(2);
        }
        const int l = a.value(QStringLiteral("rect_left")).toInt(), t = a.value(QStringLiteral("rect_top")).toInt();
        const QStringList rowCol = a.value(QStringLiteral("row_col")).split(QLatin1Char(','));
        keys.push_back({a.value(QStringLiteral("code")).toULong(nullptr, 16),
                        CRect(l, t, l + a.value(QStringLiteral("rect_width")).toInt(),
                              t + a.value(QStringLiteral("rect_height")).toInt()),
                        rowCol.value(0).toInt(), rowCol.value(1).toInt()});
    }
    return keys;
}

class BenchDialog : public MDialog {};

class Bench {
public:
    Bench()
    {
        dlg.Create(nullptr, QStringLiteral("bench"), WS_POPUP, 0, CRect(0, 0, kWidth + 20, kHeight + 20));
        // Pages create the editor (a control of the panel factory).
        auto* page = dynamic_cast<MTabLayout*>(
            dlg.CreateControl(QStringLiteral("MTabLayout"), 1, CRect(0, 0, kWidth + 20, kHeight + 20), QString(), 1, 1));
        ctrl = dynamic_cast<CustomLightMode*>(page->CreateControl(
            QStringLiteral("CustomLightMode"), 205, CRect(10, 10, 10 + kWidth, 10 + kHeight), QString(), 1, 1));
        // A dark body with transparent key caps, as the shipped pictures.
        QImage picture(kWidth, kHeight, QImage::Format_ARGB32);
        picture.fill(0xFF202020u);
        const std::vector<LayoutKey> keys = ShippedKeys();
        {
            QPainter p(&picture);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (const LayoutKey& k : keys) p.fillRect(k.rect.ToQRect().adjusted(3, 3, -3, -3), Qt::transparent);
        }
        const QString path = Manager::GetSkinFolder() + QStringLiteral("keyboard/bench.png");
        QDir().mkpath(Manager::GetSkinFolder() + QStringLiteral("keyboard"));
        picture.save(path);
        ctrl->SetKeyboardImage(QStringLiteral("keyboard/bench.png"));
        ctrl->SetWidthAndHeight(kWidth, kHeight);
        unsigned char map[256] = {};
        int i = 0;
        for (const LayoutKey& k : keys) {
            ctrl->AddKeyItem(QStringLiteral("k"), QString(), k.code, k.rect, QString());
            if (k.column < 32 && k.row < 8) map[k.column * 8 + k.row] = uint8_t(k.code);
            ctrl->SetKeyInfo(k.code, kModes[i++ % 10], 0x0000FF, 0, 1);
        }
        ctrl->SetKeyMap(map, 6, 23);
        surface = QImage(kWidth + 20, kHeight + 20, QImage::Format_ARGB32_Premultiplied);
        surface.fill(0xFF101012u);
        painter = std::make_unique<QPainter>(&surface);
        hdc = HDC{painter.get(), &surface};
        ctrl->DrawControl(hdc, ctrl->GetRect());
    }
    BenchDialog dlg;
    CustomLightMode* ctrl = nullptr;
    QImage surface;
    std::unique_ptr<QPainter> painter;
    HDC hdc;
};

}  // namespace

namespace {

Bench& Shared()
{
    static Bench bench;
    return bench;
}

// One animation step of every key, under the keys lock as the tick runs it.
void BM_Step(benchmark::State& state)
{
    Bench& b = Shared();
    const std::vector<KEYITEM_INFO*> keys = b.ctrl->GetKeyItems();
    const long before = g_allocations.load();
    for (auto _ : state) {
        std::lock_guard lock(b.ctrl->KeysLock());
        b.ctrl->Animation().Step(keys);
    }
    state.counters["allocs"] = double(g_allocations.load() - before);
    state.counters["keys"] = double(keys.size());
}
BENCHMARK(BM_Step);

// The cached picture rendered again after a step that changed every key.
void BM_RerenderAfterStep(benchmark::State& state)
{
    Bench& b = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        for (KEYITEM_INFO* k : b.ctrl->GetKeyItems()) k->level = (k->level + 1) & 0xFF;
        state.ResumeTiming();
        b.ctrl->DrawControl(b.hdc, b.ctrl->GetRect());
    }
}
BENCHMARK(BM_RerenderAfterStep)->Unit(benchmark::kMicrosecond);

// A step that changed no key: the cache is only copied.
void BM_PaintUnchanged(benchmark::State& state)
{
    Bench& b = Shared();
    for (auto _ : state) b.ctrl->DrawControl(b.hdc, b.ctrl->GetRect());
}
BENCHMARK(BM_PaintUnchanged)->Unit(benchmark::kMicrosecond);

// A full re-render: a new cache, the pixels under the control kept again.
void BM_FullRerender(benchmark::State& state)
{
    Bench& b = Shared();
    for (auto _ : state) {
        b.ctrl->SetUpdate(0);
        b.ctrl->DrawControl(b.hdc, b.ctrl->GetRect());
    }
}
BENCHMARK(BM_FullRerender)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QTemporaryDir program;
    Manager::SetProgramFolder(program.path() + QLatin1Char('/'));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
