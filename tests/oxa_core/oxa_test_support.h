/*
 * Supplies test doubles that record what reaches them. RecordingDialog and RecordingParent append
 * each notification, chosen window message, timer id or repaint request they receive to public
 * vectors, and tests read those vectors after driving the object. ProbeControl logs each routed
 * event as a string and acts like a push button. It caches four state frames side by side in its
 * memory image and paints one of them per draw. SpinUntil pumps the Qt event loop so queued
 * timers, posts and closes get to run, and Pixel reads pixels in one format so images stored in
 * different formats compare by colour.
 */
#pragma once
// Small controls and a dialog that record what reaches them.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "oxa/core/control_font.h"
#include "oxa/core/dialog.h"
#include "oxa/core/native_window.h"
#include "oxa/core/render.h"

namespace oxatest {

using namespace OXA;

// The defaulted == compares all four fields, so a test can check a whole recorded notification
// against one expected value.
struct Notification {
    unsigned id, code, wParam;
    long lParam;
    bool operator==(const Notification&) const = default;
};

// A dialog that records its controls' notifications and chosen messages.
class RecordingDialog : public MDialog {
public:
    std::vector<Notification> notes;
    // A message is recorded only when it equals some entry in watch. With watch empty, nothing is
    // recorded.
    std::vector<unsigned> windowMessages;  // messages listed in watch
    std::vector<unsigned> watch;
    std::vector<unsigned> timers;
    std::function<void(CRect)> initUI;
    // Destroys the native window when the test object goes out of scope, so one test's window does
    // not outlive it.
    ~RecordingDialog() override { DestroyWindow(); }

    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override
    {
        notes.push_back({id, code, wParam, lParam});
        return 0;
    }
    long OnWindowMessage(unsigned msg, unsigned wParam, long lParam) override
    {
        for (unsigned w : watch)
            if (w == msg)
                windowMessages.push_back(msg);
        // Passes every message on to MDialog after recording it, so watching a message never
        // changes how the dialog handles it.
        return MDialog::OnWindowMessage(msg, wParam, lParam);
    }
    int OnTimer(unsigned id) override
    {
        timers.push_back(id);
        return 0;
    }
    void InitUI(CRect rect) override
    {
        if (initUI)
            initUI(rect);
    }
    // Creates a borderless window of the given size at (0, 0).
    HWND Open(int width, int height)
    {
        return Create(nullptr, u"test"_qs, WS_POPUP, 0, CRect(0, 0, width, height));
    }
    // MAKELONG packs x into the low word and y into the high word of lParam, the same layout a
    // mouse message carries.
    long Send(unsigned msg, unsigned wParam, int x, int y) { return SendMessageW(msg, wParam, MAKELONG(x, y)); }
};

// A control that records the events routed to it and, like a push button,
// sends code 1 on a press and code 2 on a release inside after a press. It
// renders four state frames into its cache, each a colour over the copied
// background.
class ProbeControl : public MControlFont {
public:
    using MControlFont::MControlFont;

    std::vector<std::string> log;
    std::vector<CPoint> moves;
    int renders = 0;
    int draws = 0;
    int ticks = 0;
    int state = 0;
    bool pressed = false;
    int moveResult = 1;
    int keyResult = 0;
    int scrollResult = 0;
    int dblClkResult = 0;
    // Frames 0 to 2 are half-transparent (alpha 0x80) red, green and blue for idle, hover and
    // pressed. Frame 3 is drawn whenever the control is disabled.
    ARGB frameColours[4] = {0x80FF0000u, 0x8000FF00u, 0x800000FFu, 0x80808080u};
    std::function<void()> onTick;

    void SetDoubleClick(int on) { SetDblClk(on); }
    void SetFocused(int on) { SetFocusedFlag(on); }

