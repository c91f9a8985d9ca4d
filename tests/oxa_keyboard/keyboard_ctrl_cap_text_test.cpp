// Key names on the caps of mode 100: a name that does not fit its cap takes
// two lines, a smaller size or an ellipsis, always whole inside the cap and
// never cut at its start; a name that fits keeps the normal size unless a
// cap of the same size needs a smaller one: caps of a size share one.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>

#include "keyboard_test_support.h"
#include "oxa/core/text_fit.h"
#include "oxa/keyboard/keyboard_ctrl.h"

using namespace kbtest;

namespace {

constexpr int kNormalPixels = 10;  // the cap font's size
constexpr int kFloorPixels = 7;
constexpr QChar kEllipsis(0x2026);
constexpr QRgb kCapBlue = 0xFF007ACCu;

enum class Fit { Normal, TwoLines, Smaller, Ellipsis };

struct CapCase {
    const char16_t* name;
    int width, height;  // the cap; 0 width: computed by the test (see below)
    Fit expected;
    QStringList lines;  // expected lines, when they are known exactly
};

// A row of narrow caps, as on a numeric pad, and wider ones.
const CapCase kCases[] = {
    {u"Num Lock", 36, 36, Fit::TwoLines, {u"Num"_qs, u"Lock"_qs}},
    {u"Num Enter", 36, 76, Fit::TwoLines, {u"Num"_qs, u"Enter"_qs}},
    {u"Caps Lock", 36, 36, Fit::TwoLines, {u"Caps"_qs, u"Lock"_qs}},
    {u"Print Screen System Request", 34, 36, Fit::Ellipsis, {}},
    {u"Esc", 36, 36, Fit::Normal, {u"Esc"_qs}},
    {u"Caps Lock", 90, 36, Fit::Normal, {u"Caps Lock"_qs}},
    // One word a little too wide for the cap at the normal size: the cap is
    // sized from the word's own width (85 %) so that a smaller size fits.
    {u"Backspace", 0, 24, Fit::Smaller, {u"Backspace"_qs}},
};

class KeyboardCapText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(900, 400));
        kb = dlg.Make<KeyboardCtrl>(u"KeyboardCtrl", 73, CRect(0, 0, 900, 300));
        ASSERT_NE(kb, nullptr);
        kb->SetKeyboardCtrlMode(KeyboardCtrl::kModeCaps);
        int x = 10;
        for (const CapCase& c : kCases) {
            const int width = c.width ? c.width : CapWidthForSmallerType(QString::fromUtf16(c.name));
            const CRect cap(x, 20, x + width, 20 + c.height);
            kb->AddKeyItem(QString::fromUtf16(c.name), QString::fromUtf16(c.name), 0x100 + int(caps.size()), cap,
                           CString(), 0);
            caps.push_back(kb->GetRealRect(cap));
            x += width + 6;
        }
        kb->UpdateControl(1);
    }

    // 85 % of the word's width at the normal size, plus the cap's margins.
    int CapWidthForSmallerType(const QString& word)
    {
        QFont normal = kb->GetGDIFont();
        normal.setPixelSize(kNormalPixels);
        return int(std::ceil(QFontMetricsF(normal).horizontalAdvance(word) * 0.85)) + 6;
    }

    PictureFolder pictures;
    NoteDialog dlg;
    KeyboardCtrl* kb = nullptr;
    std::vector<CRect> caps;  // window coordinates (the control is at 0, 0)
};

TEST_F(KeyboardCapText, EveryNameFitsItsCapWholeAndFromItsFirstLetter)
{
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const CapCase& c = kCases[i];
        const QString name = QString::fromUtf16(c.name);
        SCOPED_TRACE(name.toStdString() + " in cap " + std::to_string(caps[i].Width()) + " x " +
                     std::to_string(caps[i].Height()));
        const FittedText fit = kb->GetCapText(int(i));
        const CRect box = kb->GetCapTextBox(int(i));
        ASSERT_FALSE(fit.lines.isEmpty());
        const QRect cap = caps[i].ToQRect();
        EXPECT_TRUE(cap.contains(box.ToQRect())) << "text box outside the cap";

        // Each line, measured with the font it is drawn in, lies inside the cap
        // where it is drawn (its shadow a pixel to the right and below too).
        const QFontMetrics fm(fit.font);
        const QList<QPointF> at = FittedLinePositions(fit, QRectF(box.ToQRect()), Qt::AlignCenter);
        for (qsizetype l = 0; l < fit.lines.size(); ++l) {
            const QRect line(at[l].toPoint(), QSize(fm.horizontalAdvance(fit.lines[l]), fm.height()));
            EXPECT_TRUE(cap.contains(line.adjusted(0, 0, 1, 1)))
                << "line \"" << fit.lines[l].toStdString() << "\" at " << line.x() << "," << line.y() << " "
                << line.width() << "x" << line.height();
            EXPECT_LE(fm.horizontalAdvance(fit.lines[l]), box.Width());
        }

        // The lines read the name from its first letter: whole, or up to an
        // ellipsis at the end.
        QString shown = fit.lines.join(u' ');
        if (c.expected == Fit::Ellipsis) {
            EXPECT_TRUE(fit.elided);
            ASSERT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
            shown.chop(1);
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_TRUE(name.startsWith(shown)) << shown.toStdString();
            EXPECT_EQ(fit.font.pixelSize(), kFloorPixels);  // smaller type was tried first
        } else {
            EXPECT_FALSE(fit.elided);
            EXPECT_EQ(fit.lines, c.lines);
        }
        switch (c.expected) {
        case Fit::Normal:
            EXPECT_EQ(fit.font.pixelSize(), kNormalPixels);
            break;
        case Fit::TwoLines:
            EXPECT_EQ(fit.lines.size(), 2);
            break;
        case Fit::Smaller:
            EXPECT_LT(fit.font.pixelSize(), kNormalPixels);
            EXPECT_GE(fit.font.pixelSize(), kFloorPixels);
            break;
        case Fit::Ellipsis:
            break;
        }
    }
}

