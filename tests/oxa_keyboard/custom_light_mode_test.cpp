// The per-key lighting editor control: its records and operations, what it
// draws, picking keys with the mouse, its notifications, and the animation
// on the window tick beside painting and a reader on other threads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <thread>

#include "keyboard_test_support.h"
#include "oxa/controls/tab_layout.h"
#include "oxa/keyboard/custom_light_mode.h"

using namespace kbtest;
namespace M = CustomLightModes;

namespace {

// Control id given to the factory; Notes() keeps only the notifications that carry it.
constexpr unsigned kId = 205;
// Opaque grey fill of the keyboard picture, left visible around each key's transparent cap and
// wherever no key lies.
constexpr QRgb kBody = 0xFF303030u;
// The control at (50, 40), 800 x 300; the 400 x 200 picture is centred at
// offset (200, 0).
constexpr int kPicX = 50 + 200, kPicY = 40;
const CPoint kGap(kPicX + 200, kPicY + 100);  // inside the control, on no key
// A key code and its rectangle in picture coordinates, before the picture's offset inside the
// control.
struct Key {
    unsigned long value;
    CRect rect;
};
// SetUp adds these in order, so record i is kKeys[i]: three keys in a row 10 pixels apart and a
// fourth alone lower right.
constexpr Key kKeys[] = {
    {0x04, CRect(10, 10, 50, 50)},
    {0x05, CRect(60, 10, 100, 50)},
    {0x06, CRect(110, 10, 150, 50)},
    {0x07, CRect(300, 120, 340, 160)},
};

// Window point inside key i; the default 20, 20 is the middle of a 40 x 40 key, so key 0 gives
// (250 + 10 + 20, 40 + 10 + 20) = (280, 70).
CPoint KeyPoint(int i, int dx = 20, int dy = 20)
{
    return CPoint(kPicX + kKeys[i].rect.left + dx, kPicY + kKeys[i].rect.top + dy);
}

// Each test gets a fresh dialog, a page holding the editor, a generated keyboard picture and the
// four key records.
class CustomLight : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The 900 x 400 window holds the control's rectangle (50, 40, 850, 340).
        ASSERT_TRUE(dlg.Open(900, 400));
        // Pages create the editor: it is a control of the panel factory.
        auto* page = dlg.Make<MTabLayout>(u"MTabLayout", 1, CRect(0, 0, 900, 400));
        ASSERT_NE(page, nullptr);
        // The cast gives null if the factory does not return this control type, and the next
        // assertion stops the test.
        ctrl = dynamic_cast<CustomLightMode*>(
            page->CreateControl(u"CustomLightMode"_qs, kId, CRect(50, 40, 850, 340), CString(), 1, 1));
        ASSERT_NE(ctrl, nullptr);
        // A grey body with transparent caps 4 pixels inside every key.
        QImage image(400, 200, QImage::Format_ARGB32);
        image.fill(kBody);
        for (const Key& k : kKeys) {
            // Each cap is inset 4 pixels on every side, so a grey rim remains on each key's own
            // rectangle.
            const QRect cap = k.rect.ToQRect().adjusted(4, 4, -4, -4);
            for (int y = cap.top(); y <= cap.bottom(); ++y)
                for (int x = cap.left(); x <= cap.right(); ++x) image.setPixel(x, y, 0u);
        }
        // The picture is written under the skin folder so that SetKeyboardImage can be given the
        // relative path below.
        const QString path = Manager::GetSkinFolder() + u"keyboard/test_kb.png"_qs;
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(image.save(path));
        ctrl->SetKeyboardImage(u"keyboard/test_kb.png"_qs);
        // The picture's size is given explicitly, matching the 400 x 200 image saved above.
        ctrl->SetWidthAndHeight(400, 200);
        for (const Key& k : kKeys) ctrl->AddKeyItem(u"k"_qs, u"key"_qs, k.value, k.rect, CString());
    }
    // at() throws on an index past the records instead of reading beyond them.
    KEYITEM_INFO* Rec(int i) { return ctrl->GetKeyItems().at(size_t(i)); }
    // Check flags in record order, compared with four-element vectors by the tests.
    std::vector<int> Checks()
    {
        std::vector<int> out;
        for (KEYITEM_INFO* k : ctrl->GetKeyItems()) out.push_back(k->check);
        return out;
    }
    // flags carries the held buttons, so a drag passes MK_LBUTTON or MK_RBUTTON with each move.
    void MoveTo(CPoint p, unsigned flags = 0) { dlg.Send(WM_MOUSEMOVE, flags, p.x, p.y); }
    // The move comes first so the control knows the point before the press; flags such as
    // MK_CONTROL go with both the press and the release.
    void ClickLeft(CPoint p, unsigned flags = 0)
    {
        MoveTo(p);
        dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON | flags, p.x, p.y);
        dlg.Send(WM_LBUTTONUP, flags, p.x, p.y);
    }
    std::vector<Note> Notes() const
    {
        std::vector<Note> out;
        for (const Note& n : dlg.notes)
            if (n.id == kId) out.push_back(n);
        return out;
    }

    PictureFolder pictures;
    NoteDialog dlg;
    CustomLightMode* ctrl = nullptr;
};

