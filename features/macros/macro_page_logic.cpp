/*
 * Drives the macro page without its controls: the macro list, the event editor, recording, and the
 * stored macros and events. Every change to the event list is written through SaveMacroEvents,
 * which also stores the playback settings and queues a macro send. The editor always shows the
 * selected macro: selecting, deleting and right-clicking reload it through LoadMacroEditor, which
 * first resets every field with ClearEditor. Room checks use CountMacros, which counts the
 * editor's unsaved rows in place of the selected macro's stored events. Recording is stopped
 * before a page reload, a delete or leaving the page, and stopping saves what was recorded.
 */
#include "features/macros/macro_page_logic.h"

#include <algorithm>

#include "features/keys/macro_display_name.h"
#include "features/macros/event_placement.h"
#include "features/macros/macro_names.h"
#include "features/macros/macro_room.h"
#include "store/data_store.h"

namespace {

constexpr int kMaxPause = 0xFFFF;  // the keyboard's pause entry is 16 bits
constexpr int kDefaultPause = 10;
constexpr int kHandMadePause = 10;

// Pauses are clamped to 16 bits: -3 becomes 0 and 70000 becomes 65535.
int ClampPause(int pause) { return std::clamp(pause, 0, kMaxPause); }

// The fixed pause field: empty or not a number counts as the default.
int FixedPauseOf(const CString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // For example, " 25 " gives 25, an empty or non-numeric field gives 10, and "99999" gives
    // 65535.
    return ok ? ClampPause(value) : kDefaultPause;
}

}  // namespace

MacroPageLogic::MacroPageLogic(DataStore& store, MacroPageView& view, MacroTaskSink& tasks, MacroTextLookup text)
    : m_store(store), m_view(view), m_tasks(tasks), m_text(std::move(text))
{
}

CString MacroPageLogic::DisplayName(const CString& stored) const
{
    // Default names show the current language's word through MacroDisplayName.
    return MacroDisplayName(stored, m_text(MacroText::kDefaultName));
}

int MacroPageLogic::SelectedMacroId() const
{
    const int index = m_view.SelectedMacroIndex();
    // An id of 0 means no macro; every caller tests for id > 0.
    return index < 0 ? 0 : m_view.MacroIdAt(index);
}

void MacroPageLogic::CountMacros(int& macros, int& events) const
{
    // The lock spans both counts, so they describe the same store state.
    std::lock_guard lock(m_store.Lock());
    std::vector<MacroRecord> list;
    macros = m_store.ListMacros(list);
    events = m_store.CountAllMacroEvents();
    // The editor's rows replace the selected macro's stored count. For example, a stored total of
    // 40, of which the selected macro has 5, with 8 rows in the editor gives 43.
    if (const int id = SelectedMacroId(); id > 0)
        events += m_view.Events().Count() - m_store.CountMacroEvents(id);
}

void MacroPageLogic::LoadPage()
{
    // Stopping first saves a recording into the still-selected macro before its list is cleared.
    StopMacroRecording();
    m_view.ClearMacros();
    m_view.Events().Clear();
    m_view.EnableEditor(false);
    std::vector<MacroRecord> macros;
    m_store.ListMacros(macros);
    for (const MacroRecord& m : macros) m_view.AddMacro(DisplayName(m.name), m.macro_id);
    // The list was rebuilt, so an earlier copy is forgotten.
    m_copySource = 0;
}

void MacroPageLogic::ApplyLanguage()
{
    std::vector<MacroRecord> macros;
    m_store.ListMacros(macros);
    // Items are matched by id, not position; an item whose id is no longer stored keeps its text.
    for (int i = 0; i < m_view.MacroCount(); ++i) {
        const int id = m_view.MacroIdAt(i);
        for (const MacroRecord& m : macros)
            if (m.macro_id == id) m_view.SetMacroText(i, DisplayName(m.name));
    }
}

