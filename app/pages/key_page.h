#pragma once
// The key assignment page (page container 51): the profile list, the layer
// buttons, the keyboard picture and the function chooser, glued to the key
// page logic. The page is the logic's view and task sink; it runs the
// actions a pressed key asks of the computer.
#include <functional>
#include <memory>

#include "app/window/main_page.h"
#include "features/keys/key_action_lookup.h"
#include "features/keys/key_page_logic.h"
#include "features/keys/key_page_view.h"
#include "features/keys/key_task_sink.h"

namespace OXA {
class KeyboardCtrl;
class KeyFuncControl;
class KeyLayerButton;
class MButton;
class CImageButton;
class MDialog;
class MListBox;
class MText;
}  // namespace OXA

class KeyActionRunner;

class KeyPage final : public MainPage, public KeyPageView, public KeyTaskSink {
public:
    using Post = std::function<void(std::function<void()>)>;

    // queueTask: the worker's queue; postToUi: hands work to the UI thread;
    // showWait: the wait dialog over the window until the worker closes it
    // (modal); actions: where key actions reach the computer.
    KeyPage(std::function<void(int)> queueTask, Post postToUi, std::function<void(int task)> showWait,
            KeyActionRunner& actions);
    ~KeyPage() override;

    // --- MainPage (UI thread) ----------------------------------------------
    int PageId() const override;
    void Create(OXA::MDialog& window, OXA::MTabLayout& container) override;
    void Layout(OXA::CRect container) override;
    bool OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    bool OnMenuMessage(unsigned message, unsigned itemId) override;
    bool RunKeyAction(int value) override;
    void OnLayoutLoaded(const LayoutFile& layout) override;
    void ApplyLanguage() override;

    // --- worker ------------------------------------------------------------
    // Task 5: the profile list and the page from the store (on the UI thread).
    void Reload();
    KeyPageLogic& Logic() { return *m_logic; }

    // --- KeyPageView -----------------------------------------------------------
    void ClearProfiles() override;
    void AddProfile(const CString& text, int profile) override;
    void SelectProfile(int profile) override;
    std::optional<int> SelectedProfile() const override;
    void RemoveProfile(int profile) override;
    void SetProfileText(int profile, const CString& text) override;
    void CheckChooserItem(int itemData, int value2, int value3) override;
    std::optional<ChooserItem> CurrentChooserItem() const override;
    void ClearKeyMarks() override;
    void MarkKey(int keyCode, bool marked) override;
    void SetKeyTip(int keyCode, const CString& label, const CString& body) override;
    void ClearKeyTip(int keyCode) override;
    void SetLockedKeys(const std::vector<int>& locked) override;
    void EnablePicture(bool enabled) override;
    void RepaintPicture() override;
    void ShowLayer(int layer) override;
    void CheckFnSwitch(int value) override;
    void ShowMessage(int text, int caption) override;
    void ShowKeyMenu() override;
    bool RunCustomKeyDialog(int keyCode, int profile, int layer) override;
    void ShowWaitDialog() override;

    // --- KeyTaskSink -----------------------------------------------------------
    void QueueTask(int task) override;

private:
    void Handle(unsigned id, unsigned code);
    void SetTexts();
    void FillPicture(const LayoutFile& layout);
    void RunAction(const KeyActionRecord& action);

    std::function<void(int)> m_queueTask;
    Post m_post;
    std::function<void(int)> m_showWait;
    KeyActionRunner& m_actions;
    std::unique_ptr<KeyPageLogic> m_logic;
    int m_lastTask = 0;  // the task the next wait dialog waits for

    OXA::MDialog* m_window = nullptr;
    OXA::MTabLayout* m_page = nullptr;
    OXA::MListBox* m_profiles = nullptr;
    OXA::CImageButton* m_profileButtons[5] = {};  // add, delete, rename, import, export
    OXA::MText* m_hint = nullptr;
    OXA::KeyboardCtrl* m_picture = nullptr;
    OXA::KeyFuncControl* m_chooser = nullptr;
    OXA::MButton* m_layerButtons[2] = {};
    OXA::KeyLayerButton* m_fnSwitch[2] = {};
    bool m_hasFnLayer = false;
};
