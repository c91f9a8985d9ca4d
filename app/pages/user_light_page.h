#pragma once
// The user light page (page container 54): the list of named per-key colour
// sets, the keyboard picture whose keys the user picks and paints, and the
// colour group, glued to the user light logic. The page is the logic's view
// and task sink.
#include <functional>
#include <memory>

#include "app/window/main_page.h"
#include "features/lighting/user_light_logic.h"
#include "features/lighting/user_light_task_sink.h"
#include "features/lighting/user_light_view.h"

namespace OXA {
class CCheckButton;
class CColorButton;
class CImageButton;
class CirclePalette;
class KeyboardCtrl;
class MControl;
class MEdit;
class MListBox;
class MSlider;
class MText;
}  // namespace OXA

class UserLightPage final : public MainPage, public UserLightView, public UserLightTaskSink {
public:
    using Post = std::function<void(std::function<void()>)>;
    struct Tasks {
        std::function<void(int)> queue;         // the worker's queue
        std::function<void(int)> queueAndWait;  // queue with the wait window (modal)
        std::function<bool(int)> waiting;       // a task number still in the queue
    };

    UserLightPage(Tasks tasks, Post postToUi);
    ~UserLightPage() override;

    // --- MainPage (UI thread) ---------------------------------------------
    int PageId() const override;
    void Create(OXA::MDialog& window, OXA::MTabLayout& container) override;
    void Layout(OXA::CRect container) override;
    bool OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    void OnShown() override;
    void OnLayoutLoaded(const LayoutFile& layout) override;
    void ApplyLanguage() override;

    // --- worker -----------------------------------------------------------
    // Task 5: the page reloads from the store on the UI thread unless it
    // shows that store already.
    void Reload();
    UserLightLogic& Logic() { return *m_logic; }
    OXA::KeyboardCtrl* Picture() const { return m_picture; }

    // --- UserLightView ----------------------------------------------------
    void ClearSets() override;
    void AddSet(const CString& text, int id) override;
    int SetCount() const override;
    int SetIdAt(int index) const override;
    void SetTextAt(int index, const CString& text) override;
    void RemoveSetAt(int index) override;
    void SelectSetAt(int index) override;
    int SelectedIndex() const override;
    void EditSelectedName() override;
    void EnableEditing(bool enabled) override;
    void SetQuickSelect(QuickSelect box, bool checked) override;
    bool IsQuickSelected(QuickSelect box) const override;
    void SetAllKeysBlack() override;
    void SetKeyColour(int code, uint32_t colour) override;
    void ColourCheckedKeys(uint32_t colour) override;
    void CheckAllKeys(bool checked) override;
    void CheckKey(int code, bool checked) override;
    std::vector<PictureKey> PictureKeys() const override;
    void RepaintPicture() override;
    uint32_t WheelColour() const override;
    void SetChannelSlider(ColourChannel channel, int value) override;
    int ChannelSlider(ColourChannel channel) const override;
    void SetChannelText(ColourChannel channel, const CString& text) override;
    CString ChannelText(ColourChannel channel) const override;

    // --- UserLightTaskSink --------------------------------------------------
    void QueueTask(int task) override;
    void QueueTaskAndWait(int task) override;
    bool TaskWaiting(int task) const override;

private:
    void Handle(unsigned id, unsigned code, unsigned wParam);
    void FillPicture(const LayoutFile& layout);
    void SetTexts();
    OXA::CCheckButton* Box(QuickSelect box) const;

    Tasks m_tasks;
    Post m_post;
    std::unique_ptr<UserLightLogic> m_logic;

    OXA::MTabLayout* m_page = nullptr;
    OXA::CImageButton* m_buttons[5] = {};  // add, delete, rename, import, export
    OXA::MListBox* m_sets = nullptr;
    OXA::KeyboardCtrl* m_picture = nullptr;
    OXA::MText* m_colourLabel = nullptr;
    OXA::CirclePalette* m_wheel = nullptr;
    OXA::MText* m_channelLabels[3] = {};
    OXA::MSlider* m_channels[3] = {};
    OXA::MEdit* m_fields[3] = {};
    OXA::CColorButton* m_swatches[9] = {};
    OXA::MText* m_brightnessLabel = nullptr;
    OXA::MSlider* m_brightness = nullptr;
    OXA::CCheckButton* m_boxes[3] = {};  // all keys, number row, WASD
};