void MacroPageLogic::OnMacroSelected()
{
    const int id = SelectedMacroId();
    // With no selection, the editor is disabled and emptied so that no stale events stay visible.
    if (id <= 0) {
        m_view.EnableEditor(false);
        m_view.Events().Clear();
        return;
    }
    m_view.EnableEditor(true);
    LoadMacroEditor(id);
}

void MacroPageLogic::ClearEditor()
{
    m_view.Events().Clear();
    m_view.SetInsertPosition(0);
    m_view.SetEventChoice(EventChoice::kKey);
    m_view.SetKeyFieldText(CString());
    m_capturedKey = 0;
    m_view.SetPlayTimesText(QStringLiteral("1"));
    m_view.SetDelayType(1);
    m_view.SetFixedDelayText(QStringLiteral("10"));
    m_view.EnableFixedDelay(false);
    // Clearing the copy source here is why OnMacroListRightClick saves and restores it around the
    // reload.
    m_copySource = 0;
}

void MacroPageLogic::LoadMacroEditor(int macroId)
{
    ClearEditor();
    MacroRecord macro;
    // If the macro is not found, the editor stays in its cleared state.
    if (!m_store.GetMacro(macroId, macro)) return;
    m_view.SetPlayTimesText(QString::number(macro.play_times));
    // A stored delay type outside 1..3 shows as 1.
    const int type = macro.delay_type >= 1 && macro.delay_type <= 3 ? macro.delay_type : 1;
    m_view.SetDelayType(type);
    // Only type 3 fills and enables the fixed pause; otherwise the field keeps ClearEditor's
    // disabled "10".
    if (type == 3) {
        m_view.SetFixedDelayText(QString::number(macro.delay_time));
        m_view.EnableFixedDelay(true);
    }
    std::vector<MacroEventRecord> events;
    m_store.ListMacroEvents(macroId, events);
    for (const MacroEventRecord& e : events) m_view.Events().Append({e.desc, e.type, e.value, e.delay_time});
}

void MacroPageLogic::NewMacro()
{
    int macros = 0, events = 0;
    CountMacros(macros, events);
    // Both room checks run before anything is stored; a new macro adds no events.
    if (macros >= kMaxMacros) return m_view.ShowMessage(MacroText::kTooManyMacros, MacroText::kMacros);
    if (!MacroFits(macros, events, 0)) return m_view.ShowMessage(MacroText::kMacroNoRoom, MacroText::kMacros);
    const CString name = NewMacroName(m_text(MacroText::kDefaultName), m_view.MacroCount());
    const int id = m_store.InsertMacro(name);
    // If the store refuses the insert, the list stays unchanged.
    if (id <= 0) return;
    m_view.AddMacro(DisplayName(name), id);
    // The new macro is the list's last item.
    m_view.SelectMacroIndex(m_view.MacroCount() - 1);
    LoadMacroEditor(id);
    m_view.EnableEditor(true);
}

void MacroPageLogic::DeleteMacro()
{
    StopMacroRecording();
    // The index is read before RemoveMacro, because the selection is derived from it afterwards.
    const int index = m_view.SelectedMacroIndex();
    const int id = SelectedMacroId();
    // A failed store delete leaves the list and the editor untouched.
    if (id <= 0 || !m_store.DeleteMacro(id)) return;
    if (m_copySource == id) m_copySource = 0;
    m_view.RemoveMacro(index);
    // The one before (the new first when the first went) is selected and
    // loaded, so the editor never shows another macro's events.
    if (m_view.MacroCount() == 0) {
        m_view.Events().Clear();
        m_view.EnableEditor(false);
    } else {
        // For example, deleting index 3 selects index 2, and deleting index 0 selects the new
        // index 0.
        m_view.SelectMacroIndex(std::max(0, index - 1));
        LoadMacroEditor(SelectedMacroId());
        m_view.EnableEditor(true);
    }
    m_tasks.MacroDeleted();
    // The later macros moved up one position: keys and area are sent again.
    m_tasks.QueueMacroSend();
}

