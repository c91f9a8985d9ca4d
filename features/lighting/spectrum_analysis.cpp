/*
 * Keeps a 512-entry history of mono samples, each written twice, and turns it each frame into 256
 * levels. A frame applies a Hann window, then kiss_fftr's real FFT, then a tilt that grows with
 * index. Each bin's log-and-linear magnitude is spread over four columns, with a peak hold against
 * the current levels and a moving average across columns. Levels only rise inside Analyse, so
 * Decay is what lets them fall between frames.
 */
#include "features/lighting/spectrum_analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <kiss_fftr.h>

namespace music {
namespace {
constexpr double kPi = 3.14159265358979323846;
}

float SpectrumAnalysis::Window(int i) { return float(0.5 * (1.0 - std::cos(2.0 * kPi * i / 256.0))); }
// The tilt rises linearly from 0.04 at i = 0 to about 0.54 at i = 255, lifting the higher bins.
float SpectrumAnalysis::Tilt(int i) { return float(0.04 + 0.5 * i / 256.0); }

SpectrumAnalysis::SpectrumAnalysis()
{
    for (int i = 0; i < kLevels; ++i) {
        m_window[size_t(i)] = Window(i);
        m_tilt[size_t(i)] = Tilt(i);
    }
    m_fft = kiss_fftr_alloc(kHistory, 0, nullptr, nullptr);
}

SpectrumAnalysis::~SpectrumAnalysis() { kiss_fftr_free(m_fft); }

float SpectrumAnalysis::BinLevel(float re, float im)
{
    const float m = std::sqrt(re * re + im * im);
    // A magnitude of 0.1 gives 0.5 x log10(0.11) + 0.09, about -0.39; such a negative value never
    // raises a level in Analyse.
    return std::min(0.5f * std::log10(1.1f * m) + 0.9f * m, 1.0f);
}

void SpectrumAnalysis::Decay()
{
    for (float& level : m_levels) level *= float(kDecayPercent) / 100.0f;
}

void SpectrumAnalysis::AddSamples(const float* data, std::size_t floats, std::size_t frames, int gain)
{
    if (!data) floats = 0;
    const std::size_t groups = (frames + 3) / 4;
    if (groups == 0) return;
    // The history moves by one pair per sample, the oldest pairs dropping
    // out: moved once for the whole buffer. Only the last 256 samples of a
    // long buffer stay.
    constexpr std::size_t kSamples = kHistory / 2;
    const std::size_t kept = std::min(groups, kSamples);
    // With 300 groups only 256 are kept: the copy moves nothing, the whole history is rewritten,
    // and reading starts at group 44.
    std::copy(m_history.begin() + std::ptrdiff_t(2 * kept), m_history.end(), m_history.begin());
    std::size_t out = kHistory - 2 * kept;
    for (std::size_t g = groups - kept; g < groups; ++g) {
        float sum = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = g * 4 + k;
            const float f = at < floats ? data[at] : 0.0f;
            if (std::isfinite(f)) sum += f;
        }
        float v = sum * 0.25f * 2.0f * float(gain);
        if (!std::isfinite(v)) v = 0;
        m_history[out++] = v;
        m_history[out++] = v;
    }
}

void SpectrumAnalysis::SmoothLevels(std::array<float, kLevels>& level)
{
    constexpr int w = kSmoothingWidth;
    // The edges: means over what lies inside, taken in place.
    for (int j = 0; j < w; ++j) {
        float sum = 0;
        // Edge column j averages j + 9 columns, so j = 0 uses 9 columns and j = 7 uses 16.
        for (int m = 0; m <= j + w; ++m) sum += level[size_t(m)];
        level[size_t(j)] = sum / float(j + w + 1);
        sum = 0;
        for (int m = 255 - j - w; m <= 255; ++m) sum += level[size_t(m)];
        level[size_t(255 - j)] = sum / float(j + w + 1);
    }
    // The middle pass also runs in place, left to right, so each column's left neighbours are
    // already smoothed when it is averaged.
    for (int k = w; k <= 255 - w - 1; ++k) {
        float sum = level[size_t(k)];
        for (int m = 1; m <= w; ++m) sum += level[size_t(k - m)] + level[size_t(k + m)];
        level[size_t(k)] = sum / float(2 * w + 1);
    }
}

void SpectrumAnalysis::Analyse()
{
    m_work = m_history;
    for (int i = 0; i < kLevels; ++i) m_work[size_t(i)] *= m_window[size_t(i)];

    auto* bins = reinterpret_cast<kiss_fft_cpx*>(m_bins.data());
    if (m_fft) {
        kiss_fftr(m_fft, m_work.data(), bins);
    } else {
        m_bins.fill(0);
    }
    // Packed as DC, Nyquist, then (re, im) of bins 1..255, scaled by 1/512.
    constexpr float scale = 1.0f / float(kHistory);
    m_packed[0] = bins[0].r * scale;
    m_packed[1] = bins[kHistory / 2].r * scale;
    for (int k = 1; k < kHistory / 2; ++k) {
        m_packed[size_t(2 * k)] = bins[k].r * scale;
        m_packed[size_t(2 * k + 1)] = bins[k].i * scale;
    }
    float* values = m_work.data();
    std::copy(m_packed.begin(), m_packed.end(), values);
    // Index 0 takes bin 1's real part in place of DC, while index 1 still holds the Nyquist value,
    // so the first level reads the pair (bin 1 re, Nyquist).
    values[0] = values[2];
    for (int i = 0; i < kLevels; ++i) values[i] *= m_tilt[size_t(i)];

    // Bin k's level fills columns 4k to 4k + 3, so the 64 lowest bins cover all 256 columns.
    for (int k = 0; k < 64; ++k) {
        const float v = BinLevel(values[2 * k], values[2 * k + 1]);
        float& level = m_levels[size_t(4 * k)];
        if (v > level) level = v;
        if (!(level >= 0)) level = 0;  // below 0, or not a number
        m_levels[size_t(4 * k + 1)] = m_levels[size_t(4 * k + 2)] = m_levels[size_t(4 * k + 3)] = level;
    }
    SmoothLevels(m_levels);
    // With the factor 1, m_smoothed equals m_levels after every frame.
    for (int k = 0; k < kLevels; ++k) m_smoothed[size_t(k)] += (m_levels[size_t(k)] - m_smoothed[size_t(k)]) * 1.0f;
}

}  // namespace music
