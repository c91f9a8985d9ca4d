// Static text, pictures, the progress bar and the slider; creation by name.
#include <gtest/gtest.h>

#include <QFile>

#include "controls_test_support.h"
#include "oxa/controls/gif_picture.h"
#include "oxa/controls/level_ctrl.h"
#include "oxa/controls/photo_frame.h"
#include "oxa/controls/slider_picture.h"
#include "oxa/controls/picture.h"
#include "oxa/controls/progress.h"
#include "oxa/controls/slider.h"
#include "oxa/controls/spin_button.h"
#include "oxa/controls/text.h"
#include "oxa/core/control_factory.h"

using namespace ctltest;

namespace {

// skin is declared before dlg, so it is built first and destroyed last; tests register their
// pictures through skin.Strip before loading them.
class Values : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dlg.Open(400, 300)); }
    ColourSkin skin;
    NoteDialog dlg;
};

TEST(StandardFactory, CreatesEachBuiltClassUnderItsName)
{
    NoteDialog dlg;
    ASSERT_TRUE(dlg.Open(100, 100));
    const char16_t* names[] = {u"MText",        u"MPicture",     u"MProgress",     u"MSlider",
                               u"MButton",      u"CImageButton", u"CTextButton",   u"CCheckButton",
                               u"CRadioButton", u"CSelectButton", u"CColorButton", u"CSwitchButton", u"CSpinButton"};
    // Ids are pre-incremented from 100, so the control made from the first name gets 101 (MText)
    // and the fifth gets 105 (MButton); both checks below rely on that order.
    unsigned id = 100;
    for (const char16_t* name : names) {
        MControl* c = dlg.CreateControl(QString::fromUtf16(name), ++id, CRect(0, 0, 10, 10), u"t"_qs, 1, 0);
        ASSERT_NE(c, nullptr) << QString::fromUtf16(name).toStdString();
        EXPECT_EQ(c->GetManager(), &dlg.GetPaintManager());
        EXPECT_EQ(c->GetControlID(), id);
    }
    // Title and enabled go to the classes that take them; MText is always enabled.
    EXPECT_EQ(dynamic_cast<MControlFont*>(dlg.GetPaintManager().GetControl(105))->GetTitle(), u"t"_qs);
    // The final argument was 0, and the button honours it while MText (101) reports enabled
    // regardless.
    EXPECT_EQ(dlg.GetPaintManager().GetControl(105)->IsEnabled(), 0);
    EXPECT_EQ(dlg.GetPaintManager().GetControl(101)->IsEnabled(), 1);
    // A name no class is registered under yields null rather than a control.
    EXPECT_EQ(dlg.CreateControl(u"NoSuch"_qs, 1, CRect(), CString(), 1, 1), nullptr);
}

// Default maximum 100. A negative value is ignored (40 stays), 150 is clamped to 100, and lowering
// the maximum to 50 pulls the value down with it; the text then shows "50" with no percent sign.
// While disabled, SetProgress leaves the value and returns it.
TEST_F(Values, ProgressClampsIgnoresNegativesAndRefusesWhileDisabled)
{
    auto* p = dlg.Make<MProgress>(u"MProgress", 3, CRect(0, 100, 200, 110));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetMaxProgress(), 100);
    EXPECT_EQ(p->SetProgress(40), 40);
    EXPECT_EQ(p->SetProgress(-5), 40);
    EXPECT_EQ(p->SetProgress(150), 100);
    p->EnableShowText(1);
    p->SetTitle(u"Upload "_qs);
    EXPECT_EQ(p->GetShowText(), u"Upload 100%"_qs);
    p->SetMaxProgress(50);
    EXPECT_EQ(p->GetShowText(), u"Upload 50"_qs);
    p->SetEnabled(0);
    EXPECT_EQ(p->SetProgress(10), 50);
}

