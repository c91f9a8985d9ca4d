#pragma once
// What the macro logic does to the macro page's controls. The page
// implements it over its oxa controls, tests with a recording fake. Setters
// never raise the control's own notification; UI thread only.
#include <optional>
#include <vector>

#include "features/macros/macro_event_list.h"
#include "platform/cstring.h"

// The hand-made event choices (radio group "MACRO_EVENT").
enum class EventChoice { kKey = 0, kMouse = 1, kPause = 2 };

class MacroPageView {
public:
    virtual ~MacroPageView() = default;

    // --- macro list (item data = macro id) ---------------------------------
    virtual void ClearMacros() = 0;
    virtual void AddMacro(const CString& text, int macroId) = 0;
    virtual int MacroCount() const = 0;
    virtual std::vector<CString> MacroTexts() const = 0;
    virtual int MacroIdAt(int index) const = 0;
    virtual void SetMacroText(int index, const CString& text) = 0;
    virtual void RemoveMacro(int index) = 0;
    virtual int SelectedMacroIndex() const = 0;  // -1: none
    virtual void SelectMacroIndex(int index) = 0;
    // In-place edit of the selected item's name.
    virtual void StartRename() = 0;

    // --- editor -----------------------------------------------------------
    virtual void EnableEditor(bool enabled) = 0;
    virtual MacroEventList& Events() = 0;
    virtual void SetInsertPosition(int position) = 0;  // 0 before, 1 after
    virtual int InsertPosition() const = 0;
    virtual void SetEventChoice(EventChoice choice) = 0;  // checks it, shows its field
    virtual EventChoice CurrentEventChoice() const = 0;
    virtual void SetKeyFieldText(const CString& text) = 0;
    virtual CString KeyFieldText() const = 0;
    virtual void SelectMouseButton(int value) = 0;  // 1..3
    virtual int MouseButton() const = 0;            // 1..3
    virtual CString MouseButtonText() const = 0;
    virtual void SetPauseFieldText(const CString& text) = 0;
    virtual CString PauseFieldText() const = 0;
    virtual void SetPlayTimesText(const CString& text) = 0;
    virtual CString PlayTimesText() const = 0;
    virtual void SetDelayType(int delayType) = 0;  // 1..3
    virtual int DelayType() const = 0;
    virtual void SetFixedDelayText(const CString& text) = 0;
    virtual CString FixedDelayText() const = 0;
    virtual void EnableFixedDelay(bool enabled) = 0;

    // --- recording ----------------------------------------------------------
    // Start hidden and stop shown, the other controls disabled; or back.
    virtual void ShowRecording(bool recording) = 0;
    // The keyboard grab that hands every key to the recorder.
    virtual void StartKeyGrab() = 0;
    virtual void StopKeyGrab() = 0;

    // --- modal ------------------------------------------------------------
    virtual void ShowMessage(int text, int caption) = 0;
    virtual void ShowPasteMenu() = 0;
};

// Where the macro page's sends go.
class MacroTaskSink {
public:
    virtual ~MacroTaskSink() = default;
    // Queues the send of the macros (task 8) and shows the wait window until
    // the worker ran or dropped it. Modal.
    virtual void QueueMacroSend() = 0;
    // A macro was deleted with its key bindings: the key page drops their marks.
    virtual void MacroDeleted() = 0;
};
