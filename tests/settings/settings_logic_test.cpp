// The settings page's logic over a recording view and a real store: the
// load, storing a change with its send, the response hint, the language,
// the autostart box, resetting the keys and the software update button.
#include "settings_fakes.h"

#include "features/keys/key_binding_types.h"
#include "features/settings/device_settings_store.h"
#include "features/settings/response_hint.h"

TEST(ResponseHintTest, FiveLinesByValueAndTheLastSetForAnythingElse)
{
    const struct {
        int value;
        int first;
    } cases[] = {{1, 600}, {2, 605}, {3, 610}, {4, 615}, {5, 620}, {0, 620}, {-1, 620}, {1000, 620}};
    for (const auto& c : cases) {
        // Only the first of the five lines carries the leading '*'; the rest are built from the
        // consecutive numbers first to first+4.
        const CString expected = u"*#%1\n#%2\n#%3\n#%4\n#%5"_qs.arg(c.first).arg(c.first + 1).arg(c.first + 2)
                                     .arg(c.first + 3).arg(c.first + 4);
        EXPECT_EQ(ResponseHint(c.value, SettingsTestText), expected) << c.value;
    }
}

// The same text is stored under both keys, but the two lists differ: sleep accepts 0 and 2 but not
// 5, while response accepts 2 and 5 but not 0. Empty, non-numeric and negative texts select
// nothing in either list.
TEST_F(SettingsTest, LoadSelectsStoredValuesAndNoneOutsideTheEntries)
{
    const struct {
        const char* stored;
        std::optional<int> sleep;     // as sleep_time
        std::optional<int> response;  // as key_respondtime
    } cases[] = {
        {"2", 2, 2}, {"0", 0, std::nullopt}, {"5", std::nullopt, 5}, {"9", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt}, {"x", std::nullopt, std::nullopt}, {"-1", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        Set("sleep_time", c.stored);
        Set("key_respondtime", c.stored);
        logic.Load();
        EXPECT_EQ(view.sleep, c.sleep) << c.stored;
        EXPECT_EQ(view.response, c.response) << c.stored;
        // With no response selected, the hint is built from 0, which falls to the 620 set.
        EXPECT_EQ(view.hint, ResponseHint(c.response.value_or(0), SettingsTestText)) << c.stored;
    }
    // Loading only fills the view; it must queue no send.
    EXPECT_TRUE(tasks.queued.empty());
}

// The check is a text comparison, not a numeric one. Only exactly "1" checks a box, so "01" and "
// 1" leave it clear, and the values read for sending agree.
TEST_F(SettingsTest, LocksAreCheckedExactlyWhenStoredOne)
{
    const struct {
        const char* stored;
        bool checked;
    } cases[] = {{"1", true}, {"0", false}, {"01", false}, {"", false}, {"2", false}, {" 1", false}};
    for (const auto& c : cases) {
        for (const char* key : {"disable_alttab", "disable_altf4", "disable_win"}) Set(key, c.stored);
        logic.Load();
        for (bool lock : view.locks) EXPECT_EQ(lock, c.checked) << c.stored;
        const DeviceSettings sent = ReadDeviceSettings(Store());
        EXPECT_EQ(sent.disableAltTab, c.checked) << c.stored;
        EXPECT_EQ(sent.disableAltF4, c.checked) << c.stored;
        EXPECT_EQ(sent.disableWin, c.checked) << c.stored;
    }
}

// Each handled choice stores its value as decimal text and queues one settings write.
TEST_F(SettingsTest, ChoicesAreStoredAndQueueTheSend)
{
    logic.OnSleepTime(2);
    EXPECT_EQ(Stored("sleep_time"), u"2"_qs);
    logic.OnKeyResponse(4);
    EXPECT_EQ(Stored("key_respondtime"), u"4"_qs);
    EXPECT_EQ(view.hint, ResponseHint(4, SettingsTestText));
    logic.OnLock(1, true);
    EXPECT_EQ(Stored("disable_altf4"), u"1"_qs);
    logic.OnLock(1, false);
    EXPECT_EQ(Stored("disable_altf4"), u"0"_qs);
    // Box index 3 is out of range: nothing is stored or queued, which is why exactly four writes
    // are expected.
    logic.OnLock(3, true);  // no such box
    EXPECT_EQ(tasks.Take(), std::vector<int>(4, SettingsTask::kWriteSettings));

    const DeviceSettings sent = ReadDeviceSettings(Store());
    EXPECT_EQ(sent.sleepTime, 2);
    EXPECT_EQ(sent.keyRespondTime, 4);
}

// Stored text is read as a decimal number, skipping leading spaces and stopping at the first
// non-digit, and only the low byte is sent. So "258" (0x102) is sent as 2, "7x" as 7, and empty or
// "abc" as 0.
TEST_F(SettingsTest, SentNumbersAreDecimalLowBytesAndEmptyIsZero)
{
    const struct {
        const char* stored;
        int sent;
    } cases[] = {{"2", 2}, {"", 0}, {"abc", 0}, {"258", 2}, {" 3", 3}, {"7x", 7}};
    for (const auto& c : cases) {
        Set("sleep_time", c.stored);
        Set("key_respondtime", c.stored);
        Set("fn_switch", c.stored);
        const DeviceSettings s = ReadDeviceSettings(Store());
        EXPECT_EQ(s.sleepTime, c.sent) << c.stored;
        EXPECT_EQ(s.keyRespondTime, c.sent) << c.stored;
        EXPECT_EQ(s.fnSwitch, c.sent) << c.stored;
    }
}

// The box follows whether the entry exists after the call, not what was asked. Removing an absent
// entry still shows false, and a refused write leaves it false.
TEST_F(SettingsTest, AutostartBoxShowsWhetherTheEntryExists)
{
    logic.OnAutostart(true);
    EXPECT_EQ(view.autostart, true);
    logic.OnAutostart(false);
    EXPECT_EQ(view.autostart, false);
    logic.OnAutostart(false);  // no entry: fine
    EXPECT_EQ(view.autostart, false);
    app.autostartWritable = false;
    logic.OnAutostart(true);
    EXPECT_EQ(view.autostart, false);
}

// Choosing the language already in use does not change it again.
TEST_F(SettingsTest, LanguageChoiceChangesTheLanguageOnce)
{
    logic.OnLanguage(2052);
    EXPECT_EQ(app.language, 2052);
    logic.OnLanguage(2052);
    EXPECT_EQ(app.languageChanges, 1);
    logic.ShowLanguage();
    EXPECT_EQ(view.language, 2052);
}

// Whatever the mode, confirming clears the key page's profile (2) and reloads the page once. Only
// mode 0 queues a key map write and mode 2 a reset; the view waits on exactly what was queued.
TEST_F(SettingsTest, ResetKeysByConnectionMode)
{
    const struct {
        int mode;
        std::vector<int> queued;
    } cases[] = {{0, {SettingsTask::kWriteKeyMap}}, {2, {SettingsTask::kResetKeyMap}}, {1, {}}, {-1, {}}};
    int mode = 0, loads = 0;
    logic.SetConnectModeSource([&mode] { return mode; });
    logic.SetKeyPage({[] { return 2; }, [&loads] { ++loads; }});
    for (const auto& c : cases) {
        mode = c.mode;
        // Each round saves a binding in profile 2 and a copy in profile 1, so the reset can be
        // seen to spare other profiles.
        KeyBindingRecord b{0, 2, 0, 0x14, 0, {}, KeyBindingType::kDisabled, 1, 0, 0, u"off"_qs};
        ASSERT_NE(Store().SaveKeyBinding(b), 0);
        KeyBindingRecord other = b;
        other.profile = 1;
        ASSERT_NE(Store().SaveKeyBinding(other), 0);
        view.waits.clear();
        loads = 0;
        logic.OnResetKeys();
        std::vector<KeyBindingRecord> rows;
        EXPECT_EQ(Store().ListProfileBindings(2, rows), 0) << c.mode;
        EXPECT_EQ(Store().ListProfileBindings(1, rows), 1) << c.mode;  // only the key profile's
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(tasks.Take(), c.queued) << c.mode;
        EXPECT_EQ(view.waits, c.queued) << c.mode;
    }
    // The confirmation asks with text ids 165 and 166.
    EXPECT_EQ(view.questions.back(), std::make_pair(165, 166));

    // Cancelled: nothing deleted, nothing queued.
    KeyBindingRecord b{0, 2, 0, 0x14, 0, {}, KeyBindingType::kDisabled, 1, 0, 0, u"off"_qs};
    ASSERT_NE(Store().SaveKeyBinding(b), 0);
    // A declined question must leave the binding in place and queue nothing.
    view.answer = false;
    mode = 0;
    logic.OnResetKeys();
    std::vector<KeyBindingRecord> rows;
    EXPECT_EQ(Store().ListProfileBindings(2, rows), 1);
    EXPECT_TRUE(tasks.queued.empty());
}

// When no update is offered, the page shows a message and queues no task.
TEST_F(SettingsTest, SoftwareUpdateRunsOnlyWhenOffered)
{
    logic.OnSoftwareUpdate(false);
    EXPECT_EQ(view.messages, (std::vector<std::pair<CString, int>>{{u"#175"_qs, 156}}));
    EXPECT_TRUE(tasks.queued.empty());
    logic.OnSoftwareUpdate(true);
    EXPECT_EQ(tasks.Take(), std::vector<int>{SettingsTask::kUpdateSoftware});
}
