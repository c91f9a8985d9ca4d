/*
 * Keeps the rows as a vector of text, value and data, and lays them out top to bottom at a fixed
 * row height inside the scrolling panel. Remeasure turns the row count into the content height for
 * the vertical bar. Each change to the rows hides the in-place edit first, so that its text is
 * stored into the row it belongs to before indices move. Mouse handlers map points to rows with
 * ItemAt, update the selection or hover and send codes 1, 2, 3 and 5. The optional MEdit child is
 * created on the first ShowEdit and reused after; FinishEdit writes its text back and sends 29.
 */
#include "oxa/controls/list_box.h"

#include <QPainter>

#include "oxa/controls/edit.h"
#include "oxa/core/image_cache.h"
#include "oxa/core/manager.h"
#include "oxa/core/paint_manager.h"
#include "oxa/core/render.h"
#include "oxa/core/scroll_bar.h"

namespace OXA {

namespace {
constexpr unsigned kEditId = 0xFFF0;   // the in-place edit child
constexpr ARGB kEditBack = 0x080808;
constexpr ARGB kTextColour = 0xFFE6E6E6u;
// The hover row: the select colour at a third of its strength, so that a
// hovered row never looks selected.
constexpr ARGB kHoverAlpha = 0x55000000u;
}  // namespace

ARGB MListBox::HoverColor()
{
    // Keeps the select colour's RGB and replaces its alpha with 0x55, so 0xFF3366CC becomes
    // 0x553366CC.
    return (Manager::GetSelectColor() & 0x00FFFFFFu) | kHoverAlpha;
}

MListBox::MListBox(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible)
{
    // Two frames for the row icon strip: 0 for normal rows, 1 for the selected row.
    m_frameCount = 2;
    // Double-clicks must reach OnControlLButtonDblClk, which starts the in-place edit.
    SetDblClk(1);
    Remeasure();
}

void MListBox::Remeasure()
{
    MPanel::SetControlRect(m_rect);
    // For example, 10 rows of 32 give 320, and the bar is shown only when 320 exceeds the list's
    // height.
    m_contentHeight = int(m_items.size()) * m_itemHeight;
    if (m_vbar) {
        m_vbar->SetScrollRange(m_contentHeight);
        m_vbar->SetControlVisible(m_contentHeight > m_rect.Height());
    }
}

void MListBox::SetControlRect(CRect rect)
{
    m_rect = rect;
    Remeasure();
}

int MListBox::AddString(const CString& text, int value) { return AddString(text, 0L, value); }

int MListBox::AddString(const CString& text, long data, int value)
{
    return InsertString(-1, text, value, data);
}

int MListBox::InsertString(int index, const CString& text, int value, long data)
{
    if (index < -1 || index > int(m_items.size()))
        return -1;
    HideEdit();
    if (index == -1)
        index = int(m_items.size());
    m_items.insert(m_items.begin() + index, Item{text, value, data});
    // A selection at or after the insert point moves down with its row; with the selection at 2,
    // inserting at 1 or 2 makes it 3.
    if (m_cur >= index)
        ++m_cur;
    Remeasure();
    UpdateControl(1, 0);
    return index;
}

int MListBox::DeleteItem(int index)
{
    if (!Valid(index))
        return 0;
    HideEdit();
    m_items.erase(m_items.begin() + index);
    // Deleting the selected row clears the selection, and a selection below it moves up: selection
    // 3 becomes 2 when row 1 is deleted. The hover index may now point at another row, so it is
    // cleared.
    if (m_cur == index)
        m_cur = -1;
    else if (m_cur > index)
        --m_cur;
    m_hover = -1;
    Remeasure();
    UpdateControl(1, 0);
    return 1;
}

void MListBox::DeleteAllItems()
{
    HideEdit();
    m_items.clear();
    m_cur = m_hover = -1;
    Remeasure();
    UpdateControl(1, 0);
}

CString MListBox::GetItemText(int index) const { return Valid(index) ? m_items[index].text : CString(); }
int MListBox::GetItemValue(int index) const { return Valid(index) ? m_items[index].value : 0; }
long MListBox::GetItemData(int index) const { return Valid(index) ? m_items[index].data : 0; }

int MListBox::ModifyItemString(int index, const CString& text)
{
    if (!Valid(index))
        return 0;
    m_items[index].text = text;
    UpdateControl(1, 0);
    return 1;
}

int MListBox::SetItemData(int index, long data)
{
    if (!Valid(index))
        return 0;
    m_items[index].data = data;
    return 1;
}

int MListBox::FindString(const CString& text) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].text == text)
            return int(i);
    return -1;
}

