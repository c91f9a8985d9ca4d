/*
 * Keeps a list of items behind a recursive mutex and paints them as fixed-pitch tiles in a
 * scrolled panel; it also forwards screen conversions to helper functions. Item calls change
 * m_items under m_itemLock, set m_layoutStale and request a repaint, and the next paint or mouse
 * move runs LayoutBars to size the scroll bar. DrawControl records the range of visible tiles, and
 * the mouse-move handler hit-tests only that range to track m_hover. A release over the hovered
 * tile makes it m_select. The delay list from the last conversion has its own mutex.
 */
#include "oxa/screen/lcd_view_list.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "oxa/core/manager.h"
#include "oxa/core/render.h"
#include "oxa/core/scroll_bar.h"
#include "oxa/keyboard/repaint_request.h"
#include "oxa/screen/frame_folder.h"
#include "oxa/screen/png_frame.h"
#include "oxa/screen/rgb565.h"
#include "oxa/screen/screen_fit.h"

namespace OXA {
namespace {

// kThumbBox is 169 by 100, so thumbnails are fitted into 169 x 100.
constexpr CSize kThumbSize{LCDViewList::kThumbBox.Width(), LCDViewList::kThumbBox.Height()};

}  // namespace

LCDViewList::LCDViewList(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible)
{
    m_fontSize = 14;
}

LCDViewList::~LCDViewList() = default;

// --- items -------------------------------------------------------------------

int LCDViewList::AddString(const CString& text, const CString& pictureFile, int frameCount, int layerId)
{
    Item item;
    item.text = text;
    item.textCopy = text;
    item.frameCount = frameCount;
    item.layerId = layerId;
    // Decoded and fitted before the lock: painting never waits on a file.
    item.thumbnail = MakeThumbnail(pictureFile, kThumbSize, kScreenListAspect);
    int index = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        // The returned index is the item's position at the time of the push; a later DeleteItem
        // can shift it.
        m_items.push_back(std::move(item));
        index = int(m_items.size()) - 1;
    }
    m_layoutStale = true;
    RequestRepaint(this, 1);
    return index;
}

void LCDViewList::DeleteItem(int index)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        // An out-of-range index is ignored without a repaint.
        if (index < 0 || index >= int(m_items.size()))
            return;
        m_items.erase(m_items.begin() + index);
        // Any deletion clears selection and hover, since the indices after the removed item shift
        // down by one.
        m_select = -1;
        m_hover = -1;
    }
    m_layoutStale = true;
    RequestRepaint(this, 1);
}

void LCDViewList::DeleteAllItems()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        m_items.clear();
        m_select = -1;
        m_hover = -1;
    }
    m_layoutStale = true;
    RequestRepaint(this, 1);
}

int LCDViewList::GetItemCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return int(m_items.size());
}

int LCDViewList::GetCurSel()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return m_select;
}

void LCDViewList::SetCurSel(int index)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        // -1 is accepted and clears the selection.
        if (index < -1 || index >= int(m_items.size()))
            return;
        m_select = index;
    }
    RequestRepaint(this, 1);
}

int LCDViewList::GetItemLEDId(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    // Out-of-range indices give 0, the same as an item whose layer id is 0.
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].layerId : 0;
}

void LCDViewList::SetItemLEDId(int index, int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    // No repaint, since the layer id is not drawn.
    if (index >= 0 && index < int(m_items.size()))
        m_items[size_t(index)].layerId = id;
}

void LCDViewList::SetItemLEDIdSelect(int id)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        // The first item with that layer id is selected; an unknown id leaves the selection as it
        // is.
        auto it = std::find_if(m_items.begin(), m_items.end(), [id](const Item& i) { return i.layerId == id; });
        if (it == m_items.end())
            return;
        m_select = int(it - m_items.begin());
    }
    RequestRepaint(this, 1);
}

int LCDViewList::GetItemFrameSize(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].frameCount : 0;
}

