// The music picture's producer: frames from captured sound, the patterns
// chosen, silence and a lost stream, and the thread's pauses.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "features/lighting/visualizer.h"

using namespace music;

namespace {

class ToneCapture : public AudioCapture {
public:
    bool Open() override
    {
        std::lock_guard<std::mutex> lock(m);
        ++opens;
        open = available;
        return open;
    }
    bool IsOpen() const override
    {
        std::lock_guard<std::mutex> lock(m);
        return open;
    }
    bool Drain(AudioSampleSink& sink) override
    {
        std::lock_guard<std::mutex> lock(m);
        if (!open) return false;
        if (failNext) {
            failNext = false;
            open = false;
            return false;
        }
        // A monitor delivers silence as zeros.
        const std::vector<float>& buffer = loud ? tone : quiet;
        sink.TakeSamples(buffer.data(), buffer.size(), buffer.size() / 2);
        return true;
    }
    void SetCorked(bool c) override
    {
        std::lock_guard<std::mutex> lock(m);
        corked = c;
    }
    std::string SourceName() const override { return "test tone"; }

    mutable std::mutex m;
    bool available = true, open = false, failNext = false, loud = true, corked = true;
    int opens = 0;
    std::vector<float> quiet = std::vector<float>(2 * 2048, 0.0f);
    std::vector<float> tone = [] {
        std::vector<float> t(2 * 2048);
        for (size_t i = 0; i < t.size(); ++i) t[i] = float(0.5 * std::sin(double(i / 2) * 2 * M_PI * 6 / 512));
        return t;
    }();
};

int LitColumns(const Visualizer& v)
{
    int lit = 0;
    v.WithPicture([&](const Image&, const Image& mask) {
        for (int c = 0; c < kImageWidth; ++c)
            if (At(mask, c, 63) != 0) ++lit;
    });
    return lit;
}

TEST(Visualizer, SoundPaintsBarsInTheForegroundOverTheBackground)
{
    auto owned = std::make_unique<ToneCapture>();
    ToneCapture* capture = owned.get();
    Visualizer v(std::move(owned));
    v.SetParameters({11, 7, 100, 300});  // green bars over red
    v.OpenCapture();
    for (int i = 0; i < 3; ++i) v.RunFrame();
    ASSERT_GT(LitColumns(v), 0);
    v.WithPicture([&](const Image& picture, const Image& mask) {
        for (int c = 0; c < kImageWidth; ++c) {
            const Colour expected = At(mask, c, 63) ? 0x00FE00u : 0x0000FEu;
            EXPECT_EQ(At(picture, c, 63), expected) << c;
        }
    });
    EXPECT_EQ(v.Hue(), 15);

    // Silence: the bars sink into the background, frame after frame.
    {
        std::lock_guard<std::mutex> lock(capture->m);
        capture->loud = false;
    }
    v.SetParameters({11, 0, 100, 300});
    for (int i = 0; i < 200 && LitColumns(v) > 0; ++i) v.RunFrame();
    EXPECT_EQ(LitColumns(v), 0);
    v.WithPicture([&](const Image& picture, const Image&) {
        for (Colour c : picture) ASSERT_LE(c, 1u);
    });
}

TEST(Visualizer, ALostStreamIsSilenceUntilItIsOpenedAgain)
{
    auto owned = std::make_unique<ToneCapture>();
    ToneCapture* capture = owned.get();
    Visualizer v(std::move(owned));
    v.SetParameters({6, 0, 100, 300});
    v.OpenCapture();
    v.RunFrame();
    ASSERT_GT(LitColumns(v), 0);
    {
        std::lock_guard<std::mutex> lock(capture->m);
        capture->failNext = true;
        capture->available = false;
    }
    for (int i = 0; i < 200 && LitColumns(v) > 0; ++i) v.RunFrame();
    EXPECT_EQ(LitColumns(v), 0);
    EXPECT_FALSE(capture->IsOpen());
    {
        std::lock_guard<std::mutex> lock(capture->m);
        capture->available = true;
    }
    v.OpenCapture();
    v.RunFrame();
    EXPECT_GT(LitColumns(v), 0);
}

TEST(Visualizer, TheThreadAnalysesOnlyWhileEnabledAndTheStreamIsCorkedOtherwise)
{
    auto owned = std::make_unique<ToneCapture>();
    ToneCapture* capture = owned.get();
    Visualizer v(std::move(owned));
    v.SetParameters({6, 0, 100, 300});
    v.Start();
    QThread::msleep(80);
    EXPECT_EQ(v.Frames(), 0u);
    {
        std::lock_guard<std::mutex> lock(capture->m);
        EXPECT_TRUE(capture->corked);
    }
    v.SetEnabled(true);
    QElapsedTimer t;
    t.start();
    while (v.Frames() < 5 && t.elapsed() < 5000) QThread::msleep(5);
    EXPECT_GE(v.Frames(), 5u);
    {
        std::lock_guard<std::mutex> lock(capture->m);
        EXPECT_FALSE(capture->corked);
    }
    v.SetEnabled(false);
    QThread::msleep(50);
    const auto frames = v.Frames();
    QThread::msleep(100);
    EXPECT_EQ(v.Frames(), frames);
    EXPECT_GT(LitColumns(v), 0);  // the worker may read while the thread paints
}

}  // namespace
