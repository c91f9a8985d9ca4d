/*
 * Declares one object that fills three roles. It is a MainPage that the window drives on the UI
 * thread. It is the ScreenPageView through which ScreenPageLogic reads and changes the animation
 * list, the frame strip, the editor and the colour controls. It is also the ScreenTaskSink through
 * which that logic queues worker tasks. The owner passes in a Tasks bundle and a Post function, so
 * the page reaches the worker queue and the UI thread only through those callbacks. m_logic and
 * m_codec are exposed to the worker side, and the atomic m_enabled can be read from any thread.
 */
#pragma once
// The screen page (page container 59): the animation library on the left,
// the frame editor and frame strip in the middle, colours and the save,
// export and send buttons on the right, glued to the screen logic. The page
// is the logic's view and task sink; the worker's tasks 15, 16, 17 and 19
// and the clock after a reload come through PageTasks.
#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "app/pages/oxa_screen_codec.h"
#include "app/shell/worker_tasks.h"
#include "app/window/main_page.h"
#include "features/screen/screen_page_logic.h"
#include "features/screen/screen_page_view.h"
#include "features/screen/screen_task_sink.h"

namespace OXA {
class CCheckButton;
class CColorButton;
class ImageView;
class ImageViewList;
class LCDPalette2;
class LCDPalette3;
class LCDViewList;
class MControl;
class MDialog;
class MEdit;
class MText;
}  // namespace OXA

class LEDWaitDlg2;

class ScreenPage final : public MainPage, public ScreenPageView, public ScreenTaskSink {
public:
    using Post = std::function<void(std::function<void()>)>;
    // Callbacks from the owner. QueueTask and QueueEmpty call queue and queueEmpty without
    // checking them, so both must be set before the logic queues anything.
    struct Tasks {
        std::function<void(int)> queue;                          // the worker's queue
        std::function<bool()> queueEmpty;                        // nothing waits in it
        std::function<void(int)> waitFor;                        // the task's wait dialog (modal)
        std::function<void(WaitDialog, OXA::MDialog&)> runWait;  // a dialog of the page's own, modal
        std::function<CString()> layoutName;                     // the chosen keyboard's layout name
    };

    // Tasks and the Post are taken by value, so the page holds its own copies of the callbacks.
    ScreenPage(Tasks tasks, Post postToUi, CString dataFolder, CString programFolder);
    ~ScreenPage() override;

    // --- MainPage (UI thread) ----------------------------------------------------
    int PageId() const override;
    void Create(OXA::MDialog& window, OXA::MTabLayout& container) override;
    void Layout(OXA::CRect container) override;
    bool OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    bool OnMenuMessage(unsigned message, unsigned itemId) override;
    void OnLayoutLoaded(const LayoutFile& layout) override;
    void ApplyLanguage() override;

    // --- worker ------------------------------------------------------------------------
    bool Enabled() const { return m_enabled.load(); }
    void Reload();
    // Dereferences m_logic unchecked, so it may be used only once a logic object is held.
    ScreenPageLogic& Logic() { return *m_logic; }
    ScreenCodec& Codec() { return m_codec; }
    // Any thread: the upload dialog shows the percent (posted to the UI thread).
    void SetUploadProgress(int percent);

    // --- ScreenTaskSink ------------------------------------------------------------------
    void QueueTask(int task) override { m_tasks.queue(task); }
    // True when the worker's queue holds nothing, as the owner's queueEmpty callback reports.
    bool QueueEmpty() const override { return m_tasks.queueEmpty(); }

    // --- ScreenPageView --------------------------------------------------------------------
    void ClearAnimations() override;
    void AddAnimation(const CString& text, const CString& picture, int frames, int id) override;
    void DeleteAnimation(int index) override;
    int AnimationCount() const override;
    int SelectedAnimation() const override;
    void SelectAnimation(int index) override;
    int AnimationId(int index) const override;
    int AnimationFrames(int index) const override;
    void SetAnimationFrames(int index, const CString& picture, int frames) override;
    void ClearFrames() override;
    void AddFrame(const CString& file, int delay, int frameId, const CString& name) override;
    void InsertFrame(int after, const CString& file, int delay, int frameId, const CString& name) override;
    void DeleteFrame(int index) override;
    std::vector<ScreenStripItem> Frames() const override;
    int SelectedFrame() const override;
    void SelectFrame(int index) override;
    void PointFrameAt(int index, const CString& file) override;
    void SetFrameDelay(int index, int delay) override;
    void SetAllFrameDelays(int delay) override;
    void ShowInEditor(const CString& file) override;
    CString EditorWorkingCopy() const override;
    bool SaveEditor() override;
    bool FitPicture(const CString& path) override;
    void SetEditorColour(uint32_t colour) override;
    void SetPreview(bool on, const std::vector<ScreenStripItem>& frames) override;
    void EnableEditing(bool enabled) override;
    void EnableLibrary(bool enabled) override;
    void SetSwatchColour(int swatch, uint32_t colour) override;
    void SetColourFields(int r, int g, int b) override;
    void SetPaletteColour(uint32_t colour) override;
    bool Ask(const CString& text, const CString& title) override;
    void Tell(const CString& text, const CString& title) override;
    std::optional<CString> ChooseGifToOpen() override;
    std::optional<CString> ChooseGifToSave() override;
    std::vector<CString> ChoosePictures() override;
    std::optional<DelayAnswer> AskDelay(int delay) override;
    void RunScreenWait() override;
    void RunUploadWait() override;

private:
    void Handle(unsigned id, unsigned code);
    void SetTexts();
    void ShowEditorMenu();
    void ColourFromFields(unsigned changedField);
    void MarkModeButtons(bool preview);
    void Enable(std::initializer_list<unsigned> ids, bool enabled);
    OXA::MControl* Control(unsigned id) const;

    Tasks m_tasks;
    Post m_post;
    CString m_dataFolder, m_programFolder;
    OxaScreenCodec m_codec;
    std::unique_ptr<ScreenPageLogic> m_logic;
    // Starts false; atomic because Enabled is read from the worker as well as the UI thread.
    std::atomic<bool> m_enabled{false};
    OXA::MDialog* m_window = nullptr;
    OXA::MTabLayout* m_page = nullptr;
    // The upload wait dialog while it exists; SetUploadProgress posts its percent here rather than
    // touching it from another thread.
    LEDWaitDlg2* m_uploadDlg = nullptr;  // UI thread only

    // Controls kept by their id, so a control can be found from the id a notification carries.
    std::map<unsigned, OXA::MControl*> m_controls;
    OXA::LCDViewList* m_list = nullptr;
    OXA::ImageView* m_editor = nullptr;
    OXA::ImageViewList* m_strip = nullptr;
    OXA::MEdit* m_textField = nullptr;
    OXA::MEdit* m_fontField = nullptr;
    OXA::LCDPalette3* m_palette3 = nullptr;
    OXA::LCDPalette2* m_palette2 = nullptr;
    // Three number fields, one for each of the values that SetColourFields writes.
    OXA::MEdit* m_fields[3] = {};
    OXA::CColorButton* m_swatches[6] = {};
};
