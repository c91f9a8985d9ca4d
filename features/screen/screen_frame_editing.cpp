// The frame editing operations of the screen page: pictures added as
// frames, frames copied and deleted, delays, the shown frame, colours.
#include <QFileInfo>
#include <algorithm>

#include "features/screen/screen_field_values.h"
#include "features/screen/screen_file_copy.h"
#include "features/screen/screen_page_logic.h"
#include "store/data_store.h"

namespace {

// Delay given to every picture added as a frame, in ms like the other stored delays.
constexpr int kAddedPictureDelay = 50;
constexpr int kLongestShownDelayMs = 510;

}  // namespace

// Copies each chosen picture into the current animation's folder under a fresh stamp name, shrinks
// it to the editor and adds it after the selected frame. Returns 0 without a selected animation or
// a folder for the current id.
int ScreenPageLogic::AddScreenPictures()
{
    std::lock_guard guard(m_lock);
    if (m_view.SelectedAnimation() < 0) return 0;
    const std::vector<CString> pictures = m_view.ChoosePictures();
    const std::optional<CString> folder = FolderOf(m_state.CurrentId());
    if (!folder) return 0;
    int added = 0;
    for (const CString& picture : pictures) {
        // NewStamp tests stamp + ".png" in this folder, so each picture of the loop gets a name no
        // earlier copy has taken.
        const CString name = NewStamp(*folder, u".png"_qs) + u".png"_qs;
        const CString target = *folder + name;
        // A picture that could not be copied adds no frame.
        if (!ReplaceFileWith(picture, target)) continue;
        m_view.FitPicture(target);
        const int n = int(m_view.Frames().size());
        const int s = m_view.SelectedFrame();
        // Appended when the last frame or none is selected; otherwise inserted after the
        // selection. Example: 5 frames with frame 4 selected appends; with frame 1 selected it
        // goes in after frame 1.
        if (s == n - 1 || s < 0)
            m_view.AddFrame(target, kAddedPictureDelay, 0, name);
        else
            m_view.InsertFrame(s, target, kAddedPictureDelay, 0, name);
        ++added;
    }
    return added;
}

// The lock is recursive, so AddScreenPictures can take it again; the unsaved mark is set only when
// at least one frame was added.
void ScreenPageLogic::OnAddPicturesClicked()
{
    std::lock_guard guard(m_lock);
    if (AddScreenPictures() > 0) m_state.SetUnsaved(true);
}

// Duplicates the selected frame into a new stamp file in the animation's folder and inserts it
// after the original with the same delay and frame id 0, then selects the copy at b + 1.
void ScreenPageLogic::CopyScreenFrame()
{
    std::lock_guard guard(m_lock);
    const std::vector<ScreenStripItem> frames = m_view.Frames();
    if (frames.empty()) return m_view.Tell(Text(840), Text(842));
    const int b = m_view.SelectedFrame();
    if (b < 0 || size_t(b) >= frames.size()) return m_view.Tell(Text(841), Text(842));
    const std::optional<CString> folder = FolderOf(m_state.CurrentId());
    if (!folder) return;
    // The source is what the frame shows now, drawings included.
    const ScreenStripItem& source = frames[size_t(b)];
    const CString name = NewStamp(*folder, u".png"_qs) + u".png"_qs;
    const CString target = *folder + name;
    if (!ReplaceFileWith(source.editFile.isEmpty() ? source.file : source.editFile, target))
        return m_view.Tell(Text(kTextWriteFailed), Text(kTextWriteFailedTitle));
    m_view.InsertFrame(b, target, source.delay, 0, name);
    m_view.SelectFrame(b + 1);
    m_state.SetUnsaved(true);
}

// After confirmation, removes the selected item from the strip. The item now at the same index is
// shown; when the last one was deleted the selection goes to frame 0. Example: 3 frames, deleting
// 1 shows the former frame 2 at index 1; deleting 2 shows frame 0.
void ScreenPageLogic::DeleteScreenFrame()
{
    std::lock_guard guard(m_lock);
    const std::vector<ScreenStripItem> frames = m_view.Frames();
    if (frames.empty()) return m_view.Tell(Text(843), Text(844));
    const int b = m_view.SelectedFrame();
    if (b < 0 || size_t(b) >= frames.size()) return m_view.Tell(Text(845), Text(844));
    if (!m_view.Ask(Text(846), Text(844))) return;
    m_state.SetUnsaved(true);
    m_view.DeleteFrame(b);
    const std::vector<ScreenStripItem> left = m_view.Frames();
    if (left.empty()) {
        // With no frames left the editor is emptied and no frame is selected.
        m_view.ShowInEditor({});
        return;
    }
    const int shown = size_t(b) < left.size() ? b : 0;
    m_view.SelectFrame(shown);
    m_state.SetCurrentFrame(shown);
    m_view.ShowInEditor(left[size_t(shown)].editFile);
}

