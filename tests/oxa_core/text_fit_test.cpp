// Fitting a short text to a box: the choices between one line, two lines,
// a smaller size and an ellipsis that the key caps do not show on their own.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <cmath>

#include "oxa/core/text_fit.h"

using namespace OXA;

namespace {

QFont Face(int pixels)
{
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(pixels);
    return font;
}

// Box widths in these tests are built from measured advances, so each expectation follows the
// installed font's metrics rather than fixed pixel counts.
qreal Advance(const QString& text, int pixels) { return QFontMetricsF(Face(pixels)).horizontalAdvance(text); }
// One line spacing plus one line height is the room two stacked lines need.
qreal TwoLineHeight(int pixels)
{
    const QFontMetricsF fm(Face(pixels));
    return fm.lineSpacing() + fm.height();
}

TEST(TextFit, TwoLinesSplitAtTheSpaceThatBalancesThem)
{
    // Both splits fit the box; the one whose wider line is narrower wins.
    const QString text = u"Print Screen SysRq"_qs;
    // Each split is judged by its wider line, and the box is one pixel wider than the larger of
    // the two, so both splits fit and only balance decides.
    const qreal early = std::max(Advance(u"Print"_qs, 10), Advance(u"Screen SysRq"_qs, 10));
    const qreal late = std::max(Advance(u"Print Screen"_qs, 10), Advance(u"SysRq"_qs, 10));
    const FittedText fit = FitText(Face(10), QSizeF(std::ceil(std::max(early, late)) + 1, TwoLineHeight(10) + 1), text, 7);
    const QStringList expected = early < late ? QStringList{u"Print"_qs, u"Screen SysRq"_qs}
                                              : QStringList{u"Print Screen"_qs, u"SysRq"_qs};
    EXPECT_EQ(fit.lines, expected);
    EXPECT_FALSE(fit.shrunk);
    EXPECT_FALSE(fit.elided);
}

TEST(TextFit, ABoxTooLowForTwoLinesTakesASmallerSizeOnOneLine)
{
    const QString text = u"Caps Lock"_qs;
    // The width is 80 % of the one-line width at 10 px plus one pixel, and the height is half of
    // two lines plus two, so neither one line nor two lines at 10 px fits. For example, an advance
    // of 50 gives a width of ceil(40) + 1 = 41.
    const QSizeF box(std::ceil(Advance(text, 10) * 0.8) + 1, TwoLineHeight(10) / 2 + 2);
    const FittedText fit = FitText(Face(10), box, text, 6);
    EXPECT_EQ(fit.lines, QStringList{text});
    EXPECT_TRUE(fit.shrunk);
    EXPECT_LT(fit.font.pixelSize(), 10);
    EXPECT_LE(QFontMetricsF(fit.font).horizontalAdvance(text), box.width());
    // The largest size that fits: one pixel more would not.
    EXPECT_GT(Advance(text, fit.font.pixelSize() + 1), box.width());
}

TEST(TextFit, AtTheFloorTheFirstLineTakesWholeWordsAndTheSecondEndsInAnEllipsis)
{
    const QString text = u"Volume Up Volume Down Mute"_qs;
    // The width fits "Volume Up" at 8 px with 2 pixels to spare, so a third word cannot join the
    // first line.
    const QSizeF box(std::ceil(Advance(u"Volume Up"_qs, 8)) + 2, TwoLineHeight(8) + 1);
    const FittedText fit = FitText(Face(12), box, text, 8);
    ASSERT_EQ(fit.lines.size(), 2);
    // The size stops at 8, the value passed last, even though 12 was asked for.
    EXPECT_EQ(fit.font.pixelSize(), 8);
    EXPECT_EQ(fit.lines[0], u"Volume Up"_qs);
    EXPECT_TRUE(fit.elided);
    EXPECT_TRUE(fit.lines[1].endsWith(QChar(0x2026)));
    // chopped(1) drops the ellipsis, so the joined lines must be an unaltered prefix of the text.
    EXPECT_TRUE(text.startsWith(fit.lines.join(u' ').chopped(1))) << fit.lines.join(u'|').toStdString();
    for (const QString& line : fit.lines)
        EXPECT_LE(QFontMetricsF(fit.font).horizontalAdvance(line), box.width()) << line.toStdString();
}

TEST(TextFit, LineBreaksAndRunsOfSpacesCountAsOneSpaceAndNothingFitsNothing)
{
    const FittedText fit = FitText(Face(10), QSizeF(400, 40), u"  Num\n  Lock "_qs, 7);
    EXPECT_EQ(fit.lines, QStringList{u"Num Lock"_qs});
    EXPECT_FALSE(fit.shrunk);
    // An empty text gives no lines, and so a height of 0.
    EXPECT_TRUE(FitText(Face(10), QSizeF(400, 40), CString(), 7).lines.isEmpty());
    EXPECT_EQ(FitText(Face(10), QSizeF(400, 40), CString(), 7).Height(), 0);
}

}  // namespace