// A repeated key value is refused with -1 and the count stays 4. ClearItem empties the records but
// leaves GetKeysAdded at 4, and the same value is accepted again as record 0.
TEST_F(CustomLight, RecordsStartAsNewKeysAndDuplicatesAreRefused)
{
    EXPECT_EQ(ctrl->AddKeyItem(u"again"_qs, u""_qs, 0x05, CRect(0, 0, 5, 5), CString()), -1);
    EXPECT_EQ(ctrl->GetKeysAdded(), 4);
    const KEYITEM_INFO* k = Rec(1);
    EXPECT_EQ((std::vector<int>{k->index, int(k->iconKeyValue), k->check, int(k->colour), k->lightMode, k->level,
                                k->colourType}),
              (std::vector<int>{1, 0x05, 0, 0, 0, 255, 0}));
    ctrl->ClearItem();
    EXPECT_TRUE(ctrl->GetKeyItems().empty());
    EXPECT_EQ(ctrl->GetKeysAdded(), 4);
    EXPECT_EQ(ctrl->AddKeyItem(u"a"_qs, u""_qs, 0x05, CRect(), CString()), 0);
}

// Keys 0x04 and 0x06 are checked, so the mode and colour setters change records 0 and 2 and leave
// record 1 at its defaults.
TEST_F(CustomLight, CheckedKeyOperations)
{
    ctrl->SetKeyCheck(0x04, 1);
    ctrl->SetKeyCheck(0x06, 1);
    ctrl->SetKeyLightMode(M::kStar);
    ctrl->SetCheckKeyColor(0x0000FF, 1);
    EXPECT_EQ(Rec(0)->lightMode, M::kStar);
    EXPECT_EQ(Rec(2)->colour, 0x0000FFu);
    EXPECT_EQ(Rec(1)->lightMode, 0);
    Rec(0)->level = 7;
    ctrl->SetKeyLightMode(M::kBreath);  // any mode restores level 255
    EXPECT_EQ(Rec(0)->level, 255);
    ctrl->SetCheckKeyColor(0, 1);  // black: no effect
    EXPECT_EQ(Rec(0)->lightMode, 0);
    EXPECT_EQ(Rec(2)->lightMode, 0);
    // SetCheckColorType also acts on the checked records.
    ctrl->SetCheckColorType(0);
    EXPECT_EQ(Rec(0)->colourType, 0);

    // SetKeyInfo finds the record by key value, not by check, and sets mode, colour, light type
    // and colour type together.
    ctrl->SetKeyInfo(0x07, M::kRoll, 0x00FF00, 3, 1);
    EXPECT_EQ((std::vector<int>{Rec(3)->lightMode, int(Rec(3)->colour), Rec(3)->lightType, Rec(3)->colourType}),
              (std::vector<int>{M::kRoll, 0x00FF00, 3, 1}));
    ctrl->SetKeyInfo(0x99, M::kRoll, 1, 1, 1);  // no such key: nothing
}

