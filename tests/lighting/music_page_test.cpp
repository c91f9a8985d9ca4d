// The music page's rules with a real store: the first effect, the list's
// display names, which patterns are offered, changes stored in the selected
// effect's row, add and delete, and what the analysis and worker are given.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <vector>

#include "device/layout_file.h"
#include "features/lighting/music_page_logic.h"
#include "features/lighting/screen_light.h"
#include "features/lighting/visualizer.h"
#include "store/data_store.h"

namespace {

// Keeps everything the logic shows as plain values, so a test can read back the selection, lists
// and sliders, or set them itself before calling the matching handler.
class FakeMusicView : public MusicPageView {
public:
    struct Item {
        CString text;
        int data = 0;
    };
    std::vector<Item> effects;
    // Empty means no effect is selected; clearing the effects or removing the selected one resets
    // it.
    std::optional<int> selectedEffect;
    std::map<MusicList, std::vector<Item>> lists;
    // Selected row per list, or -1 for none; a list that has never been cleared has no entry here.
    std::map<MusicList, int> selectedIndex;
    std::map<MusicSlider, int> sliders;
    bool sourceControls = true, backgroundControls = true;
    int renames = 0;

    void ClearEffects() override
    {
        effects.clear();
        selectedEffect.reset();
    }
    void AddEffect(const CString& text, int id) override { effects.push_back({text, id}); }
    void RemoveEffect(int id) override
    {
        effects.erase(std::remove_if(effects.begin(), effects.end(), [&](const Item& i) { return i.data == id; }),
                      effects.end());
        // Removing the selected effect leaves nothing selected, so after a delete it is up to the
        // logic to select another.
        if (selectedEffect == id) selectedEffect.reset();
    }
    void SetEffectText(int id, const CString& text) override
    {
        for (Item& i : effects)
            if (i.data == id) i.text = text;
    }
    int EffectCount() const override { return int(effects.size()); }
    int EffectAt(int index) const override
    {
        // An index out of range reads as id 0 rather than failing.
        return index >= 0 && index < int(effects.size()) ? effects[size_t(index)].data : 0;
    }
    // An id not in the list leaves nothing selected, not the previous selection.
    void SelectEffect(int id) override
    {
        selectedEffect.reset();
        for (const Item& i : effects)
            if (i.data == id) selectedEffect = id;
    }
    std::optional<int> SelectedEffect() const override { return selectedEffect; }
    void BeginRename() override { ++renames; }

    void ClearList(MusicList list) override
    {
        lists[list].clear();
        // After a clear, SelectedListData gives nullopt until something is selected again.
        selectedIndex[list] = -1;
    }
    void AddListItem(MusicList list, const CString& text, int data) override { lists[list].push_back({text, data}); }
    // Returns false and keeps the old selection when no item carries this data.
    bool SelectListData(MusicList list, int data) override
    {
        const auto& items = lists[list];
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].data == data) {
                selectedIndex[list] = int(i);
                return true;
            }
        return false;
    }
    void SelectListIndex(MusicList list, int index) override
    {
        // An index out of range deselects the list.
        selectedIndex[list] = index >= 0 && index < int(lists[list].size()) ? index : -1;
    }
    std::optional<int> SelectedListData(MusicList list) const override
    {
        const auto items = lists.find(list);
        const auto index = selectedIndex.find(list);
        // The method is const, so it uses find rather than operator[]: a list never filled, or one
        // with index -1, gives nullopt.
        if (items == lists.end() || index == selectedIndex.end() || index->second < 0) return std::nullopt;
        return items->second[size_t(index->second)].data;
    }
    void SetSliderValue(MusicSlider slider, int value) override { sliders[slider] = value; }
    int SliderValue(MusicSlider slider) const override
    {
        const auto it = sliders.find(slider);
        // A slider never set reads 0.
        return it == sliders.end() ? 0 : it->second;
    }
    void ShowSourceControls(bool shown) override { sourceControls = shown; }
    void ShowBackgroundControls(bool shown) override { backgroundControls = shown; }

    std::vector<int> ListData(MusicList list)
    {
        std::vector<int> out;
        for (const Item& i : lists[list]) out.push_back(i.data);
        return out;
    }
    std::vector<CString> EffectTexts() const
    {
        std::vector<CString> out;
        for (const Item& i : effects) out.push_back(i.text);
        return out;
    }
};

