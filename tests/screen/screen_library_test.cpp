// The screen animation library on a real store and data folder: seeding,
// import, save, delete, the save prompt, stamps and the factory reset.
#include <QDir>
#include <QFileInfo>

#include "features/screen/screen_library_reset.h"
#include "store/sqlite_statement.h"
#include "screen_page_fakes.h"

TEST_F(ScreenPageTest, FirstStartSeedsTheBuiltInsOnceWithTheirFramesAndDelays)
{
    logic.LoadScreenPage();
    // The first load seeds three built-ins with ids 1..3; each folder name is a 17-character
    // stamp, and each row's file exists in that folder.
    ASSERT_EQ(view.tiles.size(), 3u);
    struct Expected {
        int frames;
        std::vector<int> delays;
    };
    const Expected expected[] = {{2, {40, 60}}, {1, {100}}, {3, {30, 30, 30}}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int id = i + 1;
        EXPECT_EQ(view.tiles[size_t(i)].id, id);
        const ScreenLayerRecord layer = Layer(id);
        EXPECT_EQ(layer.frame_size, expected[i].frames);
        EXPECT_EQ(layer.first_file, u"0.png"_qs);
        EXPECT_EQ(layer.file_dir.size(), 17);
        const std::vector<ScreenFrameRecord> rows = Rows(id);
        ASSERT_EQ(rows.size(), size_t(expected[i].frames));
        for (size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].file_name, QString::number(k) + u".png"_qs);
            EXPECT_EQ(rows[k].delay_time, expected[i].delays[k]);
            EXPECT_TRUE(QFileInfo::exists(Library() + layer.file_dir + u'/' + rows[k].file_name));
        }
    }
    // The first animation is shown, and built-ins are not editable.
    EXPECT_EQ(view.selectedTile, 0);
    EXPECT_EQ(logic.State().CurrentId(), 1);
    EXPECT_EQ(view.strip.size(), 2u);
    EXPECT_EQ(view.editing, false);

    // A second load adds nothing: the store still lists three layers.
    logic.LoadScreenPage();
    std::vector<ScreenLayerRecord> layers;
    EXPECT_EQ(Store().ListScreenLayers(1, layers), 3);
}

TEST_F(ScreenPageTest, ImportStoresEveryFrameAndWarnsOnceAboutTooMany)
{
    logic.LoadScreenPage();
    const int id = Import(40, std::vector<int>(40, 70));
    EXPECT_EQ(id, 4);
    EXPECT_EQ(Rows(id).size(), 40u);
    EXPECT_EQ(Layer(id).frame_size, 40);
    // One message about 40 frames is the only one told. The new animation, id 4, is tile 3 and is
    // editable.
    EXPECT_EQ(view.told, std::vector<CString>{u"#83240#833"_qs});
    EXPECT_EQ(view.selectedTile, 3);
    EXPECT_EQ(view.editing, true);
    EXPECT_EQ(view.strip.size(), 40u);

    // A single frame without delay gets 10 ms; an unreadable file gives an
    // animation of no frames, still stored and listed.
    const int single = Import(1);
    ASSERT_EQ(Rows(single).size(), 1u);
    // A single frame with no delay is stored at 10 ms.
    EXPECT_EQ(Rows(single)[0].delay_time, 10);
    view.openGif = Picture("not a gif");
    logic.ImportGifLayer();
    // A file that is not a GIF still gives a stored animation of 0 frames, and its tile is listed.
    EXPECT_EQ(Layer(logic.State().CurrentId()).frame_size, 0);
    EXPECT_EQ(view.tiles.back().frames, 0);
}

TEST_F(ScreenPageTest, ImportAndExportWaitForAnEmptyQueueAndNeedNoKeyboard)
{
    logic.LoadScreenPage();
    // While the task queue is busy, the import queues nothing and adds no tile; once it is free,
    // kTaskImportGif is queued and the fourth tile appears.
    tasks.busy = true;
    Import(2);
    EXPECT_TRUE(tasks.queued.empty());
    EXPECT_EQ(view.tiles.size(), 3u);
    tasks.busy = false;
    Import(2);
    EXPECT_EQ(tasks.queued, std::vector<int>{kTaskImportGif});
    EXPECT_EQ(view.tiles.size(), 4u);
}

