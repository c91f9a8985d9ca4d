#pragma once
// The screen page's behaviour without its controls: the animation library
// (seeding the built-ins, showing, creating, importing, exporting and
// deleting animations, saving edits) and the editing of the shown
// animation's frames. Built-in animations are the first `gif_count` items
// of the list (led_id order); they can be shown, exported and sent, not
// edited or deleted.
//
// Operations run on the UI thread (control notifications) or the worker
// (page reload, the import and export tasks); one lock serialises them. An
// operation that waits for the worker (the import, export and upload wait
// dialogs) releases the lock while it waits.
#include <functional>
#include <mutex>
#include <optional>

#include "device/layout_file.h"
#include "features/screen/screen_codec.h"
#include "features/screen/screen_page_state.h"
#include "features/screen/screen_page_view.h"
#include "features/screen/screen_paths.h"
#include "features/screen/screen_stamp.h"
#include "features/screen/screen_task_sink.h"
#include "store/store_records.h"

class DataStore;

using ScreenTextLookup = std::function<CString(int number)>;

// New texts of the page.
constexpr int kTextNotSent = 1140;      // the animation did not reach the keyboard
constexpr int kTextWriteFailed = 1141;  // a file could not be written
constexpr int kTextWriteFailedTitle = 1142;

class ScreenPageLogic {
public:
    ScreenPageLogic(DataStore& store, ScreenPageView& view, ScreenCodec& codec, ScreenTaskSink& tasks,
                    ScreenTextLookup text, ScreenClockSource clock = SystemScreenClock());

    // The keyboard's folders and screen values; take effect at the next load.
    void SetContext(const ScreenPaths& paths, const ScreenInfo& screen);
    ScreenPaths Paths();
    ScreenInfo Screen();

    // --- the library -----------------------------------------------------------
    // Fills the list, seeding the built-ins into an empty table; shows the
    // first animation; the swatches take their stored colours.
    void LoadScreenPage();
    // The page reload of a connecting keyboard: as LoadScreenPage, except
    // that unsaved edits on the same model's page are kept as they are.
    void ReloadScreenPage();
    void ShowScreenLayer(int id);
    void OnLayerSelected();
    void NewScreenLayer();
    void ImportGifLayer();
    void ImportGifTask();  // worker
    void ExportScreenLayer();
    void ExportGifTask();  // worker
    void DeleteScreenAnimation();
    void PromptSaveScreenEdits();
    // False (the unsaved mark kept, a message shown) when a working copy
    // could not be copied over its frame or the rows could not be written.
    bool SaveScreenLayer();
    // After a factory reset: the folder and the rows go, the built-ins come back.
    void ResetLibrary();

    // --- frame editing -----------------------------------------------------------
    // The number of frames added.
    int AddScreenPictures();
    void CopyScreenFrame();
    void DeleteScreenFrame();
    void SelectScreenFrame(int index);
    void OnEditorSaved();
    void OnDelayBadge(int index);
    void OnAddPicturesClicked();
    void SetPreviewMode(bool preview);
    void SetScreenColour(uint32_t colour);
    void OnSwatchClicked(int swatch, uint32_t colour);
    // A colour from the palettes or the fields.
    void OnColourPicked(uint32_t colour);
    void MarkUnsaved() { m_state.SetUnsaved(true); }

    // --- sending -------------------------------------------------------------------
    // Button 362: checks, queues task 16 with the slot and waits; afterwards
    // tells when the animation did not reach the keyboard.
    void StartScreenUpload();
    // Button 359: queues task 19 with the slot.
    void ShowSlot();
    // The worker's side of both: the slot taken with the task (-1: none).
    int TakeUploadSlot() { return m_uploadSlot.exchange(-1); }
    int TakeClockSlot() { return m_clockSlot.exchange(-1); }
    // The slot of the list's selection now (0 when none).
    int SelectedSlot() const;
    // What task 16 ended with.
    enum class UploadResult { kPending, kDone, kNotSent };
    void SetUploadResult(UploadResult result) { m_uploadResult.store(result); }

    const ScreenPageState& State() const { return m_state; }

private:
    CString Text(int number) const { return m_text(number); }
    int IndexOfId(int id) const;
    bool Editable(int id) const;
    std::optional<CString> FolderOf(int id);
    CString NewStamp(const CString& folder, const CString& suffix);
    int CreateAnimation(CString& folder);
    void StoreGifFrames(int id, const ScreenGifFrames& gif, int singleFrameDelay);
    void ShowLayerLocked(int id);
    void TooManyFramesMessage(int count, int title);

    DataStore& m_store;
    ScreenPageView& m_view;
    ScreenCodec& m_codec;
    ScreenTaskSink& m_tasks;
    ScreenTextLookup m_text;
    ScreenClockSource m_clock;
    std::recursive_mutex m_lock;
    ScreenPaths m_paths;
    ScreenInfo m_screen;
    CString m_loadedLayout;  // the model the page was loaded for
    ScreenPageState m_state;

    std::mutex m_taskLock;  // the values handed to the worker with its task
    std::optional<CString> m_importFile, m_exportFile;
    std::atomic<int> m_exportResult{-1};  // -1 not run, 0 failed, 1 written
    std::atomic<int> m_uploadSlot{-1};
    std::atomic<int> m_clockSlot{-1};
    std::atomic<UploadResult> m_uploadResult{UploadResult::kPending};
};
