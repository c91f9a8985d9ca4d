// The animation list and the frame strip: what a tile shows, how the mouse
// hovers, selects and reports, and the worker thread changing the items
// while the window paints.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <atomic>
#include <thread>

#include "oxa/screen/image_view_list.h"
#include "oxa/screen/lcd_view_list.h"
#include "screen_test_support.h"

using namespace scrtest;

namespace {

constexpr QRgb kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u, kOrange = 0xFFEE6E01u;
constexpr QRgb kHoverTile = 0xFFE0E0E0u, kNormalTile = 0xFFB0B0B0u;
constexpr unsigned kListId = 30, kStripId = 31;
// The animation list at (20, 20), 200 x 500: tile i at (35, 30 + 150 i).
const CRect kListRect(20, 20, 220, 520);
// The frame strip at (20, 540), 600 x 130: tile k at (20 + 205 k, 550).
const CRect kStripRect(20, 540, 620, 670);

class ScreenLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.Open(950, 700, 700));
        list = page.Make<LCDViewList>(u"LCDViewList", kListId, kListRect);
        strip = page.Make<ImageViewList>(u"ImageViewList", kStripId, kStripRect);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(strip, nullptr);
        blueFrame = page.pictures.Solid(u"blue.png"_qs, 320, 172, kBlue);
        ASSERT_EQ(list->SetImage(page.pictures.Skin(u"icon/empty.png"_qs, 60, 40, kGreen), 1), 1);
        list->SetTitle(u"Frames"_qs);
        // Light tiles, as the skin's are, under the dark captions.
        page.pictures.Skin(u"tile_hover.png"_qs, 178, 131, kHoverTile);
        page.pictures.Skin(u"tile_normal.png"_qs, 178, 131, kNormalTile);
        list->SetItemImage(u"tile_hover.png"_qs, u"tile_normal.png"_qs);
    }
    ScreenPage page;
    LCDViewList* list = nullptr;
    ImageViewList* strip = nullptr;
    QString blueFrame;
};

