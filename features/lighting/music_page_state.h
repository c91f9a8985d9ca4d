#pragma once
// What the music page hands the worker's music step: the source (the
// pattern list's data; 100 is the screen), the background pattern and the
// amplitude slider, and whether the page is shown. One atomic each.
#include <atomic>

class MusicPageState {
public:
    static constexpr int kScreenSource = 100;

    int Source() const { return m_source.load(); }
    int Background() const { return m_background.load(); }
    int Amplitude() const { return m_amplitude.load(); }  // slider 0..100
    bool Shown() const { return m_shown.load(); }

    void SetSource(int v) { m_source.store(v); }
    void SetBackground(int v) { m_background.store(v); }
    void SetAmplitude(int v) { m_amplitude.store(v); }
    void SetShown(bool v) { m_shown.store(v); }

private:
    std::atomic<int> m_source{0};
    std::atomic<int> m_background{0};
    std::atomic<int> m_amplitude{60};
    std::atomic<bool> m_shown{false};
};
