// The main window's caption bar: the page title, in every language, stays
// clear of the page icon, the battery and connection pictures and the
// keyboard's name; a title with no room for it is cut short before them;
// the page icon sits beside the title; Chinese titles are not heavier than
// English ones; tabs, website button, connection chip and battery say what
// they are in their tooltips.
#include <QFontMetrics>
#include <QPainter>

#include "app/window/main_window_ids.h"
#include "app/window/page_table.h"
#include "oxa/controls/tab_ctrl.h"
#include "oxa/controls/text.h"
#include "oxa/core/font_collection.h"
#include "oxa/core/render.h"
#include "oxa/keyboard/battery_ctrl.h"
#include "tests/window/window_test_support.h"

using namespace wintest;
using namespace OXA;

namespace {

constexpr int kClearance = 4;  // pixels at least between the title and a picture beside it

class CaptionBarTest : public MainWindowFixture {
protected:
    MText* Title() { return dynamic_cast<MText*>(m_window->FindControl(MainId::kPageTitle)); }

    // The tooltip the window shows after the mouse came to rest at a point.
    QString TooltipAt(QPoint pt)
    {
        const QPointF local(pt), global(Native()->mapToGlobal(pt));
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Native(), &move);
        return m_window->GetPaintManager().GetTooltipText();
    }
    static QPoint Centre(CRect r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

    // Where the title's text is drawn: from its rect's left, as far as the
    // text's advance or ink reaches, and no further than the rect.
    CRect TitleTextRect()
    {
        MText* title = Title();
        const QFontMetrics fm(title->GetGDIFont());
        const QString text = title->GetTitle();
        const int reach = std::max(fm.horizontalAdvance(text), fm.boundingRect(text).right() + 1);
        const CRect r = title->GetRect();
        return CRect(r.left, r.top, r.left + std::min(reach, r.Width()), r.bottom);
    }
    // The keyboard's name, centred in its rect.
    CRect CaptionTextRect()
    {
        auto* caption = dynamic_cast<MText*>(m_window->FindControl(MainId::kCaption));
        const CRect r = caption->GetRect();
        const int width = QFontMetrics(caption->GetGDIFont()).horizontalAdvance(caption->GetTitle());
        const int left = (r.left + r.right - width) / 2;
        return CRect(left, r.top, left + width, r.bottom);
    }
    // The title's text keeps clear of everything beside it in the bar.
    void ExpectTitleClear(const std::string& what)
    {
        CRect text = TitleTextRect();
        text.DeflateRect(-kClearance, 0);
        for (unsigned id : {MainId::kPageIcon, MainId::kBattery, MainId::kModePicture}) {
            const CRect r = m_window->FindControl(id)->GetRect();
            EXPECT_FALSE(text.Intersects(r)) << what << ": control " << id << " at " << r.left << ".." << r.right
                                             << ", title text " << text.left << ".." << text.right;
        }
        EXPECT_FALSE(text.Intersects(CaptionTextRect())) << what << ": the keyboard's name";
        // The page icon, as well, stays clear of the name.
        EXPECT_FALSE(m_window->FindControl(MainId::kPageIcon)->GetRect().Intersects(CaptionTextRect())) << what;
    }
};

// The shipped logo (0), and a wider one as another skin may bring: the
// title starts after the logo, so the wider one pushes every title right.
class EveryPageTitle : public CaptionBarTest, public ::testing::WithParamInterface<int> {
protected:
    // A program folder of the test's own whose skin has a logo `width`
    // pixels wide; everything else links to the built skin.
    void UseLogo(int width)
    {
        const QString folder = OwnProgramFolder();
        const QString theme = folder + u"/skins/theme1"_qs, built = BinFolder() + u"/skins/theme1"_qs;
        ASSERT_TRUE(QFile::remove(folder + u"/skins"_qs));  // the link to the built skin
        ASSERT_TRUE(QDir().mkpath(theme + u"/logo"_qs));
        for (const QString& entry : QDir(built).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (entry != u"logo"_qs) QFile::link(built + u'/' + entry, theme + u'/' + entry);
        for (const QString& entry : QDir(built + u"/logo"_qs).entryList(QDir::Files))
            if (entry != u"logo.png"_qs) QFile::link(built + u"/logo/"_qs + entry, theme + u"/logo/"_qs + entry);
        QImage logo(width, 36, QImage::Format_ARGB32);
        logo.fill(QColor(0xEE, 0x6E, 0x01));
        ASSERT_TRUE(logo.save(theme + u"/logo/logo.png"_qs));
    }
};

TEST_P(EveryPageTitle, InEveryLanguageStaysClearOfThePicturesBesideIt)
{
    if (GetParam() > 0) UseLogo(GetParam());
    if (HasFatalFailure()) return;
    StartSide(u"101:0"_qs);
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    if (GetParam() > 0) {
        ASSERT_EQ(m_window->FindControl(MainId::kLogo)->GetRect().Width(), GetParam());
    }
    for (int language : {1033, 2052, 1028}) {
        SetCurrentLanguage(language);
        m_window->ApplyLanguageTexts();
        for (int position = 1; position < Pages::kCount; ++position) {
            m_window->SelectTab(position);
            const QString title = GetText(Pages::At(position).titleText);
            const std::string what = std::to_string(language) + " page " + std::to_string(position) + " \"" +
                                     title.toStdString() + "\"";
            ASSERT_FALSE(title.isEmpty()) << what;
            ASSERT_EQ(Title()->GetTitle(), title) << what;
            ExpectTitleClear(what);
            // The page icon right beside the title's text.
            const int iconLeft = m_window->FindControl(MainId::kPageIcon)->GetRect().left;
            EXPECT_LE(iconLeft - TitleTextRect().right, 16) << what;
            // Every shipped title has the room to be shown whole.
            const QFontMetrics fm(Title()->GetGDIFont());
            EXPECT_LE(fm.horizontalAdvance(title), Title()->GetRect().Width()) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Logos, EveryPageTitle, ::testing::Values(0, 150));

TEST_F(CaptionBarTest, ATitleWithNoRoomIsCutShortBeforeThePageIcon)
{
    // A language file of the test's own whose key page title is far too long.
    const QString folder = OwnProgramFolder();
    const QString languages = folder + u"/language"_qs;
    ASSERT_TRUE(QFile::remove(languages));  // the link to the built folder
    ASSERT_TRUE(QDir().mkpath(languages));
    QFile source(BinFolder() + u"/language/1033.lan"_qs);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(source.readAll());
    const QString longTitle = u"Key Assignment for Every Key, Layer and Profile of This Keyboard"_qs;
    text.replace(u"\n51=Key Assignment"_qs, u"\n51="_qs + longTitle);
    QFile changed(languages + u"/1033.lan"_qs);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write(text.toUtf8());
    changed.close();

    StartSide(u"101:0"_qs);
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    m_window->SelectTab(Pages::PositionOf(Pages::kKeys));
    ASSERT_EQ(Title()->GetTitle(), longTitle);
    ExpectTitleClear("the long title");
    // It is cut short (the text draws elided in its rect), not pushed on.
    EXPECT_LT(Title()->GetRect().Width(), QFontMetrics(Title()->GetGDIFont()).horizontalAdvance(longTitle));
    EXPECT_GT(Title()->GetRect().Width(), 100);
}

TEST_F(CaptionBarTest, TabsWebsiteConnectionAndBatteryNameThemselvesInTooltips)
{
    StartSide(u"101:2"_qs);
    Sim().SetBattery(SimKeyboard(), 15);
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    auto* battery = dynamic_cast<BatteryCtrl*>(m_window->FindControl(MainId::kBattery));
    ASSERT_TRUE(WaitFor([&] { return battery->GetBatteryLevel() == 15; }, 20000));
    m_window->RenderImage();  // the battery's tooltip follows the level drawn
    auto* tabs = dynamic_cast<MTabCtrl*>(m_window->FindControl(MainId::kTabs));
    ASSERT_NE(tabs, nullptr);
    for (int language : {1033, 2052}) {
        SetCurrentLanguage(language);
        m_window->ApplyLanguageTexts();
        for (int position = 0; position < Pages::kCount; ++position) {
            if (!tabs->GetItemVisible(position)) continue;
            const CRect r = tabs->GetItemInfo(position)->rect;
            EXPECT_EQ(TooltipAt(Centre(r)), GetText(Pages::At(position).titleText)) << language << " tab " << position;
        }
        const struct {
            unsigned id;
            QString tip;
        } pictures[] = {
            {MainId::kWebsite, GetText(1248)},
            {MainId::kModePicture, GetText(1251)},  // the receiver
            {MainId::kBattery, GetText(1252).arg(15)},
        };
        for (const auto& p : pictures) {
            ASSERT_FALSE(p.tip.isEmpty());
            EXPECT_EQ(TooltipAt(Centre(m_window->FindControl(p.id)->GetRect())), p.tip) << language << " " << p.id;
        }
    }
    SetCurrentLanguage(1033);
}

// The control font is a semibold face; Chinese comes from a fallback family
// with regular and bold faces only. Drawn as it is asked for, a Chinese
// title came out bold beside semibold English: it is drawn in the regular
// face instead, and Latin text keeps the face it asks for.
TEST_F(CaptionBarTest, ChineseTitlesAreDrawnNoHeavierThanTheRegularFace)
{
    StartSide(u"101:0"_qs);
    OpenWindow();
    ASSERT_TRUE(WaitForView(true));
    const QFont asked = Title()->GetGDIFont();
    ASSERT_GT(asked.weight(), QFont::Normal);
    ASSERT_LT(asked.weight(), QFont::Bold);
    auto ink = [](const QString& text, const QFont& font, bool throughOxa) {
        QImage image(400, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        if (throughOxa) {
            MRender::DrawText(p, CRect(0, 0, 400, 40), text, 0xFFFFFFFFu, font, 0, 4);
        } else {
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 0, 400, 40), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        p.end();
        long sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) sum += qGray(image.pixel(x, y));
        return sum;
    };
    QFont regular = asked, bold = asked;
    regular.setWeight(QFont::Normal);
    bold.setWeight(QFont::Bold);
    for (int language : {2052, 1028}) {
        SetCurrentLanguage(language);
        const QString title = GetText(Pages::At(1).titleText);
        const long drawn = ink(title, asked, true), inRegular = ink(title, regular, false);
        const long inBold = ink(title, bold, false);
        ASSERT_GT(inBold, inRegular * 11 / 10) << "no heavier CJK face installed";
        EXPECT_NEAR(drawn, inRegular, inRegular / 50) << language;
    }
    SetCurrentLanguage(1033);
    const QString english = GetText(Pages::At(1).titleText);
    const long latin = ink(english, asked, false);
    EXPECT_NEAR(ink(english, asked, true), latin, latin / 50);
    EXPECT_EQ(FontForText(asked, english).weight(), asked.weight());
}

}  // namespace
