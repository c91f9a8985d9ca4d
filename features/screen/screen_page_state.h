#pragma once
// What the screen page remembers between its operations: the animation and
// frame shown, the unsaved mark and the active swatch. Read by the worker
// (upload, export) while the UI thread edits: each value is one atomic.
#include <atomic>

class ScreenPageState {
public:
    static constexpr int kFirstSwatch = 353;
    static constexpr int kLastSwatch = 358;

    int CurrentId() const { return m_currentId.load(); }
    int CurrentFrame() const { return m_currentFrame.load(); }
    bool Unsaved() const { return m_unsaved.load(); }
    int ActiveSwatch() const { return m_activeSwatch.load(); }

    void SetCurrentId(int id) { m_currentId.store(id); }
    void SetCurrentFrame(int index) { m_currentFrame.store(index); }
    void SetUnsaved(bool unsaved) { m_unsaved.store(unsaved); }
    void SetActiveSwatch(int id) { m_activeSwatch.store(id); }

private:
    std::atomic<int> m_currentId{0};
    std::atomic<int> m_currentFrame{0};
    std::atomic<bool> m_unsaved{false};
    std::atomic<int> m_activeSwatch{kFirstSwatch};
};