void MacroPageLogic::CopyMacro()
{
    // Only the id is kept; PasteMacro reads the source from the store at paste time, so edits made
    // after the copy are included.
    if (const int id = SelectedMacroId(); id > 0) m_copySource = id;
}

void MacroPageLogic::OnMacroListRightClick()
{
    // The right button selects too: the editor follows it, so that a save
    // cannot store one macro's events under another. The copy source stays
    // for the paste the menu offers.
    const int source = m_copySource;
    OnMacroSelected();
    m_copySource = source;
    if (m_copySource > 0) m_view.ShowPasteMenu();
}

void MacroPageLogic::PasteMacro()
{
    MacroRecord source;
    // A source deleted since the copy fails GetMacro, and nothing is pasted.
    if (m_copySource <= 0 || !m_store.GetMacro(m_copySource, source)) return;
    std::vector<MacroEventRecord> events;
    m_store.ListMacroEvents(m_copySource, events);
    int macros = 0, allEvents = 0;
    CountMacros(macros, allEvents);
    if (macros >= kMaxMacros) return m_view.ShowMessage(MacroText::kTooManyMacros, MacroText::kMacros);
    // The room check counts the copied events too.
    if (!MacroFits(macros, allEvents, int(events.size())))
        return m_view.ShowMessage(MacroText::kMacroNoRoom, MacroText::kMacros);
    MacroRecord copy = source;
    // The copy gets the first free name in the series "<source name> - 1", "<source name> - 2",
    // and so on, compared with the list's shown texts.
    copy.name = MakeUniqueMacroName(source.name + QStringLiteral(" -"), m_view.MacroTexts());
    // The source's playback settings are copied with it. The new item is not selected, so the
    // editor keeps showing the current macro.
    const int id = m_store.InsertMacroWithSettings(copy);
    if (id <= 0) return;
    m_view.AddMacro(DisplayName(copy.name), id);
    m_store.ReplaceMacroEvents(id, events);
}

void MacroPageLogic::StartRename()
{
    if (SelectedMacroId() > 0) m_view.StartRename();
}

void MacroPageLogic::OnRenameEnded(int index, const CString& text)
{
    if (index < 0 || index >= m_view.MacroCount()) return;
    const int id = m_view.MacroIdAt(index);
    MacroRecord stored;
    if (!m_store.GetMacro(id, stored)) return;
    // An empty name is refused, and the item shows its stored name again.
    if (text.isEmpty()) {
        m_view.ShowMessage(MacroText::kEmptyName, MacroText::kMacros);
        m_view.SetMacroText(index, DisplayName(stored.name));
        return;
    }
    // If the rename fails in the store, the item shows the stored name again.
    m_view.SetMacroText(index, DisplayName(m_store.RenameMacro(id, text) ? text : stored.name));
}

void MacroPageLogic::OnEventChoice(EventChoice choice)
{
    m_view.SetEventChoice(choice);
    switch (choice) {
    case EventChoice::kKey:
        m_view.SetKeyFieldText(CString());
        m_capturedKey = 0;
        break;
    // Switching to the mouse choice preselects button 1.
    case EventChoice::kMouse: m_view.SelectMouseButton(1); break;
    case EventChoice::kPause: m_view.SetPauseFieldText(CString()); break;
    }
}

void MacroPageLogic::OnDelayTypeChoice(int delayType)
{
    m_view.SetDelayType(delayType);
    // The fixed pause field is enabled only for delay type 3.
    m_view.EnableFixedDelay(delayType == 3);
}

void MacroPageLogic::OnKeyFieldKey(const LowLevelKeyEvent& event)
{
    const ::CapturedKey key =
        m_fieldCapture.CapturedKeyName(event.kind, event.key.virtualKey, event.key.scanCode, event.Flags());
    // Releases are ignored, so the field keeps the key that was last pressed.
    if (key.kind != KeyEventKind::Press && key.kind != KeyEventKind::Repeat) return;
    // The insert uses m_capturedKey; the field's text is only the shown name.
    m_capturedKey = key.virtualKey;
    m_view.SetKeyFieldText(key.name);
}

