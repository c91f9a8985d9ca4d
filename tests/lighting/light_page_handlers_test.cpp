// The light page's handlers: every change is stored at once and queues the
// send; colour editing and the colourful box work together.
#include "tests/lighting/light_page_fakes.h"

#include "features/lighting/light_swatches.h"

namespace {

using C = ColourChannel;

TEST_F(LightPageTest, LevelsAndDirectionAreStoredAndSent)
{
    LoadAndChoose(11);
    view.sliders[LightSlider::kBrightness] = 5;
    logic.OnBrightnessChanged();
    view.sliders[LightSlider::kSpeed] = 1;
    logic.OnSpeedChanged();
    logic.OnDirectionClicked(1);
    const LightModeRecord r = Record(11);
    EXPECT_EQ(r.brightness, 5);
    EXPECT_EQ(r.speed, 1);
    EXPECT_EQ(r.direction, 1);
    // Each of the three handlers writes into effect 11's record on its own and queues one write,
    // so three changes give three kTaskWriteLightMode entries.
    EXPECT_EQ(tasks.Take(), std::vector<int>(3, kTaskWriteLightMode));
    // Other effects keep their values.
    EXPECT_EQ(Record(12).brightness, 4);

    // Direction 4 matches no radio, so the handler stores nothing and queues nothing; the
    // direction stays at the 1 set just before.
    logic.OnDirectionClicked(4);  // no such radio
    EXPECT_EQ(Record(11).direction, 1);
    EXPECT_TRUE(tasks.Take().empty());
}

TEST_F(LightPageTest, TabEntryResendsTheActiveEffect)
{
    LoadAndChoose(6);
    // Clearing the shown groups first proves that tab entry shows them again itself, not that they
    // were left over from choosing effect 6.
    view.shown.clear();
    // Nothing changed, yet entering the tab still queues exactly one write of the active effect.
    logic.OnLightTabEntered();
    EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteLightMode});
    EXPECT_TRUE(view.shown.at(LightGroup::kSpeed));
}

// The cases run in order on the same record, so the empty row expects 12 because the row before it
// left red at 12.
struct FieldCase {
    const char16_t* typed;
    const char16_t* shown;  // the field afterwards
    int value;              // the red slider and the red byte of the colour
};

TEST_F(LightPageTest, TypedChannelIsParsedClampedAndRewritten)
{
    const FieldCase cases[] = {
        {u"300", u"255", 255},
        {u"-5", u"0", 0},
        {u"abc", u"abc", 0},  // not a number: reads as 0
        {u"12", u"12", 12},
        {u"", u"", 12},  // emptied while typing: nothing applies, the colour stays
    };
    LoadAndChoose(2);
    // Green and blue stay fixed at 16 and 1, so every expected colour is value | 0x10 << 8 | 0x01
    // << 16; for example, 300 clamps to 255 and gives 0x0110FF.
    view.SetChannelText(C::kGreen, u"16"_qs);
    view.SetChannelText(C::kBlue, u"1"_qs);
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(CString::fromUtf16(c.typed).toStdString());
        // The field's text is set directly, then the handler is called as the view would call it
        // after an edit.
        view.channels[C::kRed] = CString::fromUtf16(c.typed);
        logic.OnChannelTextChanged(C::kRed);
        // The field is rewritten only when the number is out of range: 300 becomes 255 and -5
        // becomes 0, while "abc" stays as typed even though 0 applies.
        EXPECT_EQ(view.ChannelText(C::kRed), CString::fromUtf16(c.shown));
        EXPECT_EQ(view.SliderValue(LightSlider::kRed), c.value);
        // The record and the view's current colour get the same packed value, with red in the low
        // byte, green next and blue above.
        EXPECT_EQ(Record(2).color_value, c.value | 0x10 << 8 | 0x01 << 16);
        EXPECT_EQ(view.currentColour, uint32_t(c.value | 0x10 << 8 | 0x01 << 16));
    }
}

// Editing a field ended (Enter, Tab, Escape or the focus gone): the field
// shows the number that applies; an empty one takes back the channel's
// current value, never 0.
struct EndCase {
    // The field's text when the edit ends; shown is the text afterwards and value the red that
    // applies.
    const char16_t* typed;
    const char16_t* shown;
    int value;
};