// Control spans y 100..110, so the bar occupies rows 107..109; a value of 25 fills x 0..49, and
// both the row above and x 50 stay unpainted.
TEST_F(Values, ProgressWithoutImagesDrawsTheThinBarToTheValue)
{
    auto* p = dlg.Make<MProgress>(u"MProgress", 3, CRect(0, 100, 200, 110));
    p->SetProgress(25);
    const QImage shot = dlg.RenderImage();
    EXPECT_EQ(At(shot, 10, 107), 0xFFFFE100u);   // bar: rows height-3 .. height-1
    EXPECT_EQ(At(shot, 49, 109), 0xFFFFE100u);
    EXPECT_NE(At(shot, 50, 107), 0xFFFFE100u);   // 200 x 25 / 100 = 50 pixels
    EXPECT_NE(At(shot, 10, 106), 0xFFFFE100u);
}

TEST_F(Values, ProgressRunAdvancesEveryThirdTickAndWraps)
{
    auto* p = dlg.Make<MProgress>(u"MProgress", 3, CRect(0, 100, 200, 110));
    p->SetMaxProgress(2);
    p->SetRun(1, 1);
    // Stops the real timer so only the hand-called ticks below advance the run, making the count
    // independent of wall time.
    p->SetRunTimer(0);  // tick by hand
    p->OnControlTimer();
    p->OnControlTimer();
    EXPECT_EQ(p->GetProgress(), 1);
    p->OnControlTimer();
    EXPECT_EQ(p->GetProgress(), 0);  // 1 + 1 reaches the maximum: wraps
}

// pressX is measured from the slider's left edge; expected is the value the press should produce.
struct SliderCase {
    const char* what;
    int pressX;
    int expected;
};

TEST_F(Values, SliderPressMovesTheThumbToTheMouse)
{
    // Range 0..10 on a 200-pixel track with a 20-pixel thumb.
    const SliderCase cases[] = {{"middle", 90, 5}, {"start", 0, 0}, {"end", 199, 10}, {"past the end", 190, 10}};
    for (const auto& c : cases) {
        auto* s = dlg.Make<MSlider>(u"MSlider", 4, CRect(50, 50, 250, 90));
        ASSERT_NE(s, nullptr);
        // Starts the thumb at the opposite end, so the value can only match if the press moved it.
        s->SetProgress(c.expected == 0 ? 10 : 0);  // thumb away from the press
        dlg.Move(50 + c.pressX, 60);
        dlg.Down(50 + c.pressX, 60);
        EXPECT_EQ(s->GetProgress(), c.expected) << c.what;
        dlg.Up(50 + c.pressX, 60);
        // Removed after each case so the next slider, with the same id and place, is the only one
        // under the mouse.
        dlg.GetPaintManager().RemoveControl(s);
    }
}

TEST_F(Values, SliderDragReportsPositionsThenTheRelease)
{
    auto* s = dlg.Make<MSlider>(u"MSlider", 4, CRect(50, 50, 250, 90));
    dlg.Move(55, 55);
    // At value 0 the 20×20 thumb covers x 50..70, y 50..70, so (55, 55) lands on it and starts a
    // drag rather than a jump.
    dlg.Down(55, 55);  // on the thumb at value 0
    EXPECT_TRUE(s->IsDragging());
    dlg.Move(50 + 90, 55, MK_LBUTTON);
    dlg.Move(50 + 91, 55, MK_LBUTTON);  // still 5: no second report
    dlg.Move(50 + 180, 55, MK_LBUTTON);
    dlg.Up(50 + 180, 55);
    // Code 8 carries the value and is sent only when it changes (141 still gives 5); code 2
    // follows the release. At 10 the thumb rests against the right edge, 230..250.
    const std::vector<Note> expected = {{4, 8, 5, 0}, {4, 8, 10, 0}, {4, 2, 0, 0}};
    EXPECT_EQ(dlg.notes, expected);
    EXPECT_EQ(s->GetThumbRect(), CRect(230, 50, 250, 70));
}

