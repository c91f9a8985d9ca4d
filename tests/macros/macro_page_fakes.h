/*
 * Test doubles and a fixture for MacroPageLogic. MacroPageTest builds the logic over the DataStore
 * singleton, a FakeMacroView and a CountingMacroTasks, and gives it a text lookup through a shared
 * MacroTestTexts, so a test can change the default name after the logic exists. SetUp closes
 * whatever store a previous test left open, opens a fresh one for vn104 in the temporary folder
 * and loads the page; TearDown closes it again. A test plays the user by writing the view's public
 * fields and calling the logic, then reads those fields, the counters and the store to see the
 * outcome.
 */
#pragma once
// The macro page's seams for tests: a vector standing for the event list,
// a view that records what the logic does and lets a test play the user,
// a task sink that counts sends, and a fixture with a real store in a
// temporary folder.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "features/macros/macro_page_logic.h"
#include "store/data_store.h"

class VectorEventList : public MacroEventList {
public:
    std::vector<MacroListEvent> rows;
    int selected = -1;

    int Count() const override { return int(rows.size()); }
    std::vector<MacroListEvent> Events() const override { return rows; }
    void Append(const MacroListEvent& e) override { rows.push_back(e); }
    void Insert(int index, const MacroListEvent& e) override
    {
        // The index is clamped to 0..Count(), so -1 inserts at the front and anything past the end
        // appends; e.g. index 9 with 4 rows appends as a fifth row.
        rows.insert(rows.begin() + std::clamp(index, 0, Count()), e);
    }
    // On an empty list nothing changes and false is returned.
    bool SetLastDelay(int delay) override
    {
        if (rows.empty()) return false;
        rows.back().delay = delay;
        return true;
    }
    // SetDelay and Swap go through at(), so an index out of range throws std::out_of_range rather
    // than touching memory past the rows.
    void SetDelay(int index, int delay) override { rows.at(size_t(index)).delay = delay; }
    void Swap(int a, int b) override { std::swap(rows.at(size_t(a)), rows.at(size_t(b))); }
    void Remove(int index) override { rows.erase(rows.begin() + index); }
    // Clearing also drops the selection, since the selected row no longer exists.
    void Clear() override
    {
        rows.clear();
        selected = -1;
    }
    int Selected() const override { return selected; }
    void Select(int index) override { selected = index; }

    // Test-only views of the rows' types and delays, in list order, for comparing whole lists at
    // once.
    std::vector<int> Types() const
    {
        std::vector<int> t;
        for (const auto& r : rows) t.push_back(r.type);
        return t;
    }
    std::vector<int> Delays() const
    {
        std::vector<int> d;
        for (const auto& r : rows) d.push_back(r.delay);
        return d;
    }
};

class FakeMacroView : public MacroPageView {
public:
    std::vector<std::pair<CString, int>> macros;
    int selectedMacro = -1;
    bool editorEnabled = true;
    VectorEventList events;
    int position = 0;
    EventChoice choice = EventChoice::kKey;
    CString keyField, pauseField, playTimes, fixedDelay;
    int mouseButton = 1;
    int delayType = 1;
    bool fixedDelayEnabled = false;
    bool recording = false;
    bool grabbing = false;
    int renames = 0;
    int pasteMenus = 0;
    std::vector<std::pair<int, int>> messages;  // text, caption