int MListBox::FindItemData(long data) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].data == data)
            return int(i);
    return -1;
}

int MListBox::SetCurSel(int index)
{
    // -1 is accepted and clears the selection.
    if (index != -1 && !Valid(index))
        return 0;
    m_cur = index;
    UpdateControl(1, 0);
    return 1;
}

int MListBox::SetCurData(long data)
{
    // With duplicate data the first matching row is selected.
    const int index = FindItemData(data);
    return index < 0 ? 0 : SetCurSel(index);
}

long MListBox::GetCurData() const { return GetItemData(m_cur); }

void MListBox::SetItemHeight(int height)
{
    // A zero or negative height would break the division in ItemAt, so it is ignored.
    if (height < 1)
        return;
    HideEdit();
    m_itemHeight = height;
    Remeasure();
    UpdateControl(1, 0);
}

CRect MListBox::GetItemRect(int index) const
{
    if (!Valid(index))
        return CRect();
    const int top = m_rect.top + index * m_itemHeight;
    return CRect(m_rect.left, top, m_rect.right, top + m_itemHeight);
}

int MListBox::SwapItem(int first, int second)
{
    if (!Valid(first) || !Valid(second))
        return 0;
    HideEdit();
    std::swap(m_items[first], m_items[second]);
    // The selection follows its item to the new position.
    if (m_cur == first)
        m_cur = second;
    else if (m_cur == second)
        m_cur = first;
    UpdateControl(1, 0);
    return 1;
}

int MListBox::RowRight() const
{
    // The vertical bar lies over the right edge of the list; rows stop
    // short of it so that neither highlight nor text runs under it.
    if (m_vbar && m_scrollEnabled && OverflowsV() && m_vbar->IsVisible())
        return std::max(m_rect.left, std::min(m_rect.right, m_vbar->GetRect().left));
    return m_rect.right;
}

int MListBox::ItemAt(CPoint pt) const
{
    if (pt.x < m_rect.left || pt.x >= m_rect.right || pt.y < m_rect.top || m_itemHeight <= 0)
        return -1;
    // With the list top at 100 and rows of 32, a point at y 170 gives (170 - 100) / 32 = row 2.
    const int row = (pt.y - m_rect.top) / m_itemHeight;
    return Valid(row) ? row : -1;
}

int MListBox::SetEditImage(const CString& path, int frames)
{
    // Without a manager or when the file does not load, the edit image becomes null and 0 is
    // returned.
    ImgResInfo* info = m_manager ? m_manager->AddImgResInfo(path, std::max(1, frames)) : nullptr;
    m_editImage = info ? info->image : nullptr;
    m_editFrames = std::max(1, frames);
    UpdateControl(1, 0);
    return m_editImage ? 1 : 0;
}