TEST_F(Values, SliderWheelStepsWithinTheRange)
{
    auto* s = dlg.Make<MSlider>(u"MSlider", 4, CRect(50, 50, 250, 90));
    s->SetProgress(9);
    dlg.Move(100, 60);
    // One notch up moves 9 to 10; the second notch finds the maximum and sends nothing, so two
    // notes come from two changes.
    dlg.SendMessageW(WM_MOUSEWHEEL, unsigned(120) << 16, MAKELONG(100, 60));  // away from the user
    EXPECT_EQ(s->GetProgress(), 10);
    dlg.SendMessageW(WM_MOUSEWHEEL, unsigned(120) << 16, MAKELONG(100, 60));  // at the top: no change
    dlg.SendMessageW(WM_MOUSEWHEEL, unsigned(-120) << 16, MAKELONG(100, 60));
    EXPECT_EQ(s->GetProgress(), 9);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{4, 2, 0, 0}, {4, 2, 0, 0}}));
    // A negative value is ignored (9 stays), while 50 is clamped to the maximum 10.
    EXPECT_EQ(s->SetProgress(-1), 9);
    EXPECT_EQ(s->SetProgress(50), 10);
}

// Without pictures the slider is drawn in the library's accent colour: the
// filled track and the thumb, lighter while the mouse is on it.
TEST_F(Values, SliderWithoutPicturesUsesTheAccentColour)
{
    // 20 pixels tall here, so the thumb fills the full height and the track and thumb share y
    // 59..60.
    auto* s = dlg.Make<MSlider>(u"MSlider", 4, CRect(50, 50, 250, 70));
    s->SetShowText(0);
    s->SetProgress(5);  // thumb at 50 + 90 .. 50 + 110
    const QRgb accent = Manager::GetSelectColor() | 0xFF000000u;
    QImage shot = dlg.RenderImage();
    EXPECT_EQ(At(shot, 100, 59), accent);  // filled track, left of the thumb
    EXPECT_NE(At(shot, 200, 59), accent);  // empty track
    EXPECT_EQ(At(shot, 150, 60), accent);  // thumb
    dlg.Move(150, 60);
    shot = dlg.RenderImage();
    const QRgb hover = At(shot, 150, 60);
    EXPECT_NE(hover, accent);
    // Lighter means a larger sum of the three channels than the accent has.
    EXPECT_GT(qRed(hover) + qGreen(hover) + qBlue(hover), qRed(accent) + qGreen(accent) + qBlue(accent));
    s->SetEnabled(0);
    // Disabled, the thumb is drawn in a fixed grey, and the hover tint no longer shows.
    EXPECT_EQ(At(dlg.RenderImage(), 150, 60), 0xFF808080u);
}

TEST_F(Values, SpinArrowsAndWheelStepWithinTheRange)
{
    auto* s = dlg.Make<CSpinButton>(u"CSpinButton", 8, CRect(0, 0, 80, 30));
    ASSERT_NE(s, nullptr);
    s->SetRange(0, 2);
    // In the 80×30 control, (75, 5) is the top-right arrow; from 0, two clicks reach the maximum
    // 2.
    dlg.Click(75, 5);  // up arrow
    dlg.Click(75, 5);
    dlg.Click(75, 5);  // at the maximum: no change, no report
    EXPECT_EQ(s->GetValue(), 2);
    dlg.SendMessageW(WM_MOUSEWHEEL, unsigned(-120) << 16, MAKELONG(20, 10));
    EXPECT_EQ(s->GetValue(), 1);
    dlg.Click(20, 10);  // on the number: nothing
    // Three reports: two arrow steps and one wheel step; the blocked third click and the press on
    // the number add nothing.
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{8, 28, 0, 0}, {8, 28, 0, 0}, {8, 28, 0, 0}}));
    EXPECT_EQ(s->SetValue(-7), 0);
}

// The program folder of the build, whose skin holds `picture`, for the life
// of the object; Ready() is false (and the old folder back) when it does not.
class BuiltSkin {
public:
    // Points the global program folder at the build output and checks that the skin holds the
    // picture; if not, the old folder is restored at once. Restore may run early and again in the
    // destructor, which just sets the saved folder a second time.
    explicit BuiltSkin(const QString& picture) : m_old(Manager::GetProgramFolder())
    {
        Manager::SetProgramFolder(QString::fromUtf8(VARNET_BIN_DIR) + u"/"_qs);
        m_ready = QFile::exists(Manager::GetSkinFolder() + picture);
        if (!m_ready)
            Restore();
    }
    ~BuiltSkin() { Restore(); }
    bool Ready() const { return m_ready; }
    void Restore() { Manager::SetProgramFolder(m_old); }

private:
    CString m_old;
    bool m_ready = false;
};