// Text lookup for the logic: text 101 gives the default effect name, which the stored names below
// carry with a number after it, and any other text gives "#<number>".
CString Text(int number) { return number == 101 ? u"New Music Effect"_qs : u'#' + CString::number(number); }

// The picture grid is 6 rows by 21 columns; rgbKeyboard chooses between the RGB and single-colour
// behaviour under test.
LayoutFile Layout(bool rgb)
{
    LayoutFile l;
    l.light.rgbKeyboard = rgb ? 1 : 0;
    l.picture.rowCount = 6;
    l.picture.colCount = 21;
    return l;
}

class MusicPageTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    FakeMusicView view;
    MusicPageState state;
    music::Visualizer visualizer{nullptr};
    music::ScreenLight screen{nullptr};
    // Members are built in declaration order, so the view, state, visualizer and screen light all
    // exist before the logic that is given them.
    MusicPageLogic logic{DataStore::Instance(), view, state, Text, &visualizer, &screen};

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The store is a singleton that may still be open from another test, so it is closed
        // before a fresh one is opened in this test's empty folder.
        Store().Close();
        ASSERT_TRUE(Store().OpenForDevice(dir.path(), u"vn104"_qs));
        logic.SetLayout(Layout(true));
    }
    void TearDown() override { Store().Close(); }
    static DataStore& Store() { return DataStore::Instance(); }
    static MusicLayerRecord Row(int id)
    {
        MusicLayerRecord r;
        // On a missing row the failure names the id, and a default record is still returned.
        EXPECT_TRUE(Store().GetMusicLayer(id, r)) << id;
        return r;
    }
    // Acts like the user: the view's selection changes first, then the logic is told and reads it
    // back.
    void Choose(int id)
    {
        view.SelectEffect(id);
        logic.OnEffectSelected();
    }
};

// Names that begin with one of the four default prefixes get that prefix replaced by the given
// text, keeping what follows it, spacing included; the match is case-sensitive, and any other name
// is left as it is.
TEST(MusicNames, FourPrefixesShowTheTextOfTheLanguage)
{
    const CString text = u"Effet musical"_qs;
    struct Case {
        const char16_t* stored;
        CString shown;
    } cases[] = {
        {u"New Music Effect 1", text + u" 1"_qs},
        {u"新音樂燈效 2", text + u" 2"_qs},
        {u"新音乐灯效3", text + u"3"_qs},
        {u"새 음악 효과 4", text + u" 4"_qs},
        {u"new music effect 5", u"new music effect 5"_qs},  // case counts
        {u"Party", u"Party"_qs},
    };
    for (const Case& c : cases) EXPECT_EQ(MusicEffectDisplayName(CString::fromUtf16(c.stored), text), c.shown);
}

