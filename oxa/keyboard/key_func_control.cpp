/*
 * A panel of clickable function items whose rectangles, texts and icons come from a fixed
 * definition table; InitItemInfo builds them and later calls change their text or which one is
 * checked. Painting renders all items into a cached image: the checked item is filled with the
 * selection colour, the hovered and current ones get an inner frame and a one pixel shift. Mouse
 * moves track the hovered item and show a tooltip once per stay for items with itemData above 499;
 * a press makes the hovered item current and reports code 1 with its index. The items and the
 * three indices are guarded by a recursive lock, and notifications from children are handed
 * straight to the owner.
 */
#include "oxa/keyboard/key_func_control.h"

#include <QPainter>

#include "oxa/core/manager.h"
#include "oxa/core/paint_manager.h"
#include "oxa/core/render.h"
#include "oxa/keyboard/key_func_items.h"

namespace OXA {

KeyFuncControl::KeyFuncControl(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible)
{
}

KeyFuncControl::~KeyFuncControl() = default;

void KeyFuncControl::InitControl(PaintManager* manager)
{
    MPanel::InitControl(manager);
    // The rectangle is applied again once the paint manager is set, so any layout in
    // SetControlRect runs against it.
    SetControlRect(m_rect);
}

void KeyFuncControl::SetControlRect(CRect rect)
{
    // The bars along the edges stay hidden: the items never overflow.
    MPanel::SetControlRect(rect);
}

KeyFuncControl::Item KeyFuncControl::MakeItem(int itemData, const CString& text, CRect rect, const CString& iconPath)
{
    Item item;
    item.itemData = itemData;
    item.text = text;
    item.rect = rect;
    if (!iconPath.isEmpty()) {
        // Icon paths are taken relative to the skin folder; an icon that fails to load is dropped,
        // so the item is drawn with its text instead.
        auto icon = std::make_unique<QImage>(Manager::GetSkinFolder() + iconPath);
        if (!icon->isNull())
            item.icon = std::move(icon);
    }
    return item;
}

void KeyFuncControl::InitItemInfo()
{
    // Icons are read before the lock: painting never waits on a file.
    int count = 0;
    // The table's length comes back through count.
    const KeyFuncItemDef* defs = KeyFuncItemDefs(count);
    std::vector<Item> items;
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        items.push_back(MakeItem(defs[i].itemData, QString::fromUtf16(defs[i].text), defs[i].rect,
                                 QString::fromUtf16(defs[i].iconPath)));
    std::lock_guard<std::recursive_mutex> lock(m_itemsLock);
    // The old items move into the local vector and are destroyed when the function returns, after
    // the lock guard declared later has already released the lock.
    m_items.swap(items);
    // All three indices point into the replaced vector, so they are reset to none.
    m_hover = m_current = m_checked = -1;
}

void KeyFuncControl::ClearItems()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemsLock);
    m_items.clear();
    m_hover = m_current = m_checked = -1;
}

void KeyFuncControl::SetItemDesc(int itemData, const CString& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemsLock);
    for (Item& item : m_items)
        if (item.itemData == itemData) {
            // Only the first item with this itemData is renamed.
            item.text = text;
            return;
        }
}

void KeyFuncControl::SetItemCheckByItemData(int itemData, int value2, int value3)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemsLock);
        m_checked = -1;
        // An itemData of 0 leaves nothing checked; otherwise an item is checked only when
        // itemData, value2 and value3 all match, and the first such item wins.
        if (itemData != 0)
            for (int i = 0; i < int(m_items.size()); ++i)
                if (m_items[i].itemData == itemData && m_items[i].value2 == value2 && m_items[i].value3 == value3) {
                    m_checked = i;
                    break;
                }
    }
    UpdateControl(1, 0);
}

bool KeyFuncControl::GetCurItemData(int&, int& itemData, int& value2, int& value3, CString& text)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemsLock);
    // Returns false and leaves every out argument untouched when no item is current.
    if (m_current < 0 || m_current >= int(m_items.size()))
        return false;
    const Item& item = m_items[m_current];
    itemData = item.itemData;
    value2 = item.value2;
    value3 = item.value3;
    text = item.text;
    return true;
}

int KeyFuncControl::GetItemCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemsLock);
    return int(m_items.size());
}

bool KeyFuncControl::GetItem(int index, int& itemData, CString& text, CRect& rect, bool& hasIcon)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemsLock);
    if (index < 0 || index >= int(m_items.size()))
        return false;
    itemData = m_items[index].itemData;
    text = m_items[index].text;
    rect = m_items[index].rect;
    // Reports whether an icon was loaded, not whether the definition named one.
    hasIcon = m_items[index].icon != nullptr;
    return true;
}

int KeyFuncControl::SetImage(const CString& path, int frames)
{
    frames = std::max(1, frames);
    QImage image(Manager::GetSkinFolder() + path);
    if (image.isNull())
        return 0;
    m_image = image;
    m_frames = frames;
    // Integer division: a 250 pixel strip of 3 frames gives 83 pixel frames, and the last pixel
    // column is never used.
    m_frameWidth = image.width() / frames;
    m_frameHeight = image.height();
    return 1;
}

void KeyFuncControl::SetBackgroundColour(ARGB colour)
{
    m_background = colour;
    UpdateControl(1, 0);
}

void KeyFuncControl::DrawControl(HDC& hdc, CRect)
{
    const int w = m_rect.Width(), h = m_rect.Height();
    if (w <= 0 || h <= 0 || !hdc.surface)
        return;
    // The items are rendered again only when m_update is clear or the size changed; otherwise the
    // cached image is shown as it is.
    if (!m_update || m_memImage.width() != w || m_memImage.height() != h) {
        UpdateMemDC(hdc, w, h);
        CopyBackgroundToFrame(hdc, 0);
        QPainter p(&m_memImage);
        p.setClipRect(0, 0, w, h);
        Render(p);
        ++m_renders;
    }
    DrawFrameFromCache(hdc, 0);
}

