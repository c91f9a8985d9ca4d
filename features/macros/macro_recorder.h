#pragma once
// The macro recorder: turns the key capture's records into list rows with
// the pauses between them, keeps the recording within its budget, and
// releases the keys still held when it stops, so that no recorded macro
// leaves a key down. Times are handed in (milliseconds of a monotonic
// clock that may wrap), so the pauses are the events' own, not the time the
// UI thread got round to them.
#include <cstdint>
#include <optional>
#include <vector>

#include "device/key_names.h"
#include "features/macros/macro_event_list.h"
#include "platform/low_level_key.h"

constexpr int kMaxRecordedPause = 31000;

class MacroRecorder {
public:
    enum class Result { kIgnored, kAdded, kBudgetReached };

    // delayType: 1 measured pauses, 2 none, 3 `fixedDelay` each. The list
    // is expected empty (the caller clears it).
    void Start(int delayType, int fixedDelay, int budget);
    bool Recording() const { return m_recording; }

    // Names the record and keeps the held keys (a press of a key already
    // held is an auto-repeat); ignored when it names no key.
    CapturedKey TranslateHookEvent(const LowLevelKeyEvent& event);
    // Appends a translated key; the pause since the previous event goes
    // into the previous row. kBudgetReached: the events and the keys still
    // held fill the budget, the caller stops.
    Result AddRecordedEvent(const CapturedKey& key, uint32_t timeMs, MacroEventList& list);
    // Both steps for one record (nothing when not recording).
    Result OnHookEvent(const LowLevelKeyEvent& event, uint32_t timeMs, MacroEventList& list);
    // Ends the recording: a key-up (pause 0) for every key still held.
    void Stop(MacroEventList& list);

private:
    struct HeldKey {
        int virtualKey;
        CString name;
    };
    KeyCaptureState m_capture;
    std::vector<HeldKey> m_held;  // in press order
    std::optional<uint32_t> m_lastTime;
    bool m_recording = false;
    int m_delayType = 1;
    int m_fixedDelay = 10;
    int m_budget = 0;
};