// Beside a cap whose name needs a smaller type, a cap of the same size
// takes that type too; a cap of another size keeps its own.
TEST_F(KeyboardCapText, CapsOfOneSizeShareOneTypeSize)
{
    const size_t backspace = std::size(kCases) - 1;
    const CRect wide = caps[backspace];
    const int smaller = kb->GetCapText(int(backspace)).font.pixelSize();
    ASSERT_LT(smaller, kNormalPixels);
    const CRect pic(wide.left - kb->GetOffsetX(), 200, wide.right - kb->GetOffsetX(), 200 + wide.Height());
    kb->AddKeyItem(u"Fn"_qs, u"Fn"_qs, 0x200, pic, CString(), 0);
    kb->AddKeyItem(u"Fn"_qs, u"Fn"_qs, 0x201, CRect(pic.left, 240, pic.right + 30, 240 + wide.Height()), CString(), 0);
    const int added = kb->GetKeysAdded();
    EXPECT_EQ(kb->GetCapText(added - 2).font.pixelSize(), smaller);
    EXPECT_EQ(kb->GetCapText(added - 2).lines, QStringList{u"Fn"_qs});
    EXPECT_EQ(kb->GetCapText(added - 1).font.pixelSize(), kNormalPixels);
    // "Esc", among caps of its size that all fit at the normal size, keeps it.
    EXPECT_EQ(kb->GetCapText(4).font.pixelSize(), kNormalPixels);
}

TEST_F(KeyboardCapText, NothingOfANameIsDrawnOutsideItsCap)
{
    const QImage shot = dlg.RenderImage().convertToFormat(QImage::Format_ARGB32);
    // The band of the row: every pixel outside the caps is the background,
    // the same as beside the row.
    const QRgb background = shot.pixel(5, 30);
    int strays = 0;
    for (int y = 15; y < 20 + 76 + 5; ++y)
        for (int x = 5; x < caps.back().right + 5; ++x) {
            bool onCap = false;
            for (const CRect& cap : caps)
                onCap = onCap || cap.PtInRect(CPoint(x, y));
            if (!onCap)
                strays += shot.pixel(x, y) != background ? 1 : 0;
        }
    EXPECT_EQ(strays, 0);
    // And every cap shows its name: light pixels on the blue.
    for (size_t i = 0; i < caps.size(); ++i) {
        int inside = 0;
        const QRect cap = caps[i].ToQRect();
        for (int y = cap.top(); y <= cap.bottom(); ++y)
            for (int x = cap.left(); x <= cap.right(); ++x)
                inside += qRed(shot.pixel(x, y)) > 0xC0 ? 1 : 0;
        EXPECT_GT(inside, 10) << i;
        EXPECT_EQ(shot.pixel(cap.left() + 1, cap.top() + 1), kCapBlue) << i;
    }
}

TEST_F(KeyboardCapText, ANewNameOrCapSizeIsFittedAfreshNotTakenFromTheCache)
{
    const FittedText before = kb->GetCapText(0);  // "Num Lock", two lines
    ASSERT_EQ(before.lines.size(), 2);
    kb->SetKeyDesc(0x100, u"F1"_qs);
    EXPECT_EQ(kb->GetCapText(0).lines, QStringList{u"F1"_qs});
    EXPECT_EQ(kb->GetCapText(0).font.pixelSize(), kNormalPixels);

    // The drawn cap follows: its name is now one short line in the middle.
    const QImage shot = dlg.RenderImage().convertToFormat(QImage::Format_ARGB32);
    const QRect cap = caps[0].ToQRect();
    int top = cap.bottom(), bottom = cap.top();
    for (int y = cap.top(); y <= cap.bottom(); ++y)
        for (int x = cap.left(); x <= cap.right(); ++x)
            if (qRed(shot.pixel(x, y)) > 0xC0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_LT(bottom - top + 1, QFontMetrics(kb->GetCapText(0).font).height() + 2);

    // The same name on a wider key of the layout takes one line.
    {
        std::lock_guard<std::recursive_mutex> lock(kb->KeysLock());
        KEY_INFO* key = kb->GetKeyItems()[2];  // "Caps Lock", 36 wide
        key->rect.right = key->rect.left + 120;
    }
    EXPECT_EQ(kb->GetCapText(2).lines, QStringList{u"Caps Lock"_qs});
}

}  // namespace
