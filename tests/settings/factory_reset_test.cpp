// The factory reset: the program's settings back to their defaults, the
// keyboard's database made afresh (or, when its file cannot be deleted,
// kept and nothing sent), and what task 14 sends from the fresh database.
#include "settings_fakes.h"

#include <QDir>
#include <QFile>

#include "../link/link_test_support.h"
#include "features/keys/key_binding_types.h"
#include "features/settings/factory_reset.h"
#include "features/settings/restore_defaults_values.h"

namespace {

// connected decides whether the keyboard side of the reset runs; selections counts
// SelectDeviceAgain calls.
class FakeResetHost : public FactoryResetHost {
public:
    bool connected = true;
    CString folder, model = u"vn104"_qs;
    int selections = 0;
    bool KeyboardConnected() override { return connected; }
    CString DataFolder() override { return folder; }
    CString Model() override { return model; }
    void SelectDeviceAgain() override { ++selections; }
};

class FactoryResetTest : public SettingsTest {
protected:
    FakeResetHost host;
    // Built from fixture members declared above it, so host must stay declared before reset.
    FactoryReset reset{Store(), view, tasks, app, host, SettingsTestText};
    int controlResets = 0;

    void SetUp() override
    {
        SettingsTest::SetUp();
        host.folder = dir.path();
        // Each control-reset callback adds to this counter; after a reset the defaults check
        // expects exactly one call.
        reset.AddControlReset([this] { ++controlResets; });
        app.autostart = true;
        // One binding in profile 1 lets Bindings() tell a recreated database (0 rows) from a kept
        // one (1 row).
        KeyBindingRecord b{0, 1, 0, 0x14, 0, {}, KeyBindingType::kDisabled, 1, 0, 0, u"off"_qs};
        ASSERT_NE(Store().SaveKeyBinding(b), 0);
    }
    static int Bindings()
    {
        std::vector<KeyBindingRecord> rows;
        return Store().ListProfileBindings(1, rows);
    }
    void ExpectApplicationDefaults()
    {
        EXPECT_EQ(app.exitMode, u"0"_qs);
        EXPECT_EQ(app.language, app.defaultLanguage);
        EXPECT_FALSE(app.autostart);
        EXPECT_EQ(view.autostart, false);
        EXPECT_EQ(controlResets, 1);
    }
};

}  // namespace

TEST_F(FactoryResetTest, ConnectedKeyboardGetsAFreshDatabaseAndTheRestoreTask)
{
    EXPECT_TRUE(reset.Run());
    // The reset asks exactly one question, with text 167 and caption 168.
    EXPECT_EQ(view.questions, (std::vector<std::pair<int, int>>{{167, 168}}));
    ExpectApplicationDefaults();
    EXPECT_TRUE(Store().IsOpened());
    EXPECT_EQ(Bindings(), 0);
    std::vector<ProfileRecord> profiles;
    EXPECT_EQ(Store().ListProfiles(profiles), 0);  // seeded by the pages' reload
    EXPECT_EQ(host.selections, 1);
    EXPECT_EQ(tasks.Take(), std::vector<int>{SettingsTask::kRestoreDefaults});
    EXPECT_EQ(view.waits, std::vector<int>{SettingsTask::kRestoreDefaults});
}

TEST_F(FactoryResetTest, WithoutKeyboardOnlyTheApplicationSettings)
{
    host.connected = false;
    EXPECT_TRUE(reset.Run());
    ExpectApplicationDefaults();
    EXPECT_EQ(Bindings(), 1);
    EXPECT_EQ(host.selections, 0);
    EXPECT_TRUE(tasks.queued.empty());
}

TEST_F(FactoryResetTest, CancelledChangesNothing)
{
    // The user answers no, so the setup values must survive: exit mode "2", autostart on, one
    // binding.
    view.answer = false;
    EXPECT_FALSE(reset.Run());
    EXPECT_EQ(app.exitMode, u"2"_qs);
    EXPECT_TRUE(app.autostart);
    EXPECT_EQ(controlResets, 0);
    EXPECT_EQ(Bindings(), 1);
}

