/*
 * Runs the screen page's animation library over the data store, the view and the GIF codec. Store
 * rows and ScreenPaths folders describe each animation; the view's list and strip mirror them, and
 * ScreenPageState tracks the shown animation, frame and unsaved mark. Import and export hand a
 * file to the worker through optionals under m_taskLock, queue a task and wait modally. The UI
 * operations take the recursive m_lock, so one can call another, and import and export release it
 * during the wait.
 */
#include "features/screen/screen_page_logic.h"

#include <QFileInfo>

#include "features/screen/screen_file_copy.h"
#include "features/screen/screen_library_reset.h"
#include "platform/folder_tree.h"
#include "store/data_store.h"

namespace {

// A one-frame GIF that reports no delay gets 100 when seeded as a built-in and 10 when imported.
constexpr int kBuiltInSingleFrameDelay = 100;
constexpr int kImportSingleFrameDelay = 10;
// A GIF frame without its own delay (the codec's default).
constexpr int kMissingDelay = 10;
// The first frame's file as the rows name it, the same as FrameFileName(0).
const CString kFirstFrameFile = u"0.png"_qs;

// The file name the rows give frame k of a loaded GIF: 3 gives "3.png".
CString FrameFileName(int index)
{
    return QString::number(index) + u".png"_qs;
}

}  // namespace

ScreenPageLogic::ScreenPageLogic(DataStore& store, ScreenPageView& view, ScreenCodec& codec, ScreenTaskSink& tasks,
                                 ScreenTextLookup text, ScreenClockSource clock)
    : m_store(store), m_view(view), m_codec(codec), m_tasks(tasks), m_text(std::move(text)), m_clock(std::move(clock))
{
}

void ScreenPageLogic::SetContext(const ScreenPaths& paths, const ScreenInfo& screen)
{
    std::lock_guard guard(m_lock);
    m_paths = paths;
    m_screen = screen;
}

ScreenPaths ScreenPageLogic::Paths()
{
    std::lock_guard guard(m_lock);
    return m_paths;
}

ScreenInfo ScreenPageLogic::Screen()
{
    std::lock_guard guard(m_lock);
    return m_screen;
}

// Linear scan of the list; -1 when the id is not in it.
int ScreenPageLogic::IndexOfId(int id) const
{
    const int count = m_view.AnimationCount();
    for (int i = 0; i < count; ++i)
        if (m_view.AnimationId(i) == id) return i;
    return -1;
}

// The built-ins fill the first m_screen.count positions. Example: with 5 built-ins, the tiles at
// index 5 and later are editable, index 2 is not, and an id missing from the list is not.
bool ScreenPageLogic::Editable(int id) const
{
    const int index = IndexOfId(id);
    return index >= 0 && index >= m_screen.count;
}

// Empty for a non-positive id, a missing row, or a file_dir from which ScreenPaths forms no
// folder.
std::optional<CString> ScreenPageLogic::FolderOf(int id)
{
    ScreenLayerRecord record;
    if (id <= 0 || !m_store.GetScreenLayer(id, record)) return std::nullopt;
    return m_paths.AnimationFolder(record.file_dir);
}

CString ScreenPageLogic::NewStamp(const CString& folder, const CString& suffix)
{
    // The stamp is built from the clock and is skipped while folder + stamp + suffix exists; an
    // empty suffix tests for a folder of that name.
    return FreeScreenStamp(m_clock(), [&](const CString& stamp) { return QFileInfo::exists(folder + stamp + suffix); });
}

// Inserts the row first, then creates its folder. Returns 0 with an empty library path or a failed
// insert; folder ends with '/' so file names append directly.
int ScreenPageLogic::CreateAnimation(CString& folder)
{
    const CString library = m_paths.LibraryFolder();
    if (library.isEmpty()) return 0;
    const CString stamp = NewStamp(library, {});
    const int id = m_store.InsertScreenLayer(DataStore::kSettingsProfile, stamp);
    if (id <= 0) return 0;
    folder = library + stamp + u'/';
    CreateFolderPath(folder);
    return id;
}