TEST_F(LightPageTest, EndingAFieldShowsTheNumberThatApplies)
{
    // Blank text ("" or spaces) takes back the current 40, "007" is written back as 7, and "0"
    // stays 0, so only empty text falls back to the current value.
    const EndCase cases[] = {
        {u"", u"40", 40},
        {u"  ", u"40", 40},
        {u"007", u"7", 7},
        {u"300", u"255", 255},
        {u"0", u"0", 0},
    };
    LoadAndChoose(2);
    view.SetChannelText(C::kGreen, u"16"_qs);
    view.SetChannelText(C::kBlue, u"1"_qs);
    for (const EndCase& c : cases) {
        SCOPED_TRACE(CString::fromUtf16(c.typed).toStdString());
        // Each case first applies red 40 through the handler, which gives the empty rows a current
        // value to take back.
        view.channels[C::kRed] = u"40"_qs;
        logic.OnChannelTextChanged(C::kRed);
        // The user types, then ends the edit.
        view.channels[C::kRed] = CString::fromUtf16(c.typed);
        logic.OnChannelTextChanged(C::kRed);
        // The text handler alone leaves an empty field empty, as the previous test shows, so the
        // 40 shown afterwards comes from ending the edit.
        logic.OnChannelEditEnded(C::kRed);
        EXPECT_EQ(view.ChannelText(C::kRed), CString::fromUtf16(c.shown));
        EXPECT_EQ(view.SliderValue(LightSlider::kRed), c.value);
        // For the empty rows the record keeps red 40, which packs to 0x011028.
        EXPECT_EQ(Record(2).color_value, c.value | 0x10 << 8 | 0x01 << 16);
    }
}

// While a channel slider is dragged its number, the current colour, the
// wheel and the picture follow; the keyboard and the store get the value
// on the release.
TEST_F(LightPageTest, DraggedSliderShowsTheColourAndTheReleaseSendsIt)
{
    logic.LoadLightPage();
    // Effect 2 becomes a single colour with only red 0x10, so dragging blue to 200 (0xC8) gives
    // 0x00C80010.
    Update(2, [](LightModeRecord& r) {
        r.colorful = 0;
        r.color_value = 0x00000010;
    });
    LoadAndChoose(2);
    view.sliders[LightSlider::kBlue] = 200;
    logic.OnChannelSliderDragged(C::kBlue);
    EXPECT_EQ(view.ChannelText(C::kBlue), u"200"_qs);
    EXPECT_EQ(view.currentColour, 0x00C80010u);
    EXPECT_EQ(view.wheel, 0x00C80010u);
    ASSERT_FALSE(view.picture.empty());
    EXPECT_EQ(view.picture.back().colour, 0x00C80010u);
    // While dragging, only the view follows: nothing is queued and the record still holds 0x10.
    EXPECT_TRUE(tasks.Take().empty());
    EXPECT_EQ(Record(2).color_value, 0x00000010);

    // Only the release handler stores the colour and queues the write.
    logic.OnChannelSliderChanged(C::kBlue);  // the release
    EXPECT_EQ(Record(2).color_value, 0x00C80010);
    EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteLightMode});
}

// The colour wheel's marker goes wherever the colour goes.
struct MarkerCase {
    const char* what;
    // Performs one colour change through the view and the handlers; colour is the wheel value
    // expected afterwards.
    void (*change)(FakeLightView&, LightModeLogic&);
    uint32_t colour;
};

TEST_F(LightPageTest, WheelMarkerFollowsEveryColourChange)
{
    // The cases build on one record in order: swatch 4 gives 0x00FF0000, green 0x80 makes it
    // 0x00FF8000, red 32 makes it 0x00FF8020, and the reload replaces it with the stored
    // 0x00336699.
    const MarkerCase cases[] = {
        {"swatch", [](FakeLightView&, LightModeLogic& l) { l.OnSwatchClicked(kLightSwatchColours[4]); }, 0x00FF0000},
        {"slider",
         [](FakeLightView& v, LightModeLogic& l) {
             v.sliders[LightSlider::kGreen] = 0x80;
             l.OnChannelSliderChanged(ColourChannel::kGreen);
         },
         0x00FF8000},
        {"typed value",
         [](FakeLightView& v, LightModeLogic& l) {
             v.channels[ColourChannel::kRed] = u"32"_qs;
             l.OnChannelTextChanged(ColourChannel::kRed);
         },
         0x00FF8020},
        {"reload of a keyboard whose effect holds another colour",
         [](FakeLightView&, LightModeLogic& l) {
             // The store is changed directly, not through a handler, so the marker can move only
             // because LoadLightPage reads the record back.
             LightModeRecord r;
             ASSERT_TRUE(DataStore::Instance().GetLightMode(2, r));
             r.color_value = 0x00336699;
             ASSERT_TRUE(DataStore::Instance().UpdateLightMode(2, r));
             l.LoadLightPage();
         },
         0x00336699},
    };
    logic.LoadLightPage();
    Update(2, [](LightModeRecord& r) { r.colorful = 0; });
    LoadAndChoose(2);
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Moving the wheel somewhere unrelated before each change shows that the change itself set
        // the marker.
        view.wheel = 0x00123456;  // somewhere else
        c.change(view, logic);
        EXPECT_EQ(view.wheel, c.colour);
    }
}

