/*
 * Records key events into a macro event list. Start resets the state and sets the delay mode and
 * the budget. OnHookEvent names each hook record through the key capture and appends it, putting
 * the pause since the previous event into the previous row and tracking which keys are held. Stop
 * appends a key-up for every key still held. The held keys and the last time carry over between
 * calls, and every record is ignored until Start has run.
 */
#include "features/macros/macro_recorder.h"

#include <algorithm>

void MacroRecorder::Start(int delayType, int fixedDelay, int budget)
{
    m_capture.Reset();
    m_held.clear();
    m_lastTime.reset();
    m_delayType = delayType;
    m_fixedDelay = fixedDelay;
    m_budget = budget;
    m_recording = true;
}

CapturedKey MacroRecorder::TranslateHookEvent(const LowLevelKeyEvent& event)
{
    return m_capture.CapturedKeyName(event.kind, event.key.virtualKey, event.key.scanCode, event.Flags());
}

MacroRecorder::Result MacroRecorder::AddRecordedEvent(const CapturedKey& key, uint32_t timeMs, MacroEventList& list)
{
    int type;
    switch (key.kind) {
    case KeyEventKind::Press: type = MacroEventType::kKeyDown; break;
    case KeyEventKind::Release: type = MacroEventType::kKeyUp; break;
    case KeyEventKind::Repeat: type = MacroEventType::kRepeat; break;
    default: return Result::kIgnored;
    }
    // Unsigned difference: right across a wrap of the clock.
    const int measured = m_lastTime ? int(std::min<uint32_t>(timeMs - *m_lastTime, kMaxRecordedPause)) : 0;
    // The measured pause is taken before m_lastTime is overwritten; the first event has nothing
    // before it, so no row gets a pause.
    const bool first = !m_lastTime;
    m_lastTime = timeMs;
    int pause = 0;
    // Example: delay type 1, previous event at 1000 ms, this one at 1250 ms: the previous row gets
    // 250. Delay type 2 leaves the pause at 0, and SetLastDelay is skipped.
    if (!first) {
        if (m_delayType == 1) pause = measured;
        else if (m_delayType == 3) pause = m_fixedDelay;
    }
    if (pause != 0) list.SetLastDelay(pause);
    list.Append({key.name, type, key.virtualKey, 0});

    // A repeat neither adds nor removes a held key; a key-up removes every held entry with that
    // virtual key.
    if (type == MacroEventType::kKeyDown) {
        m_held.push_back({key.virtualKey, key.name});
    } else if (type == MacroEventType::kKeyUp) {
        std::erase_if(m_held, [&](const HeldKey& h) { return h.virtualKey == key.virtualKey; });
    }
    // The key-ups a stop adds must fit as well.
    if (list.Count() + int(m_held.size()) >= m_budget) return Result::kBudgetReached;
    // Example: budget 50, 47 rows and 2 keys held make 49, so the event is added; the next press
    // makes 48 + 3 = 51 and reports kBudgetReached.
    return Result::kAdded;
}

MacroRecorder::Result MacroRecorder::OnHookEvent(const LowLevelKeyEvent& event, uint32_t timeMs, MacroEventList& list)
{
    if (!m_recording) return Result::kIgnored;
    return AddRecordedEvent(TranslateHookEvent(event), timeMs, list);
}

void MacroRecorder::Stop(MacroEventList& list)
{
    if (!m_recording) return;
    m_recording = false;
    // Reverse order releases the last-pressed key first; each key-up carries a pause of 0.
    for (auto it = m_held.rbegin(); it != m_held.rend(); ++it)
        list.Append({it->name, MacroEventType::kKeyUp, it->virtualKey, 0});
    m_held.clear();
    m_capture.Reset();
    m_lastTime.reset();
}
