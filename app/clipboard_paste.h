#pragma once
// Types a text into the focused window of the desktop: the text goes on
// the clipboard, Ctrl+V is pressed with synthetic key events (XTest), and
// 100 ms later released. The clipboard's earlier content (every format) is
// put back 500 ms after the release unless something replaced the text in
// the meantime; an empty clipboard is left empty. Everything runs on the UI
// thread's timers: nothing sleeps. Texts asked for while one is being typed
// follow it in order.
#include <QObject>
#include <deque>
#include <functional>
#include <memory>

#include "platform/cstring.h"

class QMimeData;

class ClipboardPaste : public QObject {
public:
    static constexpr int kHoldMs = 100;
    static constexpr int kRestoreMs = 500;

    // Presses (true) or releases (false) Ctrl+V; false when it cannot.
    using KeySender = std::function<bool(bool press)>;

    // Without a sender the keys go through XTest on the X display.
    explicit ClipboardPaste(KeySender sender = {});
    ~ClipboardPaste() override;

    // False (one line on standard error, the clipboard untouched) without
    // an X display with the XTest extension.
    bool Type(const CString& text);
    bool Busy() const { return m_busy; }

private:
    void Start();
    void Release();
    void Restore();
    bool SendKeys(bool press);

    KeySender m_sender;
    std::deque<CString> m_waiting;
    std::unique_ptr<QMimeData> m_saved;  // null: the clipboard was empty
    bool m_busy = false;
    bool m_replaced = false;  // the clipboard changed after our text went on it
    bool m_settingOurs = false;
};
