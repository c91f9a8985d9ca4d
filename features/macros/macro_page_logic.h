#pragma once
// The macro page's behaviour without its controls: the macro list, the
// event editor, recording, and the send that follows a change. UI thread
// only; the worker reaches the page through a posted reload.
#include <cstdint>
#include <functional>

#include "features/macros/macro_page_view.h"
#include "features/macros/macro_recorder.h"

class DataStore;

using MacroTextLookup = std::function<CString(int number)>;

// Language texts of the page's messages.
namespace MacroText {
constexpr int kMacros = 52;           // caption of the list's messages
constexpr int kRecordingCaption = 360;
constexpr int kMemoryFull = 361;      // recording refused
constexpr int kMemoryLow = 362;       // recording near / at the limit
constexpr int kDefaultName = 331;
constexpr int kTooManyMacros = 1020;  // new or paste at 100 macros
constexpr int kMacroNoRoom = 1021;    // new or paste beyond the memory
constexpr int kEventsNoRoom = 1022;   // insert beyond the memory
constexpr int kEmptyName = 1023;      // rename to nothing
constexpr int kSendRefused = 1024;    // the keyboard cannot take the set
}  // namespace MacroText

class MacroPageLogic {
public:
    MacroPageLogic(DataStore& store, MacroPageView& view, MacroTaskSink& tasks, MacroTextLookup text);

    // Both lists from the store, editor disabled, no copy source.
    void LoadPage();
    // The texts of the current language: the display names again.
    void ApplyLanguage();

    // --- macro list ---------------------------------------------------------
    void OnMacroSelected();
    void LoadMacroEditor(int macroId);
    void NewMacro();
    void DeleteMacro();
    void CopyMacro();
    // The list's right button (it selected the row under it): the editor
    // follows, then the paste menu when there is a copy source.
    void OnMacroListRightClick();
    void PasteMacro();
    void StartRename();
    void OnRenameEnded(int index, const CString& text);

    // --- editor -------------------------------------------------------------
    void OnEventChoice(EventChoice choice);
    void OnDelayTypeChoice(int delayType);
    // A key captured for the key field (only presses name a key).
    void OnKeyFieldKey(const LowLevelKeyEvent& event);
    void InsertEventPair();
    void MoveEventUp();
    void MoveEventDown();
    void DeleteEvent();
    void OnDelayEdited();  // the list's in-place edit changed a pause
    void SaveMacroEvents();
    void SaveMacroPlayback();

    // --- recording ----------------------------------------------------------
    void StartMacroRecording();
    void StopMacroRecording();
    // A key of the grab while recording; true when it was taken.
    bool OnRecordedKey(const LowLevelKeyEvent& event, uint32_t timeMs);
    bool Recording() const { return m_recorder.Recording(); }
    // The page was left (page switch, hidden window, home view).
    void OnPageLeft();

    // --- worker -------------------------------------------------------------
    // The keyboard refused the set (posted to the UI thread).
    void OnSendRefused();

    int CapturedKey() const { return m_capturedKey; }

private:
    int SelectedMacroId() const;
    CString DisplayName(const CString& stored) const;
    // Macros and events stored, with the editor's list standing for the
    // selected macro's stored events.
    void CountMacros(int& macros, int& events) const;
    void InsertPair(const MacroListEvent& down, const MacroListEvent& up);
    void ClearEditor();

    DataStore& m_store;
    MacroPageView& m_view;
    MacroTaskSink& m_tasks;
    MacroTextLookup m_text;
    MacroRecorder m_recorder;
    KeyCaptureState m_fieldCapture;
    int m_capturedKey = 0;
    int m_copySource = 0;
};
