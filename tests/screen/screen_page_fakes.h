/*
 * Tests drive ScreenPageLogic through three fakes that stand in for its view, codec and task sink,
 * then inspect the fakes' public fields. Before any test body runs, the fixture opens the shared
 * DataStore in a fresh temporary folder, writes three built-in GIF marker files under the program
 * folder, and gives the logic its paths and a fixed screen description. Work a worker thread would
 * do runs synchronously instead: the view's wait hooks call the logic's task methods, so an import
 * or export finishes inside RunScreenWait. The helpers Import, Rows, Layer and Picture all depend
 * on SetUp having run.
 */
#pragma once
// The screen page's seams for tests: a view that keeps the list, strip and
// editor as plain values and answers questions and choosers from queues, a
// codec that writes small marker files instead of pictures, and a fixture
// with a real store and data folder in a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <map>

#include "features/screen/screen_page_logic.h"
#include "store/data_store.h"

class FakeScreenView : public ScreenPageView {
public:
    // One animation-list entry exactly as AddAnimation received it; id is what AnimationId later
    // hands back to the logic.
    struct Tile {
        CString text, picture;
        int frames = 0;
        int id = 0;
    };
    std::vector<Tile> tiles;
    // -1 means no selection; selecting past the end, or deleting so the selection falls past the
    // end, sets it back to -1.
    int selectedTile = -1;
    std::vector<ScreenStripItem> strip;
    // -1 means no selection; unlike SelectAnimation, SelectFrame stores any index without checking
    // it.
    int selectedFrame = -1;
    CString editorFile;          // what the editor shows
    // Stay empty until the logic calls EnableEditing or EnableLibrary, so a test can tell "never
    // called" from false.
    std::optional<bool> editing, library;
    // Keyed by swatch index; a later colour for the same swatch replaces the earlier one.
    std::map<int, uint32_t> swatches;
    std::vector<CString> told;   // every message text shown
    std::deque<bool> answers;    // Ask answers; none left: no
    std::vector<CString> asked;
    // Each chooser returns the same value on every call; nullopt stands for the user cancelling.
    std::optional<CString> openGif, saveGif;
    std::vector<CString> pictures;
    std::optional<DelayAnswer> delayAnswer;
    std::function<void()> onScreenWait, onUploadWait;  // the worker's part while the dialog is up
    // Each counter goes up on every call, whether or not a hook is set.
    int screenWaits = 0, uploadWaits = 0;

    void ClearAnimations() override
    {
        tiles.clear();
        selectedTile = -1;
    }
    void AddAnimation(const CString& text, const CString& picture, int frames, int id) override
    {
        tiles.push_back({text, picture, frames, id});
    }
    void DeleteAnimation(int index) override
    {
        tiles.erase(tiles.begin() + index);
        // The selection is cleared only when it now points past the end. It is not shifted down,
        // so after erasing an earlier tile it names the following tile.
        if (selectedTile >= int(tiles.size())) selectedTile = -1;
    }
    int AnimationCount() const override { return int(tiles.size()); }
    int SelectedAnimation() const override { return selectedTile; }
    // An index at or past the end clears the selection. Negative indexes are stored unchanged, so
    // -1 stays -1.
    void SelectAnimation(int index) override { selectedTile = index < int(tiles.size()) ? index : -1; }
    // at() throws std::out_of_range on a bad index, so an off-by-one in the logic fails the test
    // with an exception.
    int AnimationId(int index) const override { return tiles.at(size_t(index)).id; }
    int AnimationFrames(int index) const override { return tiles.at(size_t(index)).frames; }
    void SetAnimationFrames(int index, const CString& picture, int frames) override
    {
        tiles.at(size_t(index)).picture = picture;
        tiles.at(size_t(index)).frames = frames;
    }

    void ClearFrames() override
    {
        strip.clear();
        selectedFrame = -1;
    }
    void AddFrame(const CString& file, int delay, int frameId, const CString& name) override
    {
        // The same file fills the first two fields of the item; PointFrameAt later rewrites
        // editFile alone.
        strip.push_back({file, file, delay, frameId, name});
    }
    void InsertFrame(int after, const CString& file, int delay, int frameId, const CString& name) override
    {
        // Puts the frame right after `after`: after = -1 puts it first, after = size-1 appends it.
        // selectedFrame is not shifted.
        strip.insert(strip.begin() + after + 1, {file, file, delay, frameId, name});
    }
    void DeleteFrame(int index) override
    {
        strip.erase(strip.begin() + index);
        if (selectedFrame >= int(strip.size())) selectedFrame = -1;
    }
    // Returns a copy, so the logic cannot change the strip through it.
    std::vector<ScreenStripItem> Frames() const override { return strip; }
    int SelectedFrame() const override { return selectedFrame; }
    void SelectFrame(int index) override { selectedFrame = index; }
    void PointFrameAt(int index, const CString& file) override { strip.at(size_t(index)).editFile = file; }
    void SetFrameDelay(int index, int delay) override { strip.at(size_t(index)).delay = delay; }
    void SetAllFrameDelays(int delay) override
    {
        for (ScreenStripItem& s : strip) s.delay = delay;
    }