// One row per frame named k.png. A frame past the end of the delay list gets kMissingDelay: 3
// frames with delays {40, 60} store 40, 60, 10. A single frame with no delays gets
// singleFrameDelay. With 0 frames the first file and count are still written but no rows.
void ScreenPageLogic::StoreGifFrames(int id, const ScreenGifFrames& gif, int singleFrameDelay)
{
    m_store.SetScreenLayerFirstFile(id, kFirstFrameFile);
    m_store.SetScreenLayerFrameCount(id, gif.frames);
    std::vector<int> delays = gif.delays;
    if (gif.frames == 1 && delays.empty()) delays.push_back(singleFrameDelay);
    std::vector<ScreenFrameRecord> records;
    records.reserve(size_t(std::max(gif.frames, 0)));
    for (int k = 0; k < gif.frames; ++k) {
        ScreenFrameRecord r;
        r.led_id = id;
        r.name = r.file_name = FrameFileName(k);
        r.delay_time = size_t(k) < delays.size() ? delays[size_t(k)] : kMissingDelay;
        r.frame_index = k;
        records.push_back(r);
    }
    if (!records.empty()) m_store.InsertScreenFrames(records);
}

void ScreenPageLogic::LoadScreenPage()
{
    std::lock_guard guard(m_lock);
    // Recorded so ReloadScreenPage can tell whether the model changed.
    m_loadedLayout = m_paths.LayoutName();
    m_state.SetUnsaved(false);
    m_state.SetCurrentId(0);
    m_view.ClearAnimations();
    std::vector<ScreenLayerRecord> layers;
    m_store.ListScreenLayers(DataStore::kSettingsProfile, layers);
    // Built-ins are seeded only into an empty table with a library path; the list is read again to
    // pick up the new rows.
    if (layers.empty() && !m_paths.LibraryFolder().isEmpty()) {
        for (int i = 0; i < m_screen.count; ++i) {
            CString folder;
            const int id = CreateAnimation(folder);
            if (id <= 0) continue;
            StoreGifFrames(id, m_codec.LoadGif(m_paths.BuiltInGif(i), folder), kBuiltInSingleFrameDelay);
        }
        m_store.ListScreenLayers(DataStore::kSettingsProfile, layers);
    }
    for (const ScreenLayerRecord& layer : layers) {
        const std::optional<CString> folder = m_paths.AnimationFolder(layer.file_dir);
        // A listed animation whose folder is gone gets it created again.
        if (folder && !QFileInfo(*folder).isDir()) CreateFolderPath(*folder);
        // The tile picture is used only when first_file passes IsPlainName.
        const CString picture = folder && IsPlainName(layer.first_file) ? *folder + layer.first_file : CString();
        m_view.AddAnimation(folder.value_or(CString()), picture, layer.frame_size, layer.led_id);
    }
    if (!layers.empty()) {
        m_view.SelectAnimation(0);
        m_state.SetCurrentId(layers.front().led_id);
        ShowLayerLocked(layers.front().led_id);
    } else {
        m_view.ClearFrames();
        m_view.ShowInEditor({});
        m_view.EnableEditing(false);
    }
    // The six swatches read default_color1..default_color6, the keys SetScreenColour writes; a
    // missing key leaves the swatch as it is.
    for (int i = 0; i < 6; ++i) {
        CString value;
        if (m_store.GetConfigValue(DataStore::kSettingsProfile, u"default_color"_qs + QString::number(i + 1), value))
            m_view.SetSwatchColour(ScreenPageState::kFirstSwatch + i, value.toUInt());
    }
}