void MListBox::ShowEdit()
{
    // Starting again on the row already being edited does nothing, so a second double-click leaves
    // the typing alone.
    if (!m_showEdit || !m_enabled || !Valid(m_cur) || m_editIndex == m_cur)
        return;
    HideEdit();
    const CRect row = GetItemRect(m_cur);
    // The edit covers only the text area, right of the icon column and left of the vertical bar.
    const CRect area(row.left + m_textLeft, row.top, RowRight(), row.bottom);
    if (!m_edit) {
        m_edit = new MEdit(this, kEditId, area);
        if (m_manager)
            m_edit->SetManager(m_manager);
        AddChild(m_edit);
    }
    m_edit->SetControlRect(area);
    m_edit->SetTextColor(m_textColor);
    m_edit->SetEditBKColor(kEditBack);
    m_edit->SetEditText(m_items[m_cur].text);
    m_edit->SetControlVisible(1);
    m_editIndex = m_cur;
    m_edit->ShowEdit();  // caret at the end, keyboard focus
    UpdateControl(1, 0);
}

void MListBox::HideEdit()
{
    // A running edit is ended through the edit itself, whose 29 comes back through OnMessage to
    // FinishEdit. Otherwise the list finishes directly.
    if (m_edit && m_edit->IsEditing())
        m_edit->HideEdit();  // reports 29, which finishes below
    else
        FinishEdit();
}

void MListBox::FinishEdit()
{
    if (m_editIndex < 0 || !m_edit)
        return;
    const int index = m_editIndex;
    // Cleared before the text is stored, so a second call arriving through the edit's 29 returns
    // at the check above instead of storing and sending twice.
    m_editIndex = -1;
    if (Valid(index))
        m_items[index].text = m_edit->GetEditText();
    m_edit->SetControlVisible(0);
    // The hidden edit must not keep the keyboard focus.
    if (m_manager && m_manager->GetFocusControl() == m_edit)
        m_manager->StoreFocusControl(nullptr);
    UpdateControl(1, 0);
    SendMessageW(29, 0, index);
}

long MListBox::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    if (m_edit && id == kEditId) {
        // The edit's own codes stay inside; the list reports typing and the end.
        if (code == 26 && m_editIndex >= 0)
            SendMessageW(26, 0, 0);
        else if (code == 29)
            FinishEdit();
        return 0;
    }
    // A code 8 from child 1 or 2 repaints the rows before the panel handles it.
    if ((id == 1 || id == 2) && code == 8)
        UpdateControl(1, 0);
    return MPanel::OnMessage(id, code, wParam, lParam);
}

void MListBox::EnsureVisible(int index)
{
    if (!Valid(index))
        return;
    // With rows of 32 and a 100-pixel-high list, row 5 spans 160 to 192. At offset 0 the bottom is
    // past 100, so the offset becomes 92.
    const int top = index * m_itemHeight, bottom = top + m_itemHeight;
    const int offset = GetVOffset();
    if (top < offset)
        SetVOffset(top);
    else if (bottom > offset + m_rect.Height())
        SetVOffset(bottom - m_rect.Height());
}

int MListBox::OnControlWheel(int delta, CPoint pt)
{
    if (!MPanel::OnControlWheel(delta, pt))
        return 0;
    // The rows moved under a resting mouse: the hover follows the row now
    // under it.
    const int row = m_mouseInside ? ItemAt(CPoint(m_mouse.x, m_mouse.y + GetVOffset())) : -1;
    if (row != m_hover) {
        m_hover = row;
        UpdateControl(1, 0);
    }
    return 1;
}

int MListBox::OnControlMouseMove(unsigned, CPoint pt)
{
    // pt is in content coordinates; outside the panel nothing is hovered.
    const CPoint view(pt.x, pt.y - GetVOffset());
    // Stored for OnControlWheel, which needs the pointer position after the content moves.
    m_mouse = view;
    m_mouseInside = m_rect.PtInRect(view);
    const int row = m_rect.PtInRect(view) ? ItemAt(pt) : -1;
    if (row != m_hover) {
        m_hover = row;
        UpdateControl(1, 0);
    }
    return m_rect.PtInRect(view) ? 1 : 0;
}

