#pragma once
// What the screen logic does to the screen page's controls: the animation
// list, the frame strip, the frame editor, the enable groups, the colour
// swatches, and the page's questions, messages and choosers. The page
// implements it over its oxa controls; tests implement it with a recording
// fake. Setters never raise the controls' own notifications.
//
// List and strip calls may come from the worker (page reload, import);
// the controls guard their items with their own locks. Questions, choosers
// and the wait dialogs come only from the UI thread.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/cstring.h"

struct ScreenStripItem {
    CString file;      // the stored frame file
    CString editFile;  // what the strip shows now: its working copy once edited
    int delay = 0;
    int frameId = 0;
    CString name;
};

class ScreenPageView {
public:
    virtual ~ScreenPageView() = default;

    // --- the animation list ------------------------------------------------
    virtual void ClearAnimations() = 0;
    virtual void AddAnimation(const CString& text, const CString& picture, int frames, int id) = 0;
    virtual void DeleteAnimation(int index) = 0;
    virtual int AnimationCount() const = 0;
    virtual int SelectedAnimation() const = 0;  // -1: none
    virtual void SelectAnimation(int index) = 0;
    virtual int AnimationId(int index) const = 0;
    virtual int AnimationFrames(int index) const = 0;
    virtual void SetAnimationFrames(int index, const CString& picture, int frames) = 0;

    // --- the frame strip -----------------------------------------------------
    virtual void ClearFrames() = 0;
    virtual void AddFrame(const CString& file, int delay, int frameId, const CString& name) = 0;
    virtual void InsertFrame(int after, const CString& file, int delay, int frameId, const CString& name) = 0;
    virtual void DeleteFrame(int index) = 0;
    virtual std::vector<ScreenStripItem> Frames() const = 0;
    virtual int SelectedFrame() const = 0;  // -1: none
    virtual void SelectFrame(int index) = 0;
    // What the item shows: its stored file or a working copy.
    virtual void PointFrameAt(int index, const CString& file) = 0;
    virtual void SetFrameDelay(int index, int delay) = 0;
    virtual void SetAllFrameDelays(int delay) = 0;

    // --- the editor --------------------------------------------------------------
    // Shows the picture and makes its working copy (an empty path: nothing).
    virtual void ShowInEditor(const CString& file) = 0;
    virtual CString EditorWorkingCopy() const = 0;
    // Copies the working copy over the file it was opened from.
    virtual bool SaveEditor() = 0;
    // Shrinks a picture larger than the editor to fit it, rewritten as PNG in place.
    virtual bool FitPicture(const CString& path) = 0;
    virtual void SetEditorColour(uint32_t colour) = 0;  // COLORREF
    // Preview: the editor plays these frames (working copies) with their delays.
    virtual void SetPreview(bool on, const std::vector<ScreenStripItem>& frames) = 0;

    virtual void EnableEditing(bool enabled) = 0;
    virtual void EnableLibrary(bool enabled) = 0;

    // --- colours -----------------------------------------------------------------
    virtual void SetSwatchColour(int swatch, uint32_t colour) = 0;  // 353..358
    virtual void SetColourFields(int r, int g, int b) = 0;
    virtual void SetPaletteColour(uint32_t colour) = 0;

    // --- questions, messages, choosers, waits (UI thread) --------------------------
    virtual bool Ask(const CString& text, const CString& title) = 0;  // yes
    virtual void Tell(const CString& text, const CString& title) = 0;
    virtual std::optional<CString> ChooseGifToOpen() = 0;
    // The chosen path ends in ".gif"; overwriting was confirmed.
    virtual std::optional<CString> ChooseGifToSave() = 0;
    virtual std::vector<CString> ChoosePictures() = 0;
    // The delay dialog: the entered text and whether it is for all frames;
    // nothing when closed.
    struct DelayAnswer {
        CString text;
        bool allFrames = false;
    };
    virtual std::optional<DelayAnswer> AskDelay(int delay) = 0;
    // Modal until the worker closes it (or drops the task).
    virtual void RunScreenWait() = 0;
    virtual void RunUploadWait() = 0;
};