    void DrawControl(HDC& hdc, CRect) override
    {
        ++draws;
        const int w = m_rect.Width(), h = m_rect.Height();
        // renders counts cache rebuilds. A rebuild fills an image four control widths wide, one
        // frame per width, and draws keep reusing it until it is rebuilt.
        if (!m_update) {
            ++renders;
            UpdateMemDC(hdc, 4 * w, h);
            for (int i = 0; i < 4; ++i) {
                // Each frame starts as a copy of the background, so the translucent colours blend
                // over what lies under the control.
                CopyBackgroundToFrame(hdc, i);
                QPainter p(&m_memImage);
                MRender::DrawColor(p, CRect(i * w, 0, (i + 1) * w, h), frameColours[i]);
            }
        }
        DrawFrameFromCache(hdc, m_enabled ? state : 3);
    }
    int OnControlMouseMove(unsigned, CPoint pt) override
    {
        moves.push_back(pt);
        log.push_back("move");
        // State is 0 when the point is outside, 1 when hovering, and 2 when inside while pressed.
        // The control is repainted only when the state actually changes.
        const int s = m_rect.PtInRect(pt) ? (pressed ? 2 : 1) : 0;
        if (s != state) {
            state = s;
            UpdateControl(0, 0);
        }
        return moveResult;
    }
    int OnControlLButtonDown(unsigned, CPoint) override
    {
        log.push_back("down");
        pressed = true;
        state = 2;
        SendMessageW(1, 0, 0);
        return 1;
    }
    int OnControlLButtonUp(unsigned, CPoint pt) override
    {
        log.push_back("up");
        const bool was = pressed;
        pressed = false;
        state = m_rect.PtInRect(pt) ? 1 : 0;
        // Code 2 is sent only when the press began on this control and the release lands inside
        // its rect, as with a push button.
        if (was && m_rect.PtInRect(pt))
            SendMessageW(2, 0, 0);
        return 1;
    }
    int OnControlLButtonDblClk(unsigned, CPoint) override
    {
        log.push_back("dblclk");
        return dblClkResult;
    }
    int OnControlRButtonDown(unsigned, CPoint) override
    {
        log.push_back("rdown");
        return 1;
    }
    int OnControlRButtonUp(unsigned, CPoint) override
    {
        log.push_back("rup");
        return 1;
    }
    int OnControlScroll(int kind, unsigned down, CPoint) override
    {
        log.push_back("scroll" + std::to_string(kind) + ":" + std::to_string(down));
        return scrollResult;
    }
    int OnControlKeyDown(unsigned vk, unsigned, unsigned mods) override
    {
        log.push_back("key" + std::to_string(vk) + ":" + std::to_string(mods));
        return keyResult;
    }
    int OnControlTimer() override
    {
        ++ticks;
        if (onTick)
            onTick();
        return 1;
    }
    int SetControlFocus(int focus) override
    {
        // Sets the focused flag before logging and before the base call, so the base class already
        // sees the new focus.
        SetFocusedFlag(focus);
        log.push_back(focus ? "focus" : "blur");
        return MControlFont::SetControlFocus(focus);
    }
    int CountOf(const std::string& entry) const
    {
        int n = 0;
        for (const auto& e : log)
            n += e == entry;
        return n;
    }
};

// An object that records the repaint requests of its children.
class RecordingParent : public MObject {
public:
    struct Request {
        CRect rect;
        int redraw;
        MControl* control;
    };
    std::vector<Request> requests;
    std::vector<Notification> notes;
    long OnControlUpdate(CRect rect, int redraw, MControl* control) override
    {
        requests.push_back({rect, redraw, control});
        return 0;
    }
    long OnBaseMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override
    {
        notes.push_back({id, code, wParam, lParam});
        return 0;
    }
};

// Runs the event loop until pred holds or timeoutMs passed.
inline bool SpinUntil(const std::function<bool()>& pred, int timeoutMs = 2000)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // Each pass processes events for at most 10 ms, so pred is checked again often and the
        // timeout is overshot by about that much at most.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline QRgb Pixel(const QImage& image, int x, int y)
{
    // Converting to ARGB32 means premultiplied or other formats return plain colour values, and
    // tests compare them directly.
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

}  // namespace oxatest
