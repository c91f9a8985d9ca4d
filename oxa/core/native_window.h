#pragma once
// The Qt window under an MWindow. It turns Qt events into the window
// messages oxa's handlers are written against, keeps the invalid region and
// the raster back buffer, runs window timers and receives posted messages.
#include <QBasicTimer>
#include <QImage>
#include <QRegion>
#include <QWindow>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "oxa/core/oxa_export.h"
#include "oxa/core/window_messages.h"

class QBackingStore;

namespace OXA {

class MWindow;

class OXA_API NativeWindow : public QWindow {
public:
    explicit NativeWindow(MWindow* owner);
    ~NativeWindow() override;

    MWindow* Owner() const { return m_owner; }
    void DetachOwner() { m_owner = nullptr; }

    // Delivers a message to the owner at once, on the calling (UI) thread.
    long Dispatch(unsigned msg, unsigned wParam, long lParam);
    // Queues a message for the UI thread; safe from any thread. False when
    // hwnd is not a live window.
    static bool PostTo(HWND hwnd, unsigned msg, unsigned wParam, long lParam);
    static bool IsLive(HWND hwnd);

    // Styles as given to Create and changed by OnCreate/ModifyStyle.
    unsigned long Style() const { return m_style; }
    unsigned long ExStyle() const { return m_exStyle; }
    void SetStyles(unsigned long style, unsigned long exStyle);

    // Invalidation; safe from any thread. The paint message follows when the
    // UI thread is idle.
    void Invalidate(const QRect& rect);
    void InvalidateAll();
    // Takes the pending invalid rectangle (bounding box) and clears it.
    QRect TakeUpdateRect();
    // Takes the pending invalid region (inside the client area) and clears it.
    QRegion TakeUpdateRegion();
    bool HasUpdate() const;
    // Copies the region of surface to the screen.
    void Present(const QImage& surface, const QRegion& region);
    // The window's picture, premultiplied ARGB at the client size: painted
    // between BeginSurfacePaint and EndSurfacePaint, which shows rect. While
    // the window is on screen with a raster back buffer whose pixels that
    // format can read as they are (opaque RGB32, no scaling), the picture is
    // that buffer itself and showing it copies nothing; otherwise it is an
    // image of its own, copied to the screen. mayShare false keeps it an
    // image of its own (a window with per-pixel alpha). fresh is set when
    // the picture's pixels are new: all of it must be painted.
    QImage& BeginSurfacePaint(QSize size, const QRegion& region, bool mayShare, bool& fresh);
    void EndSurfacePaint(const QRegion& region);
    // The picture as last painted (null before the first paint).
    QImage& Surface() { return m_surface; }

    // Window timers (WM_TIMER with the given id).
    bool StartTimer(unsigned id, unsigned milliseconds);
    bool StopTimer(unsigned id);
    bool HasTimer(unsigned id) const { return m_timers.count(id) != 0; }

    // Mouse-leave and hover tracking for the current entry of the mouse.
    void TrackMouse(int hoverMilliseconds);
    void SetCapture(bool capture);
    bool HasCapture() const { return m_capture; }
    // Moves the window with the mouse while the left button stays down.
    void BeginCaptionDrag();
    // Input is dropped while disabled (an owner during a modal run).
    void SetInputEnabled(bool enabled) { m_inputEnabled = enabled; }
    bool IsInputEnabled() const { return m_inputEnabled; }

    // Translucency: per-pixel alpha, a colour made transparent, constant alpha.
    void SetPerPixelAlpha(bool enabled);
    bool IsPerPixelAlpha() const { return m_perPixelAlpha; }
    void SetColorKey(bool enabled, COLORREF key);
    void SetRoundRegion(bool enabled);

    bool IsMinimized() const;
    // Whether the window is on screen (shown, not minimised or covered by
    // the window system's hiding); readable from any thread.
    bool IsExposedNow() const { return m_exposed.load(); }
    // Called on the UI thread each time the window comes on screen.
    void SetExposedHandler(std::function<void()> handler) { m_onExposed = std::move(handler); }
    // Client coordinates to screen and back.
    QPoint ToScreen(QPoint p) const { return mapToGlobal(p); }
    QPoint FromScreen(QPoint p) const { return mapFromGlobal(p); }

protected:
    bool event(QEvent* e) override;

private:
    void HandleMouse(QEvent* e);
    void HandleKey(QEvent* e);
    void HandleDrop(QEvent* e);
    // Input-method commit/preedit and queries go to the focused control.
    void HandleInputMethod(QEvent* e);
    void HandleInputMethodQuery(QEvent* e);
    void PaintNow();
    // The back buffer at size when the picture can be it, else null.
    QImage* ShareableBuffer(QSize size);
    // The picture becomes an image of its own with the same pixels (before
    // the back buffer it reads is resized or dropped).
    void DetachSurface();
    void ResizeBackingStore();
    void UpdateMask(const QImage* surface);
    // Offers an input message to the running loop's filter, then dispatches.
    void DispatchInput(unsigned msg, unsigned wParam, long lParam);

    MWindow* m_owner;
    unsigned long m_style = 0;
    unsigned long m_exStyle = 0;
    std::unique_ptr<QBackingStore> m_backingStore;
    QImage m_surface;             // the picture: its own pixels, or the back buffer's when shared
    bool m_surfaceShared = false; // m_surface reads the back buffer's pixels
    bool m_showWhole = false;     // the next EndSurfacePaint shows the whole picture
    mutable std::mutex m_regionMutex;
    QRegion m_updateRegion;
    bool m_paintPosted = false;
    std::map<unsigned, int> m_timers;        // our id -> Qt timer id
    std::map<int, unsigned> m_timerIds;      // Qt timer id -> our id
    QBasicTimer m_hoverTimer;
    int m_hoverMs = 0;
    bool m_tracking = false;
    bool m_capture = false;
    bool m_inputEnabled = true;
    bool m_dragging = false;
    QPoint m_dragStartGlobal;
    QPoint m_dragStartPos;
    // Double-click detection: Windows delivers the second press as a
    // double-click message instead of a button-down.
    int m_lastPressButton = 0;
    unsigned long long m_lastPressTime = 0;
    QPoint m_lastPressPos;
    bool m_perPixelAlpha = false;
    bool m_colorKeyEnabled = false;
    COLORREF m_colorKey = 0xFFFFFF;
    bool m_roundRegion = false;
    QRegion m_colorKeyRegion;
    std::atomic<bool> m_exposed{false};
    std::function<void()> m_onExposed;
};

// Modifier keys held at the last input event (Qt::KeyboardModifiers bits).
OXA_API int CurrentKeyboardModifiers();

}  // namespace OXA
