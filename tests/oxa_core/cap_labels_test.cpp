// Labels on key caps: one type size for every cap of a size, and a label
// colour that reads on the cap's colour.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <cmath>

#include "oxa/core/cap_labels.h"

using namespace OXA;

namespace {

QFont Face(int pixels)
{
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(pixels);
    return font;
}

struct ColourCase {
    const char* cap;
    ARGB fill;
    ARGB label;
};

TEST(CapLabels, LabelColourReadsOnTheCap)
{
    const ColourCase cases[] = {
        {"white", 0xFFFFFFFFu, kCapLabelDark},
        {"light grey of a single-colour keyboard", 0xFFC0C0C0u, kCapLabelDark},
        {"yellow", 0xFFFFFF00u, kCapLabelDark},
        {"cyan", 0xFF00FFFFu, kCapLabelDark},
        {"green", 0xFF00FF00u, kCapLabelDark},
        {"cap blue", 0xFF007ACCu, kCapLabelLight},
        {"pure blue", 0xFF0000FFu, kCapLabelLight},
        {"dark red", 0xFF800000u, kCapLabelLight},
        {"off (black)", 0xFF000000u, kCapLabelLight},
        {"alpha ignored", 0x00FFFF00u, kCapLabelDark},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapLabelColour(c.fill), c.label) << c.cap;
}

// Caps of one size share one type size: the largest every label of them
// fits at; caps of another size keep their own.
TEST(CapLabels, EveryCapOfASizeTakesOneTypeSize)
{
    const QFont font = Face(12);
    const QSizeF narrow(QFontMetricsF(font).horizontalAdvance(u"Menu"_qs) * 0.8, 20);
    const QSizeF wide(200, 20);
    const std::vector<CapLabel> labels = {
        {narrow, u"A"_qs}, {narrow, u"Menu"_qs}, {narrow, u""_qs}, {wide, u"B"_qs}, {narrow, u"F1"_qs},
    };
    const std::vector<FittedText> fits = FitCapLabels(font, labels, 6);
    ASSERT_EQ(fits.size(), labels.size());
    const int shared = fits[1].font.pixelSize();
    EXPECT_LT(shared, 12);  // "Menu" needs a smaller type in the narrow cap
    EXPECT_GE(shared, 6);
    for (size_t i : {size_t(0), size_t(4)}) {
        EXPECT_EQ(fits[i].font.pixelSize(), shared) << i;
        EXPECT_TRUE(fits[i].shrunk) << i;
    }
    EXPECT_EQ(fits[0].lines, QStringList{u"A"_qs});
    EXPECT_FALSE(fits[1].elided);
    EXPECT_TRUE(fits[2].lines.isEmpty() || fits[2].lines == QStringList{QString()});
    EXPECT_EQ(fits[3].font.pixelSize(), 12);  // the wide cap is a class of its own
    EXPECT_FALSE(fits[3].shrunk);
    EXPECT_TRUE(FitCapLabels(font, {}, 6).empty());
}

}  // namespace
