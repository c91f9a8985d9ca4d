/*
 * Settings and factory-reset tests share these fakes: each one records what the logic does into
 * public fields and gives back answers the test set beforehand. Before every test, SettingsTest
 * opens the shared DataStore for model vn104 in a fresh temporary folder and seeds its profiles;
 * it closes the store again afterwards. Derived fixtures must call SettingsTest::SetUp first.
 * Stored and Set read and write the settings profile's config values by key.
 */
#pragma once
// The settings page's seams for tests: a view that records what the logic
// shows and answers its questions, the program's settings held in memory,
// a task queue that records task numbers, and a fixture with a real store
// (seeded as a first load seeds it) in a temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <vector>

#include "features/profiles/profile_seed.h"
#include "features/settings/application_settings.h"
#include "features/settings/settings_logic.h"
#include "features/settings/settings_page_view.h"
#include "store/data_store.h"

class FakeSettingsView : public SettingsPageView {
public:
    // Start at -1 so a test can tell "never set" from an explicit nullopt.
    std::optional<int> sleep = -1, response = -1;  // -1: never set
    int language = 0;
    CString hint;
    // Indexed by lock number, so only locks 0 to 2 fit.
    bool locks[3] = {};
    std::optional<bool> autostart;
    // Every Confirm gets the same answer.
    bool answer = true;  // what the user answers a question
    std::vector<std::pair<int, int>> questions;
    std::vector<std::pair<CString, int>> messages;
    std::vector<int> waits;

    void SelectSleepTime(std::optional<int> v) override { sleep = v; }
    void SelectKeyResponse(std::optional<int> v) override { response = v; }
    void SelectLanguage(int l) override { language = l; }
    void SetResponseHint(const CString& t) override { hint = t; }
    void CheckLock(int lock, bool on) override { locks[lock] = on; }
    void CheckAutostart(bool on) override { autostart = on; }
    bool Confirm(int text, int caption) override
    {
        questions.push_back({text, caption});
        return answer;
    }
    void ShowMessage(const CString& text, int caption) override { messages.push_back({text, caption}); }
    void WaitForTask(int task) override { waits.push_back(task); }
};

class FakeApplicationSettings : public ApplicationSettings {
public:
    // The current and default languages differ, so a reset to the default is visible.
    int language = 1033;
    int defaultLanguage = 2052;
    int languageChanges = 0;
    bool autostart = false;
    bool autostartWritable = true;  // false: writing the entry fails
    CString exitMode = u"2"_qs;

    int CurrentLanguage() const override { return language; }
    int DefaultLanguage() const override { return defaultLanguage; }
    void ChangeLanguage(int l) override
    {
        language = l;
        ++languageChanges;
    }
    bool SetAutostart(bool on) override
    {
        // Turning autostart off always works; turning it on works only when writable. The result
        // is the state left: writable false, asked on, previously off returns false.
        if (!on || autostartWritable) autostart = on;
        return autostart;
    }
    bool AutostartExists() const override { return autostart; }
    void WriteExitMode(const CString& v) override { exitMode = v; }
};

class RecordingSettingsTasks : public SettingsTaskSink {
public:
    std::vector<int> queued;
    void QueueTask(int task) override { queued.push_back(task); }
    // Swapping hands back everything queued and leaves the queue empty for the next check.
    std::vector<int> Take()
    {
        std::vector<int> out;
        out.swap(queued);
        return out;
    }
};

inline CString SettingsTestText(int number) { return u'#' + CString::number(number); }

class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeSettingsView view;
    FakeApplicationSettings app;
    RecordingSettingsTasks tasks;
    // Built from the members declared above it, so their declaration order must stay.
    SettingsLogic logic{DataStore::Instance(), view, tasks, app, SettingsTestText};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The singleton may still be open from an earlier test, so it is closed before reopening.
        Store().Close();
        ASSERT_TRUE(Store().OpenForDevice(dir.path(), u"vn104"_qs));
        ASSERT_TRUE(SeedProfiles(Store(), u"My Exclusive Config"_qs));
    }
    void TearDown() override { Store().Close(); }

    static DataStore& Store() { return DataStore::Instance(); }
    static CString Stored(const char* key)
    {
        CString value;
        // If the key is not found, the empty value is returned.
        Store().GetConfigValue(DataStore::kSettingsProfile, QString::fromLatin1(key), value);
        return value;
    }
    static void Set(const char* key, const char* value)
    {
        // ASSERT in a void helper only returns from Set; the calling test goes on with a recorded
        // failure.
        ASSERT_TRUE(Store().SetConfigValue(DataStore::kSettingsProfile, QString::fromLatin1(key),
                                           QString::fromLatin1(value)));
    }
};