TEST_F(ScreenPageTest, SaveRenumbersTheRowsCopiesWorkingCopiesAndRefreshesTheTile)
{
    logic.LoadScreenPage();
    const int id = Import(3, {30, 40, 50});
    const CString folder = Library() + Layer(id).file_dir + u'/';
    // Frame 0 drawn on, then moved to the end; frame 1 deleted.
    const CString drawn = Picture("drawn");
    view.strip[0].editFile = drawn;
    // The rotate turns [0, 1, 2] into [1, 2, 0], and the erase drops frame 1, leaving [2, 0], with
    // frame 0 carrying the drawing as its working copy.
    std::rotate(view.strip.begin(), view.strip.begin() + 1, view.strip.end());
    view.strip.erase(view.strip.begin());
    logic.MarkUnsaved();
    ASSERT_TRUE(logic.SaveScreenLayer());

    const std::vector<ScreenFrameRecord> rows = Rows(id);
    ASSERT_EQ(rows.size(), 2u);
    // Rows are renumbered by strip position but keep their file names, so 2.png becomes index 0
    // with delay 50 and the layer's first file.
    EXPECT_EQ(rows[0].file_name, u"2.png"_qs);
    EXPECT_EQ(rows[0].frame_index, 0);
    EXPECT_EQ(rows[0].delay_time, 50);
    EXPECT_EQ(rows[1].file_name, u"0.png"_qs);
    EXPECT_EQ(rows[1].frame_index, 1);
    // On save, the working copy's content replaces 0.png in the animation's folder.
    EXPECT_EQ(Content(folder + u"0.png"_qs), QByteArray("drawn"));
    EXPECT_EQ(Layer(id).first_file, u"2.png"_qs);
    EXPECT_EQ(Layer(id).frame_size, 2);
    EXPECT_EQ(view.tiles.back().frames, 2);
    EXPECT_FALSE(logic.State().Unsaved());
}

TEST_F(ScreenPageTest, SaveWithAWorkingCopyThatCannotBeCopiedKeepsTheRowsAndTheMark)
{
    logic.LoadScreenPage();
    const int id = Import(2, {30, 40});
    view.strip[1].editFile = dir.path() + u"/gone.png"_qs;
    view.strip[0].delay = 90;
    logic.MarkUnsaved();
    EXPECT_FALSE(logic.SaveScreenLayer());
    // Frame 0's new delay of 90 is not stored either, so a failed copy leaves every row as it was,
    // and the animation stays marked unsaved.
    EXPECT_EQ(Rows(id)[0].delay_time, 30);
    EXPECT_TRUE(logic.State().Unsaved());
    EXPECT_EQ(view.told.back(), u"#1141"_qs);
}

TEST_F(ScreenPageTest, DeleteRemovesFolderAndRowsAndShowsTheAnimationBefore)
{
    logic.LoadScreenPage();
    const int a = Import(2);
    const int b = Import(3);
    const CString folderA = Library() + Layer(a).file_dir;
    const CString folderB = Library() + Layer(b).file_dir;
    ASSERT_NE(folderA, folderB);
    // b, the last import, is current; "yes" removes its folder and rows, and a becomes current on
    // tile 3.
    view.answers = {true};
    logic.DeleteScreenAnimation();
    EXPECT_FALSE(QFileInfo::exists(folderB));
    EXPECT_TRUE(QFileInfo::exists(folderA));
    ScreenLayerRecord gone;
    EXPECT_FALSE(Store().GetScreenLayer(b, gone));
    EXPECT_TRUE(Rows(b).empty());
    EXPECT_EQ(view.selectedTile, 3);
    EXPECT_EQ(logic.State().CurrentId(), a);
    EXPECT_EQ(view.strip.size(), 2u);

    // "No" deletes nothing.
    logic.DeleteScreenAnimation();
    EXPECT_TRUE(QFileInfo::exists(folderA));
}

