// The frame editor: strokes and texts land on the working copy at the
// picture's own size, the limits of strokes and text sizes, undo, fitting a
// picture to the view, the working copy's folder and the preview clock.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "oxa/core/manager.h"
#include "oxa/screen/image_view.h"
#include "oxa/screen/screen_data_folder.h"
#include "platform/user_folders.h"
#include "screen_test_support.h"

using namespace scrtest;

namespace {

// Tests ImageView inside a ScreenPage. SetUp sets a known device name, opens a 720 x 460 page,
// makes the view and gives it a solid blue 320 x 172 frame, keeping the working copy path that
// SetImage returns; TearDown puts the old name back. Each test drives the view with mouse messages
// sent through page.dlg. It reads the results three ways: the view's draw items, the working copy
// read back with QImage, and the notification codes recorded for the view's id.
constexpr QRgb kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u, kRed = 0xFFFF0000u;
constexpr unsigned kViewId = 40;
// A 694 x 433 view at (10, 10): a 320 x 172 frame is shown at (187, 130).
const CRect kViewRect(10, 10, 704, 443);
// Window coordinates of the frame's top-left pixel: the view's origin plus the frame's offset
// inside the view. The frame is drawn unscaled, so kPicLeft + 100 lands on picture column 100.
constexpr int kPicLeft = 10 + 187, kPicTop = 10 + 130;

class ImageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The device name decides the data folder, so it is set before the working copy is made
        // and restored in TearDown.
        oldName = Manager::GetDeviceName();
        Manager::SetDeviceName(u"Screen Test"_qs);
        ASSERT_TRUE(page.Open(720, 460));
        view = page.Make<ImageView>(u"ImageView", kViewId, kViewRect);
        ASSERT_NE(view, nullptr);
        frame = page.pictures.Solid(u"frame 1.png"_qs, 320, 172, kBlue);
        workingCopy = view->SetImage(frame);
    }
    void TearDown() override { Manager::SetDeviceName(oldName); }
    // Drags the left button through window points.
    void Stroke(const std::vector<QPoint>& points)
    {
        // With a single point only move, down and up are sent at the same spot, which is how the
        // one-click test makes a stroke with no drag. points must not be empty, since points[0]
        // and back() are read unchecked.
        page.dlg.Move(points[0].x(), points[0].y());
        page.dlg.Down(points[0].x(), points[0].y());
        for (size_t i = 1; i < points.size(); ++i)
            page.dlg.Move(points[i].x(), points[i].y(), MK_LBUTTON);
        page.dlg.Up(points.back().x(), points.back().y());
    }
    int Saves() const
    {
        // Saves counts code 32 among all notes recorded for the view's id, so clearing
        // page.dlg.notes resets the count.
        const auto codes = page.Codes(kViewId);
        return int(std::count(codes.begin(), codes.end(), 32u));
    }
    ScreenPage page;
    ImageView* view = nullptr;
    QString frame, workingCopy, oldName;
};

TEST_F(ImageViewTest, TheWorkingCopyLivesInTheDataFolderTheShellComputes)
{
    // The working copy is edit/edit_<frame name> under the device's data folder, and the pixel
    // check shows SetImage has already written the frame there.
    EXPECT_EQ(workingCopy, DataFolder(u"Screen Test"_qs) + u"edit/edit_frame 1.png"_qs);
    EXPECT_EQ(QImage(workingCopy).pixel(5, 5), kBlue);
    EXPECT_EQ(view->GetEditImageFile(), workingCopy);
    struct Case {
        const char* name;
        QByteArray xdgDataHome;
        QString device;
    } cases[] = {
        {"absolute data home", QDir::tempPath().toUtf8() + "/data", u"Varnet"_qs},
        {"relative data home is ignored", "relative/data", u"Varnet"_qs},
        {"slashes in the name", "", u"a/b\\c"_qs},
        {"empty name", "", QString()},
    };
    // The variable is restored after the loop; EXPECT failures do not return early, so the restore
    // always runs. The device name is left empty by the last case until TearDown.
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("XDG_DATA_HOME", c.xdgDataHome);
        Manager::SetDeviceName(c.device);
        EXPECT_EQ(ScreenDataFolder(), DataFolder(c.device));
        // Only 7.png survives from the backslash path, so backslashes count as separators here.
        EXPECT_EQ(WorkingCopyPath(u"C:\\frames\\7.png"_qs), DataFolder(c.device) + u"edit/edit_7.png"_qs);
    }
    qputenv("XDG_DATA_HOME", old);
}

