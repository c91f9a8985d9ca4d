// The light page in the real window on the simulated keyboard: from a click
// to the keyboard and back (list -> store -> task queue -> worker ->
// command -> simulator -> colours read back -> picture).
#include "app/pages/light_page.h"
#include "app/pages/page_tasks.h"
#include "app/window/page_table.h"
#include <QWheelEvent>

#include "oxa/controls/circle_palette.h"
#include "oxa/controls/color_button.h"
#include "oxa/controls/combo_box.h"
#include "oxa/controls/combo_box_list.h"
#include "oxa/controls/combo_box_wnd.h"
#include "oxa/controls/edit.h"
#include "oxa/controls/list_box.h"
#include "oxa/controls/slider.h"
#include "oxa/core/scroll_bar.h"
#include "oxa/keyboard/keyboard_ctrl.h"
#include "store/data_store.h"
#include "tests/window/light_page_fixture.h"

using namespace wintest;
using namespace OXA;

namespace {

class LightPageTest : public LightPageFixture {
protected:
    SimLightMode SimLight() { return Sim().Memory(SimKeyboard()).light; }
    // A wheel turn over pt as the window system delivers it (120 a notch,
    // negative towards the user).
    void Wheel(QPoint pt, int delta)
    {
        QWheelEvent e(QPointF(pt), Native()->mapToGlobal(QPointF(pt)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Native(), &e);
    }
    MEdit* Field(int i) { return dynamic_cast<MEdit*>(m_window->FindControl(106 + unsigned(i))); }
    void Key(unsigned vk) { m_window->SendMessageW(WM_KEYDOWN, vk, 1); }
    void Type(const QString& text)
    {
        for (QChar c : text) m_window->SendMessageW(WM_CHAR, c.unicode(), 1);
    }

};

TEST_F(LightPageTest, ClicksEndInTheKeyboardTheStoreAndThePicture)
{
    OpenWithLightPage(u"101:0"_qs);
    EXPECT_EQ(List()->GetItemText(0), GetText(521));
    EXPECT_EQ(List()->GetItemText(19), GetText(540));

    // "Static" (mode 1), then the blue swatch (113), then brightness.
    ClickEffect(0);
    EXPECT_TRUE(WaitFor([&] { return SimLight().mode == 1; }));
    ClickControl(113);
    EXPECT_TRUE(WaitFor([&] { return SimLight().blue == 0xFF && SimLight().red == 0 && SimLight().colorful == 0; }));
    auto* brightness = dynamic_cast<MSlider*>(m_window->FindControl(87));
    const CRect b = brightness->GetRect();
    Click(b.left + 2, (b.top + b.bottom) / 2);  // the slider's low end
    const int level = brightness->GetProgress();
    EXPECT_TRUE(WaitFor([&] { return SimLight().brightness == level; }));

    LightModeRecord stored;
    ASSERT_TRUE(DataStore::Instance().GetLightMode(1, stored));
    EXPECT_EQ(stored.status, 1);
    EXPECT_EQ(stored.color_value, 0x00FF0000);
    EXPECT_EQ(stored.colorful, 0);
    EXPECT_EQ(stored.brightness, level);
    EXPECT_EQ(SimLight().mode, stored.mode);

    // The picture mirrors what the keyboard shows: blue keys, read back.
    KeyboardCtrl* picture = m_page->Picture();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard lock(picture->KeysLock());
        int blue = 0;
        for (const KEY_INFO* key : picture->GetKeyItems()) blue += key->color == 0x00FF0000;
        return blue > 50;
    }));
    // ... and draws it under the transparent caps.
    const CRect q = picture->GetRealRect(CRect(82, 122, 118, 158));  // the Q key of the layout
    const CRect at = picture->GetRect();
    EXPECT_TRUE(WaitFor([&] {
        const QRgb px = m_window->RenderImage().pixel(at.left + q.left + 8, at.top + q.top + 8);
        return qBlue(px) > 150 && qRed(px) < 80 && qGreen(px) < 80;
    })) << std::hex << m_window->RenderImage().pixel(at.left + q.left + 8, at.top + q.top + 8);
}

