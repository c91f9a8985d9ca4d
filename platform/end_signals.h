#pragma once
// SIGINT and SIGTERM as an event of the UI thread's loop: the handler only
// writes a byte to a pipe, which a socket notifier watches. No timer polls
// for the signal, so a quiet program stays asleep.
#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

class EndSignals {
public:
    // Installs the handlers; onEnd runs on the thread that made this object
    // (with a running event loop) once per signal received.
    explicit EndSignals(std::function<void()> onEnd);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    std::function<void()> m_onEnd;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