TEST_F(ImageViewTest, AOneClickStrokeDrawsNothingAndSavesNothing)
{
    // The working copy is removed first so that any write caused by the click would show up.
    ASSERT_TRUE(QFile::remove(workingCopy));
    const QImage before = page.Shot();
    Stroke({QPoint(kPicLeft + 50, kPicTop + 50)});
    ASSERT_EQ(view->GetDrawItems().size(), 1u);
    EXPECT_EQ(view->GetDrawItems()[0].points.size(), 1u);
    EXPECT_EQ(page.Shot(), before);
    EXPECT_FALSE(QFile::exists(workingCopy));
    EXPECT_EQ(Saves(), 0);
}

TEST_F(ImageViewTest, AStrokeKeepsItsFirst500PointsAndMovesUnder7PixelsAddNone)
{
    std::vector<QPoint> points;
    // Points lie on an 80-column grid 8 pixels apart, so every move is long enough to count and
    // the 500 cap is reached.
    for (int i = 0; i < 600; ++i)
        points.emplace_back(20 + (i % 80) * 8, 20 + (i / 80) * 8);
    points.emplace_back(points.back() + QPoint(6, 6));  // too close to count
    Stroke(points);
    const auto items = view->GetDrawItems();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].points.size(), 500u);
    // Stored points are relative to the view, so the view's (10, 10) origin is taken off. For
    // example, points[499] is (172, 68) in the window and is stored as (162, 58).
    EXPECT_EQ(items[0].points[499], points[499] - QPoint(10, 10));
    EXPECT_EQ(Saves(), 1);
}

TEST_F(ImageViewTest, AStrokeLandsOnTheMatchingPicturePixel)
{
    view->SetColorValue(RGB(0, 255, 0));
    view->SetPenSize(6);
    // Notes are cleared so that Saves sees only what the stroke sends.
    page.dlg.notes.clear();
    Stroke({QPoint(kPicLeft + 60, kPicTop + 40), QPoint(kPicLeft + 100, kPicTop + 40),
            QPoint(kPicLeft + 140, kPicTop + 40)});
    EXPECT_EQ(Saves(), 1);
    const QImage saved(workingCopy);
    ASSERT_EQ(saved.size(), QSize(320, 172));
    EXPECT_EQ(saved.pixel(100, 40), kGreen);
    // With pen size 6, row 50 is 10 pixels below the line and column 30 is left of its start at
    // 60, so both stay blue.
    EXPECT_EQ(saved.pixel(100, 50), kBlue);
    EXPECT_EQ(saved.pixel(30, 40), kBlue);
    // The view shows it at the same place.
    EXPECT_EQ(Opaque(page.Shot().pixel(kPicLeft + 100, kPicTop + 40)), kGreen);
}

TEST_F(ImageViewTest, TheWheelResizesTheSelectedTextWithin6And60)
{
    view->SetDrawMode(ImageView::kModeSelect);
    view->SetFontSize(59);
    view->AddText(u"Hi"_qs);
    // The text's position in the view plus the view's origin gives its window point; the click is
    // 4 pixels right of it, inside the text.
    const QPoint anchor = view->GetDrawItems()[0].position + QPoint(kViewRect.left, kViewRect.top);
    page.dlg.Click(anchor.x() + 4, anchor.y());
    ASSERT_EQ(view->GetSelectedItem(), 0);
    struct Step {
        int delta, size;
    } steps[] = {{120, 60}, {120, 60}};
    for (const Step& s : steps) {
        page.Wheel(anchor.x(), anchor.y(), s.delta);
        EXPECT_EQ(view->GetDrawItems()[0].size, s.size);
    }
    view->SetFontSize(7);
    for (const Step& s : {Step{-120, 6}, Step{-120, 6}}) {
        page.Wheel(anchor.x(), anchor.y(), s.delta);
        EXPECT_EQ(view->GetDrawItems()[0].size, s.size);
    }
    // Dragging by more than 2 pixels moves it; the anchor stays in the view.
    Stroke({QPoint(anchor.x() + 4, anchor.y()), QPoint(anchor.x() + 4 + 5000, anchor.y() + 10)});
    // A 5000-pixel drag to the right is held at the view width, 694, while y follows the 10-pixel
    // move.
    EXPECT_EQ(view->GetDrawItems()[0].position, QPoint(kViewRect.Width(), anchor.y() - kViewRect.top + 10));
}

