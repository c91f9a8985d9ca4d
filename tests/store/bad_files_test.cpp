// No open store: every operation fails quietly. A file that is not a usable
// store (empty, not a database, cut short, short of a table or a column) is
// set aside untouched and a new store takes its place; a folder in the
// store's place stops the store and is left alone.
#include <QDir>
#include <QFileInfo>

#include "store_fixture.h"

namespace {

// Runs every table operation once and names those that reported success.
QStringList OperationsThatSucceed(DataStore& s)
{
    // ok collects names in call order, and QStringList equality is order-sensitive, so kAlwaysTrue
    // must list its names in the order they are called below.
    QStringList ok;
    // Only calls whose result is passed to note can be recorded. Calls like DeleteProfileBindings,
    // InsertMacroEvents, SaveCustomKeys, DeleteAllScreenLayers and InsertDefaultConfig run only to
    // show that a closed store takes them without harm.
    auto note = [&ok](const char* name, bool success) {
        if (success) ok << QLatin1String(name);
    };
    // text and number start with known values so the test can tell whether a failing read wrote
    // into its outputs. number is checked against 77 after the last call.
    CString text = u"kept"_qs;
    int number = 77;
    ProfileRecord profile;
    profile.name = u"p"_qs;
    KeyBindingRecord binding;
    // The binding points at profile 1, key 1 and macro 1, the same row identifiers the other calls
    // use.
    binding.profile = binding.key_code = binding.macro_value = 1;
    MacroRecord macro;
    LightModeRecord light;
    MusicLayerRecord music;
    ScreenLayerRecord layer;
    std::vector<ProfileRecord> profiles;
    std::vector<KeyBindingRecord> bindings;
    std::vector<MacroRecord> macros;
    // Each batch vector (events, colours, keys, frames) holds two records, so the batch insert and
    // replace calls get non-empty input.
    std::vector<MacroEventRecord> events(2);
    std::vector<LightModeRecord> lights;
    std::vector<UserLightRecord> userLights;
    std::vector<UserLightColourRecord> colours(2);
    std::vector<CustomLightRecord> customs;
    std::vector<CustomKeyRecord> keys(2);
    std::vector<MusicLayerRecord> musics;
    std::vector<ScreenLayerRecord> layers;
    std::vector<ScreenFrameRecord> frames(2);
    for (auto& k : keys) k.light_mode = 1;

    note("SetConfigValue", s.SetConfigValue(1, u"fn_switch"_qs, u"1"_qs));
    // text starts as "kept", so this is noted unless the call returns false and also empties text.
    // Since the expected list leaves it out, a closed store has to clear this output.
    note("GetConfigValue", s.GetConfigValue(1, u"fn_switch"_qs, text) || !text.isEmpty());
    // Insert calls return the new row's identifier, and 0 counts as failure.
    note("InsertProfile", s.InsertProfile(profile) != 0);
    note("DeleteProfile", s.DeleteProfile(1));
    note("RenameProfile", s.RenameProfile(1, u"x"_qs));
    note("GetProfileName", s.GetProfileName(1, text));
    // A list call counts as a success if it returns a nonzero count or puts any record into its
    // output.
    note("ListProfiles", s.ListProfiles(profiles) != 0 || !profiles.empty());
    note("MarkFirstProfileChosen", s.MarkFirstProfileChosen());
    note("GetChosenProfile", s.GetChosenProfile() != 0);
    s.DeleteProfileBindings(1);
    note("SaveKeyBinding", s.SaveKeyBinding(binding) != 0);
    note("GetKeyBinding", s.GetKeyBinding(1, 0, 1, binding));
    note("ListLayerBindings", s.ListLayerBindings(1, 0, bindings) != 0);
    note("ListProfileBindings", s.ListProfileBindings(1, bindings) != 0);
    note("InsertKeyAction", s.InsertKeyAction(u"a"_qs, u"b"_qs, 1) != 0);
    // text is passed as both string outputs. This is one of the two reads in kAlwaysTrue that
    // report true even with no row.
    note("GetKeyAction", s.GetKeyAction(1, text, text, number));
    note("InsertMacro", s.InsertMacro(u"m"_qs) != 0);
    note("InsertMacroWithSettings", s.InsertMacroWithSettings(macro) != 0);
    note("RenameMacro", s.RenameMacro(1, u"m"_qs));
    note("UpdateMacroPlayback", s.UpdateMacroPlayback(macro));
    note("DeleteMacro", s.DeleteMacro(1));
    note("GetMacro", s.GetMacro(1, macro));
    note("ListMacros", s.ListMacros(macros) != 0);
    note("InsertMacroEvent", s.InsertMacroEvent(1, 1, 1, u"e"_qs, 1, 1) != 0);
    s.InsertMacroEvents(events);
    note("ReplaceMacroEvents", s.ReplaceMacroEvents(1, events));
    note("ListMacroEvents", s.ListMacroEvents(1, events) != 0);
    note("DeleteMacroEvents", s.DeleteMacroEvents(1));
    note("CountAllMacroEvents", s.CountAllMacroEvents() != 0);
    note("CountMacroEvents", s.CountMacroEvents(1) != 0);
    note("CountLightModes", s.CountLightModes() != 0);
    note("InsertLightMode", s.InsertLightMode(light) != 0);
    note("UpdateLightMode", s.UpdateLightMode(1, light));
    note("SetActiveLightMode", s.SetActiveLightMode(1));
    note("GetActiveLightMode", s.GetActiveLightMode(1) != 0);
    note("GetLightMode", s.GetLightMode(1, light));
    note("ListLightModes", s.ListLightModes(1, lights) != 0);
    note("CountUserLights", s.CountUserLights() != 0);
    note("InsertUserLight", s.InsertUserLight(1, u"u"_qs) != 0);
    note("DeleteUserLight", s.DeleteUserLight(1));
    note("RenameUserLight", s.RenameUserLight(1, u"u"_qs));
    note("ListUserLights", s.ListUserLights(userLights) != 0);
    note("InsertUserLightColours", s.InsertUserLightColours(colours) != 0);
    note("ReplaceUserLightColours", s.ReplaceUserLightColours(1, colours));
    note("DeleteUserLightColours", s.DeleteUserLightColours(1));
    note("ListUserLightColours", s.ListUserLightColours(1, colours) != 0);
    note("InsertCustomLight", s.InsertCustomLight(1, u"c"_qs) != 0);
    note("SetCustomLightSpeed", s.SetCustomLightSpeed(1, 3));
    // The other read that always reports true. number must still hold 77 afterwards, so a failure
    // may not write to it.
    note("GetCustomLightSpeed", s.GetCustomLightSpeed(1, number));
    note("DeleteCustomLight", s.DeleteCustomLight(1));
    note("ListCustomLights", s.ListCustomLights(1, customs) != 0);
    note("SaveCustomKey", s.SaveCustomKey(keys[0]) != 0);
    s.SaveCustomKeys(keys);
    note("ReplaceCustomKeys", s.ReplaceCustomKeys(1, keys));
    note("ListCustomKeys", s.ListCustomKeys(1, keys) != 0);
    note("CountMusicLayers", s.CountMusicLayers() != 0);
    note("InsertMusicLayer", s.InsertMusicLayer(u"m"_qs, 1) != 0);
    note("DeleteMusicLayer", s.DeleteMusicLayer(1));
    note("RenameMusicLayer", s.RenameMusicLayer(1, u"m"_qs));
    note("ListMusicLayers", s.ListMusicLayers(musics) != 0);
    note("GetMusicLayer", s.GetMusicLayer(1, music));
    note("UpdateMusicLayer", s.UpdateMusicLayer(1, music));
    note("SelectMusicLayer", s.SelectMusicLayer(1));
    note("GetSelectedMusicLayer", s.GetSelectedMusicLayer() != 0);
    note("InsertScreenLayer", s.InsertScreenLayer(1, u"l"_qs) != 0);
    note("SetScreenLayerFrameCount", s.SetScreenLayerFrameCount(1, 2));
    note("SetScreenLayerFirstFile", s.SetScreenLayerFirstFile(1, u"f"_qs));
    note("DeleteScreenLayer", s.DeleteScreenLayer(1));
    note("GetScreenLayer", s.GetScreenLayer(1, layer));
    note("ListScreenLayers", s.ListScreenLayers(1, layers) != 0);
    note("InsertScreenFrames", s.InsertScreenFrames(frames) != 0);
    note("ReplaceScreenFrames", s.ReplaceScreenFrames(1, frames));
    note("DeleteScreenFrames", s.DeleteScreenFrames(1));
    note("ListScreenFrames", s.ListScreenFrames(1, frames) != 0);
    note("CountScreenFrames", s.CountScreenFrames(1) != 0);
    s.DeleteAllScreenLayers();
    s.InsertDefaultConfig();
    // The two reads that report true whether or not the row exists; their
    // outputs keep the caller's values.
    EXPECT_EQ(number, 77);
    return ok;
}

// The names are in the same order as their calls in OperationsThatSucceed, because the comparison
// checks order.
const QStringList kAlwaysTrue = {u"GetKeyAction"_qs, u"GetCustomLightSpeed"_qs};

// A real database of several pages, as bytes.
QByteArray SampleDatabase(const QString& folder)
{
    // Uses the shared store instance and closes it before reading the file, so the bytes are
    // complete. The store is left closed.
    DataStore& s = DataStore::Instance();
    EXPECT_TRUE(s.OpenForDevice(folder, u"sample"_qs));
    // 300 names of 200 letters each, cycling a to z with i % 26. This spreads the data over many
    // pages, and the caller asserts more than 16 × 4096 = 65,536 bytes.
    for (int i = 0; i < 300; ++i) s.InsertMacro(QString(200, QChar(u'a' + i % 26)));
    s.Close();
    return FileBytes(DataStore::DatabasePath(folder, u"sample"_qs));
}

using BadFileTest = StoreTest;

// No Open() is called in this test, so every operation meets a store with no database behind it.
TEST_F(BadFileTest, ClosedStoreFailsEveryOperationQuietly)
{
    EXPECT_EQ(OperationsThatSucceed(Store()), kAlwaysTrue);
}

// The file set aside for the problem the last open met: its path, checked
// to be a "<name>.broken-<date-time>" beside the store.
QString SetAsidePath(const QString& storePath)
{
    // Reports the problem met by the last open. The damaged-file test expects kNone from the
    // following good open.
    const DataStore::Problem problem = DataStore::Instance().TakeProblem();
    EXPECT_EQ(problem.kind, DataStore::StoreProblem::kSetAside);
    // Only the prefix is compared, since the date-time suffix differs from run to run.
    EXPECT_TRUE(problem.path.startsWith(storePath + u".broken-"_qs)) << problem.path.toStdString();
    return problem.path;
}

TEST_F(BadFileTest, ADamagedFileIsSetAsideUntouchedAndANewStoreTakesItsPlace)
{
    // The sample is built in its own subfolder, so its file never collides with the vn87 store
    // under DataFolder()/db.
    const QByteArray sample = SampleDatabase(DataFolder() + u"/sample"_qs);
    // The cut cases need a file of many pages. For example, half of more than 65,536 bytes is
    // still more than 8 pages of 4096.
    ASSERT_GT(sample.size(), 16 * 4096);
    // A database lacking a table, and one whose table lacks a column.
    const auto without = [&](const char* statement) {
        // The sample's own file is rewritten from the pristine bytes on each call, so each
        // statement changes an untouched copy.
        const QString path = DataFolder() + u"/sample/db/sample_datav1.db"_qs;
        WriteBytes(path, sample);
        {
            // The inner scope closes the raw connection before the bytes are read back.
            RawDatabase db(path);
            // 0 is the success code, so the statement was applied.
            EXPECT_EQ(db.Exec(statement), 0);
        }
        return FileBytes(path);
    };
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty file (cut while it was made)", QByteArray()},
        {"text file", QByteArray("Not a database, just some words.\n").repeated(300)},
        {"database cut in half", sample.left(sample.size() / 2)},
        {"database cut inside its first page", sample.left(1000)},
        {"database cut inside its header", sample.left(60)},
        {"database without a table", without("DROP TABLE t_macro_data")},
        {"database with a table short of a column",
         without("DROP TABLE t_light_data; CREATE TABLE t_light_data (light_id INTEGER PRIMARY KEY, mode INTEGER)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's store and set-aside file, then remakes the folder so
        // WriteBytes has somewhere to write.
        QDir(DataFolder() + u"/db"_qs).removeRecursively();
        QDir().mkpath(DataFolder() + u"/db"_qs);
        // The damaged bytes go where the vn87 store is expected, before the store opens it.
        WriteBytes(PathOf(u"vn87"_qs), c.bytes);

        // Open still succeeds: the bad file is moved aside rather than failing the open.
        ASSERT_TRUE(Open());
        const QString aside = SetAsidePath(PathOf(u"vn87"_qs));
        // The new store works; the old file is as it was, under its new name.
        EXPECT_GT(Store().InsertMacro(u"m"_qs), 0);
        // The store is closed before the set-aside file is read back.
        Store().Close();
        // The set-aside file must hold exactly the bytes written, including the empty case.
        EXPECT_EQ(FileBytes(aside), c.bytes);
        // Told once: the next open finds a good store.
        ASSERT_TRUE(Open());
        EXPECT_EQ(Store().TakeProblem().kind, DataStore::StoreProblem::kNone);
        MacroRecord macro;
        // The macro written before the close is still found under identifier 1, so the second open
        // kept the new store rather than setting it aside again.
        EXPECT_TRUE(Store().GetMacro(1, macro));
        Store().Close();
    }
}

TEST_F(BadFileTest, FolderInPlaceOfTheFile)
{
    // mkpath makes the store's path a folder with a child in it, so it is neither a file nor an
    // empty folder.
    QDir().mkpath(PathOf(u"vn87"_qs) + u"/inside"_qs);
    EXPECT_FALSE(Open());
    const DataStore::Problem problem = Store().TakeProblem();
    // A folder is reported as kNotAFile with the store's own path, and no set-aside happens.
    EXPECT_EQ(problem.kind, DataStore::StoreProblem::kNotAFile);
    EXPECT_EQ(problem.path, PathOf(u"vn87"_qs));
    // After the failed open, the store behaves exactly like one that was never opened.
    EXPECT_EQ(OperationsThatSucceed(Store()), kAlwaysTrue);
    // The folder and its child survive, so the open left it alone.
    EXPECT_TRUE(QFileInfo(PathOf(u"vn87"_qs) + u"/inside"_qs).isDir());
}

TEST_F(BadFileTest, AGoodStoreIsKeptAsItIs)
{
    ASSERT_TRUE(Open());
    EXPECT_GT(Store().InsertMacro(u"kept"_qs), 0);
    Store().Close();
    // Reopening a store that has the full schema must not count as a problem.
    ASSERT_TRUE(Open());
    EXPECT_EQ(Store().TakeProblem().kind, DataStore::StoreProblem::kNone);
    // No file matching the set-aside pattern appears in the db folder.
    EXPECT_EQ(QDir(DataFolder() + u"/db"_qs).entryList({u"*.broken-*"_qs}, QDir::Files), QStringList{});
    MacroRecord macro;
    EXPECT_TRUE(Store().GetMacro(1, macro));
}

}  // namespace
