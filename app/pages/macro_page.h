#pragma once
// The macro page (page container 56): the macro list with its buttons, the
// event list with its move, delete, record and save buttons, the hand-made
// event group and the playback group, glued to the macro page logic. The
// page is the logic's view and task sink; recording runs through a
// keyboard grab of the main window.
#include <functional>
#include <memory>

#include "app/pages/record_list_events.h"
#include "app/window/main_page.h"
#include "features/macros/macro_page_logic.h"
#include "features/macros/macro_page_view.h"

namespace OXA {
class CImageButton;
class CRadioButton;
class CRecordList;
class MButton;
class MComboBox;
class MControl;
class MDialog;
class MEdit;
class MListBox;
class MText;
}  // namespace OXA

class KeyCaptureHook;
class QObject;

class MacroPage final : public MainPage, public MacroPageView, public MacroTaskSink {
public:
    using Post = std::function<void(std::function<void()>)>;
    struct Tasks {
        // Queues the task and shows the wait window until the worker ran or
        // dropped it (modal).
        std::function<void(int)> queueAndWait;
        // A macro went with its key bindings.
        std::function<void()> macroDeleted;
    };

    MacroPage(Tasks tasks, Post postToUi);
    ~MacroPage() override;

    // --- MainPage (UI thread) ----------------------------------------------
    int PageId() const override;
    void Create(OXA::MDialog& window, OXA::MTabLayout& container) override;
    void Layout(OXA::CRect container) override;
    bool OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    bool OnMenuMessage(unsigned message, unsigned itemId) override;
    void OnHidden() override;
    void ApplyLanguage() override;

    // --- worker ------------------------------------------------------------
    // Task 5: the page from the store (on the UI thread).
    void Reload();
    // The keyboard refused the macro set (said on the UI thread).
    void ReportRefused();
    MacroPageLogic& Logic() { return *m_logic; }

    // --- MacroPageView -------------------------------------------------------
    void ClearMacros() override;
    void AddMacro(const CString& text, int macroId) override;
    int MacroCount() const override;
    std::vector<CString> MacroTexts() const override;
    int MacroIdAt(int index) const override;
    void SetMacroText(int index, const CString& text) override;
    void RemoveMacro(int index) override;
    int SelectedMacroIndex() const override;
    void SelectMacroIndex(int index) override;
    void StartRename() override;
    void EnableEditor(bool enabled) override;
    MacroEventList& Events() override { return m_events; }
    void SetInsertPosition(int position) override;
    int InsertPosition() const override;
    void SetEventChoice(EventChoice choice) override;
    EventChoice CurrentEventChoice() const override;
    void SetKeyFieldText(const CString& text) override;
    CString KeyFieldText() const override;
    void SelectMouseButton(int value) override;
    int MouseButton() const override;
    CString MouseButtonText() const override;
    void SetPauseFieldText(const CString& text) override;
    CString PauseFieldText() const override;
    void SetPlayTimesText(const CString& text) override;
    CString PlayTimesText() const override;
    void SetDelayType(int delayType) override;
    int DelayType() const override;
    void SetFixedDelayText(const CString& text) override;
    CString FixedDelayText() const override;
    void EnableFixedDelay(bool enabled) override;
    void ShowRecording(bool recording) override;
    void StartKeyGrab() override;
    void StopKeyGrab() override;
    void ShowMessage(int text, int caption) override;
    void ShowPasteMenu() override;

    // --- MacroTaskSink ---------------------------------------------------------
    void QueueMacroSend() override;
    void MacroDeleted() override;

private:
    void Handle(unsigned id, unsigned code, unsigned wParam);
    void SetTexts();
    void ApplyEnabled();
    void StartFieldCapture();
    void StopFieldCapture();
    OXA::MControl* Control(unsigned id) const;

    Tasks m_tasks;
    Post m_post;
    std::unique_ptr<MacroPageLogic> m_logic;
    RecordListEvents m_events;
    std::unique_ptr<KeyCaptureHook> m_grab;        // recording
    std::unique_ptr<KeyCaptureHook> m_fieldHook;   // key field capture
    std::unique_ptr<QObject> m_hideWatch;
    bool m_editorEnabled = false;
    bool m_recording = false;
    EventChoice m_choice = EventChoice::kKey;
    int m_delayType = 1;

    OXA::MDialog* m_window = nullptr;
    OXA::MTabLayout* m_page = nullptr;
    OXA::MListBox* m_macros = nullptr;
    OXA::CRecordList* m_list = nullptr;
    OXA::MComboBox* m_position = nullptr;
    OXA::MComboBox* m_mouse = nullptr;
    OXA::MEdit* m_keyField = nullptr;
    OXA::MEdit* m_pauseField = nullptr;
    OXA::MEdit* m_playTimes = nullptr;
    OXA::MEdit* m_fixedDelay = nullptr;
    OXA::CRadioButton* m_choices[3] = {};
    OXA::CRadioButton* m_delayTypes[3] = {};
};
