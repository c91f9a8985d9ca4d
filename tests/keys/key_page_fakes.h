#pragma once
// The key page's seams for tests: a view that records what the logic does
// to the controls and lets a test play the user, a task queue that records
// task numbers, and a fixture with a real store in a temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <set>
#include <vector>

#include "features/keys/key_page_logic.h"
#include "store/data_store.h"

class FakeKeyView : public KeyPageView {
public:
    std::vector<std::pair<CString, int>> profiles;
    std::optional<int> selectedProfile;
    struct Check {
        int data, value2, value3;
        bool operator==(const Check&) const = default;
    };
    Check chooserCheck{0, 0, 0};
    std::optional<ChooserItem> chooserItem;  // what the user pressed last
    std::set<int> marked;
    std::map<int, std::pair<CString, CString>> tips;
    std::vector<int> locked;
    bool pictureEnabled = true;
    int shownLayer = -1;
    int fnSwitch = -1;
    std::vector<std::pair<int, int>> messages;  // text, caption
    int menus = 0;
    int waitDialogs = 0;
    bool dialogAnswer = false;
    std::function<void()> dialogAction;  // what the user does in the dialog
    std::vector<std::tuple<int, int, int>> dialogs;

    void ClearProfiles() override
    {
        profiles.clear();
        selectedProfile.reset();
    }
    void AddProfile(const CString& text, int profile) override { profiles.push_back({text, profile}); }
    void SelectProfile(int profile) override
    {
        selectedProfile.reset();
        for (const auto& p : profiles)
            if (p.second == profile) selectedProfile = profile;
    }
    std::optional<int> SelectedProfile() const override { return selectedProfile; }
    void CheckChooserItem(int data, int v2, int v3) override { chooserCheck = {data, v2, v3}; }
    std::optional<ChooserItem> CurrentChooserItem() const override { return chooserItem; }
    void ClearKeyMarks() override
    {
        marked.clear();
        tips.clear();
    }
    void MarkKey(int key, bool on) override
    {
        if (on)
            marked.insert(key);
        else
            marked.erase(key);
    }
    void SetKeyTip(int key, const CString& label, const CString& body) override { tips[key] = {label, body}; }
    void ClearKeyTip(int key) override { tips.erase(key); }
    void SetLockedKeys(const std::vector<int>& keys) override { locked = keys; }
    void EnablePicture(bool on) override { pictureEnabled = on; }
    void RepaintPicture() override {}
    void ShowLayer(int layer) override { shownLayer = layer; }
    void CheckFnSwitch(int value) override { fnSwitch = value; }
    void RemoveProfile(int profile) override
    {
        std::erase_if(profiles, [profile](const auto& p) { return p.second == profile; });
        if (selectedProfile == profile) selectedProfile.reset();
    }
    void SetProfileText(int profile, const CString& text) override
    {
        for (auto& p : profiles)
            if (p.second == profile) p.first = text;
    }
    void ShowMessage(int text, int caption) override { messages.push_back({text, caption}); }
    void ShowKeyMenu() override { ++menus; }
    bool RunCustomKeyDialog(int key, int profile, int layer) override
    {
        dialogs.push_back({key, profile, layer});
        if (dialogAction) dialogAction();
        return dialogAnswer;
    }
    void ShowWaitDialog() override { ++waitDialogs; }

    // The user presses a chooser item.
    void Press(int data, const char* text)
    {
        chooserItem = ChooserItem{data, 0, 0, QString::fromUtf8(text)};
    }
};

class RecordingKeyTasks : public KeyTaskSink {
public:
    std::vector<int> queued;
    void QueueTask(int task) override { queued.push_back(task); }
    std::vector<int> Take()
    {
        std::vector<int> out;
        out.swap(queued);
        return out;
    }
};

inline CString KeyTestText(int number) { return u'#' + CString::number(number); }

constexpr int kKeyQ = 0x14;
constexpr int kKeyA = 0x04;
constexpr int kKeyOne = 0x1E;  // Fn-locked in the tests' layout

// A store with its three seeded profiles (profile 1 chosen) and the page
// loaded on the normal layer of a keyboard with an Fn layer.
class KeyPageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeKeyView view;
    RecordingKeyTasks tasks;
    KeyPageLogic logic{DataStore::Instance(), view, tasks, KeyTestText};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Store().Close();
        ASSERT_TRUE(Store().OpenForDevice(dir.path(), u"vn104"_qs));
        logic.SetLayout(true, {kKeyOne});
        logic.LoadProfileList();
        tasks.Take();
    }
    void TearDown() override { Store().Close(); }

    static DataStore& Store() { return DataStore::Instance(); }
    static std::optional<KeyBindingRecord> Stored(int profile, int layer, int key)
    {
        KeyBindingRecord r;
        if (!Store().GetKeyBinding(profile, layer, key, r)) return std::nullopt;
        return r;
    }
};
