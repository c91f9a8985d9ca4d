#pragma once
// The user light page's seams for tests: a view that keeps the list, the
// picture's keys and the colour controls as plain values, a task queue that
// records what was queued and whether the wait window was asked for, and a
// fixture with a real store in a temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "features/lighting/user_light_logic.h"
#include "store/data_store.h"

class FakeUserLightView : public UserLightView {
public:
    struct Item {
        CString text;
        int id = 0;
    };
    struct Key {
        int code = 0;
        uint32_t colour = 0;
        bool checked = false;
    };
    std::vector<Item> items;
    int selected = -1;
    bool editing = true;
    int editRequests = 0;
    std::map<QuickSelect, bool> quick;
    std::vector<Key> keys;
    int repaints = 0;
    uint32_t wheel = 0x0000FF;
    std::map<ColourChannel, int> sliders;
    std::map<ColourChannel, CString> fields;

    // A picture of these key codes, all black.
    explicit FakeUserLightView(std::vector<int> codes = {0x29, 0x1E, 0x1F, 0x04, 0x1A, 0x16, 0x07, 0xE0})
    {
        for (int c : codes) keys.push_back({c, 0, false});
    }

    void ClearSets() override
    {
        items.clear();
        selected = -1;
    }
    void AddSet(const CString& text, int id) override { items.push_back({text, id}); }
    int SetCount() const override { return int(items.size()); }
    int SetIdAt(int index) const override { return items.at(size_t(index)).id; }
    void SetTextAt(int index, const CString& text) override { items.at(size_t(index)).text = text; }
    void RemoveSetAt(int index) override
    {
        items.erase(items.begin() + index);
        if (selected >= SetCount()) selected = -1;
    }
    void SelectSetAt(int index) override { selected = index; }
    int SelectedIndex() const override { return selected; }
    void EditSelectedName() override { ++editRequests; }
    void EnableEditing(bool enabled) override { editing = enabled; }
    void SetQuickSelect(QuickSelect box, bool checked) override { quick[box] = checked; }
    bool IsQuickSelected(QuickSelect box) const override { return quick.count(box) && quick.at(box); }
    void SetAllKeysBlack() override
    {
        for (Key& k : keys) k.colour = 0;
    }
    void SetKeyColour(int code, uint32_t colour) override
    {
        for (Key& k : keys)
            if (k.code == code) k.colour = colour;
    }
    void ColourCheckedKeys(uint32_t colour) override
    {
        for (Key& k : keys)
            if (k.checked) k.colour = colour;
    }
    void CheckAllKeys(bool checked) override
    {
        for (Key& k : keys) k.checked = checked;
    }
    void CheckKey(int code, bool checked) override
    {
        for (Key& k : keys)
            if (k.code == code) k.checked = checked;
    }
    std::vector<PictureKey> PictureKeys() const override
    {
        std::vector<PictureKey> out;
        for (const Key& k : keys) out.push_back({k.code, k.colour});
        return out;
    }
    void RepaintPicture() override { ++repaints; }
    uint32_t WheelColour() const override { return wheel; }
    void SetChannelSlider(ColourChannel c, int value) override { sliders[c] = value; }
    int ChannelSlider(ColourChannel c) const override { return sliders.count(c) ? sliders.at(c) : 0; }
    void SetChannelText(ColourChannel c, const CString& text) override { fields[c] = text; }
    CString ChannelText(ColourChannel c) const override { return fields.count(c) ? fields.at(c) : CString(); }

    // The picture's colours by code.
    std::map<int, uint32_t> Colours() const
    {
        std::map<int, uint32_t> out;
        for (const Key& k : keys) out[k.code] = k.colour;
        return out;
    }
    std::set<int> Checked() const
    {
        std::set<int> out;
        for (const Key& k : keys)
            if (k.checked) out.insert(k.code);
        return out;
    }
    std::vector<CString> Texts() const
    {
        std::vector<CString> out;
        for (const Item& i : items) out.push_back(i.text);
        return out;
    }
};

// The worker's queue as the page sees it: tasks stay "waiting" until the
// test lets the worker take them.
class FakeUserLightTasks : public UserLightTaskSink {
public:
    std::vector<int> queue;  // waiting, in order
    std::vector<int> queued; // every task queued, with or without the wait window
    int waits = 0;           // wait windows shown

    void QueueTask(int task) override
    {
        queue.push_back(task);
        queued.push_back(task);
    }
    void QueueTaskAndWait(int task) override
    {
        QueueTask(task);
        ++waits;
    }
    bool TaskWaiting(int task) const override { return std::count(queue.begin(), queue.end(), task) > 0; }
    // The worker took every waiting task.
    void Drain() { queue.clear(); }
    std::vector<int> Take()
    {
        std::vector<int> out;
        out.swap(queued);
        queue.clear();
        waits = 0;
        return out;
    }
};

// Text lookup of the tests: text 78 is "Set", any other "#<number>".
inline CString UserLightTestText(int number)
{
    return number == UserLightLogic::kDefaultNameText ? u"Set"_qs : u'#' + CString::number(number);
}

class UserLightTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeUserLightView view;
    FakeUserLightTasks tasks;
    UserLightLogic logic{DataStore::Instance(), view, tasks, UserLightTestText};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Store().Close();
        ASSERT_TRUE(Store().OpenForDevice(dir.path(), u"vn104"_qs));
        Store().InsertDefaultConfig();
    }
    void TearDown() override { Store().Close(); }

    static DataStore& Store() { return DataStore::Instance(); }
    // A stored set with these colours; its id.
    static int AddStoredSet(const CString& name, const std::map<int, uint32_t>& colours = {})
    {
        const int id = Store().InsertUserLight(DataStore::kSettingsProfile, name);
        EXPECT_GT(id, 0);
        std::vector<UserLightColourRecord> rows;
        for (const auto& [code, colour] : colours) {
            UserLightColourRecord& r = rows.emplace_back();
            r.profile = DataStore::kSettingsProfile;
            r.userlight_id = id;
            r.key_code = code;
            r.key_rgb = int(colour);
        }
        EXPECT_TRUE(Store().ReplaceUserLightColours(id, rows));
        return id;
    }
    static std::map<int, uint32_t> StoredColours(int id)
    {
        std::vector<UserLightColourRecord> rows;
        Store().ListUserLightColours(id, rows);
        std::map<int, uint32_t> out;
        for (const UserLightColourRecord& r : rows) out[r.key_code] = uint32_t(r.key_rgb);
        return out;
    }
    // Loads the page and forgets what loading did.
    void Load()
    {
        logic.LoadUserLightPage();
        tasks.Take();
        view.repaints = 0;
    }
    // The user picks the list item.
    void Select(int index)
    {
        view.selected = index;
        logic.OnSetSelected();
    }
};