// Case: an empty RGB store gets one row with foremode 4, fore_amplitude 300, backmode 0 and
// backb_right 100; a single-colour store gets foremode 6.
TEST_F(MusicPageTest, AnEmptyStoreGetsItsFirstEffectSelectedWithTheWheelOnRgbAndWhiteOnSingleColour)
{
    logic.LoadMusicPage();
    ASSERT_EQ(view.effects.size(), 1u);
    const int id = view.effects[0].data;
    EXPECT_EQ(view.selectedEffect, id);
    const MusicLayerRecord row = Row(id);
    EXPECT_EQ(row.name, u"New Music Effect 1"_qs);
    EXPECT_EQ(row.foremode, 4);
    EXPECT_EQ(row.fore_amplitude, 300);
    EXPECT_EQ(row.backmode, 0);
    EXPECT_EQ(row.backb_right, 100);
    EXPECT_EQ(Store().GetSelectedMusicLayer(), id);
    EXPECT_EQ(view.SelectedListData(MusicList::kPattern), 4);
    // The slider shows the stored amplitude divided by ten: 300 gives 30. The visualizer's gain
    // gets the stored value itself.
    EXPECT_EQ(view.SliderValue(MusicSlider::kAmplitude), 30);
    EXPECT_EQ(visualizer.Parameters().foreground, 4);
    EXPECT_EQ(visualizer.Parameters().gain, 300);
    EXPECT_EQ(state.Source(), 4);
    // Loading again adds nothing.
    logic.LoadMusicPage();
    EXPECT_EQ(Store().CountMusicLayers(), 1);

    Store().Close();
    // A subfolder holds a second, empty store, so loading creates a first effect again, this time
    // for a single-colour layout.
    ASSERT_TRUE(Store().OpenForDevice(dir.path() + u"/single"_qs, u"vn104"_qs));
    logic.SetLayout(Layout(false));
    logic.LoadMusicPage();
    EXPECT_EQ(Row(view.effects[0].data).foremode, 6);
    // Single colour offers only pattern 6 and hides the background controls.
    EXPECT_EQ(view.ListData(MusicList::kPattern), std::vector<int>({6}));
    EXPECT_FALSE(view.backgroundControls);
}

TEST_F(MusicPageTest, TheScreenIsOfferedByCableOnlyAndHidesTheSoundControls)
{
    logic.LoadMusicPage();
    // Patterns end with 11 before 10; the cable adds the screen, 100, at the end.
    const std::vector<int> rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10};
    std::vector<int> cable = rgb;
    cable.push_back(100);
    EXPECT_EQ(view.ListData(MusicList::kPattern), cable);
    EXPECT_EQ(view.ListData(MusicList::kBackground), std::vector<int>({0, 6, 7, 8, 9, 10, 11, 1, 2, 3, 4, 5}));

    view.SelectListData(MusicList::kPattern, 100);
    logic.OnPatternChanged();
    EXPECT_FALSE(view.sourceControls);
    EXPECT_EQ(state.Source(), 100);
    const int id = *view.selectedEffect;
    EXPECT_EQ(Row(id).foremode, 100);

    // By receiver the screen is gone: the effect shows and uses the first
    // item, and its row keeps 100.
    logic.SetCableConnection(false);
    // The item list drops 100 and the first item, 1, is shown and used, while the stored row keeps
    // 100.
    EXPECT_EQ(view.ListData(MusicList::kPattern), rgb);
    EXPECT_EQ(view.SelectedListData(MusicList::kPattern), 1);
    EXPECT_EQ(state.Source(), 1);
    EXPECT_TRUE(view.sourceControls);
    EXPECT_EQ(Row(id).foremode, 100);
    // Reconnecting by cable brings the source back to the row's 100.
    logic.SetCableConnection(true);
    EXPECT_EQ(state.Source(), 100);
}

TEST_F(MusicPageTest, ChangesLandInTheSelectedEffectsRow)
{
    logic.LoadMusicPage();
    logic.OnAdd();
    ASSERT_EQ(view.effects.size(), 2u);
    const int first = view.effects[0].data, second = view.effects[1].data;
    EXPECT_EQ(view.effects[1].text, u"New Music Effect 2"_qs);
    // An added effect starts with pattern 2, not the first effect's 4.
    EXPECT_EQ(Row(second).foremode, 2);
    EXPECT_EQ(view.selectedEffect, second);
    EXPECT_EQ(Store().GetSelectedMusicLayer(), second);

    view.SelectListData(MusicList::kPattern, 9);
    logic.OnPatternChanged();
    // Amplitude 45 is stored as 450, ten times the slider value, as on load.
    view.SetSliderValue(MusicSlider::kAmplitude, 45);
    logic.OnAmplitudeChanged();
    view.SelectListData(MusicList::kBackground, 10);
    logic.OnBackgroundChanged();
    // Brightness is stored in backb_right and passed to the visualizer as brightness.
    view.SetSliderValue(MusicSlider::kBrightness, 35);
    logic.OnBrightnessChanged();
    const MusicLayerRecord changed = Row(second);
    EXPECT_EQ(changed.foremode, 9);
    EXPECT_EQ(changed.fore_amplitude, 450);
    EXPECT_EQ(changed.backmode, 10);
    EXPECT_EQ(changed.backb_right, 35);
    // The first effect's row is untouched by changes made while the second was selected.
    EXPECT_EQ(Row(first).foremode, 4);
    const music::MusicParameters p = visualizer.Parameters();
    EXPECT_EQ(p.foreground, 9);
    EXPECT_EQ(p.background, 10);
    EXPECT_EQ(p.brightness, 35);
    EXPECT_EQ(p.gain, 450);
    EXPECT_EQ(state.Amplitude(), 45);
    EXPECT_EQ(state.Background(), 10);

    // Back to the first: its own values show.
    Choose(first);
    // Choosing an effect loads its own row into the controls: pattern 4 and brightness 100 from
    // its defaults.
    EXPECT_EQ(view.SelectedListData(MusicList::kPattern), 4);
    EXPECT_EQ(view.SliderValue(MusicSlider::kBrightness), 100);
    EXPECT_EQ(Store().GetSelectedMusicLayer(), first);
}