void LCDViewList::SetFrameSize(int index, int count)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        if (index < 0 || index >= int(m_items.size()))
            return;
        m_items[size_t(index)].frameCount = count;
    }
    RequestRepaint(this, 1);
}

int LCDViewList::GetCurImageFrameSize()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    // The nested GetItemFrameSize takes the lock again, which the recursive mutex allows; with no
    // selection (-1) the result is 0.
    return GetItemFrameSize(m_select);
}

void LCDViewList::SetFrameData(int index, const CString& pictureFile, int frameCount)
{
    // Decoded before the lock, as in AddString; if the index has become invalid in the meantime,
    // the thumbnail is dropped.
    ScreenThumbnail thumbnail = MakeThumbnail(pictureFile, kThumbSize, kScreenListAspect);
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        if (index < 0 || index >= int(m_items.size()))
            return;
        m_items[size_t(index)].thumbnail = std::move(thumbnail);
        m_items[size_t(index)].frameCount = frameCount;
    }
    RequestRepaint(this, 1);
}

CString LCDViewList::GetItemText(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].text : CString();
}

void LCDViewList::SetItemImage(const CString& hoverPicture, const CString& normalPicture)
{
    // Loaded on the calling thread without the item lock; a null result makes DrawTile skip the
    // tile background.
    m_hoverPicture = MRender::LoadImage(Manager::NormalizePath(Manager::GetSkinFolder() + hoverPicture));
    m_normalPicture = MRender::LoadImage(Manager::NormalizePath(Manager::GetSkinFolder() + normalPicture));
    UpdateControl(1, 0);
}

int LCDViewList::GetHoverItem()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return m_hover;
}

CRect LCDViewList::GetTileRect(int index)
{
    CRect r = TileAt(index);
    // Index 2 has content top 310, so with the control at top 100 and a scroll offset of 150 the
    // tile starts at y 260.
    r.OffsetRect(m_rect.left, m_rect.top - GetVOffset());
    return r;
}

// --- conversions ---------------------------------------------------------------

int LCDViewList::LoadGIFImageFile(const CString& file, const CString& folder)
{
    {
        // Cleared first so GetDelayTimes returns an empty list while the frames are being written.
        std::lock_guard<std::mutex> lock(m_delayLock);
        m_delays.clear();
    }
    FrameFolderResult result = WriteFrameFiles(file, folder);
    // Locked again only after the write, which runs without either lock.
    std::lock_guard<std::mutex> lock(m_delayLock);
    m_delays = std::move(result.delays);
    return result.frames;
}

std::vector<uint32_t> LCDViewList::GetDelayTimes()
{
    std::lock_guard<std::mutex> lock(m_delayLock);
    return m_delays;
}

bool LCDViewList::SavePNGImageFile(const QImage& image, const CString& path) { return SavePngFrame(image, path); }

bool LCDViewList::GetImageRGB565Data(const CString& file, unsigned char* out, int width, int height)
{
    return PackRgb565File(file, out, width, height);
}

bool LCDViewList::GetImageRGB565Data(const QImage& image, unsigned char* out, int width, int height)
{
    return PackRgb565(image, out, width, height);
}

// --- layout and drawing -----------------------------------------------------------

CRect LCDViewList::TileAt(int index) const
{
    const int y = kTilePitch * index;
    // Tiles are 131 pixels tall at a 150-pixel pitch, so the 19 pixels between tiles and the
    // 15-pixel side margins hit no item.
    return CRect(15, y + 10, m_rect.Width() - 15, y + 141);
}

int LCDViewList::HitLocked(CPoint content) const
{
    // The caller must hold m_itemLock. Only the range from the last layout or paint is searched,
    // and the size check covers items deleted since then.
    for (int i = std::max(0, m_firstVisible); i <= m_lastVisible && i < int(m_items.size()); ++i)
        if (TileAt(i).PtInRect(content))
            return i;
    return -1;
}