void MacroPageLogic::InsertPair(const MacroListEvent& down, const MacroListEvent& up)
{
    int macros = 0, events = 0;
    CountMacros(macros, events);
    // The pair needs room for two events.
    if (!EventsFit(macros, events, 2)) return m_view.ShowMessage(MacroText::kEventsNoRoom, MacroText::kMacros);
    MacroEventList& list = m_view.Events();
    // Any insert position other than 1 counts as before.
    const auto position = InsertPosition(m_view.InsertPosition() == 1 ? 1 : 0);
    const int at = PairInsertIndex(position, list.Selected(), list.Count());
    list.Insert(at, down);
    // The up event goes directly after the down event.
    list.Insert(at + 1, up);
    SaveMacroEvents();
}

void MacroPageLogic::InsertEventPair()
{
    // While recording, the list belongs to the recorder, so hand-made events are refused.
    if (SelectedMacroId() <= 0 || Recording()) return;
    switch (m_view.CurrentEventChoice()) {
    case EventChoice::kKey: {
        if (m_capturedKey == 0) return;  // no key captured: nothing to insert
        const CString name = m_view.KeyFieldText();
        InsertPair({name, MacroEventType::kKeyDown, m_capturedKey, kHandMadePause},
                   {name, MacroEventType::kKeyUp, m_capturedKey, kHandMadePause});
        return;
    }
    case EventChoice::kMouse: {
        const int button = m_view.MouseButton();
        if (button < 1 || button > 3) return;
        const CString name = m_view.MouseButtonText();
        InsertPair({name, MacroEventType::kMouseDown, button, kHandMadePause},
                   {name, MacroEventType::kMouseUp, button, kHandMadePause});
        return;
    }
    case EventChoice::kPause: {
        const CString text = m_view.PauseFieldText().trimmed();
        // An empty pause field does nothing. Text that is not a number gives a pause of 0.
        if (text.isEmpty()) return;
        MacroEventList& list = m_view.Events();
        const auto position = InsertPosition(m_view.InsertPosition() == 1 ? 1 : 0);
        // When there is no target (an empty list, or before the first event), nothing changes but
        // the events are still saved.
        if (const std::optional<int> target = PauseTargetIndex(position, list.Selected(), list.Count()))
            list.SetDelay(*target, ClampPause(text.toInt()));
        SaveMacroEvents();
        return;
    }
    }
}

void MacroPageLogic::MoveEventUp()
{
    MacroEventList& list = m_view.Events();
    const int sel = list.Selected();
    // The top row and a missing selection cannot move up.
    if (sel <= 0 || sel >= list.Count()) return;
    list.Swap(sel, sel - 1);
    list.Select(sel - 1);
    SaveMacroEvents();
}

void MacroPageLogic::MoveEventDown()
{
    MacroEventList& list = m_view.Events();
    const int sel = list.Selected();
    // The last row cannot move down.
    if (sel < 0 || sel >= list.Count() - 1) return;
    list.Swap(sel, sel + 1);
    list.Select(sel + 1);
    SaveMacroEvents();
}

void MacroPageLogic::DeleteEvent()
{
    MacroEventList& list = m_view.Events();
    const int sel = list.Selected();
    if (sel < 0 || sel >= list.Count()) return;
    list.Remove(sel);
    // The selection moves to the row that took the deleted row's place, or to the new last row. On
    // an empty list this selects -1.
    list.Select(std::min(sel, list.Count() - 1));
    SaveMacroEvents();
}

void MacroPageLogic::OnDelayEdited() { SaveMacroEvents(); }