TEST_F(LightPageTest, UncheckingColourfulByClickStartsFromRed)
{
    logic.LoadLightPage();
    // Effect 2 keeps colorful set, as the assert below confirms, but its single colour becomes
    // 0x00112233, which unchecking does not bring back.
    Update(2, [](LightModeRecord& r) { r.color_value = 0x00112233; });
    LoadAndChoose(2);
    ASSERT_TRUE(view.colourful);

    // The box is set as the click would leave it, then the handler reads it from the view.
    view.colourful = false;  // the click
    logic.OnColourfulClicked();
    LightModeRecord r = Record(2);
    EXPECT_EQ(r.colorful, 0);
    EXPECT_EQ(r.color_value, 0xFF);
    // The fields read red, green, blue, so "255,0,0" matches 0xFF with red in the low byte.
    EXPECT_EQ(view.Fields(), u"255,0,0"_qs);
    EXPECT_EQ(view.currentColour, 0xFFu);
    ASSERT_FALSE(view.picture.empty());
    EXPECT_FALSE(view.picture.back().colourful);
    EXPECT_EQ(view.picture.back().colour, 0xFFu);
    // Tasks from loading were never taken, so only the last queued entry is checked.
    ASSERT_FALSE(tasks.queued.empty());
    EXPECT_EQ(tasks.queued.back(), kTaskWriteLightMode);

    // Checking it again keeps the single colour stored beside it.
    tasks.Take();
    // Checking again sets colorful to 1 and keeps 0xFF as the stored single colour.
    view.colourful = true;
    logic.OnColourfulClicked();
    r = Record(2);
    EXPECT_EQ(r.colorful, 1);
    EXPECT_EQ(r.color_value, 0xFF);
    EXPECT_TRUE(view.picture.back().colourful);
    EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteLightMode});
}

// Each way of picking a colour while the colourful box is checked: the check
// is cleared and the picked colour kept.
struct PickCase {
    const char* name;
    void (*pick)(FakeLightView&, LightModeLogic&);
    uint32_t colour;
    const char16_t* fields;
};

TEST_F(LightPageTest, PickingAColourClearsColourfulAndKeepsTheColour)
{
    // The wheel's 0x00804020 reads as fields 32,64,128 because red is the low byte; in the slider
    // and field cases the fields start at 255,0,0, so green 128 gives 0x000080FF and blue 64 gives
    // 0x004000FF, never built from the stored 0x00112233.
    const PickCase cases[] = {
        {"wheel",
         [](FakeLightView& v, LightModeLogic& l) {
             v.wheel = 0x00804020;
             l.OnWheelColourChanged();
         },
         0x00804020, u"32,64,128"},
        {"green swatch", [](FakeLightView&, LightModeLogic& l) { l.OnSwatchClicked(kLightSwatchColours[3]); },
         0x0000FF00, u"0,255,0"},
        {"black swatch", [](FakeLightView&, LightModeLogic& l) { l.OnSwatchClicked(kLightSwatchColours[8]); }, 0,
         u"0,0,0"},
        // The fields show red while colourful; the green slider adds to it.
        {"green slider",
         [](FakeLightView& v, LightModeLogic& l) {
             v.sliders[LightSlider::kGreen] = 128;
             l.OnChannelSliderChanged(ColourChannel::kGreen);
         },
         0x000080FF, u"255,128,0"},
        {"blue field",
         [](FakeLightView& v, LightModeLogic& l) {
             v.channels[ColourChannel::kBlue] = u"64"_qs;
             l.OnChannelTextChanged(ColourChannel::kBlue);
         },
         0x004000FF, u"255,0,64"},
    };
    logic.LoadLightPage();
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case resets effect 5 to colourful with 0x00112233, chooses it again so the box
        // shows checked, and empties the queue.
        Update(5, [](LightModeRecord& r) {
            r.colorful = 1;
            r.color_value = 0x00112233;
        });
        Choose(5);
        ASSERT_TRUE(view.colourful);
        tasks.Take();

        c.pick(view, logic);
        EXPECT_FALSE(view.colourful);
        const LightModeRecord r = Record(5);
        EXPECT_EQ(r.colorful, 0);
        EXPECT_EQ(uint32_t(r.color_value), c.colour);
        EXPECT_EQ(view.currentColour, c.colour);
        EXPECT_EQ(view.Fields(), CString::fromUtf16(c.fields));
        EXPECT_FALSE(view.picture.back().colourful);
        EXPECT_EQ(view.picture.back().colour, c.colour);
        // Only the last queued task is checked, since choosing the effect again may queue one too.
        ASSERT_FALSE(tasks.queued.empty());
        EXPECT_EQ(tasks.queued.back(), kTaskWriteLightMode);
    }
}

