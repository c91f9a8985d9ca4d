#pragma once
// The sound analysis behind the music picture: captured samples go into a
// history of the 256 latest, one frame turns that history into 256 spectrum
// levels (0..1, four columns per frequency bin), smoothed across columns.
// Every buffer is made once, with the object; a frame allocates nothing.
#include <array>
#include <cstddef>

struct kiss_fftr_state;

namespace music {

class SpectrumAnalysis {
public:
    static constexpr int kLevels = 256;
    static constexpr int kHistory = 512;  // 256 samples, each stored twice
    static constexpr int kDecayPercent = 80;
    static constexpr int kSmoothingWidth = 8;

    SpectrumAnalysis();
    ~SpectrumAnalysis();
    SpectrumAnalysis(const SpectrumAnalysis&) = delete;
    SpectrumAnalysis& operator=(const SpectrumAnalysis&) = delete;

    // Every level falls to 80 % (the start of a frame).
    void Decay();
    // A captured buffer of `frames` frames, `floats` 32-bit floats long:
    // for each group of four floats, ceil(frames / 4) groups from the start,
    // one sample (the mean of the four) x 2 x gain joins the history. Reads
    // stop at the buffer's end (missing floats count 0); a sample that is
    // not a finite number counts 0.
    void AddSamples(const float* data, std::size_t floats, std::size_t frames, int gain);
    // Nothing is being captured: the history is silence, so the levels fall.
    void ClearHistory() { m_history.fill(0); }
    // The rest of a frame: windowed FFT of the history, bin magnitudes into
    // the levels (kept when higher), smoothing across columns, and the
    // smoothed levels the picture shows.
    void Analyse();

    const std::array<float, kLevels>& Levels() const { return m_levels; }
    const std::array<float, kLevels>& Smoothed() const { return m_smoothed; }
    const std::array<float, kHistory>& History() const { return m_history; }

    // The packed spectrum of the last frame before the tilt: [0] DC,
    // [1] Nyquist, then re, im of bins 1..255, scaled by 1/512 (for tests).
    const std::array<float, kHistory>& LastSpectrum() const { return m_packed; }

    // Step 6 alone, on any 256 levels (for tests and benchmarks).
    static void SmoothLevels(std::array<float, kLevels>& levels);
    // The level a bin of magnitude sqrt(re² + im²) reaches, at most 1.
    static float BinLevel(float re, float im);
    // Window (Hann), tilt table.
    static float Window(int i);
    static float Tilt(int i);

private:
    std::array<float, kLevels> m_levels{};
    std::array<float, kLevels> m_smoothed{};
    std::array<float, kHistory> m_history{};
    std::array<float, kHistory> m_work{};
    std::array<float, kHistory> m_packed{};
    std::array<float, kLevels> m_window{};
    std::array<float, kLevels> m_tilt{};
    // kiss_fftr's configuration and its complex output: 257 (re, im) bins.
    kiss_fftr_state* m_fft = nullptr;
    std::array<float, 2 * (kHistory / 2 + 1)> m_bins{};
};

}  // namespace music