TEST_F(ImageViewTest, UndoOnAnEmptyDrawingOnlyRewritesTheWorkingCopy)
{
    ASSERT_TRUE(QFile::remove(workingCopy));
    view->RecoverCurEdit();
    EXPECT_TRUE(view->GetDrawItems().empty());
    EXPECT_EQ(Saves(), 1);
    const QImage saved(workingCopy);
    ASSERT_EQ(saved.size(), QSize(320, 172));
    EXPECT_EQ(saved.pixel(160, 86), kBlue);
    // With a stroke, undo removes it and the working copy shows the frame.
    view->SetColorValue(RGB(255, 0, 0));
    Stroke({QPoint(kPicLeft + 10, kPicTop + 10), QPoint(kPicLeft + 100, kPicTop + 10)});
    EXPECT_EQ(QImage(workingCopy).pixel(50, 10), kRed);
    view->RecoverCurEdit();
    EXPECT_EQ(QImage(workingCopy).pixel(50, 10), kBlue);
    EXPECT_TRUE(view->SaveImageData());
    EXPECT_EQ(QImage(frame).pixel(50, 10), kBlue);
    // A working copy that cannot be written is not reported as written.
    const int saves = Saves();
    ASSERT_TRUE(QFile::remove(workingCopy));
    // A folder at the working copy's path makes the write fail, and the save count must not
    // change.
    ASSERT_TRUE(QDir().mkdir(workingCopy));
    EXPECT_FALSE(view->SaveCurrentImage());
    view->ClearCurEdit();
    EXPECT_EQ(Saves(), saves);
}

TEST_F(ImageViewTest, SavingAPictureFitsOnlyOneThatFillsTheView)
{
    const QString large = page.pictures.Solid(u"large.png"_qs, 1000, 500, kRed);
    const QString small = page.pictures.Solid(u"small.png"_qs, 320, 172, kRed);
    QFile smallFile(small);
    ASSERT_TRUE(smallFile.open(QIODevice::ReadOnly));
    const QByteArray smallBytes = smallFile.readAll();
    smallFile.close();
    EXPECT_TRUE(view->SaveCurrentImage(large));
    // 1000 x 500 is scaled by 694 / 1000 to 694 x 347, keeping its aspect ratio; 320 x 172 already
    // fits, so its bytes stay the same.
    EXPECT_EQ(QImage(large).size(), QSize(694, 347));
    EXPECT_TRUE(view->SaveCurrentImage(small));
    ASSERT_TRUE(smallFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(smallFile.readAll(), smallBytes);
    EXPECT_FALSE(view->SaveCurrentImage(page.pictures.Missing()));
}

TEST_F(ImageViewTest, PreviewAdvancesByEachFramesDelay)
{
    // The injected clock moves only when the test adds time.
    auto now = std::chrono::steady_clock::time_point{};
    view->SetClock([&now] { return now; });
    const QRgb colours[] = {kRed, kGreen, kBlue};
    const int delays[] = {100, 50, 200};
    for (int i = 0; i < 3; ++i)
        view->AddString(page.pictures.Solid(QString::number(i) + u".png"_qs, 320, 172, colours[i]), delays[i], i);
    view->SetImagePreviewMode(true);
    struct Step {
        int advanceMs, index;
    } steps[] = {{100, 0}, {1, 1}, {50, 1}, {1, 2}, {201, 0}};
    for (const Step& s : steps) {
        now += std::chrono::milliseconds(s.advanceMs);
        view->OnTimer();
        EXPECT_EQ(view->GetPreviewIndex(), s.index) << s.advanceMs;
        EXPECT_EQ(Opaque(page.Shot().pixel(kPicLeft + 5, kPicTop + 5)), colours[s.index]);
    }
    // No editing in preview.
    Stroke({QPoint(kPicLeft + 10, kPicTop + 10), QPoint(kPicLeft + 100, kPicTop + 10)});
    EXPECT_TRUE(view->GetDrawItems().empty());
    view->SetImagePreviewMode(false);
    // Leaving preview drops the red preview frame and shows blue again.
    EXPECT_EQ(Opaque(page.Shot().pixel(kPicLeft + 5, kPicTop + 5)), kBlue);
}

}  // namespace