TEST_F(MusicPageTest, DeleteKeepsOneEffectAndSelectsTheOneBeforeOrTheNewFirst)
{
    logic.LoadMusicPage();
    logic.OnDelete();  // the only one stays
    EXPECT_EQ(Store().CountMusicLayers(), 1);
    logic.OnAdd();
    logic.OnAdd();
    ASSERT_EQ(view.effects.size(), 3u);
    const int a = view.effects[0].data, b = view.effects[1].data, c = view.effects[2].data;

    // Deleting the middle effect selects the one before it.
    Choose(b);
    logic.OnDelete();
    EXPECT_EQ(view.selectedEffect, a);
    EXPECT_EQ(Store().GetSelectedMusicLayer(), a);

    Choose(a);  // the first: the new first takes the selection
    logic.OnDelete();
    ASSERT_EQ(view.effects.size(), 1u);
    EXPECT_EQ(view.selectedEffect, c);
    EXPECT_EQ(Store().GetSelectedMusicLayer(), c);
    // The remaining effect is the second one added, so it shows the added default, pattern 2.
    EXPECT_EQ(view.SelectedListData(MusicList::kPattern), 2);
}

TEST_F(MusicPageTest, AnEmptyNameKeepsTheStoredOne)
{
    logic.LoadMusicPage();
    const int id = view.effects[0].data;
    logic.OnEffectRenamed(id, u"Bass"_qs);
    EXPECT_EQ(Row(id).name, u"Bass"_qs);
    // Simulates the editor ending with empty text; the logic must put the stored name back into
    // the list.
    view.SetEffectText(id, CString());
    logic.OnEffectRenamed(id, CString());
    EXPECT_EQ(Row(id).name, u"Bass"_qs);
    EXPECT_EQ(view.effects[0].text, u"Bass"_qs);
}

// Only the sampler the source needs runs, and only while the page is shown.
TEST_F(MusicPageTest, TheShownPageEnablesTheSamplerOfItsSource)
{
    logic.LoadMusicPage();
    // Loading alone starts no sampler.
    EXPECT_FALSE(visualizer.Enabled());
    EXPECT_FALSE(screen.Enabled());
    logic.OnShown();
    EXPECT_TRUE(visualizer.Enabled());
    EXPECT_FALSE(screen.Enabled());
    EXPECT_TRUE(state.Shown());

    // Selecting the screen source while shown swaps the sound sampler for the screen sampler.
    ASSERT_TRUE(view.SelectListData(MusicList::kPattern, MusicPageState::kScreenSource));
    logic.OnPatternChanged();
    EXPECT_FALSE(visualizer.Enabled());
    EXPECT_TRUE(screen.Enabled());

    logic.OnHidden();
    EXPECT_FALSE(visualizer.Enabled());
    EXPECT_FALSE(screen.Enabled());
    EXPECT_FALSE(state.Shown());
    // Showing the page again restarts the sampler of the source still chosen, the screen.
    logic.OnShown();
    EXPECT_TRUE(screen.Enabled());
}

}  // namespace