int MListBox::OnControlLButtonDown(unsigned, CPoint pt)
{
    const int row = ItemAt(pt);
    if (row < 0 || !m_enabled)
        return 0;
    // Ends any edit before the selection changes, so its text goes to the row it was opened on.
    HideEdit();
    m_cur = row;
    UpdateControl(1, 0);
    SendMessageW(1, unsigned(row), 0);
    return 1;
}

int MListBox::OnControlLButtonUp(unsigned, CPoint pt)
{
    const int row = ItemAt(pt);
    if (row < 0 || !m_enabled)
        return 0;
    SendMessageW(2, unsigned(row), 0);
    return 1;
}

int MListBox::OnControlLButtonDblClk(unsigned, CPoint pt)
{
    const int row = ItemAt(pt);
    if (row < 0 || !m_enabled)
        return 0;
    // Double-clicking the row being edited keeps the edit open, and ShowEdit then does nothing for
    // it.
    if (row != m_editIndex)
        HideEdit();
    m_cur = row;
    UpdateControl(1, 0);
    SendMessageW(3, unsigned(row), 0);
    ShowEdit();
    return 1;
}

int MListBox::OnControlRButtonUp(unsigned, CPoint pt)
{
    if (!m_enabled)
        return 0;
    const int row = ItemAt(pt);
    // A release outside any row sets the selection to -1 and sends 5 with -1.
    m_cur = row;
    UpdateControl(1, 0);
    SendMessageW(5, unsigned(row), 0);
    return 1;
}

void MListBox::DrawControl(HDC& hdc, CRect paint)
{
    m_update = 1;
    if (!hdc.painter)
        return;
    QPainter& p = *hdc.painter;
    p.save();
    p.setClipRect(m_rect.ToQRect());
    p.setRenderHint(QPainter::Antialiasing);
    const int offset = GetVOffset();
    const QFont font = GetGDIFont();
    const int right = RowRight();
    for (int i = 0; i < int(m_items.size()); ++i) {
        CRect row = GetItemRect(i);
        row.OffsetRect(0, -offset);
        row.right = right;
        // Rows wholly above or below the visible area are skipped.
        if (row.bottom <= m_rect.top || row.top >= m_rect.bottom)
            continue;
        // The row being edited shows the edit strip's first frame instead of the select or hover
        // fill.
        if (i == m_editIndex && m_editImage)
            MRender::DrawStripFrame(p, m_editImage, m_editFrames, 0, row, 6);
        else if (i == m_cur || i == m_hover)
            MRender::DrawRoundRectange(p, float(row.left), float(row.top), float(row.Width()), float(row.Height()),
                                       10.0f, i == m_cur ? Manager::GetSelectColor() : HoverColor());
        if (m_image && m_frameWidth > 0) {
            // The icon is centred in a 50-pixel column; a 32-pixel icon starts at left + 9. This
            // does not follow m_textLeft.
            const int x = row.left + std::max(0, (50 - m_frameWidth) / 2);
            const int y = row.top + (row.Height() - m_frameHeight) / 2;
            DrawImageStrip(p, i == m_cur ? 1 : 0, CRect(x, y, x + m_frameWidth, y + m_frameHeight), 0);
        }
        if (i == m_editIndex)
            continue;  // the edit shows the text
        MRender::DrawText(p, CRect(row.left + m_textLeft, row.top, row.right, row.bottom), m_items[i].text, kTextColour,
                          font, 0, 4);
    }
    // With the content scrolled the panel leaves its children to us.
    if (m_edit && m_edit->IsVisible() && m_scrollEnabled && (OverflowsV() || OverflowsH())) {
        // The painter is moved by the scroll offsets, and the paint rect is moved back by the same
        // amounts, so the edit draws at its content position.
        p.translate(-GetHOffset(), -offset);
        CRect shifted = paint;
        shifted.OffsetRect(GetHOffset(), offset);
        m_edit->Draw(hdc, shifted);
    }
    p.restore();
}

}  // namespace OXA