void ScreenPageLogic::ReloadScreenPage()
{
    std::lock_guard guard(m_lock);
    // A keyboard waking up (or the receiver reconnecting) reloads the pages:
    // the edits on this model's animation stay until the user saves or drops them.
    if (m_state.Unsaved() && m_loadedLayout == m_paths.LayoutName()) return;
    LoadScreenPage();
}

void ScreenPageLogic::ShowScreenLayer(int id)
{
    std::lock_guard guard(m_lock);
    ShowLayerLocked(id);
}

// The caller holds m_lock. The strip and editor are cleared first, so an animation without rows
// shows empty, with editing enabled by Editable. Otherwise frames are added in store order and the
// first is selected and opened.
void ScreenPageLogic::ShowLayerLocked(int id)
{
    m_view.EnableEditing(Editable(id));
    m_view.ClearFrames();
    m_view.ShowInEditor({});
    std::vector<ScreenFrameRecord> frames;
    if (m_store.ListScreenFrames(id, frames) <= 0) return;
    ScreenLayerRecord layer;
    // The result is not checked; on failure the record's file_dir keeps its default value.
    m_store.GetScreenLayer(id, layer);
    for (const ScreenFrameRecord& f : frames)
        m_view.AddFrame(m_paths.FramePath(layer.file_dir, f.file_name).value_or(CString()), f.delay_time, f.frame_id,
                        f.file_name);
    m_view.SelectFrame(0);
    m_state.SetCurrentFrame(0);
    m_view.ShowInEditor(m_view.Frames().front().file);
}

// Switching away from unsaved edits asks first: yes reselects the old tile while SaveScreenLayer
// saves it, then returns to the new one; either answer clears the mark. An animation with no
// frames goes straight to the picture chooser, and what it adds shows marked unsaved.
void ScreenPageLogic::OnLayerSelected()
{
    std::lock_guard guard(m_lock);
    const int a = m_view.SelectedAnimation();
    if (a < 0) return;
    const int b = m_view.AnimationId(a);
    if (b != m_state.CurrentId() && m_state.Unsaved()) {
        if (m_view.Ask(Text(830), Text(831))) {
            const int old = IndexOfId(m_state.CurrentId());
            if (old >= 0) m_view.SelectAnimation(old);
            SaveScreenLayer();
            m_view.SelectAnimation(a);
        }
        m_state.SetUnsaved(false);
    }
    m_state.SetCurrentId(b);
    if (m_view.AnimationFrames(a) < 1) {
        PromptSaveScreenEdits();
        // Checked again after the prompt, whose save may have changed the tile's frame count.
        if (m_view.AnimationFrames(a) < 1) {
            m_view.ClearFrames();
            m_view.ShowInEditor({});
            m_view.EnableEditing(Editable(b));
            AddScreenPictures();
            if (!m_view.Frames().empty()) {
                m_view.SelectFrame(0);
                m_state.SetCurrentFrame(0);
                m_view.ShowInEditor(m_view.Frames().front().file);
            }
            m_state.SetUnsaved(true);
            return;
        }
    }
    ShowLayerLocked(b);
}

// Unsaved edits are offered for saving first; the tile gets the row's name, no picture and 0
// frames.
void ScreenPageLogic::NewScreenLayer()
{
    std::lock_guard guard(m_lock);
    PromptSaveScreenEdits();
    CString folder;
    const int id = CreateAnimation(folder);
    if (id <= 0) return;
    ScreenLayerRecord layer;
    m_store.GetScreenLayer(id, layer);
    m_view.AddAnimation(layer.name, {}, 0, id);
    // The new tile is the selected one: save and send go by the selection.
    m_view.SelectAnimation(m_view.AnimationCount() - 1);
    m_state.SetCurrentId(id);
    ShowLayerLocked(id);
}