TEST_F(LightPageTest, TypingAnOutOfRangeRedIsRewrittenAndMovesTheSlider)
{
    OpenWithLightPage(u"101:0"_qs);
    ClickEffect(0);
    auto* red = dynamic_cast<MEdit*>(m_window->FindControl(106));
    ASSERT_TRUE(red && red->IsVisible());
    ClickControl(106);
    red->SetSel(0, int(red->GetEditText().size()));
    for (QChar c : u"300"_qs) m_window->SendMessageW(WM_CHAR, c.unicode(), 1);
    EXPECT_TRUE(WaitFor([&] { return red->GetEditText() == u"255"_qs; })) << qPrintable(red->GetEditText());
    EXPECT_EQ(dynamic_cast<MSlider*>(m_window->FindControl(103))->GetProgress(), 255);
}

// Ten rows or so show; the wheel brings "Off", the last effect, into view
// within a few notches, and the thumb tells how much is hidden.
TEST_F(LightPageTest, TheWheelReachesOffAndTheThumbShowsTheVisibleShare)
{
    OpenWithLightPage(u"101:0"_qs);
    MListBox* list = List();
    const CRect view = list->GetRect();
    const int content = 20 * list->GetItemHeight();
    ASSERT_LT(view.Height(), content);
    const MScroll* bar = list->GetScrollVertical();
    EXPECT_NEAR(bar->ThumbLength(), view.Height() * view.Height() / content, 1);

    const QPoint over((view.left + view.right) / 2, view.top + 10);
    const int notches = (content - view.Height() + 3 * 32 - 1) / (3 * 32);
    for (int i = 0; i < notches; ++i) Wheel(over, -120);
    CRect off = list->GetItemRect(19);
    off.OffsetRect(0, -list->GetVOffset());
    EXPECT_GE(off.top, view.top);
    EXPECT_LE(off.bottom, view.bottom);
    Click((off.left + off.right) / 2, (off.top + off.bottom) / 2);
    EXPECT_EQ(list->GetCurData(), 0);  // "Off" is effect 0
    EXPECT_TRUE(WaitFor([&] { return SimLight().mode == 0; }));
}

// The side-light drop-down shows all ten effects at once.
TEST_F(LightPageTest, SideLightDropDownShowsAllTenRows)
{
    OpenWithLightPage(u"101:0"_qs);
    auto* combo = dynamic_cast<MComboBox*>(m_window->FindControl(83));
    ASSERT_TRUE(combo && combo->IsVisible());
    ASSERT_EQ(combo->GetItemCount(), 10);
    ClickControl(83);
    ASSERT_TRUE(WaitFor([&] { return combo->GetDropDown() != nullptr; }));
    CComboBoxList* rows = combo->GetDropDown()->GetList();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->GetRect().Height(), 10 * rows->GetItemHeight());
    EXPECT_EQ(rows->GetScrollVertical()->IsVisible(), 0);
    combo->CloseDropDown();
}

// A swatch moves the wheel's marker to its colour.
TEST_F(LightPageTest, TheWheelMarkerFollowsASwatch)
{
    OpenWithLightPage(u"101:0"_qs);
    ClickEffect(0);
    auto* wheel = dynamic_cast<CirclePalette*>(m_window->FindControl(99));
    ASSERT_TRUE(wheel && wheel->IsVisible());
    const CPoint before = wheel->GetThumbPoint();
    ClickControl(113);  // blue
    EXPECT_TRUE(WaitFor([&] { return wheel->GetSelectColor() == 0x00FF0000u; }));
    EXPECT_NE(wheel->GetThumbPoint(), before);
    // On the drawn wheel blue lies at 240 degrees, up to the left... of the
    // centre: below it and left of it.
    const CRect r = wheel->GetRect();
    EXPECT_LT(wheel->GetThumbPoint().x, (r.left + r.right) / 2);
    EXPECT_GT(wheel->GetThumbPoint().y, (r.top + r.bottom) / 2);
}

