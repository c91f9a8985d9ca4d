// The store going to another keyboard's database under a loaded page: the
// page's controls write nothing anywhere until the page loads again, and a
// fresh database keeps the side-light choice.
#include <functional>

#include "features/lighting/light_mode_defaults.h"
#include "light_page_fakes.h"

namespace {

TEST_F(LightPageTest, AfterASwitchControlsWriteNothingUntilThePageLoads)
{
    LoadAndChoose(1);
    logic.LoadSideLightList();
    ASSERT_TRUE(Store().OpenForDevice(dir.path(), u"vn75"_qs));
    logic.SetLayout(TestLightInfo(), true);
    // The new database as it is before its page loads (seeded by it).
    const auto snapshot = [] {
        std::vector<LightModeRecord> rows;
        Store().ListLightModes(DataStore::kSettingsProfile, rows);
        CString side;
        Store().GetConfigValue(DataStore::kSettingsProfile, u"lightmode"_qs, side);
        std::vector<int> out;
        for (const LightModeRecord& r : rows)
            out.insert(out.end(), {r.mode, r.status, r.color_value, r.colorful, r.brightness, r.speed, r.direction});
        out.push_back(side.toInt());
        return out;
    };
    const std::vector<int> before = snapshot();

    const struct {
        const char* what;
        std::function<void()> act;
    } changes[] = {
        {"effect", [&] { Choose(2); }},
        {"tab entered", [&] { logic.OnLightTabEntered(); }},
        {"swatch", [&] { logic.OnSwatchClicked(0x00FF0000); }},
        {"wheel", [&] { view.wheel = 0x0000FF00; logic.OnWheelColourChanged(); }},
        {"brightness", [&] { view.sliders[LightSlider::kBrightness] = 1; logic.OnBrightnessChanged(); }},
        {"speed", [&] { view.sliders[LightSlider::kSpeed] = 1; logic.OnSpeedChanged(); }},
        {"direction", [&] { logic.OnDirectionClicked(1); }},
        {"colourful", [&] { view.colourful = !view.colourful; logic.OnColourfulClicked(); }},
        {"channel slider", [&] { view.sliders[LightSlider::kRed] = 9; logic.OnChannelSliderChanged(ColourChannel::kRed); }},
        {"channel text", [&] { view.channels[ColourChannel::kGreen] = u"7"_qs; logic.OnChannelTextChanged(ColourChannel::kGreen); }},
        {"side light", [&] { view.SelectSideLight(kFirstSideLightMode + 3); logic.OnSideLightSelected(); }},
        {"colour", [&] { logic.SetLightColor(0x00123456); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.act();
        EXPECT_TRUE(tasks.Take().empty());
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_FALSE(logic.ShowsCurrentStore());

    // Loaded from the new database, the page works on it.
    logic.LoadLightPage();
    logic.LoadSideLightList();
    EXPECT_TRUE(logic.ShowsCurrentStore());
    Choose(2);
    EXPECT_EQ(tasks.Take(), std::vector<int>{kTaskWriteLightMode});
    EXPECT_EQ(Store().GetActiveLightMode(DataStore::kSettingsProfile), 2);
}

TEST_F(LightPageTest, AFreshDatabaseKeepsTheSideLightChoice)
{
    // A database that never had its configuration seeded.
    ASSERT_TRUE(Store().OpenForDevice(dir.path(), u"vn75"_qs));
    CString value;
    ASSERT_FALSE(Store().GetConfigValue(DataStore::kSettingsProfile, u"lightmode"_qs, value));
    logic.LoadLightPage();
    logic.LoadSideLightList();
    ASSERT_TRUE(view.SelectSideLight(kFirstSideLightMode + 4));
    logic.OnSideLightSelected();
    view.SelectSideLight(kFirstSideLightMode);
    logic.LoadSideLightList();
    EXPECT_EQ(view.selectedSideLight, kFirstSideLightMode + 4);
}

}  // namespace
