/*
 * A drop-down choice control: items (text, icon, colour, data) are kept in a vector with a current
 * index, and the closed box draws the current item's mark and text over a background image or a
 * plain frame with an arrow. A press and release inside the box calls ShowDropDown, which builds a
 * popup window holding a list filled from the items. When the list reports a row tagged with
 * kComboListMarker, the popup closes and forwards it, and OnMessage selects that item and sends
 * code 2. TextInset is used by both the box and the list, so their text lines up.
 */
#include "oxa/controls/combo_box.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "oxa/controls/combo_box_list.h"
#include "oxa/controls/combo_box_wnd.h"
#include "oxa/core/image_cache.h"
#include "oxa/core/paint_manager.h"
#include "oxa/core/render.h"
#include "oxa/core/window.h"

namespace OXA {

namespace {
constexpr int kRowHeight = 30;
constexpr unsigned kListId = 100;
constexpr int kPlainInset = 12;  // text inset of items without a mark
constexpr int kMarkGutter = 50;  // text inset beside the items' marks
}  // namespace

// A new box starts with no item selected (m_cur is -1).
MComboBox::MComboBox(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, CString(), visible, enabled, 1)
{
    m_frameCount = 1;
}

MComboBox::~MComboBox() = default;

int MComboBox::AddItem(const CString& text, long data, const CString& icon, ARGB colour)
{
    return InsertItem(-1, text, data, icon, colour);
}

int MComboBox::InsertItem(int index, const CString& text, long data, const CString& icon, ARGB colour)
{
    // The valid range is -1 to size inclusive, so both -1 and size append; with 3 items, index 4
    // or -2 gives -1 and nothing is inserted.
    if (index < -1 || index > int(m_items.size()))
        return -1;
    if (index == -1)
        index = int(m_items.size());
    m_items.insert(m_items.begin() + index, Item{text, icon, colour, data});
    // This keeps m_cur on the same item: with m_cur 2, inserting at 1 makes it 3. An unselected
    // box (-1) is never shifted because index is at least 0 here.
    if (m_cur >= index)
        ++m_cur;
    return index;
}

int MComboBox::DeleteItem(int index)
{
    if (!Valid(index))
        return 0;
    m_items.erase(m_items.begin() + index);
    // Deleting the selected item leaves nothing selected and repaints the now empty box. Deleting
    // an earlier item only shifts the index down, so no repaint is needed.
    if (m_cur == index) {
        m_cur = -1;
        UpdateControl(1, 0);
    } else if (m_cur > index) {
        --m_cur;
    }
    return 1;
}

void MComboBox::DelAllItems()
{
    m_items.clear();
    m_cur = -1;
    UpdateControl(1, 0);
}

CString MComboBox::GetItemText(int index) const { return Valid(index) ? m_items[index].text : CString(); }

int MComboBox::SetItemText(int index, const CString& text)
{
    if (!Valid(index))
        return 0;
    m_items[index].text = text;
    // Only the selected item's text is visible in the closed box, so other edits need no repaint.
    if (index == m_cur)
        UpdateControl(1, 0);
    return 1;
}

int MComboBox::SetItemData(int index, long data)
{
    if (!Valid(index))
        return 0;
    m_items[index].data = data;
    return 1;
}

long MComboBox::GetItemData(int index) const { return Valid(index) ? m_items[index].data : 0; }

int MComboBox::SetCurSel(int index)
{
    // -1 passes so the selection can be cleared; any other out-of-range value changes nothing.
    if (index != -1 && !Valid(index))
        return 0;
    m_cur = index;
    UpdateControl(1, 0);
    return 1;
}

int MComboBox::FindData(long data) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].data == data)
            return int(i);
    return -1;
}

int MComboBox::SelectData(long data)
{
    const int index = FindData(data);
    // Only the first match is selected; no match gives 0, otherwise SetCurSel's 1.
    return index < 0 ? 0 : SetCurSel(index);
}

int MComboBox::SetBackImage(const CString& path) { return SetImage(path, 1); }

void MComboBox::SetShowModeMID(int left, int top, int right, int bottom)
{
    m_mid = CRect(left, top, right, bottom);
    UpdateControl(1, 0);
}

