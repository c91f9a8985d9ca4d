// The sound analysis of the music lighting: samples into the history, the
// windowed transform, bin levels, smoothing across columns and decay.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "features/lighting/spectrum_analysis.h"

using music::SpectrumAnalysis;

namespace {

TEST(MusicSamples, GroupsOfFourFloatsAverageIntoPairsAndReadsStopAtTheBuffersEnd)
{
    SpectrumAnalysis a;
    // 8 frames: two groups of four floats; the gain doubles once more.
    const std::vector<float> buffer = {0.1f, 0.3f, 0.5f, 0.7f, -0.2f, -0.2f, -0.2f, -0.2f,
                                       9, 9, 9, 9, 9, 9, 9, 9};
    a.AddSamples(buffer.data(), buffer.size(), 8, 3);
    const auto& h = a.History();
    EXPECT_FLOAT_EQ(h[508], 0.4f * 2 * 3);
    EXPECT_FLOAT_EQ(h[509], 0.4f * 2 * 3);
    EXPECT_FLOAT_EQ(h[510], -0.2f * 2 * 3);
    EXPECT_FLOAT_EQ(h[511], -0.2f * 2 * 3);
    EXPECT_FLOAT_EQ(h[507], 0.0f);

    // One stereo frame is two floats: the group reads those two and counts
    // the two beyond the buffer as 0; values that are not numbers count 0.
    const float one[2] = {0.5f, 0.25f};
    a.AddSamples(one, 2, 1, 1);
    EXPECT_FLOAT_EQ(h[511], 0.75f * 0.25f * 2);
    EXPECT_FLOAT_EQ(h[508], -0.2f * 2 * 3);  // the earlier pairs moved up by one
    const float odd[4] = {NAN, INFINITY, 1.0f, 1.0f};
    a.AddSamples(odd, 4, 2, 1);
    EXPECT_FLOAT_EQ(h[511], 2.0f * 0.25f * 2);

    // A buffer longer than the history keeps its last 256 samples.
    std::vector<float> longBuffer(4 * 300);
    for (size_t g = 0; g < 300; ++g)
        for (size_t k = 0; k < 4; ++k) longBuffer[4 * g + k] = float(g);
    a.AddSamples(longBuffer.data(), longBuffer.size(), 4 * 300, 1);
    EXPECT_FLOAT_EQ(h[0], 44.0f * 2);
    EXPECT_FLOAT_EQ(h[511], 299.0f * 2);
}

// The packed transform against a direct DFT of the windowed history: the
// window covers the first 256 values only, the result is scaled by 1/512.
TEST(MusicSpectrum, TransformIsTheScaledDftOfTheHistoryWindowedOnItsFirstHalf)
{
    SpectrumAnalysis a;
    std::vector<float> samples;
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 4; ++k) samples.push_back(float(0.3 * std::sin(i * 0.37) + 0.1 * std::cos(i * 1.3)));
    a.AddSamples(samples.data(), samples.size(), samples.size(), 1);
    a.Analyse();

    std::vector<double> x(512);
    for (int i = 0; i < 512; ++i) x[size_t(i)] = a.History()[size_t(i)] * (i < 256 ? SpectrumAnalysis::Window(i) : 1.0);
    auto bin = [&](int k) {
        std::complex<double> sum;
        for (int n = 0; n < 512; ++n) sum += x[size_t(n)] * std::polar(1.0, -2 * M_PI * k * n / 512.0);
        return sum / 512.0;
    };
    const auto& packed = a.LastSpectrum();
    EXPECT_NEAR(packed[0], bin(0).real(), 1e-5);
    EXPECT_NEAR(packed[1], bin(256).real(), 1e-5);
    for (int k : {1, 2, 30, 31, 100, 255}) {
        EXPECT_NEAR(packed[size_t(2 * k)], bin(k).real(), 1e-5) << k;
        EXPECT_NEAR(packed[size_t(2 * k + 1)], bin(k).imag(), 1e-5) << k;
    }
}

TEST(MusicSpectrum, BinLevelsFollowTheLogCurveAndStopAtOne)
{
    struct Case {
        float re, im, level;
    } cases[] = {
        {1.0f, 0.0f, float(0.5 * std::log10(1.1) + 0.9)},
        {0.0f, 0.5f, float(0.5 * std::log10(0.55) + 0.45)},
        {0.6f, 0.8f, float(0.5 * std::log10(1.1) + 0.9)},  // magnitude 1
        {3.0f, 4.0f, 1.0f},                                 // clipped
    };
    for (const Case& c : cases) EXPECT_NEAR(SpectrumAnalysis::BinLevel(c.re, c.im), c.level, 1e-6) << c.re << "," << c.im;
    // Nothing at all gives no level (below any stored one).
    EXPECT_LT(SpectrumAnalysis::BinLevel(0, 0), 0.0f);
}

// Smoothing runs in place, in order: a value already smoothed counts in the
// next one's mean.
TEST(MusicSpectrum, SmoothingRunsInPlaceFromTheEdgesThenLeftToRight)
{
    std::array<float, 256> flat;
    flat.fill(0.5f);
    SpectrumAnalysis::SmoothLevels(flat);
    for (float v : flat) EXPECT_FLOAT_EQ(v, 0.5f);

    std::array<float, 256> spike{};
    spike[128] = 17.0f;
    SpectrumAnalysis::SmoothLevels(spike);
    EXPECT_FLOAT_EQ(spike[119], 0.0f);
    EXPECT_FLOAT_EQ(spike[120], 1.0f);            // 17 / 17
    EXPECT_FLOAT_EQ(spike[121], 18.0f / 17.0f);   // (1 + 17) / 17: the new 120 counts
    EXPECT_FLOAT_EQ(spike[0], 0.0f);

    std::array<float, 256> edge{};
    edge[0] = 9.0f;
    SpectrumAnalysis::SmoothLevels(edge);
    EXPECT_FLOAT_EQ(edge[0], 1.0f);               // mean of levels 0..8
    EXPECT_FLOAT_EQ(edge[1], 1.0f / 10.0f);       // mean of 0..9, with the new level 0
}

TEST(MusicSpectrum, SoundRaisesTheLevelsAndSilenceLetsThemFallByAFifthEachFrame)
{
    SpectrumAnalysis a;
    std::vector<float> tone(4 * 256);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = float(0.4 * std::sin(double(i / 4) * 2 * M_PI * 8 / 512));
    a.AddSamples(tone.data(), tone.size(), tone.size(), 30);
    a.Analyse();
    const auto loud = a.Levels();
    // Eight periods over 256 samples, each stored twice: bin 4 of the
    // transform, whose level fills columns 16..19.
    const auto top = std::max_element(loud.begin(), loud.end());
    ASSERT_GT(*top, 0.05f);
    EXPECT_NEAR(double(top - loud.begin()), 17.5, 4.0);
    for (float v : loud) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_EQ(a.Smoothed(), a.Levels());

    a.ClearHistory();
    a.Decay();
    a.Analyse();
    // Each bin's level fell to 80 % and fills its four columns again, then
    // smoothing ran over them.
    std::array<float, 256> expected{};
    for (size_t k = 0; k < 256; ++k) expected[k] = loud[k / 4 * 4] * 0.8f;
    SpectrumAnalysis::SmoothLevels(expected);
    for (size_t k = 0; k < 256; ++k) EXPECT_NEAR(a.Levels()[k], expected[k], 1e-6) << k;
}

}  // namespace
