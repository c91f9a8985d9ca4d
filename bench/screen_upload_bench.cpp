// The screen page's upload: the image of a 30-frame 320 x 172 animation
// built from its stored PNG frames (rows -> codec -> one buffer; budget
// 20 ms), and the page's send with its progress reporting against the
// simulated keyboard, as wall time over the pauses the transfer rules
// mandate ("ratio"; budget 1.05, the bare transaction is about 1.03). The
// receiver form runs on a 32 x 32 screen so that it ends in seconds.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>

#include "device/catalogue.h"
#include "features/screen/screen_codec.h"
#include "features/screen/screen_upload_image.h"
#include "features/screen/upload_progress.h"
#include "link/device_commands.h"
#include "oxa/screen/rgb565.h"
#include "platform/program_folder.h"
#include "sim/sim_setup.h"
#include "store/data_store.h"

namespace {

// The same delay goes to the manager and to MandatedPauseMs, so the ratio's denominator counts the
// pauses this manager actually takes.
constexpr int kCommandDelay = 10;

// Only BuildScreenUploadImage receives this codec here; it packs real pixels, while LoadGif
// returns nothing and SaveGif reports failure.
class PackingCodec final : public ScreenCodec {
public:
    ScreenGifFrames LoadGif(const CString&, const CString&) override { return {}; }
    bool SaveGif(const std::vector<ScreenExportFrame>&, const CString&, int, int) override { return false; }
    bool Rgb565(const CString& file, uint8_t* out, int width, int height) override
    {
        return OXA::PackRgb565File(file, out, width, height);
    }
};

// A store holding one animation of `frames` PNG frames of the screen's size.
struct StoredAnimation {
    QTemporaryDir dir;
    ScreenPaths paths;
    int id = 0;

    // The data store is one shared instance, so it is closed first and reopened on this object's
    // own temporary folder; each frame is a flat colour whose hue steps by 11 degrees (frame 33
    // wraps to hue 3) and gets one row in the store.
    StoredAnimation(const ScreenInfo& screen, int frames)
    {
        DataStore& store = DataStore::Instance();
        store.Close();
        store.OpenForDevice(dir.path(), u"vn75"_qs);
        paths = ScreenPaths(dir.path() + u'/', dir.path() + u'/', u"vn75"_qs);
        id = store.InsertScreenLayer(1, u"bench"_qs);
        const CString folder = *paths.AnimationFolder(u"bench"_qs);
        QDir().mkpath(folder);
        std::vector<ScreenFrameRecord> rows;
        for (int i = 0; i < frames; ++i) {
            QImage picture(screen.width, screen.height, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 11 % 360, 200, 230));
            const CString name = QString::number(i) + u".png"_qs;
            picture.save(folder + name, "PNG");
            rows.push_back({0, id, name, 60, i, name});
        }
        store.InsertScreenFrames(rows);
    }
};

ScreenInfo K75Screen() { return {256, 30, 3, 320, 172}; }

void BM_UploadImageFromStoredFrames(benchmark::State& state)
{
    const ScreenInfo screen = K75Screen();
    StoredAnimation animation(screen, 30);
    PackingCodec codec;
    for (auto _ : state) {
        // The image is rebuilt from the store rows and PNG files every pass; anything but 30
        // frames fails the run.
        ScreenUploadImage image = BuildScreenUploadImage(DataStore::Instance(), animation.paths, screen, animation.id, codec);
        if (image.frames != 30) return state.SkipWithError("the image was not built");
        benchmark::DoNotOptimize(image.bytes.data());
    }
}