    void ClearMacros() override
    {
        macros.clear();
        selectedMacro = -1;
    }
    void AddMacro(const CString& text, int id) override { macros.push_back({text, id}); }
    int MacroCount() const override { return int(macros.size()); }
    std::vector<CString> MacroTexts() const override
    {
        std::vector<CString> t;
        for (const auto& m : macros) t.push_back(m.first);
        return t;
    }
    int MacroIdAt(int index) const override { return macros.at(size_t(index)).second; }
    void SetMacroText(int index, const CString& text) override { macros.at(size_t(index)).first = text; }
    // Removing or clearing leaves no macro selected; the logic has to choose a selection itself
    // afterwards.
    void RemoveMacro(int index) override
    {
        macros.erase(macros.begin() + index);
        selectedMacro = -1;
    }
    int SelectedMacroIndex() const override { return selectedMacro; }
    void SelectMacroIndex(int index) override { selectedMacro = index; }
    // Renames and paste menus are only counted, so tests can check that the logic asked for them.
    void StartRename() override { ++renames; }
    void EnableEditor(bool on) override { editorEnabled = on; }
    MacroEventList& Events() override { return events; }
    void SetInsertPosition(int p) override { position = p; }
    int InsertPosition() const override { return position; }
    void SetEventChoice(EventChoice c) override { choice = c; }
    EventChoice CurrentEventChoice() const override { return choice; }
    void SetKeyFieldText(const CString& t) override { keyField = t; }
    CString KeyFieldText() const override { return keyField; }
    void SelectMouseButton(int v) override { mouseButton = v; }
    int MouseButton() const override { return mouseButton; }
    // Gives '#' followed by 306 plus the button, so button 3 reads '#309', the desc the insert
    // test expects in the store.
    CString MouseButtonText() const override { return u'#' + CString::number(306 + mouseButton); }
    void SetPauseFieldText(const CString& t) override { pauseField = t; }
    CString PauseFieldText() const override { return pauseField; }
    void SetPlayTimesText(const CString& t) override { playTimes = t; }
    CString PlayTimesText() const override { return playTimes; }
    void SetDelayType(int t) override { delayType = t; }
    int DelayType() const override { return delayType; }
    void SetFixedDelayText(const CString& t) override { fixedDelay = t; }
    CString FixedDelayText() const override { return fixedDelay; }
    void EnableFixedDelay(bool on) override { fixedDelayEnabled = on; }
    void ShowRecording(bool on) override { recording = on; }
    void StartKeyGrab() override { grabbing = true; }
    void StopKeyGrab() override { grabbing = false; }
    void ShowMessage(int text, int caption) override { messages.push_back({text, caption}); }
    void ShowPasteMenu() override { ++pasteMenus; }
};

// Counts the sends and deletions the logic asks for, without doing either.
class CountingMacroTasks : public MacroTaskSink {
public:
    int sends = 0;
    int deletes = 0;
    void QueueMacroSend() override { ++sends; }
    void MacroDeleted() override { ++deletes; }
};

// Language texts: 331 is the default macro name of the language chosen.
struct MacroTestTexts {
    CString defaultName = u"New Macro"_qs;
    CString operator()(int number) const
    {
        // Any other text number comes back as '#' and the number, e.g. 5 gives '#5'.
        return number == MacroText::kDefaultName ? defaultName : u'#' + CString::number(number);
    }
};

// A fresh store and the page loaded.
class MacroPageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeMacroView view;
    CountingMacroTasks tasks;
    // Held through a shared_ptr that the lambda below copies, so changing defaultName in a test
    // changes what the logic sees from then on.
    std::shared_ptr<MacroTestTexts> texts = std::make_shared<MacroTestTexts>();
    // Declared after view, tasks and texts, so those exist before the logic is built from them;
    // the store is the process-wide singleton and is only opened later in SetUp.
    MacroPageLogic logic{DataStore::Instance(), view, tasks, [t = texts](int n) { return (*t)(n); }};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Closes any store an earlier test left open before opening this test's folder.
        Store().Close();
        ASSERT_TRUE(Store().OpenForDevice(dir.path(), u"vn104"_qs));
        logic.LoadPage();
    }
    void TearDown() override { Store().Close(); }

    static DataStore& Store() { return DataStore::Instance(); }
    // A stored macro with `events` key down/up events of key A.
    static int StoreMacro(const CString& name, int events)
    {
        const int id = Store().InsertMacro(name);
        std::vector<MacroEventRecord> rows;
        for (int i = 0; i < events; ++i) {
            MacroEventRecord& e = rows.emplace_back();
            // Even positions are type 2 and odd ones type 3, so 4 events give 2,3,2,3 with record
            // indices 0..3 and a delay of 10 each; 0 events leave just the macro row.
            e.type = i % 2 ? 3 : 2;
            e.value = 0x41;
            e.record_index = i;
            e.desc = u"A"_qs;
            e.delay_time = 10;
        }
        Store().ReplaceMacroEvents(id, rows);
        return id;
    }
    static std::vector<MacroEventRecord> StoredEvents(int id)
    {
        std::vector<MacroEventRecord> out;
        Store().ListMacroEvents(id, out);
        return out;
    }
    // 0 stands for no selection.
    int SelectedId() const { return view.selectedMacro < 0 ? 0 : view.MacroIdAt(view.selectedMacro); }
    void Select(int index)
    {
        // Selects as a click would: the view first, then the logic told of the change.
        view.SelectMacroIndex(index);
        logic.OnMacroSelected();
    }
};