// The caption of list tile index drawn alone over the background colour.
QImage Caption(LCDViewList* list, const QImage& shot, int index, const QString& text)
{
    const CRect tile = list->GetTileRect(index);
    const QRect area(tile.left + 15, tile.bottom - 22, tile.Width() - 30, 20);
    QImage expected(shot.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(shot.pixel(area.left(), area.top()));
    QPainter p(&expected);
    p.setFont(list->GetGDIFont());
    p.setPen(QColor::fromRgba(LCDViewList::kTextColor));
    p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
    p.end();
    return expected.convertToFormat(QImage::Format_ARGB32).copy(area);
}

QImage Area(LCDViewList* list, const QImage& shot, int index)
{
    const CRect tile = list->GetTileRect(index);
    return shot.copy(QRect(tile.left + 15, tile.bottom - 22, tile.Width() - 30, 20));
}

TEST_F(ScreenLists, AnAnimationWithoutFramesShowsTheControlPictureAndItsCount)
{
    EXPECT_EQ(list->AddString(u"empty"_qs, blueFrame, 0, 7), 0);
    EXPECT_EQ(list->AddString(u"three"_qs, blueFrame, 3, 8), 1);
    const QImage shot = page.Shot();
    const CRect t0 = list->GetTileRect(0), t1 = list->GetTileRect(1);
    EXPECT_EQ(t0, CRect(35, 30, 205, 161));
    // The 60 x 40 control picture, centred in the 169 x 100 box at (3, 5).
    const QRect box0(t0.left + 3, t0.top + 5, 169, 100);
    EXPECT_EQ(Count(shot, box0, kGreen), 60 * 40);
    EXPECT_EQ(Count(shot, box0, kBlue), 0);
    EXPECT_EQ(Opaque(shot.pixel(box0.left() + 54, box0.top() + 30)), kGreen);
    // The frames' thumbnail: 320 x 172 becomes 169 x 90, 5 rows down.
    const QRect box1(t1.left + 3, t1.top + 5, 167, 100);
    EXPECT_EQ(Count(shot, box1, kGreen), 0);
    EXPECT_EQ(Count(shot, QRect(t1.left + 3, t1.top + 10, 167, 90), kBlue), 167 * 90);
    EXPECT_EQ(Count(shot, QRect(t1.left + 3, t1.top + 5, 167, 5), kBlue), 0);
    // "<title>: <count>" under each.
    EXPECT_EQ(Area(list, shot, 0), Caption(list, shot, 0, u"Frames: 0"_qs));
    EXPECT_EQ(Area(list, shot, 1), Caption(list, shot, 1, u"Frames: 3"_qs));
    EXPECT_NE(Area(list, shot, 0), Area(list, shot, 1));
}

TEST_F(ScreenLists, TheAnimationListHoversSelectsAndReports)
{
    // In the dialog itself, where a tile's repaint request is seen as it is.
    list = page.MakeTop<LCDViewList>(kListId, CRect(720, 20, 920, 520));
    list->SetItemImage(u"tile_hover.png"_qs, u"tile_normal.png"_qs);
    list->AddString(u"a"_qs, blueFrame, 1, 70);
    list->AddString(u"b"_qs, blueFrame, 2, 71);
    page.Shot();
    const CRect t1 = list->GetTileRect(1);
    page.dlg.ForgetRepaints();
    page.dlg.Move(t1.left + 20, t1.top + 20);
    EXPECT_EQ(list->GetHoverItem(), 1);
    // Only the tile that changed is repainted.
    EXPECT_EQ(page.dlg.GetSafeHwnd()->TakeUpdateRect(), t1.ToQRect());
    EXPECT_TRUE(page.Codes(kListId).empty());
    page.dlg.Move(t1.left + 30, t1.top + 20);
    ASSERT_EQ(page.Codes(kListId), (std::vector<unsigned>{11}));
    EXPECT_EQ(page.dlg.notes.back().wParam, 71u);
    page.dlg.Down(t1.left + 30, t1.top + 20);
    page.dlg.Up(t1.left + 30, t1.top + 20);
    EXPECT_EQ(page.Codes(kListId).back(), 2u);
    EXPECT_EQ(page.dlg.notes.back().wParam, 1u);
    EXPECT_EQ(list->GetCurSel(), 1);
    page.dlg.Move(930, 100);
    const QImage shot = page.Shot();
    EXPECT_EQ(Opaque(shot.pixel(t1.left + 1, t1.top + 1)), kHoverTile);  // selected
    EXPECT_EQ(Opaque(shot.pixel(list->GetTileRect(0).left + 1, list->GetTileRect(0).top + 1)), kNormalTile);
    page.dlg.Move(t1.left + 30, t1.top + 20);
    page.dlg.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, t1.left + 30, t1.top + 20);
    EXPECT_EQ(page.Codes(kListId).back(), 3u);
    // Leaving the list clears the hover; out-of-range questions get 0.
    page.dlg.Move(930, 100);
    EXPECT_EQ(list->GetHoverItem(), -1);
    EXPECT_EQ(list->GetItemLEDId(5), 0);
    EXPECT_EQ(list->GetItemText(-1), CString());
    list->SetItemLEDIdSelect(70);
    EXPECT_EQ(list->GetCurSel(), 0);
}