// A simulated K75 in one connection mode and a manager.
class Keyboard {
public:
    // When several catalogue entries carry vn75, the last one sets m_type, since the loop does not
    // stop at a match.
    Keyboard(int mode, bool smallScreen)
    {
        const CString folder = ProgramFolder();
        Catalogue catalogue;
        ReadCatalogue(folder + u"/config.xml"_qs, folder, catalogue);
        std::vector<SimModel> models = LoadSimModels(catalogue, folder);
        for (const DeviceEntry& k : catalogue.keyboards)
            if (k.deviceInfo == u"vn75") m_type = k.deviceType;
        ReadLayoutFile(folder + u"/layouts/vn75.xml"_qs, LayoutFile{}, m_layout);
        // The small screen replaces the layout's screen and that of every simulated model of this
        // type, so the page and the simulator agree on the size.
        if (smallScreen) {
            m_layout.screen = {256, 1, 3, 32, 32};
            for (SimModel& m : models)
                if (m.deviceType == m_type) m.screen = m_layout.screen;
        }
        BuildKeyTables(m_layout, m_tables);
        m_sim = SimBackend::Create();
        m_ok = SetUpSimulator(*m_sim, models, SimChoice{m_type, {mode}}) >= 0;
        // The manager is handed the same simulator backend that SetUpSimulator configured.
        m_manager = std::make_unique<HidDeviceManager>(m_sim);
        for (const DeviceEntry& m : catalogue.modes)
            m_manager->AddKnownDevice(m.vendorId, m.productId, m.name, m.deviceType, m.mode);
        m_manager->Refresh();
        m_manager->SetCurrentDeviceType(m_type);
        m_manager->SetCommandDelay(kCommandDelay);
        // Ok needs both a successful simulator set-up and the manager reporting the requested
        // connection mode.
        m_ok = m_ok && m_manager->GetConnectMode() == mode;
    }
    bool Ok() const { return m_ok; }
    const LayoutFile& Layout() const { return m_layout; }
    CommandContext Context() { return CommandContext{*m_manager, m_manager->GetConnectMode(), m_layout, m_tables}; }

private:
    bool m_ok = false;
    int m_type = 0;
    LayoutFile m_layout;
    KeyTables m_tables;
    std::shared_ptr<SimBackend> m_sim;
    std::unique_ptr<HidDeviceManager> m_manager;
};

// Upload time over mandated pause time, kept per iteration; the reported ratio is their mean, with
// the median beside it.
void PageUpload(benchmark::State& state, int mode, bool smallScreen, int frames)
{
    Keyboard k(mode, smallScreen);
    if (!k.Ok()) return state.SkipWithError("the simulated keyboard is not set up");
    const ScreenInfo& screen = k.Layout().screen;
    // Head plus two bytes a pixel per frame, all filled with 0x33, e.g. a 32 x 32 screen and one
    // frame give headLength + 2048 bytes; byte 0 carries the frame count.
    std::vector<uint8_t> image(size_t(screen.headLength) + size_t(screen.width) * size_t(screen.height) * 2 * size_t(frames), 0x33);
    image[0] = uint8_t(frames);
    // Mode 0 takes the cable transaction, any other mode the receiver one; it serves only to
    // compute the pause time.
    const Transaction t = mode == 0 ? UploadScreenCable(image, 4) : UploadScreenReceiver(image, 4);
    const double pauseMs = MandatedPauseMs(t, kCommandDelay);
    std::atomic<int> shown{0};
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A new progress reporter each pass; the callback keeps only the latest percent.
        UploadProgress progress([&shown](int percent) { shown.store(percent); });
        const CommandOutcome outcome =
            UploadScreenImage(k.Context(), image, 4, [&progress](int percent) { progress(percent); });
        const auto end = std::chrono::steady_clock::now();
        if (outcome != CommandOutcome::kDone) return state.SkipWithError("the upload failed");
        // E.g. 1030 ms of wall time over 1000 ms of mandated pauses gives 1.03.
        ratios.push_back(std::chrono::duration<double, std::milli>(end - start).count() / pauseMs);
        // Reported as the iteration's time because these benchmarks run with UseManualTime.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    double sum = 0;
    for (double r : ratios) sum += r;
    state.counters["pause_ms"] = pauseMs;
    state.counters["ratio"] = ratios.empty() ? 0 : sum / double(ratios.size());
    std::sort(ratios.begin(), ratios.end());
    // For an even count the upper middle is taken: 10 iterations give index 5.
    if (!ratios.empty()) state.counters["ratio_median"] = ratios[ratios.size() / 2];
}

void BM_PageUploadCable30Frames(benchmark::State& state) { PageUpload(state, 0, false, 30); }
void BM_PageUploadReceiverSmallScreen(benchmark::State& state) { PageUpload(state, 2, true, 1); }

}  // namespace

BENCHMARK(BM_UploadImageFromStoredFrames)->Unit(benchmark::kMillisecond);
// Fixed, small iteration counts, as each upload runs through its pauses and takes long.
BENCHMARK(BM_PageUploadCable30Frames)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageUploadReceiverSmallScreen)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set unconditionally, overriding any platform given in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shared store is closed once every benchmark has run.
    DataStore::Instance().Close();
    return 0;
}