// The prompt runs under the lock, which is released before the chooser and the wait so
// ImportGifTask can take it.
void ScreenPageLogic::ImportGifLayer()
{
    {
        std::lock_guard guard(m_lock);
        PromptSaveScreenEdits();
    }
    const std::optional<CString> file = m_view.ChooseGifToOpen();
    if (!file || !QFileInfo(*file).isFile()) return;
    // A busy worker queue ends the import without a message.
    if (!m_tasks.QueueEmpty()) return;
    {
        std::lock_guard lock(m_taskLock);
        m_importFile = *file;
    }
    m_tasks.QueueTask(kTaskImportGif);
    m_view.RunScreenWait();

    std::lock_guard guard(m_lock);
    // The last tile is taken as the imported one; more frames than maxFrames only brings a
    // message, the import stays.
    const int a = m_view.AnimationCount() - 1;
    if (a < 0) return;
    const int count = m_view.AnimationFrames(a);
    if (count > m_screen.maxFrames) TooManyFramesMessage(count, 834);
    m_view.SelectAnimation(a);
    m_view.EnableEditing(a >= m_screen.count);
}

void ScreenPageLogic::TooManyFramesMessage(int count, int title)
{
    m_view.Tell(Text(832) + QString::number(count) + Text(833), Text(title));
}

// The swap takes the file and leaves the slot empty, so a second run does nothing.
void ScreenPageLogic::ImportGifTask()
{
    std::optional<CString> file;
    {
        std::lock_guard lock(m_taskLock);
        file.swap(m_importFile);
    }
    if (!file) return;
    std::lock_guard guard(m_lock);
    CString folder;
    const int id = CreateAnimation(folder);
    if (id <= 0) return;
    const ScreenGifFrames gif = m_codec.LoadGif(*file, folder);
    ScreenLayerRecord layer;
    m_store.GetScreenLayer(id, layer);
    // The tile is added before the rows are stored, with the frame count the codec reported.
    m_view.AddAnimation(layer.name, folder + kFirstFrameFile, gif.frames, id);
    StoreGifFrames(id, gif, kImportSingleFrameDelay);
    m_state.SetUnsaved(false);
    m_state.SetCurrentId(id);
    ShowLayerLocked(id);
}

// Stops without a shown animation or a chosen file, or while the worker queue is busy.
void ScreenPageLogic::ExportScreenLayer()
{
    {
        std::lock_guard guard(m_lock);
        PromptSaveScreenEdits();
        if (m_state.CurrentId() <= 0) return;
    }
    const std::optional<CString> file = m_view.ChooseGifToSave();
    if (!file || !m_tasks.QueueEmpty()) return;
    {
        std::lock_guard lock(m_taskLock);
        m_exportFile = *file;
    }
    // Reset to -1 so that only a task that ran and failed brings the message; a task that never
    // ran leaves -1 and nothing is said.
    m_exportResult.store(-1);
    m_tasks.QueueTask(kTaskExportGif);
    m_view.RunScreenWait();
    if (m_exportResult.load() == 0) m_view.Tell(Text(kTextWriteFailed), Text(kTextWriteFailedTitle));
}

// Exports the strip items' stored files with their delays, at the screen's width and height; an
// empty strip counts as a failed write.
void ScreenPageLogic::ExportGifTask()
{
    std::optional<CString> file;
    {
        std::lock_guard lock(m_taskLock);
        file.swap(m_exportFile);
    }
    if (!file) return;
    std::vector<ScreenExportFrame> frames;
    for (const ScreenStripItem& item : m_view.Frames()) frames.push_back({item.file, item.delay});
    const ScreenInfo screen = Screen();
    const bool written = !frames.empty() && m_codec.SaveGif(frames, *file, screen.width, screen.height);
    m_exportResult.store(written ? 1 : 0);
}

