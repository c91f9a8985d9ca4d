// The screen colour pickers: the lightness bar's colours, and the hue
// bar's marker kept within the control by presses, drags and the wheel.
#include <gtest/gtest.h>

#include "oxa/screen/lcd_palette.h"
#include "oxa/screen/lcd_palette2.h"
#include "oxa/screen/lcd_palette3.h"
#include "screen_test_support.h"

using namespace scrtest;

namespace {

TEST(ScreenPalettes, TheLightnessBarRunsFromWhiteToDarkRedForRed)
{
    ScreenPage page;
    ASSERT_TRUE(page.Open(400, 300));
    // 160 wide: one bar column per pixel.
    auto* bar = page.Make<LCDPalette3>(u"LCDPalette3", 50, CRect(20, 20, 180, 60));
    ASSERT_NE(bar, nullptr);
    bar->SetSelectColor(0x0000FF);
    EXPECT_EQ(bar->GetHue(), 0);
    EXPECT_EQ(bar->GetSaturation(), 200);
    EXPECT_EQ(bar->GetLightness(), 100);
    const QImage shot = page.Shot();
    struct Case {
        int column;
        QRgb colour;
    } cases[] = {
        {0, qRgb(255, 255, 255)},  // lightness 1
        {80, qRgb(255, 50, 50)},   // lightness 0.6 (0.2 x 255 truncated in doubles)
        {100, qRgb(255, 1, 1)},    // the colour itself; 0 is stored as 1
        {159, qRgb(104, 1, 1)},    // lightness 0.205
    };
    for (const Case& c : cases)
        for (int y : {20, 40, 59})
            EXPECT_EQ(Opaque(shot.pixel(20 + c.column, y)), c.colour) << c.column << "," << y;
    // Darker all the way.
    for (int x = 21; x < 180; ++x)
        EXPECT_LE(qRed(shot.pixel(x, 40)) + qGreen(shot.pixel(x, 40)),
                  qRed(shot.pixel(x - 1, 40)) + qGreen(shot.pixel(x - 1, 40)));
    // Releasing picks the colour drawn there and reports 2.
    page.dlg.Click(20 + 80, 40);
    EXPECT_EQ(bar->GetSelectColor(), RGB(255, 50, 50));
    EXPECT_EQ(page.Codes(50), (std::vector<unsigned>{2}));
    page.dlg.Down(30, 40);
    page.dlg.Move(35, 41, MK_LBUTTON);
    EXPECT_EQ(page.Codes(50).back(), 27u);
    EXPECT_EQ(bar->GetMarker(), CPoint(15, 21));
}

TEST(ScreenPalettes, TheHueMarkerStaysWithinTheControl)
{
    ScreenPage page;
    ASSERT_TRUE(page.Open(600, 200));
    auto* hue = page.Make<LCDPalette2>(u"LCDPalette2", 51, CRect(100, 50, 400, 110));
    ASSERT_NE(hue, nullptr);
    EXPECT_EQ(hue->GetMarker(), 180);
    // A press on the marker drags it; far outside it stops at the width.
    page.dlg.Move(100 + 185, 80);
    page.dlg.Down(100 + 185, 80);
    EXPECT_TRUE(hue->IsDragging());
    page.dlg.Move(2000, 80, MK_LBUTTON);
    EXPECT_EQ(hue->GetMarker(), 300);
    page.dlg.Move(-500, 80, MK_LBUTTON);
    EXPECT_EQ(hue->GetMarker(), 0);
    page.dlg.Up(-500, 80);  // outside: no report
    EXPECT_TRUE(page.Codes(51).empty());
    page.dlg.Click(100 + 30, 80);
    EXPECT_EQ(hue->GetMarker(), 25);
    EXPECT_EQ(page.Codes(51), (std::vector<unsigned>{2}));
    // The wheel nudges by 2 within 0 .. width, without a report.
    struct Turn {
        int delta, times, marker;
    } turns[] = {{-120, 5, 15}, {-120, 20, 0}, {120, 1, 2}, {120, 200, 300}};
    for (const Turn& t : turns) {
        for (int i = 0; i < t.times; ++i)
            page.Wheel(200, 80, t.delta);
        EXPECT_EQ(hue->GetMarker(), t.marker);
    }
    EXPECT_EQ(page.Codes(51).size(), 1u);
    // Hue 0 at the left end: red.
    hue->SetSelectColor(RGB(255, 0, 0));
    EXPECT_EQ(hue->GetSelectColor(), RGB(255, 0, 0));
}

TEST(ScreenPalettes, TheShadePickerChoosesAShadeOfTheMarkersHue)
{
    ScreenPage page;
    ASSERT_TRUE(page.Open(500, 200));
    auto* shades = page.Make<LCDPalette>(u"LCDPalette", 52, CRect(10, 10, 400, 70));
    ASSERT_NE(shades, nullptr);
    EXPECT_EQ(shades->GetShade(), 4);
    page.dlg.Click(10 + 10 + 0, 10 + 5);  // hue 0 on the bar
    EXPECT_EQ(shades->GetMarker(), 0);
    page.dlg.Click(10 + 10 + 40 * 4 + 5, 10 + 40);  // the middle shade: lightness 0.5
    EXPECT_EQ(shades->GetSelectColor(), RGB(255, 0, 0));
    page.dlg.Click(10 + 10 + 5, 10 + 40);  // the lightest
    EXPECT_EQ(shades->GetShade(), 0);
    const QImage shot = page.Shot();
    EXPECT_EQ(Opaque(shot.pixel(10 + 10 + 40 * 4 + 20, 10 + 43)), qRgb(255, 0, 0));
}

}  // namespace
