#pragma once
// Key capture for the key assignment dialog and macro recording: while a
// hook exists its window holds the keyboard grab (QWindow keyboard grab,
// which is XGrabKeyboard on X11), and every key event the window receives
// is turned into a low-level record and handed synchronously to the
// subscribers (see Grab for the choices). A subscriber answering non-zero swallows the event: no
// text, no focus move, no shortcut, no close on Escape or Alt+F4.
//
// At most one hook is active in the process: a new one replaces the old,
// which stops delivering. The grab ends when the window loses the focus and
// when the hook is destroyed. Wayland offers no grab: capture then covers
// the keys the focused window receives. UI thread only.
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "platform/low_level_key.h"

class QWindow;

class KeyCaptureHook : public QObject {
public:
    // message: the subscriber's message number (1654 for the key capture).
    using Subscriber = std::function<long(unsigned message, const LowLevelKeyEvent& event)>;

    enum class Grab {
        kNone,          // only the keys the focused window receives (a field)
        kWhileFocused,  // the grab, given up when the window loses the focus
        kHeld,          // the grab for the hook's whole life (recording): a
                        // window focused meanwhile gets no key
    };
    explicit KeyCaptureHook(QWindow* window, Grab grab = Grab::kWhileFocused);
    ~KeyCaptureHook() override;

    // The subscriber is called while `window` exists.
    void Subscribe(QObject* window, unsigned message, Subscriber subscriber);
    // The hook delivering now; null when none.
    static KeyCaptureHook* Active();
    bool Grabbing() const { return m_grabbing; }
    // Stops delivering and releases the grab at once; the hook may then be
    // destroyed later (from inside a subscriber it must be).
    void Stop();

    // Hands one record to the subscribers; true when one swallowed it.
    bool Deliver(const LowLevelKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QObject> window;
        unsigned message = 0;
        Subscriber subscriber;
    };
    void ReleaseGrab();

    QPointer<QWindow> m_window;
    std::vector<Entry> m_subscribers;
    bool m_grabbing = false;
    Grab m_grab = Grab::kWhileFocused;
};
