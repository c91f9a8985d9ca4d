// Where pictures go in the screen box, the thumbnails and the editor.
#include <gtest/gtest.h>

#include "oxa/screen/screen_fit.h"

using namespace OXA;

TEST(ScreenFit, PlacesPicturesAsTheScreenControlsDo)
{
    const CRect screen(0, 0, 320, 172);
    struct Case {
        const char* name;
        int w, h;
        CRect box;
        double r;
        CRect expected;
    } cases[] = {
        {"smaller: own size, centred", 100, 50, screen, kScreenListAspect, CRect(110, 61, 210, 111)},
        {"taller aspect: fitted to height", 400, 300, screen, kScreenListAspect, CRect(45, 0, 274, 172)},
        {"twice the box", 640, 344, screen, kScreenListAspect, CRect(0, 0, 320, 172)},
        {"1.75 > 1.69: width, rows cut", 700, 400, screen, kScreenListAspect, CRect(0, -5, 320, 177)},
        {"1.75 < 320 / 172: height", 700, 400, screen, 320.0 / 172.0, CRect(9, 0, 310, 172)},
        {"694-wide view, taller picture", 694, 500, CRect(0, 0, 694, 433), 694.0 / 433.0,
         CRect(46, 0, 647, 433)},
        {"screen frame in the 694-wide view", 320, 172, CRect(0, 0, 694, 433), 694.0 / 433.0,
         CRect(187, 130, 507, 302)},
        {"wider only, equal height", 400, 172, screen, kScreenListAspect, CRect(0, 17, 320, 154)},
        {"taller only, equal width", 320, 200, screen, kScreenListAspect, CRect(22, 0, 297, 172)},
        {"box offset", 10, 10, CRect(3, 5, 172, 105), kScreenListAspect, CRect(82, 50, 92, 60)},
        {"no pixels", 0, 10, screen, kScreenListAspect, CRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CRect got = FitRect(c.w, c.h, c.box, c.r);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.top, c.expected.top);
        // Width and height are compared instead of right and bottom, so a case fails only on
        // placement or size.
        EXPECT_EQ(got.Width(), c.expected.Width());
        EXPECT_EQ(got.Height(), c.expected.Height());
    }
}