    void ShowInEditor(const CString& file) override { editorFile = file; }
    // The working copy is just the file shown, so there are never unsaved edits apart from it.
    CString EditorWorkingCopy() const override { return editorFile; }
    // Saving and fitting always succeed here, and editor colours are dropped.
    bool SaveEditor() override { return true; }
    bool FitPicture(const CString&) override { return true; }
    void SetEditorColour(uint32_t) override {}
    std::vector<ScreenStripItem> preview;
    // Keeps only the frames from the latest call; the flag is ignored.
    void SetPreview(bool, const std::vector<ScreenStripItem>& frames) override { preview = frames; }
    void EnableEditing(bool enabled) override { editing = enabled; }
    void EnableLibrary(bool enabled) override { library = enabled; }

    void SetSwatchColour(int swatch, uint32_t colour) override { swatches[swatch] = colour; }
    void SetColourFields(int, int, int) override {}
    void SetPaletteColour(uint32_t) override {}

    // Every question is recorded, even after the answers run out. Answers are used in queue order,
    // and an empty queue answers no.
    bool Ask(const CString& text, const CString&) override
    {
        asked.push_back(text);
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void Tell(const CString& text, const CString&) override { told.push_back(text); }
    std::optional<CString> ChooseGifToOpen() override { return openGif; }
    std::optional<CString> ChooseGifToSave() override { return saveGif; }
    std::vector<CString> ChoosePictures() override { return pictures; }
    std::optional<DelayAnswer> AskDelay(int) override { return delayAnswer; }
    // The count goes up before the hook runs, so the hook already sees the new count.
    void RunScreenWait() override
    {
        ++screenWaits;
        if (onScreenWait) onScreenWait();
    }
    void RunUploadWait() override
    {
        ++uploadWaits;
        if (onUploadWait) onUploadWait();
    }

    // Names in strip order, for comparing the order of frames after inserts and deletes.
    std::vector<CString> StripNames() const
    {
        std::vector<CString> out;
        for (const ScreenStripItem& s : strip) out.push_back(s.name);
        return out;
    }
};

// A GIF is a text file "gif <frames> <delay>..." here: LoadGif writes one
// marker file per frame holding "<source>#<i>"; Rgb565 fills the frame with
// the byte the file's last character gives.
class FakeScreenCodec : public ScreenCodec {
public:
    // Writes the frame count and then the delays, separated by spaces: 2 frames with {40, 60}
    // gives "gif 2 40 60". ASSERT_TRUE in a void function only returns from WriteGif, so a failed
    // open records a failure and the test goes on.
    static void WriteGif(const CString& path, int frames, const std::vector<int>& delays)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray text = "gif " + QByteArray::number(frames);
        for (int d : delays) text += ' ' + QByteArray::number(d);
        f.write(text);
    }
    // The frame count comes from the second word, not from the number of delays, so "gif 1" gives
    // one frame and no delays. The marker holds the GIF's file name without its folder, e.g.
    // "in45.gif#7" for frame 7 of in45.gif. folder is joined directly to "<i>.png", so it must end
    // in a separator. A bad header or an unreadable file returns an empty ScreenGifFrames.
    ScreenGifFrames LoadGif(const CString& file, const CString& folder) override
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QList<QByteArray> words = f.readAll().split(' ');
        if (words.size() < 2 || words[0] != "gif") return {};
        ScreenGifFrames out;
        out.frames = words[1].toInt();
        for (qsizetype i = 2; i < words.size(); ++i) out.delays.push_back(words[i].toInt());
        for (int i = 0; i < out.frames; ++i) {
            QFile frame(folder + QString::number(i) + u".png"_qs);
            // If one frame file cannot be created, the whole result is dropped, but the frames
            // already written stay on disk.
            if (!frame.open(QIODevice::WriteOnly)) return {};
            frame.write(QFileInfo(file).fileName().toUtf8() + '#' + QByteArray::number(i));
        }
        return out;
    }
    // The frames are recorded before the file is opened, so `saved` changes even when the path
    // cannot be written and false is returned.
    bool SaveGif(const std::vector<ScreenExportFrame>& frames, const CString& path, int, int) override
    {
        saved = frames;
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("gif") == 3;
    }
    // Fills all width*height*2 bytes with the file's last byte. For "in45.gif#7" every byte is
    // '7'. A missing or empty file returns false and leaves `out` as it was.
    bool Rgb565(const CString& file, uint8_t* out, int width, int height) override
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray bytes = f.readAll();
        if (bytes.isEmpty()) return false;
        std::fill_n(out, size_t(width) * size_t(height) * 2, uint8_t(bytes.back()));
        return true;
    }
    std::vector<ScreenExportFrame> saved;
};