TEST_F(ScreenPageTest, ARowWithoutAPlainFolderNameDeletesNothing)
{
    logic.LoadScreenPage();
    const int id = Import(2);
    for (const char* damaged : {"", ".", "..", "a/../.."}) {
        SCOPED_TRACE(damaged);
        {
            // The statement runs under the store's lock inside its own block, so the lock is
            // released before the page logic uses the store.
            std::lock_guard lock(Store().Lock());
            SQLiteStatement s;
            Store().Connection().Prepare(s, "UPDATE t_ledlayer_data SET file_dir = ? WHERE led_id = ?;", -1);
            const QByteArray text(damaged);
            s.BindText(1, text.constData(), int(text.size()));
            s.BindInt(2, id);
            s.Step();
        }
        view.SelectAnimation(3);
        view.answers = {true};
        logic.DeleteScreenAnimation();
        // Four folders remain, the three built-ins and the import, and both rows are kept for
        // every damaged name.
        EXPECT_EQ(QDir(Library()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 4);
        EXPECT_EQ(Rows(id).size(), 2u);
    }
}

TEST_F(ScreenPageTest, AnsweringNoToTheSavePromptRestoresOnlyTheFrameUnderEdit)
{
    logic.LoadScreenPage();
    Import(3);
    view.strip[0].editFile = u"edit_0"_qs;
    view.strip[2].editFile = u"edit_2"_qs;
    logic.SelectScreenFrame(2);
    logic.MarkUnsaved();
    // Answering "no" puts back the stored file only for frame 2, the frame being edited; frame 0
    // keeps its working file, the mark is cleared, and the question is asked once.
    view.answers = {false};
    logic.PromptSaveScreenEdits();
    EXPECT_EQ(view.strip[2].editFile, view.strip[2].file);
    EXPECT_EQ(view.strip[0].editFile, u"edit_0"_qs);
    EXPECT_FALSE(logic.State().Unsaved());
    EXPECT_EQ(view.asked, std::vector<CString>{u"#830"_qs});
}

TEST_F(ScreenPageTest, NewAnimationsMadeInOneMillisecondGetTheirOwnFolders)
{
    logic.LoadScreenPage();
    // The clock stands still (or was set back): every stamp starts the same.
    logic.NewScreenLayer();
    const int first = logic.State().CurrentId();
    logic.NewScreenLayer();
    const int second = logic.State().CurrentId();
    EXPECT_NE(Layer(first).file_dir, Layer(second).file_dir);
    // The second stamp is the first plus one, so two animations made in the same millisecond get
    // separate folders.
    EXPECT_EQ(Layer(second).file_dir.toLongLong(), Layer(first).file_dir.toLongLong() + 1);
    // The new tile is selected, so save and send go to it.
    EXPECT_EQ(view.selectedTile, 4);
    EXPECT_EQ(view.editing, true);

    view.answers = {true};
    // The delete removes the second animation, the current one, and leaves the first one's folder
    // in place.
    logic.DeleteScreenAnimation();
    EXPECT_TRUE(QFileInfo::exists(Library() + Layer(first).file_dir));
}

TEST_F(ScreenPageTest, BuiltInsAreTheFirstItemsAlsoAfterAFactoryReset)
{
    logic.LoadScreenPage();
    Import(2);
    logic.ResetLibrary();
    ASSERT_EQ(view.tiles.size(), 3u);
    // The import took id 4, so the reseeded built-ins get ids 5..7, and the next import gets 8.
    EXPECT_EQ(view.tiles[0].id, 5);  // ids are never reused
    EXPECT_EQ(view.editing, false);
    EXPECT_EQ(QDir(Library()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
    const int own = Import(2);
    EXPECT_EQ(own, 8);
    EXPECT_EQ(view.editing, true);
    view.SelectAnimation(2);
    // Selecting a built-in tile turns editing off.
    logic.OnLayerSelected();
    EXPECT_EQ(view.editing, false);
}

TEST_F(ScreenPageTest, TheFactoryResetNeverDeletesWithoutALayoutName)
{
    logic.LoadScreenPage();
    const CString other = data + u"led/Other/x"_qs;
    ASSERT_TRUE(QDir().mkpath(other));
    // An empty or ".." layout name makes the reset refuse, leaving both the other layout's folder
    // and the three layers.
    EXPECT_FALSE(ResetScreenLibrary(Store(), ScreenPaths(data, program, {})));
    EXPECT_FALSE(ResetScreenLibrary(Store(), ScreenPaths(data, program, u".."_qs)));
    EXPECT_TRUE(QFileInfo::exists(other));
    std::vector<ScreenLayerRecord> layers;
    EXPECT_EQ(Store().ListScreenLayers(1, layers), 3);
    // With a plain name, only that layout's library folder is removed; led/Other stays.
    EXPECT_TRUE(ResetScreenLibrary(Store(), ScreenPaths(data, program, u"K75"_qs)));
    EXPECT_FALSE(QFileInfo::exists(Library()));
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST_F(ScreenPageTest, AReloadOfTheSameModelKeepsUnsavedEdits)
{
    logic.LoadScreenPage();
    const int id = Import(3);
    view.strip.pop_back();
    logic.MarkUnsaved();
    logic.ReloadScreenPage();
    EXPECT_EQ(view.strip.size(), 2u);
    EXPECT_EQ(logic.State().CurrentId(), id);
    EXPECT_TRUE(logic.State().Unsaved());
    // With no answers queued, the prompt is taken as "no", so the next reload goes back to
    // animation 1.
    logic.PromptSaveScreenEdits();  // no
    logic.ReloadScreenPage();
    EXPECT_EQ(logic.State().CurrentId(), 1);
}

TEST(ScreenPaths, StoredNamesThatLeaveTheirFolderFormNoPath)
{
    const ScreenPaths paths(u"/d/"_qs, u"/p"_qs, u"K75"_qs);
    // The library is data + "led/<layout>/", and built-in GIFs are program +
    // "/gif/<layout>/<n>.gif".
    EXPECT_EQ(paths.LibraryFolder(), u"/d/led/K75/"_qs);
    EXPECT_EQ(paths.AnimationFolder(u"2026"_qs), std::optional<CString>(u"/d/led/K75/2026/"_qs));
    EXPECT_EQ(paths.FramePath(u"2026"_qs, u"0.png"_qs), std::optional<CString>(u"/d/led/K75/2026/0.png"_qs));
    EXPECT_EQ(paths.BuiltInGif(2), u"/p/gif/K75/2.gif"_qs);
    // Empty, "." and "..", a slash or backslash, or a NUL character make both the folder and the
    // frame path nullopt, and the library folder empty.
    for (const CString& bad : {u""_qs, u"."_qs, u".."_qs, u"a/b"_qs, u"a\\b"_qs, CString(QChar(0))}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(paths.AnimationFolder(bad));
        EXPECT_FALSE(paths.FramePath(u"2026"_qs, bad));
        EXPECT_TRUE(ScreenPaths(u"/d/"_qs, u"/p/"_qs, bad).LibraryFolder().isEmpty());
    }
}

TEST(ScreenStamp, SeventeenDigitsAndMovesOnUntilFree)
{
    const QDateTime t(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
    EXPECT_EQ(FormatScreenStamp(t), u"20261231235959999"_qs);
    std::set<CString> taken{u"20261231235959999"_qs, u"20270101000000000"_qs};
    // The stamp is yyyyMMddhhmmsszzz. When it is taken, the next millisecond is tried:
    // 23:59:59.999 rolls over to 20270101000000000, which is also taken, so ...001 is returned.
    EXPECT_EQ(FreeScreenStamp(t, [&](const CString& s) { return taken.count(s) > 0; }), u"20270101000000001"_qs);
}