TEST(GifPicture, AdvancesEveryFifthTickAndWraps)
{
    BuiltSkin skin(u"loading.gif"_qs);
    if (!skin.Ready())
        GTEST_SKIP() << "the skin has not been drawn";
    NoteDialog dlg;
    ASSERT_TRUE(dlg.Open(200, 200));
    auto* gif = dlg.Make<CGifPicture>(u"CGifPicture", 9, CRect(0, 0, 100, 100));
    ASSERT_NE(gif, nullptr);
    ASSERT_TRUE(gif->SetImage(u"loading.gif"_qs, 1));
    // Put back once the picture is loaded; the rest of the test uses only the loaded frames.
    skin.Restore();
    const int frames = gif->GetFrameCount();
    ASSERT_GT(frames, 1);
    // Starts on the last frame, so four ticks leave it in place and the fifth wraps to frame 0.
    EXPECT_EQ(gif->SetRunState(1, frames - 1), 1);
    gif->SetRunTimer(0);  // tick by hand
    for (int i = 0; i < 4; ++i)
        gif->OnControlTimer();
    EXPECT_EQ(gif->GetCurrentFrame(), frames - 1);
    gif->OnControlTimer();
    EXPECT_EQ(gif->GetCurrentFrame(), 0);  // wrapped
    // Stopped at frame 2: ten ticks, two frames' worth, do not move it.
    gif->SetRunState(0, 2);
    for (int i = 0; i < 10; ++i)
        gif->OnControlTimer();
    EXPECT_EQ(gif->GetCurrentFrame(), 2);
}

// A step of the animated background repaints only what differs from the
// frame before; everything outside that part is the same in both frames.
TEST(GifPicture, AStepRepaintsOnlyWhereTheFrameChanged)
{
    BuiltSkin skin(u"main_bkg.gif"_qs);
    if (!skin.Ready())
        GTEST_SKIP() << "the skin has not been drawn";
    NoteDialog dlg;
    ASSERT_TRUE(dlg.Open(700, 400));
    const CRect place(10, 20, 650, 380);  // scaled to half size, moved
    auto* gif = dlg.Make<CGifPicture>(u"CGifPicture", 9, place);
    ASSERT_TRUE(gif->SetImage(u"main_bkg.gif"_qs, 1));
    skin.Restore();
    ASSERT_GT(gif->GetFrameCount(), 1);
    gif->SetRunState(1, 0);
    gif->SetRunTimer(0);  // tick by hand
    // Converted to RGB32 so pixel comparisons see opaque colours only, unaffected by alpha.
    QImage before = dlg.RenderImage().convertToFormat(QImage::Format_RGB32);
    for (int step = 1; step <= gif->GetFrameCount(); ++step) {
        SCOPED_TRACE(step);
        // Clears the recorded invalidation, so TakeUpdateRect below reports only what this step
        // repainted.
        dlg.ForgetRepaints();
        for (int i = 0; i < 5; ++i)
            gif->OnControlTimer();
        // Five ticks make one frame; the modulo turns the last step into frame 0, so the wrap from
        // the last frame back to the first is checked as well.
        const int frame = step % gif->GetFrameCount();
        ASSERT_EQ(gif->GetCurrentFrame(), frame);
        CRect change = gif->GetFrameChange(frame);
        // The change is given in the picture's coordinates; shifting it by the control's place
        // puts it in window coordinates like the update rect.
        change.OffsetRect(place.left, place.top);
        EXPECT_FALSE(change.IsRectEmpty());
        EXPECT_LT(change.Width() * change.Height(), place.Width() * place.Height());
        EXPECT_EQ(dlg.GetSafeHwnd()->TakeUpdateRect(), change.ToQRect());
        const QImage after = dlg.RenderImage().convertToFormat(QImage::Format_RGB32);
        int outside = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                outside += !change.PtInRect(CPoint(x, y)) && before.pixel(x, y) != after.pixel(x, y);
        EXPECT_EQ(outside, 0);
        before = after;
    }
}

