// Where the windows go on small and large screens: the main window fitted
// into the available area, the virtual keyboard beside the main window.
#include <QRect>

#include "app/window/window_placement.h"
#include "tests/window/window_test_support.h"

namespace {

TEST(WindowPlacement, TheMainWindowFitsTheAvailableArea)
{
    const struct {
        QRect available;
        QSize fitted;
    } cases[] = {
        {QRect(0, 0, 1920, 1080), QSize(1280, 720)},
        {QRect(0, 0, 1024, 768), QSize(1024, 720)},
        {QRect(0, 27, 1024, 741), QSize(1024, 720)},  // a panel on top
        {QRect(0, 0, 800, 600), QSize(800, 600)},
        {QRect(), QSize(1280, 720)},  // no screen known: as asked
    };
    for (const auto& c : cases) EXPECT_EQ(FitWindowSize(QSize(1280, 720), c.available), c.fitted) << c.available.width();
}

TEST(WindowPlacement, TheVirtualKeyboardGoesBesideTheMainWindowInsideTheScreen)
{
    const QSize keyboard(1000, 400);
    const struct {
        const char* what;
        QRect screen;
        QRect main;
        QPoint at;
    } cases[] = {
        {"room on the right", QRect(0, 0, 2560, 1440), QRect(100, 100, 1280, 720), QPoint(1388, 100)},
        {"room on the left only", QRect(0, 0, 2560, 1440), QRect(1200, 100, 1280, 720), QPoint(192, 100)},
        {"room below only", QRect(0, 0, 1600, 1200), QRect(160, 20, 1280, 720), QPoint(160, 748)},
        {"room above only", QRect(0, 0, 1600, 1200), QRect(160, 460, 1280, 720), QPoint(160, 52)},
        // No room beside it: inside the screen, hiding as little as can be.
        {"1920 x 1080, centred", QRect(0, 0, 1920, 1080), QRect(320, 180, 1280, 720), QPoint(320, 680)},
        {"1024 x 768", QRect(0, 0, 1024, 768), QRect(0, 24, 1024, 720), QPoint(0, 368)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = PlaceBeside(c.main, keyboard, c.screen);
        EXPECT_EQ(at, c.at);
        EXPECT_TRUE(c.screen.contains(QRect(at, keyboard)));
    }
}

}  // namespace