TEST_F(ScreenLists, TheStripReportsBadgeClicksAlsoWithoutABadge)
{
    EXPECT_EQ(strip->AddString(blueFrame, 120, 1, u"0.png"_qs), 0);
    EXPECT_EQ(strip->AddString(blueFrame, 0, 2, u"1.png"_qs), 1);
    const QImage shot = page.Shot();
    const CRect t0 = strip->GetTileRect(0), t1 = strip->GetTileRect(1);
    EXPECT_EQ(t0, CRect(20, 550, 202, 670));
    // The badge, 40 x 20 at (right - 40, bottom - 39), only with a delay.
    const QRect badge0(t0.right - 40, t0.bottom - 39, 40, 20), badge1(t1.right - 40, t1.bottom - 39, 40, 20);
    EXPECT_GT(Count(shot, badge0, kOrange), 400);
    EXPECT_EQ(Count(shot, badge1, kOrange), 0);
    struct Case {
        const char* name;
        CPoint at;
        unsigned code, index;
    } cases[] = {
        {"badge", CPoint(t0.right - 20, t0.bottom - 30), 9, 0},
        {"badge's last pixel", CPoint(t0.right - 2, t0.bottom - 21), 9, 0},
        {"below the badge", CPoint(t0.right - 20, t0.bottom - 19), 2, 0},
        {"thumbnail", CPoint(t0.left + 50, t0.top + 50), 2, 0},
        {"no badge, same place", CPoint(t1.right - 20, t1.bottom - 30), 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.dlg.notes.clear();
        page.dlg.Click(c.at.x, c.at.y);
        ASSERT_FALSE(page.dlg.notes.empty());
        EXPECT_EQ(page.dlg.notes.back().code, c.code);
        EXPECT_EQ(page.dlg.notes.back().wParam, c.index);
    }
    // A right release selects the tile under the pointer and reports 5.
    strip->SetCurSel(-1);
    page.RightClick(t1.left + 50, t1.top + 50);
    EXPECT_EQ(page.dlg.notes.back().code, 5u);
    EXPECT_EQ(page.dlg.notes.back().wParam, 1u);
    EXPECT_EQ(strip->GetCurSel(), 1);
}

TEST_F(ScreenLists, StripItemsKeepTheirStoredFileWhileShowingAnEdit)
{
    const QString green = page.pictures.Solid(u"green.png"_qs, 320, 172, kGreen);
    strip->AddString(blueFrame, 50, 9, u"0.png"_qs);
    strip->AddString(-1, blueFrame, 60, 8, u"first.png"_qs);  // inserted at the front
    EXPECT_EQ(strip->GetFrameID(0), 8);
    const auto held = strip->GetImageViewItems();
    strip->UpdateItemImageFile(1, green);
    strip->SetDelayTime(30);
    EXPECT_EQ(strip->GetItemImageFile(1), blueFrame);
    EXPECT_EQ(strip->GetItemEditImageFile(1), green);
    EXPECT_EQ(strip->GetItemDelayTime(0), 30);
    // Items handed out before stay as they were.
    EXPECT_EQ(held[1]->editImageFile, blueFrame);
    EXPECT_EQ(held[0]->delay, 60);
    const QImage shot = page.Shot();
    const CRect t1 = strip->GetTileRect(1);
    EXPECT_GT(Count(shot, QRect(t1.left + 3, t1.top + 2, 176, 102), kGreen), 0);
    EXPECT_EQ(Count(shot, QRect(t1.left + 3, t1.top + 2, 176, 102), kBlue), 0);
    EXPECT_TRUE(strip->DeleteItem(0));
    EXPECT_FALSE(strip->DeleteItem(3));
    EXPECT_EQ(strip->GetItemCount(), 1);
}

TEST_F(ScreenLists, TheWheelScrollsTheStripOnlyWhenItsTilesOverflow)
{
    strip->AddString(blueFrame, 10, 0, u"0.png"_qs);
    strip->AddString(blueFrame, 10, 1, u"1.png"_qs);
    page.Shot();
    page.Wheel(300, 600, -120);
    EXPECT_EQ(strip->GetTileRect(0).left, kStripRect.left);  // 387 pixels fit
    for (int i = 0; i < 4; ++i)
        strip->AddString(blueFrame, 10, i + 2, u"n.png"_qs);
    page.Shot();
    page.Wheel(300, 600, -120);  // towards the user: forward
    const int moved = strip->GetTileRect(0).left;
    EXPECT_LT(moved, kStripRect.left);
    page.Wheel(300, 600, 120);
    EXPECT_EQ(strip->GetTileRect(0).left, kStripRect.left);
}

// Another thread adds and deletes items of both lists while the window
// paints (run under ThreadSanitizer by the sanitizer build).
TEST_F(ScreenLists, AWorkerMayChangeTheItemsWhileTheWindowPaints)
{
    const QString small = page.pictures.Solid(u"small.png"_qs, 16, 8, kGreen);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        for (int i = 0; !stop && i < 400; ++i) {
            list->AddString(u"x"_qs, small, i % 3, i);
            strip->AddString(small, i, i, u"f.png"_qs);
            strip->SetItemDelayTime(0, i);
            if (i % 2) {
                list->DeleteItem(0);
                strip->DeleteItem(0);
            }
            if (i % 50 == 49) {
                list->DeleteAllItems();
                strip->DeleteAllItems();
            }
        }
    });
    for (int i = 0; i < 30; ++i) {
        page.Shot();
        page.dlg.Move(100, 100 + i);
        page.dlg.Move(100 + 5 * i, 600);
    }
    stop = true;
    worker.join();
    page.Shot();
    EXPECT_GE(list->GetItemCount(), 0);
}

}  // namespace