// After ResetAllKeyInfo the colour type still reads 1, the value SetKeyInfo gave it, while mode,
// colour and light type are zero and the level is back at 255.
TEST_F(CustomLight, LoadingAnEffectStartsEveryKeyAtFullLevel)
{
    ctrl->SetKeyInfo(0x04, M::kBreath, 0x0000FF, 2, 1);
    Rec(0)->level = 40;  // where the last animation left it
    ctrl->ResetAllKeyInfo();
    const KEYITEM_INFO* k = Rec(0);
    EXPECT_EQ((std::vector<int>{k->lightMode, int(k->colour), k->lightType, k->level, k->colourType}),
              (std::vector<int>{0, 0, 0, 255, 1}));
}

// The three readings fit divider = 15 - speed: 15 gives 0, 13 gives 2 and 0 gives 15.
TEST_F(CustomLight, SpeedAndRunFlags)
{
    EXPECT_EQ(ctrl->GetSpeed(), 15);
    EXPECT_EQ(ctrl->GetStepDivider(), 0);
    ctrl->SetSpeed(13);
    EXPECT_EQ(ctrl->GetStepDivider(), 2);
    ctrl->SetSpeed(0);
    EXPECT_EQ(ctrl->GetStepDivider(), 15);
    // SetAnimateRun returns the run flag it leaves; while the control is disabled the flag is
    // kept.
    EXPECT_EQ(ctrl->SetAnimateRun(1), 1);
    ctrl->SetEnabled(0);
    EXPECT_EQ(ctrl->SetAnimateRun(0), 1);  // disabled: unchanged
    ctrl->SetEnabled(1);
    EXPECT_EQ(ctrl->SetAnimateRun(0), 0);
    EXPECT_EQ(ctrl->OnControlTimer(), 0);  // not running: no step
    ctrl->SetBrightNess(15);
    EXPECT_EQ(ctrl->GetBrightNess(), 254);
}

TEST_F(CustomLight, KeysShowTheirColourAtTheirLevelUnderThePicture)
{
    // Colour 0x0000FF is drawn as pure red and 0xFF0000 as blue, so the low byte of the stored
    // colour is red.
    ctrl->SetKeyInfo(0x04, M::kConst, 0x0000FF, 0, 0);
    ctrl->SetKeyInfo(0x05, M::kConst, 0x00FF00, 0, 0);
    Rec(1)->level = 0;
    ctrl->SetKeyInfo(0x06, M::kConst, 0xFF0000, 0, 0);
    // Level 128 scales a full channel to 255 * 128 / 255 = 128, the 0x80 blue expected below.
    Rec(2)->level = 128;
    ctrl->SetKeyCheck(0x07, 1);
    // The keys are drawn into the control before the window is rendered.
    ctrl->UpdateControl(1, 0);
    const QImage shot = dlg.RenderImage();
    EXPECT_EQ(At(shot, KeyPoint(0).x, KeyPoint(0).y), 0xFFFF0000u);
    EXPECT_EQ(At(shot, KeyPoint(1).x, KeyPoint(1).y), 0xFF000000u);  // level 0 shows black
    EXPECT_EQ(At(shot, KeyPoint(2).x, KeyPoint(2).y), 0xFF000080u);
    EXPECT_EQ(At(shot, kPicX + 1, kPicY + 1), kBody);
    // A checked key has a white frame on its rectangle.
    EXPECT_EQ(At(shot, kPicX + 300, kPicY + 140), 0xFFFFFFFFu);
    EXPECT_NE(At(shot, kPicX + 10, kPicY + 30), 0xFFFFFFFFu);
}

