// The music picture's producer: frames from captured sound, the patterns
// chosen, silence and a lost stream, and the thread's pauses.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "features/lighting/visualizer.h"

using namespace music;

namespace {

// A capture the tests steer through flags guarded by m. The tests change them from their own
// thread while the visualizer may call in from its thread.
class ToneCapture : public AudioCapture {
public:
    bool Open() override
    {
        std::lock_guard<std::mutex> lock(m);
        // opens counts every attempt, failed or not, so a test can wait for the thread to try.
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
        // failNext simulates a stream lost once: the next drain closes the capture and fails.
        if (failNext) {
            failNext = false;
            open = false;
            return false;
        }
        // A monitor delivers silence as zeros.
        const std::vector<float>& buffer = loud ? tone : quiet;
        // Samples are two interleaved channels, so the frame count is half the sample count: 4096
        // floats give 2048 frames.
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
    // corked starts true, so a test can see whether the visualizer ever uncorks the stream.
    bool available = true, open = false, failNext = false, loud = true, corked = true;
    int opens = 0;
    std::vector<float> quiet = std::vector<float>(2 * 2048, 0.0f);
    std::vector<float> tone = [] {
        std::vector<float> t(2 * 2048);
        // i / 2 gives both channels of a frame the same value. The sine makes 6 cycles per 512
        // frames at amplitude 0.5, so 24 cycles over the 2048 frames.
        for (size_t i = 0; i < t.size(); ++i) t[i] = float(0.5 * std::sin(double(i / 2) * 2 * M_PI * 6 / 512));
        return t;
    }();
};

// Counts columns whose mask is non-zero at row 63; the tests below use this count as the number of
// bars shown.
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
    // Three frames let the bars rise before the picture is checked.
    for (int i = 0; i < 3; ++i) v.RunFrame();
    ASSERT_GT(LitColumns(v), 0);
    // In row 63, a masked pixel holds the bar colour and every other pixel the background colour,
    // with nothing in between.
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
    // With the background set to 0 and silent input, the loop runs until no column is lit, for at
    // most 200 frames. Afterwards every pixel is at most 1.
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
        // failNext ends the stream on the next drain, and available = false makes any reopen fail.
        // Frames go on as silence until the capture is available and opened again.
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
    // Once the source is back, OpenCapture and a single frame are enough to bring the bars back.
    v.OpenCapture();
    v.RunFrame();
    EXPECT_GT(LitColumns(v), 0);
}

// Start runs the thread, but it makes no frames and leaves the stream corked until enabled.
// Enabling uncorks the stream and frames follow; disabling stops the frame count.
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
    // The first wait lets a frame in progress finish before the count is taken; the count must
    // then stay fixed for 100 ms.
    QThread::msleep(50);
    const auto frames = v.Frames();
    QThread::msleep(100);
    EXPECT_EQ(v.Frames(), frames);
    EXPECT_GT(LitColumns(v), 0);  // the worker may read while the thread paints
}

// Opening waits for the sound server (up to 2 s without one). Once the
// thread runs, an effect shown on the UI thread hands the opening to it and
// returns at once.
class SlowServerCapture : public ToneCapture {
public:
    // Each open takes 800 ms, twice the 400 ms that the calls below may take, so a passing test
    // shows the open ran on the visualizer's thread.
    bool Open() override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return ToneCapture::Open();
    }
};

TEST(Visualizer, OpeningNeverHoldsTheCaller)
{
    auto owned = std::make_unique<SlowServerCapture>();
    SlowServerCapture* capture = owned.get();
    Visualizer v(std::move(owned));
    // Polls opens under the capture's lock every 20 ms, for up to 10 s.
    auto opensReach = [capture](int n) {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 10000) {
            {
                std::lock_guard<std::mutex> lock(capture->m);
                if (capture->opens >= n) return true;
            }
            QThread::msleep(20);
        }
        return false;
    };
    QElapsedTimer t;
    t.start();
    v.Start();
    EXPECT_LT(t.elapsed(), 400);
    ASSERT_TRUE(opensReach(1)) << "the thread did not open the capture";
    t.restart();
    v.OpenCapture();  // an effect shown on the UI thread
    EXPECT_LT(t.elapsed(), 400);
    EXPECT_TRUE(opensReach(2)) << "the thread did not reopen the capture";
}

}  // namespace