// Out-of-range indexes are ignored. Moving to another frame re-points the frame being left at what
// it shows and records the new index; reselecting the same frame only reopens it in the editor.
void ScreenPageLogic::SelectScreenFrame(int index)
{
    std::lock_guard guard(m_lock);
    const std::vector<ScreenStripItem> frames = m_view.Frames();
    if (index < 0 || size_t(index) >= frames.size()) return;
    const int previous = m_state.CurrentFrame();
    if (index != previous) {
        if (previous >= 0 && size_t(previous) < frames.size())
            m_view.PointFrameAt(previous, frames[size_t(previous)].editFile);
        m_state.SetCurrentFrame(index);
        m_view.SelectFrame(index);
    }
    // The editor opens what the strip shows, so a frame edited earlier reopens with its working
    // copy.
    m_view.ShowInEditor(frames[size_t(index)].editFile);
}

// The selected item now shows the editor's working copy, so its editFile differs from file until
// SaveScreenLayer copies it back. The unsaved mark is set even with no frame selected.
void ScreenPageLogic::OnEditorSaved()
{
    std::lock_guard guard(m_lock);
    const int index = m_view.SelectedFrame();
    if (index >= 0) m_view.PointFrameAt(index, m_view.EditorWorkingCopy());
    m_state.SetUnsaved(true);
}

// The delay dialog starts from the frame's delay; the entered text goes through DelayFieldValue
// and applies to this frame or to every frame. Answering marks unsaved even when the value is
// unchanged.
void ScreenPageLogic::OnDelayBadge(int index)
{
    std::lock_guard guard(m_lock);
    const std::vector<ScreenStripItem> frames = m_view.Frames();
    if (index < 0 || size_t(index) >= frames.size()) return;
    const std::optional<ScreenPageView::DelayAnswer> answer = m_view.AskDelay(frames[size_t(index)].delay);
    if (!answer) return;
    m_state.SetUnsaved(true);
    const int delay = DelayFieldValue(answer->text);
    if (answer->allFrames)
        m_view.SetAllFrameDelays(delay);
    else
        m_view.SetFrameDelay(index, delay);
}

void ScreenPageLogic::SetPreviewMode(bool preview)
{
    std::lock_guard guard(m_lock);
    std::vector<ScreenStripItem> frames;
    // Turning preview off hands the view an empty list.
    if (preview) frames = m_view.Frames();
    // The keyboard holds a frame at most 510 ms (its delay byte counts 2 ms
    // up to 255); the preview plays what the keyboard will show. The stored
    // delays keep the imported timing.
    for (ScreenStripItem& f : frames) f.delay = std::min(f.delay, kLongestShownDelayMs);
    m_view.SetPreview(preview, frames);
    // The library is disabled while the preview plays.
    m_view.EnableLibrary(!preview);
}

// The colour goes to the active swatch and the editor. Only swatches 353..358 are stored, as
// default_color1..default_color6: swatch 355 writes "default_color3". These are the keys
// LoadScreenPage reads back.
void ScreenPageLogic::SetScreenColour(uint32_t colour)
{
    std::lock_guard guard(m_lock);
    const int swatch = m_state.ActiveSwatch();
    m_view.SetSwatchColour(swatch, colour);
    if (swatch >= ScreenPageState::kFirstSwatch && swatch <= ScreenPageState::kLastSwatch)
        m_store.SetConfigValue(DataStore::kSettingsProfile,
                               u"default_color"_qs + QString::number(swatch - ScreenPageState::kFirstSwatch + 1),
                               QString::number(colour));
    m_view.SetEditorColour(colour);
}

void ScreenPageLogic::OnSwatchClicked(int swatch, uint32_t colour)
{
    std::lock_guard guard(m_lock);
    // The swatch becomes active before the colour is applied, so SetScreenColour stores the colour
    // under it.
    m_state.SetActiveSwatch(swatch);
    OnColourPicked(colour);
}

void ScreenPageLogic::OnColourPicked(uint32_t colour)
{
    std::lock_guard guard(m_lock);
    // The low byte goes to the first field, the next to the second, the third byte to the last.
    // Example: 0x00336699 gives 153, 102, 51.
    m_view.SetColourFields(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF));
    m_view.SetPaletteColour(colour);
    SetScreenColour(colour);
}