// A plain click checks only the hit key and selects it, Ctrl adds or removes one key, and a plain
// click on no key clears every check.
TEST_F(CustomLight, ClicksPickKeysAndCtrlTogglesThem)
{
    ClickLeft(KeyPoint(0));
    EXPECT_EQ(Checks(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(ctrl->GetSelectedIndex(), 0);
    ClickLeft(KeyPoint(2));
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 1, 0}));
    ClickLeft(KeyPoint(1), MK_CONTROL);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(ctrl->GetSelectedIndex(), 1);
    ClickLeft(KeyPoint(1), MK_CONTROL);  // the selected key again: unchecked, nothing selected
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(ctrl->GetSelectedIndex(), -1);
    ClickLeft(kGap);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(Notes().empty());  // the left button notifies nothing
}

// Key 3 starts checked; the Ctrl drag from (5, 5) to (120, 30) meets the top three keys and the
// result replaces the old checks.
TEST_F(CustomLight, DragRectangleReplacesTheSelection)
{
    ctrl->SetKeyCheck(0x07, 1);
    const CPoint start(kPicX + 5, kPicY + 5);
    MoveTo(start);
    dlg.Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, start.x, start.y);
    MoveTo(CPoint(kPicX + 120, kPicY + 30), MK_LBUTTON);
    EXPECT_TRUE(ctrl->IsDragActive());
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 1, 0}));
    // The move is only 10 pixels each way from the last one, so the checks stay as they were.
    MoveTo(CPoint(kPicX + 130, kPicY + 40), MK_LBUTTON);  // within 20 pixels: ignored
    // Narrower than 6 pixels: an empty rectangle checks nothing.
    MoveTo(CPoint(kPicX + 9, kPicY + 180), MK_LBUTTON);
    EXPECT_EQ(Checks(), (std::vector<int>{0, 0, 0, 0}));
    dlg.Send(WM_LBUTTONUP, 0, kPicX + 9, kPicY + 180);
    EXPECT_FALSE(ctrl->IsDragActive());
}

// A right release notifies code 5 with the record index and key value, or -1 and 0 off any key.
TEST_F(CustomLight, RightButtonNotifiesTheKeyOrTheFrame)
{
    MoveTo(KeyPoint(3));
    dlg.Send(WM_RBUTTONDOWN, MK_RBUTTON, KeyPoint(3).x, KeyPoint(3).y);
    dlg.Send(WM_RBUTTONUP, 0, KeyPoint(3).x, KeyPoint(3).y);
    MoveTo(kGap);
    dlg.Send(WM_RBUTTONUP, 0, kGap.x, kGap.y);
    // A right-button drag ends with code 24.
    dlg.Send(WM_RBUTTONDOWN, MK_RBUTTON, kPicX + 5, kPicY + 5);
    // The drag from x 5 to x 70 meets key 0 (10 to 50) and key 1 (60 to 100), which are the keys
    // left checked.
    MoveTo(CPoint(kPicX + 70, kPicY + 40), MK_RBUTTON);
    dlg.Send(WM_RBUTTONUP, 0, kPicX + 70, kPicY + 40);
    const std::vector<Note> expected = {{kId, 5, 3, 0x07}, {kId, 5, unsigned(-1), 0}, {kId, 24, 0, 0}};
    EXPECT_EQ(Notes(), expected);
    EXPECT_EQ(Checks(), (std::vector<int>{1, 1, 0, 0}));
}