TEST_F(FactoryResetTest, FileThatSurvivesDeletionIsReopenedAndNothingQueued)
{
    // A deleter that does nothing leaves the database file in place. The reset must then reopen
    // it, show message 1041 and queue nothing.
    reset.SetFileDeleter([](const CString&, const CString&) {});
    EXPECT_TRUE(reset.Run());
    EXPECT_TRUE(Store().IsOpened());
    EXPECT_EQ(Bindings(), 1);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].first, u"#1041"_qs);
    EXPECT_EQ(host.selections, 0);
    EXPECT_TRUE(tasks.queued.empty());
    EXPECT_TRUE(view.waits.empty());
}

TEST_F(FactoryResetTest, ScreenLibraryFolderGoesOnlyForASafeModelName)
{
    const CString library = dir.path() + u"/led"_qs;
    ASSERT_TRUE(QDir().mkpath(library + u"/vn104/20260101/"_qs));
    ASSERT_TRUE(QDir().mkpath(library + u"/other"_qs));
    // Empty, blank, dot, dot-dot and slash-containing model names must all be refused before
    // anything under led is removed.
    for (const CString& bad : {CString(), u" "_qs, u".."_qs, u"."_qs, u"a/b"_qs})
        EXPECT_FALSE(ClearScreenLibrary(Store(), dir.path(), bad)) << bad.toStdString();
    EXPECT_TRUE(QDir(library + u"/vn104"_qs).exists());
    EXPECT_TRUE(ClearScreenLibrary(Store(), dir.path(), u"vn104"_qs));
    EXPECT_FALSE(QDir(library + u"/vn104"_qs).exists());
    // Only the model's own folder goes; sibling folders stay.
    EXPECT_TRUE(QDir(library + u"/other"_qs).exists());
}

TEST_F(FactoryResetTest, RestoreSequenceByConnectionMode)
{
    // The stored sleep time must reach the keyboard's memory through the restore.
    Set("sleep_time", "3");
    // Cable: the key maps of the key profile, then the settings last.
    {
        linktest::ConnectedKeyboard kb;
        kb.Connect(linktest::kK104, 0);
        RestoreDefaultsSources sources;
        sources.keyProfile = 1;
        // Mode 0 is the cable case; only the key profile is given as a source, so no light pages
        // are flagged.
        const RestoreDefaultsValues v = GatherRestoreDefaults(Store(), kb.layout, 0, sources);
        EXPECT_EQ(v.pageFlags & (kPageLightMode | kPageSideLight), 0);  // no light page given
        EXPECT_EQ(v.baseKeys.size(), 1u);
        EXPECT_NE(RestoreDefaults(kb.Context(), v), CommandOutcome::kFailed);
        const auto lines = kb.rig.Take("cmd");
        // The settings announce is found at the fifth line from the end, so at least seven lines
        // are needed.
        ASSERT_GE(lines.size(), 7u);
        // The last transaction is the settings: its announce names block 0x17.
        const auto& announce = lines[lines.size() - 5];
        EXPECT_EQ(announce.op, "set-feature");
        EXPECT_EQ(announce.bytes[1], 0x04);
        EXPECT_EQ(announce.bytes[2], 0x17);
        EXPECT_EQ(kb.Memory().settings.sleepTime, 3);
        kb.ExpectNoFirmwareErrors();
    }
    // Receiver: ResetAll first.
    {
        linktest::ConnectedKeyboard kb;
        kb.Connect(linktest::kK104, 2);
        // Mode 2 is the receiver case; with no sources, the light flags are removed from the
        // receiver's page flags.
        const RestoreDefaultsValues v = GatherRestoreDefaults(Store(), kb.layout, 2, {});
        EXPECT_EQ(v.pageFlags, kb.layout.pageFlagsReceiver & ~(kPageLightMode | kPageSideLight));
        EXPECT_EQ(RestoreDefaults(kb.Context(), v), CommandOutcome::kDone);
        const auto lines = kb.rig.Take("rcv");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].bytes[1], 0x0F);
        kb.ExpectNoFirmwareErrors();
    }
}
