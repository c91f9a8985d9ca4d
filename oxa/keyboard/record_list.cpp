/*
 * Keeps the event list's rows and the state around them: rows are added, inserted, deleted and
 * swapped under the row lock, after which the vertical bar is resized and a repaint is asked for.
 * Mouse handlers hit-test window points against the row rects stored by the last draw
 * (m_firstDrawn to m_lastDrawn, shifted by m_cacheOffset), so before any draw no point finds a
 * row. A left press in the pause column opens an MEdit child, created on first use; HideEdit reads
 * it back, stores a changed pause and reports it with notification 29. OnMessage routes the edit's
 * own end back into HideEdit.
 */
#include "oxa/keyboard/record_list.h"

#include "oxa/controls/edit.h"
#include "oxa/core/manager.h"
#include "oxa/core/paint_manager.h"
#include "oxa/core/scroll_bar.h"

namespace OXA {

namespace {
// OnMessage tells the edit's notifications from all others by this child id.
constexpr unsigned kEditId = 0xFFF1;           // the in-place pause edit
constexpr COLORREF kEditBack = 0x363B3E;
constexpr int kEditLimit = 5;
// A pause left empty in the edit is stored as this value.
constexpr int kEmptyDelay = 10;
}  // namespace

// With no rows the total height is 0, so UpdateScrollBar already leaves the bar hidden.
CRecordList::CRecordList(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible)
{
    UpdateScrollBar(false);
    if (m_vbar) m_vbar->SetControlVisible(0);
}

CRecordList::~CRecordList()
{
    std::lock_guard lock(m_lock);
    m_items.clear();
}

// Only types 2 to 5 have a kind text; every other type shows an empty kind column.
CString CRecordList::KindText(int type)
{
    switch (type) {
    case 2: return QStringLiteral("Key Dn");
    case 3: return QStringLiteral("Key Up");
    case 4: return QStringLiteral("Mouse Dn");
    case 5: return QStringLiteral("Mouse Up");
    default: return CString();
    }
}

void CRecordList::Repaint() { UpdateControl(1, 0); }

// The cache width DrawControl uses: the control's width less the bar's thickness, never below 0.
int CRecordList::RowWidth() const { return std::max(0, m_rect.Width() - m_barThickness); }

// Total height is rows times row height, read under the lock; e.g. 10 rows of 41 in a 300 high
// control give range 410, page 300, and a shown bar.
void CRecordList::UpdateScrollBar(bool toEnd)
{
    int total;
    {
        std::lock_guard lock(m_lock);
        total = m_itemHeight * int(m_items.size());
    }
    MPanel::SetControlRect(m_rect);  // places the bars
    m_contentHeight = total;
    if (!m_vbar) return;
    const bool shown = total > m_rect.Height();
    m_vbar->SetScrollRange(total);
    m_vbar->SetPage(m_rect.Height());
    m_vbar->SetControlVisible(shown ? 1 : 0);
    // A list that fits starts from the top again, so no old position is left behind.
    if (!shown) m_vbar->SetScrollPos(0);
    else if (toEnd) m_vbar->SetScrollPos(total);
    m_vbar->UpdateControl(1, 0);
}

void CRecordList::SetControlRect(CRect rect)
{
    m_rect = rect;
    UpdateScrollBar(false);
}

int CRecordList::AddString(const CString& text, int type, int value, int delay)
{
    int index;
    {
        std::lock_guard lock(m_lock);
        m_items.push_back(std::make_unique<RecordItem>(RecordItem{text, type, value, delay, CRect()}));
        // Taken under the same lock as the push, so it is the new row's index even when another
        // thread appends right after.
        index = int(m_items.size()) - 1;
    }
    UpdateScrollBar(true);
    Repaint();
    return index;
}

int CRecordList::InsertString(int index, const CString& text, int type, int value, int delay)
{
    int count;
    {
        std::lock_guard lock(m_lock);
        auto item = std::make_unique<RecordItem>(RecordItem{text, type, value, delay, CRect()});
        // Any index outside the rows, -1 included, appends.
        if (index == -1 || m_items.empty() || index < 0 || index >= int(m_items.size()))
            m_items.push_back(std::move(item));
        else
            m_items.insert(m_items.begin() + index, std::move(item));
        count = int(m_items.size());
    }
    UpdateScrollBar(true);
    Repaint();
    // The last row's index, not the inserted row's: inserting at 0 into 3 rows returns 3.
    return count - 1;
}

bool CRecordList::UpdateDelayTime(int delay)
{
    {
        std::lock_guard lock(m_lock);
        if (m_items.empty()) return false;
        // Only the last row's pause changes; the bar is untouched since the row count is the same.
        m_items.back()->delay = delay;
    }
    Repaint();
    return true;
}

bool CRecordList::SetItemDelay(int index, int delay)
{
    {
        std::lock_guard lock(m_lock);
        if (!Valid(index)) return false;
        m_items[size_t(index)]->delay = delay;
    }
    Repaint();
    return true;
}

int CRecordList::GetItemCount() const
{
    std::lock_guard lock(m_lock);
    return int(m_items.size());
}

int CRecordList::SetCurSel(int index)
{
    if (index < -1 || index >= GetItemCount()) return 0;
    // The same index again returns 1 without a repaint.
    if (index == m_selected) return 1;
    m_selected = index;
    Repaint();
    return 1;
}

void CRecordList::SetItemHeight(int height)
{
    // Zero or negative heights are ignored; the bar's range follows only at the next call that
    // runs UpdateScrollBar.
    if (height > 0) m_itemHeight = height;
}

int CRecordList::DeleteItem(int index)
{
    {
        std::lock_guard lock(m_lock);
        if (!Valid(index)) return 0;
        // An open edit is dropped without storing its text, since after the erase its index may
        // name another row.
        if (m_editIndex >= 0) {
            m_editIndex = -1;
            if (m_edit) m_edit->SetControlVisible(0);
        }
        // Indices shift on erase, so hover and selection are cleared rather than kept pointing at
        // a moved row.
        m_hover = m_selected = -1;
        m_items.erase(m_items.begin() + index);
    }
    UpdateScrollBar(false);
    Repaint();
    return 1;
}

int CRecordList::DeleteAllItems()
{
    {
        std::lock_guard lock(m_lock);
        m_items.clear();
        // The drawn range is cleared too, so RowAt and the mouse handlers find no row until the
        // next draw.
        m_hover = m_selected = m_firstDrawn = m_lastDrawn = -1;
        if (m_editIndex >= 0) {
            m_editIndex = -1;
            if (m_edit) m_edit->SetControlVisible(0);
        }
    }
    UpdateScrollBar(false);
    Repaint();
    return 1;
}

void CRecordList::SwapItem(int a, int b)
{
    // Under the lock as well: a draw on another thread may be walking the rows.
    std::lock_guard lock(m_lock);
    if (a == b || !Valid(a) || !Valid(b)) return;
    std::swap(m_items[size_t(a)], m_items[size_t(b)]);
}

std::vector<RecordItem*> CRecordList::GetRecordItems() const
{
    std::lock_guard lock(m_lock);
    // The pointers stay valid only until their row is deleted; the caller reads them without the
    // lock.
    std::vector<RecordItem*> out;
    out.reserve(m_items.size());
    for (const auto& item : m_items) out.push_back(item.get());
    return out;
}

int CRecordList::SetImageList(MImageList* images)
{
    m_images = images;
    return 1;
}

// Callers hold m_lock. Rows outside the last drawn range give an empty rect. E.g. a row drawn at
// cache y 41 to 82 with offset 20 in a control whose top is 100 lands at 121 to 162.
CRect CRecordList::ScreenRect(int index) const
{
    if (!Valid(index) || index < m_firstDrawn || index > m_lastDrawn) return CRect();
    CRect r = m_items[size_t(index)]->rect;
    r.OffsetRect(m_rect.left, m_rect.top - m_cacheOffset);
    return r;
}

int CRecordList::RowAt(CPoint pt) const
{
    std::lock_guard lock(m_lock);
    // No draw yet, or a cleared list: nothing to hit.
    if (m_firstDrawn < 0) return -1;
    for (int i = m_firstDrawn; i <= m_lastDrawn && Valid(i); ++i)
        if (ScreenRect(i).PtInRect(pt)) return i;
    return -1;
}

int CRecordList::OnMousePointChange(CPoint&)
{
    // Rows are hit-tested in window coordinates against where they were
    // drawn; the edit child lies in window coordinates too.
    return 0;
}

int CRecordList::OnControlMouseMove(unsigned, CPoint pt)
{
    if (!m_enabled || GetItemCount() == 0 || m_firstDrawn < 0) return 0;
    int hover = -1;
    if (m_rect.PtInRect(pt)) {
        std::lock_guard lock(m_lock);
        // Still inside the hovered row: nothing changes and no repaint is asked for.
        if (Valid(m_hover) && ScreenRect(m_hover).PtInRect(pt)) return 1;
        hover = RowAt(pt);
    }
    if (hover != m_hover) {
        m_hover = hover;
        Repaint();
    }
    // A point outside the control sets the hover to -1 and reports 0.
    return m_rect.PtInRect(pt) ? 1 : 0;
}

int CRecordList::OnControlLButtonDown(unsigned, CPoint pt)
{
    if (!m_enabled) return 1;
    if (!m_rect.PtInRect(pt)) return 0;
    // The press itself says which row: a press without a move before it
    // (a touch, a test, the first click after a scroll) still selects.
    const int row = RowAt(pt);
    m_hover = row;
    const bool changed = row != m_selected;
    m_selected = row;
    if (row >= 0) {
        // The pause column, 300 to 420 from the control's left edge.
        if (pt.x >= m_rect.left + kDelayLeft && pt.x < m_rect.left + kDelayRight)
            ShowEdit();
        else
            HideEdit(0);
    }
    // Sent on every press inside the control, with -1 (as unsigned) when no row was hit.
    SendMessageW(1, unsigned(row), 0);
    if (changed) Repaint();
    return 1;
}

int CRecordList::OnControlLButtonUp(unsigned, CPoint) { return 0; }
int CRecordList::OnControlLButtonDblClk(unsigned, CPoint) { return 0; }

int CRecordList::OnControlRButtonUp(unsigned, CPoint pt)
{
    if (!m_enabled) return 0;
    const int row = m_rect.PtInRect(pt) ? RowAt(pt) : -1;
    m_hover = row;
    const bool changed = row != m_selected;
    m_selected = row;
    // A release over no row clears the selection but sends nothing.
    if (row >= 0) SendMessageW(5, unsigned(row), 0);
    if (changed) Repaint();
    return row >= 0 ? 1 : 0;
}

int CRecordList::OnControlScroll(int, unsigned down, CPoint)
{
    // Rows that fit: 0, so the event is left to others.
    if (!m_vbar || GetItemCount() * m_itemHeight <= m_rect.Height()) return 0;
    const int step = kWheelRows * 10;  // ten rows of the bar's default step
    const int before = m_vbar->GetScrollPos();
    // Clamped to the bar's range; e.g. position 350 in range 410 scrolled down gives 410, not 450.
    const int after = std::clamp(before + (down ? step : -step), 0, m_vbar->GetScrollRange());
    if (after != before) {
        m_vbar->SetScrollPos(after);
        m_vbar->UpdateControl(1, 0);
        // The edit's rect was placed for the old row position, so any real scroll ends it.
        HideEdit(1);
        Repaint();
    }
    return 1;
}

int CRecordList::OnControlWheel(int, CPoint)
{
    // Not by parts of a turn: the window hands over whole notches
    // (OnControlScroll).
    return 0;
}

int CRecordList::SetControlFocus(int focus)
{
    if (!m_enabled) return 0;
    if (focus) return 1;
    // The edit taking the keyboard focus from the list is not an end.
    if (m_edit && m_manager && m_manager->GetFocusControl() == m_edit && m_edit->IsEditing()) return 1;
    HideEdit(1);
    Repaint();
    return 1;
}

void CRecordList::ShowEdit()
{
    // Needs a hovered row too; a left press sets both to the pressed row.
    if (!m_editEnabled || !m_enabled || m_selected < 0 || m_hover < 0) return;
    CRect row;
    int delay = 0;
    {
        std::lock_guard lock(m_lock);
        if (!Valid(m_selected)) return;
        row = ScreenRect(m_selected);
        delay = m_items[size_t(m_selected)]->delay;
    }
    // The selected row is scrolled out of the drawn range: no edit.
    if (row.IsRectEmpty()) return;
    // Set before the edit shows, so the draw leaves this row's pause text out.
    m_editIndex = m_selected;
    const int font = GetFontSize();
    // Centred in the row; e.g. row top 141, height 41, font 14 gives 141 + 13 - 3 = 151, and the
    // edit spans 151 to 168.
    const int top = row.top + (m_itemHeight - font) / 2 - 3;
    const CRect area(m_rect.left + kDelayLeft, top, m_rect.left + kDelayRight, top + font + 3);
    if (!m_edit) {
        m_edit = new MEdit(this, kEditId, area);
        if (m_manager) m_edit->SetManager(m_manager);
        AddChild(m_edit);
        m_edit->SetNumberOnly(1);
        m_edit->SetLimitText(kEditLimit);
        m_edit->SetEditBKColor(kEditBack);
        m_edit->SetTextColor(0xFFFFFFFFu);
    }
    m_edit->SetFont(GetFontFace(), font, GetFontStyle());
    m_edit->SetControlRect(area);
    m_edit->SetEditText(QString::number(delay));
    m_edit->SetControlVisible(1);
    m_edit->ShowEdit();  // caret at the end, keyboard focus
    Repaint();
}

void CRecordList::HideEdit(int force)
{
    if (!force && m_editIndex == m_selected) return;
    const int index = m_editIndex;
    // Cleared first, so the re-entrant call from the edit's end finds index -1 and returns.
    m_editIndex = -1;
    if (!m_edit || index < 0) return;
    // The edit's own end (29) comes back here with nothing left to do.
    m_edit->HideEdit();
    CString text = m_edit->GetEditText();
    if (text.isEmpty()) text = QString::number(kEmptyDelay);
    const int delay = text.toInt();  // not a number: 0
    bool changed = false;
    {
        std::lock_guard lock(m_lock);
        if (Valid(index) && m_items[size_t(index)]->delay != delay) {
            m_items[size_t(index)]->delay = delay;
            changed = true;
        }
    }
    m_edit->SetControlVisible(0);
    if (m_manager && m_manager->GetFocusControl() == m_edit) m_manager->StoreFocusControl(nullptr);
    // Only a pause that really changed is reported.
    if (changed) SendMessageW(29, 0, index);
    Repaint();
}

long CRecordList::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    if (m_edit && id == kEditId) {
        // Enter, Escape or a lost focus ended the edit: commit it.
        if (code == 29 && m_editIndex >= 0) HideEdit(1);
        return 0;
    }
    // Code 8 from children 1 or 2 repaints the list, then still goes to the panel.
    if ((id == 1 || id == 2) && code == 8) Repaint();
    return MPanel::OnMessage(id, code, wParam, lParam);
}

}  // namespace OXA