TEST_F(Values, PictureModesAndFailedLoads)
{
    // Two 10×10 blocks side by side, red then green, so the picture is 20×10 inside a 30×25
    // control at (100, 100).
    skin.Strip(u"pic.png"_qs, 10, 10, {0xFFFF0000, 0xFF00FF00});
    auto* pic = dlg.Make<MPicture>(u"MPicture", 6, CRect(100, 100, 130, 125));
    ASSERT_NE(pic, nullptr);
    ASSERT_TRUE(pic->SetImage(u"pic.png"_qs, 1));
    pic->SetAlignment(0, 0);
    QImage shot = dlg.RenderImage();
    EXPECT_EQ(At(shot, 105, 105), 0xFFFF0000u);  // own size at the top-left
    EXPECT_EQ(At(shot, 115, 105), 0xFF00FF00u);
    EXPECT_NE(At(shot, 125, 120), 0xFFFF0000u);
    // SetShowMode returns 1 only on a change; asking for the current mode again returns 0.
    EXPECT_EQ(pic->SetShowMode(SHOW_MODE_TILE), 1);
    EXPECT_EQ(pic->SetShowMode(SHOW_MODE_TILE), 0);
    shot = dlg.RenderImage();
    // Tiles are 20×10 from (100, 100): x 110 is in the first tile's green half, and (125, 122)
    // lies 5 pixels into a tile of the third row, which is red.
    EXPECT_EQ(At(shot, 110, 105), 0xFF00FF00u);  // second tile shows the strip's second half
    EXPECT_EQ(At(shot, 125, 122), 0xFFFF0000u);
    EXPECT_EQ(pic->SetShowMode(SHOW_MODE_FRAME, 2), 1);
    EXPECT_EQ(pic->SetShowMode(SHOW_MODE_FRAME, 2), 0);
    // A different frame count with the same mode still counts as a change.
    EXPECT_EQ(pic->SetShowMode(SHOW_MODE_FRAME, 3), 1);
    // A failed load returns 0 and also drops the picture already held, so nothing red is drawn
    // afterwards.
    EXPECT_EQ(pic->SetImage(u"missing.png"_qs, 1), 0);
    EXPECT_EQ(pic->GetImage(), nullptr);
    shot = dlg.RenderImage();
    EXPECT_NE(At(shot, 105, 105), 0xFFFF0000u);
}

TEST_F(Values, TextFillsItsBackgroundOnlyWhenAsked)
{
    auto* t = dlg.Make<MText>(u"MText", 7, CRect(0, 0, 100, 20), u"Hello"_qs);
    ASSERT_NE(t, nullptr);
    // Taken from the far corner, away from the text, so it shows the plain background.
    const QRgb back = At(dlg.RenderImage(), 99, 0);
    t->EnableTextBack(1, 0xFF336699);
    EXPECT_EQ(At(dlg.RenderImage(), 99, 0), 0xFF336699u);
    t->EnableTextBack(0, 0);
    EXPECT_EQ(At(dlg.RenderImage(), 99, 0), back);
    // A click on the text sends no notification.
    dlg.Click(10, 10);
    EXPECT_TRUE(dlg.notes.empty());
}

}  // namespace

namespace {

// Five segments of 18 pixels with 2-pixel gaps over a 98-pixel bar.
TEST_F(Values, LevelPressChoosesTheSegmentsLevel)
{
    auto* level = dlg.Make<MLevelCtrl>(u"MLevelCtrl", 40, CRect(10, 10, 108, 30));
    ASSERT_NE(level, nullptr);
    // Segments from x 10 are 10..28, 30..48, 50..68, 70..88 and 90..108; a press at 15 is in the
    // first, so level 1.
    dlg.Click(15, 20);
    dlg.Click(70, 20);  // fourth segment: 70..88
    dlg.Click(29, 20);  // the gap after the first segment: nothing
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{40, 2, 1, 0}, {40, 2, 4, 0}}));
    EXPECT_EQ(level->GetLevel(), 4);
    const QImage shot = dlg.RenderImage();
    // At level 4, x 75 in the fourth segment is lit and x 100 in the fifth is not.
    EXPECT_EQ(At(shot, 75, 20), 0xFFFFE100u);
    EXPECT_NE(At(shot, 100, 20), 0xFFFFE100u);
    // Out-of-range levels are clamped: 9 to 5 and -1 to 0.
    EXPECT_EQ(level->SetLevel(9), 5);
    EXPECT_EQ(level->SetLevel(-1), 0);
    level->SetLevel(5);
    // Fewer segments pull the current level down: 5 becomes 3.
    level->SetLevelCount(3);
    EXPECT_EQ(level->GetLevel(), 3);
    // While disabled, a press sends nothing and leaves the level unchanged.
    level->SetControlEnabled(0);
    dlg.notes.clear();
    dlg.Click(15, 20);
    EXPECT_TRUE(dlg.notes.empty());
    EXPECT_EQ(level->GetLevel(), 3);
}