TEST_F(LightPageTest, ShowOnlyEffectNeitherStoresNorSendsAColour)
{
    logic.LoadLightPage();
    Update(1, [](LightModeRecord& r) {
        // With config_func 0x131, effect 1 lets a swatch change only the view's current colour:
        // the record keeps 0x00112233 and nothing is queued.
        r.config_func = 0x131;
        r.colorful = 0;
        r.color_value = 0x00112233;
    });
    LoadAndChoose(1);
    logic.OnSwatchClicked(kLightSwatchColours[4]);
    EXPECT_EQ(view.currentColour, 0x00FF0000u);
    EXPECT_EQ(Record(1).color_value, 0x00112233);
    EXPECT_TRUE(tasks.Take().empty());
}

TEST_F(LightPageTest, MissingActiveRecordMakesEveryHandlerDoNothing)
{
    logic.LoadLightPage();
    Choose(7);
    view.colourful = true;
    {
        // Effect 7 is the active one when its row is deleted under the store's lock, so every
        // handler below runs with an active effect that has no record.
        std::lock_guard lock(Store().Lock());
        ASSERT_EQ(Store().Connection().Exec("DELETE FROM t_light_data WHERE mode = 7"), 0);
    }
    // Emptying the queue leaves only the handlers below able to add to it.
    tasks.Take();
    std::vector<LightModeRecord> before;
    Store().ListLightModes(DataStore::kSettingsProfile, before);
    const CString fields = view.Fields();

    view.sliders[LightSlider::kBrightness] = 1;
    logic.OnBrightnessChanged();
    logic.OnSpeedChanged();
    logic.OnDirectionClicked(2);
    logic.OnColourfulClicked();
    view.wheel = 0x00ABCDEF;
    logic.OnWheelColourChanged();
    logic.OnSwatchClicked(0x00FFFFFF);
    logic.OnChannelSliderChanged(C::kRed);
    view.channels[C::kRed] = u"300"_qs;
    logic.OnChannelTextChanged(C::kRed);
    logic.OnLightTabEntered();

    // Nothing is queued, the box stays checked, and "300" is not clamped, because the text handler
    // did nothing.
    EXPECT_TRUE(tasks.queued.empty());
    EXPECT_TRUE(view.colourful);
    EXPECT_EQ(view.ChannelText(C::kRed), u"300"_qs);
    // Red goes back to the first section of the saved fields, so the whole-field comparison checks
    // that green and blue were left as they were.
    view.channels[C::kRed] = fields.section(u',', 0, 0);
    EXPECT_EQ(view.Fields(), fields);
    std::vector<LightModeRecord> after;
    Store().ListLightModes(DataStore::kSettingsProfile, after);
    ASSERT_EQ(after.size(), before.size());
    // Every remaining record keeps its colour, brightness, colourful flag and direction.
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].color_value, before[i].color_value);
        EXPECT_EQ(after[i].brightness, before[i].brightness);
        EXPECT_EQ(after[i].colorful, before[i].colorful);
        EXPECT_EQ(after[i].direction, before[i].direction);
    }
}

}  // namespace