void MacroPageLogic::SaveMacroEvents()
{
    // Stopping calls this function again once recording is off, so the recorded events are saved
    // exactly once.
    if (Recording()) return StopMacroRecording();  // which saves
    const int id = SelectedMacroId();
    if (id <= 0) return;
    const std::vector<MacroListEvent> rows = m_view.Events().Events();
    std::vector<MacroEventRecord> events;
    events.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        MacroEventRecord& e = events.emplace_back();
        e.macro_id = id;
        // record_index is the row's position, counted from 0.
        e.record_index = int(i);
        e.type = rows[i].type;
        e.value = rows[i].value;
        e.delay_time = ClampPause(rows[i].delay);
        e.desc = rows[i].text;
    }
    // One transaction: a failure keeps the stored events as they were.
    m_store.ReplaceMacroEvents(id, events);
    // Each event save also stores the playback settings and queues a send.
    SaveMacroPlayback();
}

void MacroPageLogic::SaveMacroPlayback()
{
    const int id = SelectedMacroId();
    if (id <= 0) return;
    MacroRecord r;
    r.macro_id = id;
    const int typed = m_view.PlayTimesText().trimmed().toInt();
    // Play times are kept to 1..99: "0" or non-numeric text gives 1 and "150" gives 99, and the
    // field is corrected to match.
    r.play_times = std::clamp(typed, 1, 99);
    if (r.play_times != typed) m_view.SetPlayTimesText(QString::number(r.play_times));
    r.delay_type = m_view.DelayType();
    if (r.delay_type < 1 || r.delay_type > 3) r.delay_type = 1;
    // Delay types 1 and 2 store the default pause of 10.
    r.delay_time = r.delay_type == 3 ? FixedPauseOf(m_view.FixedDelayText()) : kDefaultPause;
    m_store.UpdateMacroPlayback(r);
    m_tasks.QueueMacroSend();
}

void MacroPageLogic::StartMacroRecording()
{
    const int id = SelectedMacroId();
    if (Recording() || id <= 0) return;
    int macros = 0, events = 0;
    {
        // These counts lack CountMacros' editor adjustment, which is applied on the next lines.
        std::lock_guard lock(m_store.Lock());
        std::vector<MacroRecord> list;
        macros = m_store.ListMacros(list);
        events = m_store.CountAllMacroEvents();
    }
    const int own = m_view.Events().Count();
    // The total is the stored events minus the selected macro's stored ones plus the editor's
    // rows; `own` is passed separately as the rows the recording replaces.
    const int budget = RecordingBudget(macros, events - m_store.CountMacroEvents(id) + own, own);
    if (budget < kRecordingRefused)
        return m_view.ShowMessage(MacroText::kMemoryFull, MacroText::kRecordingCaption);
    if (budget < kRecordingLow) m_view.ShowMessage(MacroText::kMemoryLow, MacroText::kRecordingCaption);
    const int delayType = m_view.DelayType();
    const int fixed = delayType == 3 ? FixedPauseOf(m_view.FixedDelayText()) : kDefaultPause;
    m_view.ShowRecording(true);
    // The editor's rows are cleared, and the recorder fills the view's list.
    m_view.Events().Clear();
    // The budget is passed so the recorder reports when it is reached.
    m_recorder.Start(delayType, fixed, budget);
    m_view.StartKeyGrab();
}

void MacroPageLogic::StopMacroRecording()
{
    if (!Recording()) return;
    m_view.StopKeyGrab();
    // The recorder writes its events into the view's list before the save reads them.
    m_recorder.Stop(m_view.Events());
    m_view.ShowRecording(false);
    SaveMacroEvents();
}

bool MacroPageLogic::OnRecordedKey(const LowLevelKeyEvent& event, uint32_t timeMs)
{
    if (!Recording()) return false;
    // Reaching the budget stops and saves the recording before the warning is shown.
    if (m_recorder.OnHookEvent(event, timeMs, m_view.Events()) == MacroRecorder::Result::kBudgetReached) {
        StopMacroRecording();
        m_view.ShowMessage(MacroText::kMemoryLow, MacroText::kRecordingCaption);
    }
    // Returns true whenever recording was on, including when the budget ended it.
    return true;
}

void MacroPageLogic::OnPageLeft() { StopMacroRecording(); }

void MacroPageLogic::OnSendRefused() { m_view.ShowMessage(MacroText::kSendRefused, MacroText::kRecordingCaption); }