// RenderCount tells whether a step redrew the keys or only reused the cached drawing.
TEST_F(CustomLight, StepThatChangesNoKeyOnlyCopiesTheCache)
{
    ctrl->SetKeyInfo(0x04, M::kConst, 0x0000FF, 0, 0);
    dlg.RenderImage();
    const int renders = ctrl->RenderCount();
    ctrl->UpdateLightEffect();  // Const only: nothing moves
    dlg.RenderImage();
    EXPECT_EQ(ctrl->RenderCount(), renders);
    ctrl->SetKeyInfo(0x05, M::kFlower, 0, 0, 0);
    ctrl->UpdateLightEffect();
    const QImage shot = dlg.RenderImage();
    EXPECT_EQ(ctrl->RenderCount(), renders + 1);
    // Every position's flower counter moved on both steps: C(2) at full level.
    EXPECT_EQ(At(shot, KeyPoint(1).x, KeyPoint(1).y), 0xFFFF0002u);
}

// Starting from no records, 200 keys are added on a 20-column grid of 18-pixel keys. Values are 1
// to 150, then 0x196 upwards.
TEST_F(CustomLight, ManyKeysAndWideMapsAnimateInBounds)
{
    ctrl->ClearItem();
    for (unsigned long i = 0; i < 200; ++i)
        ctrl->AddKeyItem(u"k"_qs, u""_qs, i < 150 ? i + 1 : 0x100 + i, CRect(int(i % 20) * 20, int(i / 20) * 20,
                                                                            int(i % 20) * 20 + 18, int(i / 20) * 20 + 18),
                         CString());
    // The map is 8 bytes per column with rows 0 to 5 used; the last index is 29 * 8 + 5 = 237. Its
    // values run from 1 to 180, so 151 to 180 name no record.
    unsigned char map[256] = {};
    for (int c = 0; c < 30; ++c)
        for (int r = 0; r < 6; ++r) map[c * 8 + r] = uint8_t(1 + (c * 6 + r) % 200);
    ctrl->SetKeyMap(map, 6, 30);
    // Nine effects are dealt out in turn over the 200 records.
    const int modes[] = {M::kStar, M::kRain, M::kFlower, M::kBreath, M::kSpectrum, M::kSpring, M::kVertical, M::kRoll, M::kRotate};
    int i = 0;
    for (KEYITEM_INFO* k : ctrl->GetKeyItems()) {
        k->lightMode = modes[i++ % 9];
        k->colourType = 1;
    }
    for (int s = 0; s < 300; ++s) ctrl->UpdateLightEffect();
    dlg.RenderImage();
    for (KEYITEM_INFO* k : ctrl->GetKeyItems()) ASSERT_LE(unsigned(k->level), 255u);
}

// The tick thread steps the animation without pause and the reader checks levels under KeysLock,
// while the main thread paints, clicks and changes speed.
TEST_F(CustomLight, TickPaintingAndAReaderRunTogether)
{
    unsigned char map[256] = {};
    // Each key sits in row 0 of its own column of the map.
    for (int i = 0; i < 4; ++i) map[i * 8] = uint8_t(kKeys[i].value);
    ctrl->SetKeyMap(map, 6, 4);
    // Four consecutive mode values starting at kStar, one per key, all blue.
    for (int i = 0; i < 4; ++i) ctrl->SetKeyInfo(kKeys[i].value, M::kStar + i, 0x0000FF, 0, 1);
    ctrl->SetAnimateRun(1);
    // Both threads poll this flag; they are joined before the fixture destroys the control.
    std::atomic<bool> stop{false};
    std::thread tick([&] {
        while (!stop.load()) ctrl->OnControlTimer();
    });
    std::thread reader([&] {
        while (!stop.load()) {
            std::lock_guard lock(ctrl->KeysLock());
            for (KEYITEM_INFO* k : ctrl->GetKeyItems()) ASSERT_LE(unsigned(k->level), 255u);
        }
    });
    for (int i = 0; i < 30; ++i) {
        dlg.RenderImage();
        MoveTo(KeyPoint(i % 4));
        ClickLeft(KeyPoint(i % 4), i % 2 ? MK_CONTROL : 0);
        ctrl->SetSpeed(10 + i % 6);
    }
    stop = true;
    tick.join();
    reader.join();
}

}  // namespace