TEST_F(Values, PhotoFrameFitsThePhotoInsideItsFrame)
{
    skin.Strip(u"photo.png"_qs, 40, 20, {0xFFFF0000u});
    auto* frame = dlg.Make<CPhotoFrame>(u"CPhotoFrame", 41, CRect(10, 10, 110, 110));
    ASSERT_NE(frame, nullptr);
    // A failed load returns 0 and leaves the photo rectangle empty.
    EXPECT_EQ(frame->SetPhoto(u"missing.png"_qs), 0);
    EXPECT_EQ(frame->GetPhotoRect(), CRect());
    ASSERT_EQ(frame->SetPhoto(u"photo.png"_qs), 1);
    // 92 x 92 inside a 4-pixel frame; a 2:1 photo becomes 92 x 46, centred.
    EXPECT_EQ(frame->GetPhotoRect(), CRect(14, 37, 106, 83));
    const QImage shot = dlg.RenderImage();
    EXPECT_EQ(At(shot, 60, 56), 0xFFFF0000u);
    // (11, 11) is inside the 4-pixel frame, outside the photo.
    EXPECT_EQ(At(shot, 11, 11), 0xFFE6E6E6u);
}

TEST_F(Values, SliderPictureSlidesTheNextPictureInOverTenTicks)
{
    skin.Strip(u"red.png"_qs, 50, 30, {0xFFFF0000u});
    skin.Strip(u"blue.png"_qs, 50, 30, {0xFF0000FFu});
    auto* show = dlg.Make<CSliderPicture>(u"CSliderPicture", 42, CRect(150, 10, 200, 40));
    ASSERT_NE(show, nullptr);
    // AddImage returns the new index, or -1 when the file does not load.
    EXPECT_EQ(show->AddImage(u"red.png"_qs), 0);
    EXPECT_EQ(show->AddImage(u"blue.png"_qs), 1);
    EXPECT_EQ(show->AddImage(u"missing.png"_qs), -1);
    EXPECT_EQ(show->GetCurIndex(), 0);
    EXPECT_EQ(show->SetCurIndex(5), 0);
    EXPECT_EQ(show->SetCurIndex(0), 0);
    // Next changes the index at once and starts the slide; the real timer is switched off
    // afterwards, so the ten ticks below are driven by hand.
    show->Next();
    show->SetRunTimer(0);  // tick by hand
    EXPECT_EQ(show->GetCurIndex(), 1);
    for (int i = 0; i < 5; ++i)
        show->OnControlTimer();
    QImage shot = dlg.RenderImage();
    // After five of the ten ticks the old picture still covers the left part and the new one has
    // come in from the right.
    EXPECT_EQ(At(shot, 160, 20), 0xFFFF0000u);  // the old picture half gone
    EXPECT_EQ(At(shot, 190, 20), 0xFF0000FFu);  // the new one half in
    for (int i = 0; i < 5; ++i)
        show->OnControlTimer();
    EXPECT_FALSE(show->IsSliding());
    shot = dlg.RenderImage();
    EXPECT_EQ(At(shot, 160, 20), 0xFF0000FFu);
    dlg.Click(170, 20);
    // A click reports code 2 with the current index, 1.
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{42, 2, 1, 0}}));
    show->Next();  // wraps to the first
    EXPECT_EQ(show->GetCurIndex(), 0);
}

}  // namespace