void MComboBox::SetScrollResID(unsigned vertical, unsigned horizontal)
{
    m_scrollV = vertical;
    m_scrollH = horizontal;
}

void MComboBox::SetTextRect(CRect rect)
{
    m_textRect = rect;
    UpdateControl(1, 0);
}

int MComboBox::TextInset() const
{
    // A single item with an icon or a non-transparent colour moves the text of every row and of
    // the box to the wider inset.
    for (const Item& item : m_items)
        if (!item.icon.isEmpty() || ArgbAlpha(item.colour) != 0)
            return kMarkGutter;
    return kPlainInset;
}

int MComboBox::DropDownHeight() const
{
    // Up to ten rows of 30 plus 6 px above and below the list: 3 items give 102, and 15 items are
    // capped at 10 rows, giving 312.
    return std::min(int(m_items.size()), kMaxVisibleRows) * kRowHeight + 12;
}

CComboBoxWnd* MComboBox::GetDropDown() const
{
    // m_drop can still hold an object whose window is gone, so the window handle is tested as well
    // as the pointer.
    return m_drop && m_drop->GetSafeHwnd() ? m_drop.get() : nullptr;
}

void MComboBox::CloseDropDown()
{
    if (GetDropDown())
        m_drop->CloseWindow();
}

int MComboBox::ShowDropDown()
{
    // The dialog is needed to turn the box's client coordinates into screen coordinates.
    if (!m_manager || !m_manager->GetMDialog())
        return 0;
    // Releasing the old object here runs CComboBoxWnd's destructor, which destroys its window
    // before a new popup is built.
    m_drop.reset();  // the previous, closed drop-down
    const int width = m_rect.Width();
    const int rows = std::min(int(m_items.size()), kMaxVisibleRows);
    // The popup's top-left corner is the box's bottom-left corner on screen.
    CPoint at = m_manager->GetMDialog()->ClientToScreen(CPoint(m_rect.left, m_rect.bottom));
    // Above the box when the screen has no room for it below but has above.
    const int height = DropDownHeight();
    QScreen* screen = QGuiApplication::screenAt(QPoint(at.x, at.y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect free = screen->availableGeometry();
        const int above = m_manager->GetMDialog()->ClientToScreen(CPoint(m_rect.left, m_rect.top)).y - height;
        // QRect::bottom() is inclusive, hence the +1. Example: free area 0..1079, at.y 1000,
        // height 102: 1102 > 1080, and with the box top at 300, above is 198 >= 0, so the popup
        // opens at 198.
        if (at.y + height > free.bottom() + 1 && above >= free.top())
            at.y = above;
    }
    auto drop = std::make_unique<CComboBoxWnd>();
    drop->SetParent(this);
    if (!drop->Create(m_manager->GetPaintWnd(), u"ComboWnd"_qs, WS_POPUP, WS_EX_TOOLWINDOW,
                      CRect(at.x, at.y, at.x + width, at.y + height)))
        return 0;
    PaintManager& pm = drop->GetPaintManager();
    pm.SetScrollResID(m_scrollV, m_scrollH);
    // The list sits 6 px below the popup's top and is rows*30 high, matching the 12 px
    // DropDownHeight adds.
    auto* list = new CComboBoxList(drop.get(), kListId, CRect(0, 6, width, 6 + rows * kRowHeight), 1, 1);
    pm.AddControl(list);
    list->SetManager(&pm);
    // The same inset as the closed box, so the chosen row's text lines up with the box text.
    list->SetTextLeft(TextInset());
    for (const Item& item : m_items) {
        const int row = list->AddString(item.text, item.data, 0);
        if (!item.icon.isEmpty() || ArgbAlpha(item.colour) != 0)
            list->SetItemExtras(row, item.icon, item.colour);
    }
    // m_cur may be -1, which is passed on unchanged when nothing is selected.
    list->SetCurSel(m_cur);
    list->EnsureVisible(m_cur);
    drop->SetList(list);
    drop->ShowWindow(SW_SHOW);
    // The popup is kept only after Create succeeds; on failure the local pointer deletes it when
    // the function returns.
    m_drop = std::move(drop);
    return 1;
}

long MComboBox::OnMessage(unsigned, unsigned code, unsigned wParam, long lParam)
{
    // The popup forwards the chosen row index in wParam. Valid guards against an index that no
    // longer names an item, and only then is the selection changed and code 2 sent with that
    // index.
    if (code == 2 && lParam == kComboListMarker && Valid(int(wParam))) {
        SetCurSel(int(wParam));
        SendMessageW(2, wParam, 0);
    }
    return 0;
}

int MComboBox::OnControlLButtonDown(unsigned, CPoint)
{
    if (!m_enabled)
        return 0;
    m_pressed = true;
    return 1;
}

int MComboBox::OnControlLButtonUp(unsigned, CPoint pt)
{
    const bool wasPressed = m_pressed;
    m_pressed = false;
    // m_pressed is cleared first, so a release outside the box ends the press without opening the
    // list.
    if (!m_enabled || !wasPressed || !m_rect.PtInRect(pt))
        return 0;
    ShowDropDown();
    return 1;
}

void MComboBox::DrawControl(HDC& hdc, CRect)
{
    m_update = 1;
    if (!hdc.painter)
        return;
    QPainter& p = *hdc.painter;
    p.save();
    p.setClipRect(m_rect.ToQRect());
    // A background image is used only when it has a frame width; it is stretched by the m_mid
    // margins, which default to 8 on each side.
    if (m_image && m_frameWidth > 0) {
        MRender::DrawImageFrameMID(p, m_image, m_rect, 0, 0, m_frameWidth, m_frameHeight, m_mid.left, m_mid.top,
                                   m_mid.right, m_mid.bottom);
    } else {
        // Without a background: a thin frame and an arrow.
        MRender::DrawRoundRectange(p, float(m_rect.left), float(m_rect.top), float(m_rect.Width() - 1),
                                   float(m_rect.Height() - 1), 4.0f, 0x20FFFFFFu, 1.0f, 0xFF808080u, 1);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_textColor));
        // The arrow is a triangle 10 px wide and 6 px high, centred 13 px left of the right edge.
        const double cx = m_rect.right - 13, cy = (m_rect.top + m_rect.bottom) / 2.0;
        const QPointF arrow[] = {{cx - 5, cy - 2}, {cx + 5, cy - 2}, {cx, cy + 4}};
        p.drawPolygon(arrow, 3);
    }
    // The text starts where the drop-down's rows start theirs; an item's
    // icon or colour sits in the gutter before it, as in the rows.
    const int inset = TextInset();
    // By default the text stops 26 px before the right edge to leave room for the arrow. A
    // non-empty m_textRect, given relative to the box's top-left corner, replaces it.
    CRect text(m_rect.left + inset, m_rect.top + 3, m_rect.right - 26, m_rect.bottom - 3);
    if (!m_textRect.IsRectEmpty())
        text = CRect(m_rect.left + m_textRect.left, m_rect.top + m_textRect.top, m_rect.left + m_textRect.right,
                     m_rect.top + m_textRect.bottom);
    if (Valid(m_cur)) {
        const Item& item = m_items[m_cur];
        // The icon is looked up through the manager's image cache by path as a single frame;
        // without a manager, only a colour can be drawn.
        const ImgResInfo* icon = !item.icon.isEmpty() && m_manager ? m_manager->AddImgResInfo(item.icon, 1) : nullptr;
        if ((icon && icon->image) || ArgbAlpha(item.colour) != 0) {
            // The gutter ends 4 px before the text: with inset 50 it spans left+4 to left+46. With
            // inset 12 the std::max keeps it at left+4 to left+8.
            const CRect gutter(m_rect.left + 4, m_rect.top + 4, m_rect.left + std::max(8, inset - 4),
                               m_rect.bottom - 4);
            DrawItemMark(p, gutter, icon ? icon->image : nullptr, icon ? icon->frameWidth : 0,
                         icon ? icon->frameHeight : 0, item.colour);
        }
        // A disabled box draws its text in grey.
        MRender::DrawText(p, text, item.text, m_enabled ? m_textColor : 0xFF808080u, GetGDIFont(), m_hAlign, 4);
    }
    p.restore();
}

}  // namespace OXA