void LCDViewList::LayoutBars()
{
    // Cleared before counting, so an item added while this runs sets the flag again and the next
    // paint lays out once more.
    m_layoutStale = false;
    int count = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        count = int(m_items.size());
    }
    m_contentHeight = count > 0 ? kTilePitch * count : 0;
    m_contentWidth = 0;
    const CRect rect = m_rect;
    if (m_vbar) {
        m_vbar->SetControlRect(CRect(rect.right - m_barThickness, rect.top, rect.right, rect.bottom));
        // The range is at least 1, so an empty list still gets a valid scroll range.
        m_vbar->SetScrollRange(std::max(1, m_contentHeight));
        m_vbar->SetPage(rect.Height());
        m_vbar->SetControlVisible(m_contentHeight > rect.Height());
    }
    if (m_hbar)
        m_hbar->SetControlVisible(0);
    // The visible tiles, for hovering.
    const int top = GetVOffset();
    m_firstVisible = std::max(0, top / kTilePitch);
    // Offset 200 on a control 400 high gives tiles 1 to min(count-1, 4); an empty list gives -1,
    // so no tile is visible.
    m_lastVisible = std::min(count - 1, (top + rect.Height()) / kTilePitch);
}

void LCDViewList::SetControlRect(CRect rect)
{
    m_rect = rect;
    LayoutBars();
}

void LCDViewList::RepaintTile(int index)
{
    if (index < 0)
        return;
    // Clipped to the control, so a tile scrolled out of view requests nothing.
    const CRect r = GetTileRect(index).Intersected(m_rect);
    if (!r.IsRectEmpty())
        UpdateControl(r, 0, 0);
}

void LCDViewList::DrawControl(HDC& hdc, CRect paint)
{
    if (!hdc.painter || m_rect.IsRectEmpty())
        return;
    if (m_layoutStale)
        LayoutBars();
    // An empty paint rect means the whole control.
    const CRect visible = m_rect.Intersected(paint.IsRectEmpty() ? m_rect : paint);
    if (visible.IsRectEmpty())
        return;
    QPainter& p = *hdc.painter;
    p.save();
    p.setClipRect(visible.ToQRect());
    const int offset = GetVOffset();
    {
        // Drawing stays under the lock so an item cannot be erased between the range check and
        // DrawTile.
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        const int count = int(m_items.size());
        m_firstVisible = std::max(0, offset / kTilePitch);
        m_lastVisible = std::min(count - 1, (offset + m_rect.Height()) / kTilePitch);
        for (int i = m_firstVisible; i <= m_lastVisible; ++i) {
            CRect tile = TileAt(i);
            // Records the tile in unscrolled content coordinates, before the offset is applied.
            m_items[size_t(i)].itemRect = tile;
            tile.OffsetRect(m_rect.left, m_rect.top - offset);
            if (tile.Intersects(visible))
                DrawTile(p, m_items[size_t(i)], i, tile);
        }
    }
    p.restore();
}