void KeyFuncControl::Render(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The fill is skipped when the top byte (alpha) of the colour is zero.
    if (m_background >> 24)
        p.fillRect(QRect(0, 0, m_rect.Width(), m_rect.Height()), QColor::fromRgba(m_background));
    const QColor select = QColor::fromRgba(Manager::GetSelectColor());
    const QColor outline = QColor::fromRgba(kItemOutline);
    const QColor textColour = QColor::fromRgba(m_textColor);
    QFont font = GetGDIFont();
    font.setBold(false);
    font.setItalic(false);
    p.setFont(font);
    std::lock_guard<std::recursive_mutex> lock(m_itemsLock);
    for (int i = 0; i < int(m_items.size()); ++i) {
        const Item& item = m_items[i];
        const QRect r = item.rect.ToQRect();
        if (r.isEmpty())
            continue;
        p.fillRect(r, i == m_checked ? select : QColor::fromRgba(kItemFill));
        p.setPen(outline);
        // The outline is shrunk by one pixel on the right and bottom so that it lies inside the
        // item's rectangle.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        const bool lifted = i == m_hover || i == m_current;
        if (lifted) {
            p.setPen(select);
            // The lifted frame lies one pixel inside the outline on every side.
            p.drawRect(r.adjusted(1, 1, 0, 0).adjusted(0, 0, -1, -1));
        }
        // Icon and text both move one pixel right and down on a lifted item.
        const int shift = lifted ? 1 : 0;
        if (item.icon) {
            const int x = r.left() + (r.width() - kIconSize) / 2 + shift;
            const int y = r.top() + (r.height() - kIconSize) / 2 + shift;
            // Only the top-left kIconSize square of the icon is drawn, centred in the item.
            p.drawImage(QPoint(x, y), *item.icon, QRect(0, 0, kIconSize, kIconSize));
        } else {
            p.setPen(textColour);
            p.drawText(r.translated(shift, shift), Qt::AlignCenter | Qt::TextSingleLine, item.text);
        }
    }
}

long KeyFuncControl::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    // The children's notifications go to the owner unchanged.
    if (auto* parent = GetParantObject())
        return parent->OnBaseMessage(id, code, wParam, lParam);
    return 0;
}

int KeyFuncControl::HitLocked(CPoint local) const
{
    for (int i = 0; i < int(m_items.size()); ++i)
        if (m_items[i].rect.PtInRect(local))
            return i;
    return -1;
}

int KeyFuncControl::OnControlMouseMove(unsigned, CPoint pt)
{
    if (!m_enabled)
        return 0;
    const bool inside = m_rect.PtInRect(pt);
    const CPoint local(pt.x - m_rect.left, pt.y - m_rect.top);
    bool changed = false;
    CString tip;
    CRect tipRect;
    bool showTip = false, stays = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemsLock);
        const int before = m_hover;
        // The hover stays only while the pointer is inside the control and on the same item's
        // rectangle.
        stays = inside && m_hover >= 0 && m_hover < int(m_items.size()) && m_items[m_hover].rect.PtInRect(local);
        if (stays) {
            const Item& item = m_items[m_hover];
            // m_tooltipShown keeps the tip from being set again on each move over the same item.
            if (!m_tooltipShown && item.itemData > 499 && !item.text.isEmpty()) {
                showTip = true;
                tip = item.text;
                tipRect = item.rect;
                // The tip rectangle is moved from control coordinates to the parent's.
                tipRect.OffsetRect(m_rect.left, m_rect.top);
                m_tooltipShown = true;
            }
        } else {
            m_hover = inside ? HitLocked(local) : -1;
        }
        changed = m_hover != before;
        if (!stays)
            m_tooltipShown = false;
    }
    if (stays) {
        SetCursorEx(u"hand"_qs);
        // The cursor is only applied through the manager when a manager is attached and m_cursor
        // is not negative.
        if (m_manager && m_cursor >= 0)
            m_manager->SetCursor(m_cursor);
        if (showTip)
            SetTooltip(tip, tipRect);
        return 1;
    }
    SetCursorEx(u"arrow"_qs);
    if (m_manager && m_cursor >= 0)
        m_manager->SetCursor(m_cursor);
    // The tooltip is cleared only while this control owns it, so a tip from another control is
    // left alone.
    if (m_manager && m_manager->GetTooltipOwner() == this)
        ClearTooltip();
    if (changed)
        UpdateControl(1, 0);
    return inside ? 1 : 0;
}

int KeyFuncControl::OnControlLButtonDown(unsigned, CPoint)
{
    // A disabled control still takes the press, so nothing behind it sees the click.
    if (!m_enabled)
        return 1;  // swallowed without notification
    int hover = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemsLock);
        // A press off every item sets current to -1, which clears the lifted look from the
        // previous one.
        m_current = m_hover;
        hover = m_hover;
    }
    // The hovered index is sent as the first parameter; -1 for no item becomes the largest
    // unsigned value.
    SendMessageW(1, unsigned(hover), 0);
    UpdateControl(1, 0);
    return 1;
}

// Releases are never taken; all the work happens on the press.
int KeyFuncControl::OnControlLButtonUp(unsigned, CPoint) { return 0; }

// Scroll events over the control are always taken, so the page behind does not scroll.
int KeyFuncControl::OnControlScroll(int, unsigned, CPoint) { return 1; }

}  // namespace OXA