// Only records task numbers and never runs or drains them; `busy` alone decides what QueueEmpty
// reports.
class RecordingScreenTasks : public ScreenTaskSink {
public:
    std::vector<int> queued;
    bool busy = false;
    void QueueTask(int task) override { queued.push_back(task); }
    bool QueueEmpty() const override { return !busy; }
};

// Message texts become "#<number>", e.g. 847 gives "#847", so tests can compare messages by
// number.
inline CString ScreenTestText(int number)
{
    return u'#' + CString::number(number);
}

// Each frame is 320*172*2 = 110080 bytes and follows a 256-byte head. An upload holds at most 30
// frames.
inline ScreenInfo TestScreenInfo()
{
    ScreenInfo s;
    s.headLength = 256;
    s.maxFrames = 30;
    s.count = 3;
    s.width = 320;
    s.height = 172;
    return s;
}

// A store, a data folder and a program folder holding three built-in
// GIFs: 2 frames (delays 40, 60), 1 frame without delay, 3 frames.
class ScreenPageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeScreenView view;
    FakeScreenCodec codec;
    RecordingScreenTasks tasks;
    // The logic's clock lambda returns this member on each call, so a test can move time by
    // assigning to `now`.
    QDateTime now{QDate(2026, 3, 29), QTime(2, 30, 0, 5)};
    // Members are initialised in declaration order, so view, codec and tasks above must stay
    // declared before logic. The store is a process-wide singleton shared by every test.
    ScreenPageLogic logic{DataStore::Instance(), view, codec, tasks, ScreenTestText, [this] { return now; }};
    CString data, program;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data = dir.path() + u"/data/"_qs;
        program = dir.path() + u"/program/"_qs;
        // The model folder name has to match the model passed to OpenForDevice and ScreenPaths.
        ASSERT_TRUE(QDir().mkpath(program + u"gif/K75"_qs));
        FakeScreenCodec::WriteGif(program + u"gif/K75/0.gif"_qs, 2, {40, 60});
        FakeScreenCodec::WriteGif(program + u"gif/K75/1.gif"_qs, 1, {});
        FakeScreenCodec::WriteGif(program + u"gif/K75/2.gif"_qs, 3, {30, 30, 30});
        // Closed first because the singleton may still be open from an earlier test or fixture.
        Store().Close();
        ASSERT_TRUE(Store().OpenForDevice(data, u"K75"_qs));
        Store().InsertDefaultConfig();
        logic.SetContext(ScreenPaths(data, program, u"K75"_qs), TestScreenInfo());
        // Importing runs the worker's task while the wait dialog is up.
        view.onScreenWait = [this] {
            // Only the most recently queued task is checked, so the hook runs import or export
            // only when that task was the last one queued.
            if (!tasks.queued.empty() && tasks.queued.back() == kTaskImportGif) logic.ImportGifTask();
            if (!tasks.queued.empty() && tasks.queued.back() == kTaskExportGif) logic.ExportGifTask();
        };
    }
    void TearDown() override { Store().Close(); }

    static DataStore& Store() { return DataStore::Instance(); }
    // An animation's frame files live in this folder plus its layer's file_dir.
    CString Library() const { return data + u"led/K75/"_qs; }
    std::vector<ScreenFrameRecord> Rows(int id)
    {
        std::vector<ScreenFrameRecord> rows;
        Store().ListScreenFrames(id, rows);
        return rows;
    }
    ScreenLayerRecord Layer(int id)
    {
        ScreenLayerRecord r;
        // EXPECT rather than ASSERT, so a missing id records a failure and returns a default
        // record.
        EXPECT_TRUE(Store().GetScreenLayer(id, r));
        return r;
    }
    // Imports a fake GIF of `frames` frames; the new animation's id.
    int Import(int frames, std::vector<int> delays = {})
    {
        // The file is named by frame count, so a second import with the same count overwrites the
        // first file.
        const CString path = dir.path() + u"/in"_qs + QString::number(frames) + u".gif"_qs;
        FakeScreenCodec::WriteGif(path, frames, delays);
        view.openGif = path;
        logic.ImportGifLayer();
        return logic.State().CurrentId();
    }
    CString Picture(const QByteArray& content)
    {
        // The counter is static, so it keeps rising across all tests in the process and paths
        // never repeat.
        static int n = 0;
        const CString path = dir.path() + u"/picture"_qs + QString::number(++n) + u".png"_qs;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    static QByteArray Content(const CString& path)
    {
        QFile f(path);
        // A missing file reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
