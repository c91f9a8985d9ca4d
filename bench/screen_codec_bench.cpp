// Screen frame codec: a stored 320 x 172 frame with photographic content
// packed into RGB565 in a preallocated buffer (the upload converts 30 of
// these per animation), and importing and exporting a 30-frame animation.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "oxa/screen/frame_folder.h"
#include "oxa/screen/gif_frame_writer.h"
#include "oxa/screen/png_frame.h"
#include "oxa/screen/rgb565.h"

namespace {

// Every stored frame, the GIF and the packing buffer share this size and count; the buffer below
// holds two bytes a pixel, so 320 * 172 * 2 = 110080 bytes.
constexpr int kWidth = 320, kHeight = 172, kFrames = 30;

// Smooth shapes with fine noise over them, as a photograph has.
QImage Photo(int seed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // Each seed gives its own fixed random stream, so every run writes the same frames.
    QRandomGenerator random(uint32_t(seed) + 1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The sine times cosine lies in -1..1, so v lies in 0..1; the seed * 7 shift moves the
            // wave sideways from one frame to the next.
            const double v = std::sin((x + seed * 7) * 0.031) * std::cos(y * 0.047) * 0.5 + 0.5;
            // The noise n lies in -12..11 and is added to red and green but taken from blue; the
            // clamps keep each channel in 0..255, e.g. v * 230 = 250 with n = 11 gives 261, stored
            // as 255.
            const int n = int(random.bounded(24)) - 12;
            image.setPixel(x, y, qRgb(std::clamp(int(v * 230) + n, 0, 255), std::clamp(x * 255 / kWidth + n, 0, 255),
                                      std::clamp(y * 255 / kHeight - n, 0, 255)));
        }
    return image;
}

struct Frames {
    QTemporaryDir dir;
    std::vector<QString> files;
    QString gif;
    // Each frame is saved as a PNG and then handed to the GIF writer in the same pass, so the GIF
    // holds the 30 frames in file order; Finish comes after the last AddFrame.
    Frames()
    {
        OXA::GifFrameWriter writer;
        gif = dir.path() + QStringLiteral("/animation.gif");
        writer.Start(gif, kWidth, kHeight);
        for (int i = 0; i < kFrames; ++i) {
            files.push_back(dir.path() + QStringLiteral("/%1.png").arg(i));
            OXA::SavePngFrame(Photo(i), files.back());
            writer.AddFrame(files.back(), 100);
        }
        writer.Finish();
    }
};

Frames& Shared()
{
    // Built on first use and then kept, so writing the files happens before any timed loop starts.
    static Frames frames;
    return frames;
}

void BM_StoredFrameToRgb565(benchmark::State& state)
{
    const QString file = Shared().files[0];
    // Allocated once outside the loop, so only the packing is timed.
    std::vector<unsigned char> out(size_t(kWidth) * kHeight * 2);
    for (auto _ : state) {
        const bool ok = OXA::PackRgb565File(file, out.data(), kWidth, kHeight);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_StoredFrameToRgb565)->Unit(benchmark::kMillisecond);

void BM_Import30FrameGif(benchmark::State& state)
{
    // One output folder for all iterations: each pass writes the same frame files again.
    QTemporaryDir out;
    const QString folder = out.path() + QStringLiteral("/");
    for (auto _ : state) {
        const OXA::FrameFolderResult r = OXA::WriteFrameFiles(Shared().gif, folder);
        // A frame count other than 30 marks the run as failed.
        if (r.frames != kFrames)
            state.SkipWithError("frames missing");
    }
}
BENCHMARK(BM_Import30FrameGif)->Unit(benchmark::kMillisecond);

void BM_Export30FrameGif(benchmark::State& state)
{
    QTemporaryDir out;
    const QString target = out.path() + QStringLiteral("/export.gif");
    for (auto _ : state) {
        // A fresh writer each pass, so the whole Start, AddFrame, Finish sequence is timed.
        OXA::GifFrameWriter writer;
        writer.Start(target, kWidth, kHeight);
        for (const QString& file : Shared().files)
            writer.AddFrame(file, 100);
        if (!writer.Finish())
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_Export30FrameGif)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
