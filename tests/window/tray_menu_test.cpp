// The notification-area icon's menu: "Open" first and "Exit" last, in the
// language chosen, drawn dark like the rest of the program.
#include <QAction>
#include <QMenu>

#include "app/window/tray_menu.h"
#include "tests/window/window_test_support.h"

using namespace wintest;

namespace {

class TrayMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTextFolder(QString::fromUtf8(VARNET_BIN_DIR));
        SetLanguageCatalogue({2052, 1033, 1028}, 1033);
    }
    void TearDown() override { SetCurrentLanguage(1033); }

    static QStringList Items(QMenu& menu)
    {
        QStringList items;
        for (QAction* a : menu.actions()) items << (a->isSeparator() ? u"-"_qs : a->text());
        return items;
    }
    static int Lightness(const QImage& image, QPoint at) { return image.pixelColor(at).lightness(); }
};

TEST_F(TrayMenuTest, OpenComesFirstAndExitLastInEveryLanguage)
{
    for (int language : {1033, 2052, 1028}) {
        SCOPED_TRACE(language);
        SetCurrentLanguage(language);
        const QString open = GetText(1246), options = GetText(10), keyboard = GetText(1245), exit = GetText(11);
        ASSERT_FALSE(open.isEmpty());
        ASSERT_FALSE(keyboard.isEmpty());
        TrayMenu simulated(true);
        EXPECT_EQ(Items(simulated.Menu()), (QStringList{open, options, keyboard, u"-"_qs, exit}));
        TrayMenu real(false);
        EXPECT_EQ(Items(real.Menu()), (QStringList{open, options, u"-"_qs, exit}));
        // Each item says what it does.
        const QList<QAction*> actions = simulated.Menu().actions();
        EXPECT_EQ(simulated.ChoiceOf(actions[0]), TrayMenu::Choice::kOpen);
        EXPECT_EQ(simulated.ChoiceOf(actions[1]), TrayMenu::Choice::kCloseOptions);
        EXPECT_EQ(simulated.ChoiceOf(actions[2]), TrayMenu::Choice::kVirtualKeyboard);
        EXPECT_EQ(simulated.ChoiceOf(actions[4]), TrayMenu::Choice::kExit);
        EXPECT_EQ(simulated.ChoiceOf(nullptr), TrayMenu::Choice::kNone);
    }
    // The Chinese items are Chinese.
    SetCurrentLanguage(2052);
    EXPECT_NE(GetText(1245), u"Virtual keyboard"_qs);
    EXPECT_NE(GetText(1246), u"Open"_qs);
}

TEST_F(TrayMenuTest, TheMenuIsDarkWithLightTextAndTheChosenItemInTheAccentColour)
{
    TrayMenu menu(true);
    QMenu& m = menu.Menu();
    m.ensurePolished();
    m.resize(m.sizeHint());
    const QList<QAction*> actions = m.actions();
    m.setActiveAction(actions[1]);
    const QImage shot = m.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Background: the dark panel, along the left margin of an item row.
    const QRect open = m.actionGeometry(actions[0]);
    EXPECT_LT(Lightness(shot, QPoint(open.left() + 4, open.center().y())), 60);
    // Text: some light pixels in the first row.
    int light = 0;
    for (int x = open.left(); x < open.right(); ++x)
        for (int y = open.top(); y < open.bottom(); ++y) light += Lightness(shot, QPoint(x, y)) > 170;
    EXPECT_GT(light, 10);
    // The chosen item: the accent colour (orange: red well above blue).
    const QColor chosen = shot.pixelColor(QPoint(m.actionGeometry(actions[1]).left() + 4,
                                                 m.actionGeometry(actions[1]).center().y()));
    EXPECT_GT(chosen.red(), 150);
    EXPECT_LT(chosen.blue(), 60);
}

}  // namespace