// Asks before deleting the selected tile's folder, row and tile. The tile before it is shown next,
// or the new first: deleting tile 3 shows tile 2, deleting tile 0 shows the new tile 0.
void ScreenPageLogic::DeleteScreenAnimation()
{
    std::lock_guard guard(m_lock);
    PromptSaveScreenEdits();
    if (!m_view.Ask(Text(835), Text(836))) return;
    const int c = m_view.SelectedAnimation();
    if (c < 0) return;
    const int id = m_view.AnimationId(c);
    // Only a row that names a folder of its own is deleted: a damaged
    // folder name would otherwise take the whole library with it.
    const std::optional<CString> folder = FolderOf(id);
    if (!folder) return;
    if (QFileInfo::exists(*folder)) DeleteFolderTree(*folder);
    m_store.DeleteScreenLayer(id);
    m_view.DeleteAnimation(c);
    if (m_view.AnimationCount() == 0) {
        m_state.SetCurrentId(0);
        m_view.ClearFrames();
        m_view.ShowInEditor({});
        m_view.EnableEditing(false);
        return;
    }
    const int shown = std::max(c - 1, 0);
    m_view.SelectAnimation(shown);
    m_state.SetCurrentId(m_view.AnimationId(shown));
    ShowLayerLocked(m_state.CurrentId());
}

// Does nothing without the unsaved mark. No leaves the edits unsaved and points the current frame
// back at its stored file; either way the mark is cleared.
void ScreenPageLogic::PromptSaveScreenEdits()
{
    std::lock_guard guard(m_lock);
    if (!m_state.Unsaved()) return;
    if (m_view.Ask(Text(830), Text(831))) {
        SaveScreenLayer();
    } else {
        const int index = m_state.CurrentFrame();
        const std::vector<ScreenStripItem> frames = m_view.Frames();
        if (index >= 0 && size_t(index) < frames.size()) m_view.PointFrameAt(index, frames[size_t(index)].file);
    }
    m_state.SetUnsaved(false);
}

// The editor is saved first so its working copy holds the last strokes; then each edited item's
// working copy is copied over its stored file.
bool ScreenPageLogic::SaveScreenLayer()
{
    std::lock_guard guard(m_lock);
    const int id = m_state.CurrentId();
    if (id <= 0) return false;
    m_view.SaveEditor();
    const std::vector<ScreenStripItem> items = m_view.Frames();
    bool copied = true;
    std::vector<ScreenFrameRecord> records;
    records.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const ScreenStripItem& item = items[i];
        // The copy comes before && copied, so every frame is still tried after one fails: with
        // frame 2 of 4 failing, frames 3 and 4 are still copied.
        if (item.editFile != item.file && !item.editFile.isEmpty()) copied = ReplaceFileWith(item.editFile, item.file) && copied;
        ScreenFrameRecord r;
        r.led_id = id;
        r.name = r.file_name = item.name;
        r.delay_time = item.delay;
        r.frame_index = int(i);
        records.push_back(r);
    }
    // The rows change only when every frame file holds what they describe.
    if (!copied || !m_store.ReplaceScreenFrames(id, records)) {
        m_state.SetUnsaved(true);
        m_view.Tell(Text(kTextWriteFailed), Text(kTextWriteFailedTitle));
        return false;
    }
    // With no frames the first file is stored as empty.
    const CString first = items.empty() ? CString() : items.front().name;
    m_store.SetScreenLayerFirstFile(id, first);
    m_store.SetScreenLayerFrameCount(id, int(records.size()));
    // Rebuilt from the rows, so the strip points at the stored files again.
    ShowLayerLocked(id);
    m_state.SetUnsaved(false);
    // The tile of the animation saved, wherever the selection is.
    const int d = IndexOfId(id);
    if (d >= 0) m_view.SetAnimationFrames(d, items.empty() ? CString() : items.front().file, int(records.size()));
    return true;
}

// The reset's result is ignored; the load that follows seeds the built-ins again when the table is
// empty.
void ScreenPageLogic::ResetLibrary()
{
    std::lock_guard guard(m_lock);
    ResetScreenLibrary(m_store, m_paths);
    LoadScreenPage();
}