void LCDViewList::DrawTile(QPainter& p, Item& item, int index, CRect tile)
{
    // The selected tile and the hovered tile share the hover picture.
    const QImage& back = index == m_select || index == m_hover ? m_hoverPicture : m_normalPicture;
    if (!back.isNull())
        p.drawImage(QPoint(tile.left, tile.top), back);
    const CRect box(tile.left + kThumbBox.left, tile.top + kThumbBox.top, tile.left + kThumbBox.right,
                    tile.top + kThumbBox.bottom);
    const ScreenThumbnail* shown = &item.thumbnail;
    if (item.frameCount == 0) {
        // The control's picture stands in for an empty animation; it is
        // fitted once and kept until the picture changes.
        if (m_image != m_emptySource) {
            m_emptySource = m_image;
            QImage first;
            if (m_image)
                first = m_image->copy(0, 0, m_frameWidth > 0 ? m_frameWidth : m_image->width(),
                                      m_frameHeight > 0 ? m_frameHeight : m_image->height());
            m_emptyThumbnail = MakeThumbnail(first, kThumbSize, kScreenListAspect);
        }
        shown = &m_emptyThumbnail;
    }
    if (!shown->IsNull()) {
        p.save();
        // The clip is narrowed to the tile so a thumbnail cannot paint over its neighbour.
        p.setClipRect(tile.ToQRect(), Qt::IntersectClip);
        p.drawImage(QPoint(box.left + shown->placed.left, box.top + shown->placed.top), shown->image);
        p.restore();
    }
    // A 20-pixel strip 22 pixels above the tile's bottom, 15 pixels in from each side. The label
    // uses the control's m_title and the frame count, not item.text.
    const QRect textRect(tile.left + 15, tile.bottom - 22, tile.Width() - 30, 20);
    if (textRect.width() > 0) {
        const QFont font = GetGDIFont();
        const QString text = QFontMetrics(font).elidedText(
            QStringLiteral("%1: %2").arg(m_title).arg(item.frameCount), Qt::ElideRight, textRect.width());
        p.setFont(font);
        p.setPen(QColor::fromRgba(kTextColor));
        p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

// --- input ---------------------------------------------------------------------------

long LCDViewList::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    // Messages with id 1 or 2 and code 8 repaint the whole control before the panel handles them.
    if ((id == 1 || id == 2) && code == 8)
        UpdateControl(1, 0);
    return MPanel::OnMessage(id, code, wParam, lParam);
}

int LCDViewList::OnControlMouseMove(unsigned, CPoint pt)
{
    if (m_layoutStale)
        LayoutBars();
    // pt carries the scroll offset: content coordinates once the control's
    // corner is taken off.
    const CPoint content(pt.x - m_rect.left, pt.y - m_rect.top);
    // Both scroll offsets are taken off the pointer before it is tested against the control rect.
    const bool inside = m_rect.PtInRect(CPoint(pt.x - GetHOffset(), pt.y - GetVOffset()));
    int old = -1, now = -1, layerId = 0;
    bool stays = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        old = m_hover;
        if (!inside) {
            m_hover = -1;
        } else if (m_hover >= 0 && m_hover < int(m_items.size()) && TileAt(m_hover).PtInRect(content)) {
            stays = true;
            layerId = m_items[size_t(m_hover)].layerId;
        } else {
            m_hover = HitLocked(content);
        }
        now = m_hover;
    }
    if (stays) {
        SendMessageW(11, unsigned(layerId), 0);
        return 1;
    }
    // Old and new tiles are repainted only when the hover changes; leaving the control clears it.
    if (now != old) {
        RepaintTile(old);
        RepaintTile(now);
    }
    return inside ? 1 : 0;
}

// Claims the press; the selection changes on release.
int LCDViewList::OnControlLButtonDown(unsigned, CPoint) { return 1; }

int LCDViewList::OnControlLButtonUp(unsigned, CPoint pt)
{
    const CPoint content(pt.x - m_rect.left, pt.y - m_rect.top);
    int index = -1, old = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        // The release must land on the tile currently hovered; otherwise nothing changes, though
        // the release is still claimed.
        if (m_hover < 0 || m_hover >= int(m_items.size()) || !TileAt(m_hover).PtInRect(content))
            return 1;
        old = m_select;
        m_select = m_hover;
        index = m_select;
    }
    RepaintTile(old);
    RepaintTile(index);
    SendMessageW(2, unsigned(index), 0);
    return 1;
}

int LCDViewList::OnControlLButtonDblClk(unsigned, CPoint pt)
{
    const CPoint content(pt.x - m_rect.left, pt.y - m_rect.top);
    int index = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        // Searches every item, not only the visible range, and takes the first tile containing the
        // point.
        for (int i = 0; i < int(m_items.size()) && index < 0; ++i)
            if (TileAt(i).PtInRect(content))
                index = i;
    }
    if (index >= 0)
        SendMessageW(3, unsigned(index), 0);
    return 1;
}

}  // namespace OXA