// The R/G/B fields: the text is selected on entry, "007" reads "7", Tab
// goes on to the next field, Escape takes the edit back and an emptied
// field takes back its value instead of turning the keyboard dark.
TEST_F(LightPageTest, ChannelFieldsEditLikeNumberFields)
{
    OpenWithLightPage(u"101:0"_qs);
    ClickEffect(0);
    ClickControl(116);  // white swatch: 255, 255, 255
    ASSERT_TRUE(WaitFor([&] { return SimLight().red == 0xFF && SimLight().green == 0xFF && SimLight().blue == 0xFF; }));

    ClickControl(106);
    ASSERT_TRUE(Field(0)->IsEditing());
    EXPECT_EQ(Field(0)->GetSelText(), u"255"_qs);
    Type(u"007"_qs);
    Key(VK_TAB);
    EXPECT_TRUE(WaitFor([&] { return Field(0)->GetEditText() == u"7"_qs; })) << qPrintable(Field(0)->GetEditText());
    EXPECT_TRUE(Field(1)->IsEditing());
    EXPECT_TRUE(WaitFor([&] { return SimLight().red == 7; }));

    Type(u"9"_qs);  // replaces green's 255 ...
    EXPECT_TRUE(WaitFor([&] { return SimLight().green == 9; }));
    Key(VK_ESCAPE);  // ... and is taken back
    EXPECT_EQ(Field(1)->GetEditText(), u"255"_qs);
    EXPECT_TRUE(WaitFor([&] { return SimLight().green == 0xFF; }));

    ClickControl(108);
    Key(VK_BACK);  // the selected 255 goes: the field is empty
    EXPECT_EQ(Field(2)->GetEditText(), CString());
    Key(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return Field(2)->GetEditText() == u"255"_qs; }));
    // Blue was never 0: the store holds what the keyboard was last sent.
    LightModeRecord stored;
    ASSERT_TRUE(DataStore::Instance().GetLightMode(1, stored));
    EXPECT_EQ(stored.color_value, 0x00FFFF07);
}

// Dragging a channel slider shows its number and the current colour as it
// goes; the keyboard gets the value at the release.
TEST_F(LightPageTest, DraggingAChannelSliderShowsTheValueLive)
{
    OpenWithLightPage(u"101:0"_qs);
    ClickEffect(0);
    ClickControl(117);  // black swatch
    ASSERT_TRUE(WaitFor([&] { return SimLight().red == 0 && SimLight().green == 0 && SimLight().blue == 0; }));
    auto* red = dynamic_cast<MSlider*>(m_window->FindControl(103));
    auto* current = dynamic_cast<CColorButton*>(m_window->FindControl(95));
    ASSERT_TRUE(red && current);
    const CRect r = red->GetRect();
    const QPoint start(r.left + 5, (r.top + r.bottom) / 2), end((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    auto mouse = [&](QEvent::Type type, QPoint pt, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(pt), Native()->mapToGlobal(QPointF(pt)), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Native(), &e);
    };
    mouse(QEvent::MouseMove, start, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    mouse(QEvent::MouseMove, end, Qt::LeftButton);
    const int value = red->GetProgress();
    ASSERT_GT(value, 60);
    EXPECT_TRUE(WaitFor([&] { return Field(0)->GetEditText() == QString::number(value); }));
    EXPECT_TRUE(WaitFor([&] { return current->GetColor() == COLORREF(value); }));
    EXPECT_EQ(SimLight().red, 0);  // not sent while dragging
    mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
    EXPECT_TRUE(WaitFor([&] { return SimLight().red == value; }));
}

// Each channel's number stands on its slider's centre line.
TEST_F(LightPageTest, ChannelNumbersAlignWithTheirSliders)
{
    OpenWithLightPage(u"101:0"_qs);
    ClickEffect(0);
    for (int i = 0; i < 3; ++i) {
        auto* slider = dynamic_cast<MSlider*>(m_window->FindControl(103 + unsigned(i)));
        ASSERT_TRUE(slider && Field(i));
        const CRect thumb = slider->GetThumbRect(), field = Field(i)->GetRect();
        EXPECT_EQ(thumb.top + thumb.bottom, field.top + field.bottom) << i;
    }
}

// The caps show each key's legend ("Esc"), the tips its full name.
TEST_F(LightPageTest, PictureCapsCarryTheKeysLegends)
{
    OpenWithLightPage(u"101:0"_qs);
    KeyboardCtrl* picture = m_page->Picture();
    ASSERT_TRUE(picture);
    std::lock_guard lock(picture->KeysLock());
    const std::vector<KEY_INFO*> keys = picture->GetKeyItems();
    const auto esc = std::find_if(keys.begin(), keys.end(), [](const KEY_INFO* k) { return k->keyValue == 0x29; });
    ASSERT_NE(esc, keys.end());
    EXPECT_EQ((*esc)->name, u"Esc"_qs);
    EXPECT_EQ((*esc)->label, u"Escape"_qs);
}

}  // namespace
