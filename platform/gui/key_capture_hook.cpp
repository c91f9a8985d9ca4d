#include "platform/gui/key_capture_hook.h"

#include <QKeyEvent>
#include <QWindow>

namespace {

KeyCaptureHook* g_active = nullptr;  // UI thread only
constexpr quint32 kX11NumLockMask = 0x10;  // Mod2

}  // namespace

KeyCaptureHook::KeyCaptureHook(QWindow* window, Grab grab) : m_window(window), m_grab(grab)
{
    g_active = this;
    if (!window) return;
    window->installEventFilter(this);
    if (grab != Grab::kNone) m_grabbing = window->setKeyboardGrabEnabled(true);
}

void KeyCaptureHook::Stop()
{
    if (g_active == this) g_active = nullptr;
    ReleaseGrab();
}

KeyCaptureHook::~KeyCaptureHook()
{
    if (g_active == this) g_active = nullptr;
    if (m_window) m_window->removeEventFilter(this);
    ReleaseGrab();
}

KeyCaptureHook* KeyCaptureHook::Active() { return g_active; }

void KeyCaptureHook::Subscribe(QObject* window, unsigned message, Subscriber subscriber)
{
    m_subscribers.push_back({QPointer<QObject>(window), message, std::move(subscriber)});
}

void KeyCaptureHook::ReleaseGrab()
{
    if (m_grabbing && m_window) m_window->setKeyboardGrabEnabled(false);
    m_grabbing = false;
}

bool KeyCaptureHook::Deliver(const LowLevelKeyEvent& event)
{
    if (g_active != this) return false;
    bool swallowed = false;
    // A subscriber may subscribe others meanwhile: by index.
    for (size_t i = 0; i < m_subscribers.size(); ++i) {
        const Entry entry = m_subscribers[i];
        if (!entry.window || !entry.subscriber) continue;
        if (entry.subscriber(entry.message, event) != 0) swallowed = true;
        if (g_active != this) break;  // the subscriber ended the capture
    }
    return swallowed;
}

bool KeyCaptureHook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || g_active != this) return false;
    switch (event->type()) {
    case QEvent::FocusOut:
        if (m_grab != Grab::kHeld) ReleaseGrab();
        return false;
    case QEvent::ShortcutOverride: return true;  // no shortcut sees a captured key
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool press = event->type() == QEvent::KeyPress;
        // Auto-repeat arrives as release + press pairs: the releases are
        // dropped, so a held key gives one down, repeated downs, one up.
        if (!press && key->isAutoRepeat()) return true;
        const bool numLock = (key->nativeModifiers() & kX11NumLockMask) != 0;
        // Alt held besides the key itself (the event's modifiers include the
        // key's own change on some platforms; the table's kinds sort that out).
        const bool altHeld = (key->modifiers() & Qt::AltModifier) != 0;
        std::optional<LowLevelKeyEvent> record =
            MakeLowLevelKeyEvent(int(key->nativeScanCode()), press, altHeld, numLock);
        if (!record) return false;
        // The event's own time: a busy UI thread does not stretch pauses.
        record->timeMs = uint32_t(key->timestamp());
        return Deliver(*record);
    }
    default: return false;
    }
}
