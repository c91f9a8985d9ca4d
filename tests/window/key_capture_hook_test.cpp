// The key capture: what reaches a subscriber from the window's key events
// (held keys with auto-repeat, the events' own times) and a stop from
// inside a delivery.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include "platform/gui/key_capture_hook.h"

namespace {

constexpr quint32 kXkbA = 38;

// Sends synchronously, so any subscriber has run before this returns and the checks right after
// see its results.
void SendKey(QWindow& window, QEvent::Type type, bool autoRepeat, ulong time)
{
    QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, kXkbA, 0, 0, u"a"_qs, autoRepeat);
    // The hook is expected to report this timestamp, not the time of delivery.
    event.setTimestamp(time);
    QCoreApplication::sendEvent(&window, &event);
}

}  // namespace

TEST(KeyCaptureHook, HeldKeyGivesOneDownRepeatedDownsOneUpWithTheEventsTimes)
{
    QWindow window;
    KeyCaptureHook hook(&window, KeyCaptureHook::Grab::kNone);
    std::vector<std::pair<int, uint32_t>> got;  // kind, time
    hook.Subscribe(&window, 1654, [&](unsigned, const LowLevelKeyEvent& e) {
        got.push_back({e.kind, e.timeMs});
        return 1L;
    });
    // Auto-repeat comes as release + press pairs flagged as repeats.
    SendKey(window, QEvent::KeyPress, false, 1000);
    // Each repeat arrives as a release and press flagged as repeats; only the press may show as a
    // down.
    SendKey(window, QEvent::KeyRelease, true, 1500);
    SendKey(window, QEvent::KeyPress, true, 1500);
    SendKey(window, QEvent::KeyRelease, true, 1530);
    SendKey(window, QEvent::KeyPress, true, 1530);
    SendKey(window, QEvent::KeyRelease, false, 1600);
    // Six events give four reports: the two repeated releases are dropped, leaving downs at 1000,
    // 1500 and 1530 and one up at 1600.
    EXPECT_EQ(got, (std::vector<std::pair<int, uint32_t>>{{kKeyDownMessage, 1000},
                                                          {kKeyDownMessage, 1500},
                                                          {kKeyDownMessage, 1530},
                                                          {kKeyUpMessage, 1600}}));
}

TEST(KeyCaptureHook, AStopFromInsideADeliveryEndsTheDeliveries)
{
    QWindow window;
    // On the heap because the subscriber itself schedules the hook's deletion with deleteLater.
    auto* hook = new KeyCaptureHook(&window, KeyCaptureHook::Grab::kNone);
    int calls = 0;
    hook->Subscribe(&window, 1654, [&](unsigned, const LowLevelKeyEvent&) {
        ++calls;
        hook->Stop();
        hook->deleteLater();
        return 1L;
    });
    SendKey(window, QEvent::KeyPress, false, 1);
    // Sent after the stop, so it must not reach the subscriber and calls stays at one.
    SendKey(window, QEvent::KeyPress, false, 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(KeyCaptureHook::Active(), nullptr);
    // Runs the posted deferred deletion, so the hook is gone before the window leaves scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
