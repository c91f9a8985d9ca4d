#include "oxa/screen/image_view_list.h"

#include <QPainter>
#include <algorithm>
#include <limits>

#include "oxa/core/manager.h"
#include "oxa/core/render.h"
#include "oxa/core/scroll_bar.h"
#include "oxa/core/window_messages.h"
#include "oxa/keyboard/repaint_request.h"
#include "oxa/screen/gif_frame_writer.h"
#include "oxa/screen/screen_fit.h"

namespace OXA {
namespace {

constexpr CSize kThumbSize{ImageViewList::kThumbBox.Width(), ImageViewList::kThumbBox.Height()};

// The delay badge and the area that reports a click on it, relative to a
// tile's right and bottom.
CRect BadgeRect(CRect tile) { return CRect(tile.right - 40, tile.bottom - 39, tile.right, tile.bottom - 19); }
CRect BadgeHitRect(CRect tile) { return CRect(tile.right - 40, tile.bottom - 39, tile.right - 1, tile.bottom - 20); }

}  // namespace

ImageViewList::ImageViewList(MObject* parent, unsigned id, CRect rect, int visible) : MPanel(parent, id, rect, visible)
{
    m_fontSize = 12;
}

ImageViewList::~ImageViewList() = default;

void ImageViewList::Changed()
{
    m_layoutStale = true;
    RequestRepaint(this, 1);
}

int ImageViewList::AddString(const CString& file, int delay, int frameId, const CString& name)
{
    // After the last item, whatever the count is when the lock is taken.
    return AddString(std::numeric_limits<int>::max() - 1, file, delay, frameId, name);
}

int ImageViewList::AddString(int index, const CString& file, int delay, int frameId, const CString& name)
{
    auto item = std::make_shared<ImageViewItem>();
    item->imageFile = file;
    item->editImageFile = file;
    item->delay = delay;
    item->frameId = frameId;
    item->frameName = name;
    // Decoded and fitted before the lock: painting never waits on a file.
    item->thumbnail = MakeThumbnail(file, kThumbSize, kFrameStripAspect);
    int at = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        at = std::clamp(index + 1, 0, int(m_items.size()));
        m_items.insert(m_items.begin() + at, std::move(item));
    }
    Changed();
    return at;
}

bool ImageViewList::DeleteItem(int index)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        if (index < 0 || index >= int(m_items.size()))
            return false;
        m_items.erase(m_items.begin() + index);
        m_select = -1;
        m_hover = -1;
    }
    Changed();
    return true;
}

void ImageViewList::DeleteAllItems()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        m_items.clear();
        m_select = -1;
        m_hover = -1;
    }
    Changed();
}

int ImageViewList::GetItemCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return int(m_items.size());
}

int ImageViewList::GetCurSel()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return m_select;
}

void ImageViewList::SetCurSel(int index)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        if (index < -1 || index >= int(m_items.size()))
            return;
        m_select = index;
    }
    RequestRepaint(this, 1);
}

template <typename Change>
bool ImageViewList::ChangeLocked(int index, Change change)
{
    if (index < 0 || index >= int(m_items.size()))
        return false;
    auto copy = std::make_shared<ImageViewItem>(*m_items[size_t(index)]);
    change(*copy);
    m_items[size_t(index)] = std::move(copy);
    return true;
}

CString ImageViewList::GetItemImageFile(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)]->imageFile : CString();
}

CString ImageViewList::GetItemEditImageFile(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)]->editImageFile : CString();
}

void ImageViewList::UpdateItemImageFile(int index, const CString& file)
{
    ScreenThumbnail thumbnail = MakeThumbnail(file, kThumbSize, kFrameStripAspect);
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        changed = ChangeLocked(index, [&](ImageViewItem& item) {
            item.editImageFile = file;
            if (!thumbnail.IsNull())
                item.thumbnail = std::move(thumbnail);
        });
    }
    if (changed)
        RequestRepaint(this, 1);
}

int ImageViewList::GetItemDelayTime(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)]->delay : 0;
}

void ImageViewList::SetItemDelayTime(int index, int delay)
{
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        changed = ChangeLocked(index, [delay](ImageViewItem& item) { item.delay = delay; });
    }
    if (changed)
        RequestRepaint(this, 1);
}

void ImageViewList::SetDelayTime(int delay)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        for (int i = 0; i < int(m_items.size()); ++i)
            ChangeLocked(i, [delay](ImageViewItem& item) { item.delay = delay; });
    }
    RequestRepaint(this, 1);
}

int ImageViewList::GetFrameID(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)]->frameId : 0;
}

CString ImageViewList::GetFrameItemName(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)]->frameName : CString();
}

std::vector<ImageViewList::ItemPtr> ImageViewList::GetImageViewItems()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return std::vector<ItemPtr>(m_items.begin(), m_items.end());
}

void ImageViewList::SetItemImage(const CString& hoverPicture, const CString& normalPicture)
{
    m_hoverPicture = MRender::LoadImage(Manager::NormalizePath(Manager::GetSkinFolder() + hoverPicture));
    m_normalPicture = MRender::LoadImage(Manager::NormalizePath(Manager::GetSkinFolder() + normalPicture));
    UpdateControl(1, 0);
}

int ImageViewList::GetHoverItem()
{
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    return m_hover;
}

CRect ImageViewList::GetTileRect(int index)
{
    CRect r = TileAt(index);
    r.OffsetRect(m_rect.left - GetHOffset(), m_rect.top);
    return r;
}

bool ImageViewList::SaveGIFImageFile(const CString& path, int width, int height)
{
    // The lock is held throughout, as the frames are read and encoded.
    std::lock_guard<std::recursive_mutex> lock(m_itemLock);
    GifFrameWriter writer;
    writer.Start(path, width, height);
    for (const auto& item : m_items)
        if (item)
            writer.AddFrame(item->imageFile, item->delay);
    return writer.Finish();
}

// --- layout and drawing -----------------------------------------------------------

CRect ImageViewList::TileAt(int index) const
{
    const int x = kTilePitch * index;
    return CRect(x, 10, x + kTileWidth, m_rect.Height());
}

int ImageViewList::HitLocked(CPoint content) const
{
    for (int i = std::max(0, m_firstVisible); i <= m_lastVisible && i < int(m_items.size()); ++i)
        if (TileAt(i).PtInRect(content))
            return i;
    return -1;
}

void ImageViewList::LayoutBars()
{
    m_layoutStale = false;
    int count = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        count = int(m_items.size());
    }
    m_contentWidth = count > 0 ? kTilePitch * (count - 1) + kTileWidth : 0;
    m_contentHeight = 0;
    const CRect rect = m_rect;
    if (m_hbar) {
        m_hbar->SetControlRect(CRect(rect.left, rect.bottom - m_barThickness, rect.right, rect.bottom));
        m_hbar->SetScrollRange(std::max(1, m_contentWidth));
        m_hbar->SetPage(rect.Width());
        m_hbar->SetControlVisible(m_contentWidth > rect.Width());
    }
    if (m_vbar)
        m_vbar->SetControlVisible(0);
    const int left = GetHOffset();
    m_firstVisible = std::max(0, left / kTilePitch);
    m_lastVisible = std::min(count - 1, (left + rect.Width()) / kTilePitch);
}

void ImageViewList::SetControlRect(CRect rect)
{
    m_rect = rect;
    LayoutBars();
}

void ImageViewList::RepaintTile(int index)
{
    if (index < 0)
        return;
    const CRect r = GetTileRect(index).Intersected(m_rect);
    if (!r.IsRectEmpty())
        UpdateControl(r, 0, 0);
}

void ImageViewList::DrawControl(HDC& hdc, CRect paint)
{
    if (!hdc.painter || m_rect.IsRectEmpty())
        return;
    if (m_layoutStale)
        LayoutBars();
    const CRect visible = m_rect.Intersected(paint.IsRectEmpty() ? m_rect : paint);
    if (visible.IsRectEmpty())
        return;
    QPainter& p = *hdc.painter;
    p.save();
    p.setClipRect(visible.ToQRect());
    const int offset = GetHOffset();
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        const int count = int(m_items.size());
        m_firstVisible = std::max(0, offset / kTilePitch);
        m_lastVisible = std::min(count - 1, (offset + m_rect.Width()) / kTilePitch);
        for (int i = m_firstVisible; i <= m_lastVisible; ++i) {
            CRect tile = TileAt(i);
            tile.OffsetRect(m_rect.left - offset, m_rect.top);
            if (tile.Intersects(visible))
                DrawTile(p, *m_items[size_t(i)], i, tile);
        }
    }
    p.restore();
}

void ImageViewList::DrawTile(QPainter& p, const ImageViewItem& item, int index, CRect tile)
{
    const QImage& back = index == m_select || index == m_hover ? m_hoverPicture : m_normalPicture;
    if (!back.isNull())
        p.drawImage(QPoint(tile.left, tile.top), back);
    const ScreenThumbnail& t = item.thumbnail;
    if (!t.IsNull()) {
        p.save();
        p.setClipRect(QRect(tile.left + kThumbBox.left, tile.top + kThumbBox.top, kThumbBox.Width(),
                            kThumbBox.Height()),
                      Qt::IntersectClip);
        p.drawImage(QPoint(tile.left + kThumbBox.left + t.placed.left, tile.top + kThumbBox.top + t.placed.top),
                    t.image);
        p.restore();
    }
    if (item.delay > 0) {
        const CRect badge = BadgeRect(tile);
        MRender::DrawRoundRectange(p, float(badge.left), float(badge.top), float(badge.Width()),
                                   float(badge.Height()), 6.0f, kBadgeColor);
        p.setFont(GetGDIFont());
        p.setPen(QColor::fromRgba(kTextColor));
        p.drawText(badge.ToQRect(), Qt::AlignCenter | Qt::TextSingleLine, QString::number(item.delay));
    }
}

// --- input ---------------------------------------------------------------------------

long ImageViewList::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam)
{
    if ((id == 1 || id == 2) && code == 8)
        UpdateControl(1, 0);
    return MPanel::OnMessage(id, code, wParam, lParam);
}

int ImageViewList::OnControlMouseMove(unsigned, CPoint pt)
{
    if (m_layoutStale)
        LayoutBars();
    const CPoint content(pt.x - m_rect.left, pt.y - m_rect.top);
    const bool inside = m_rect.PtInRect(CPoint(pt.x - GetHOffset(), pt.y - GetVOffset()));
    int old = -1, now = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        old = m_hover;
        m_hover = inside ? HitLocked(content) : -1;
        now = m_hover;
    }
    if (now != old) {
        RepaintTile(old);
        RepaintTile(now);
    }
    return inside ? 1 : 0;
}

int ImageViewList::OnControlLButtonDown(unsigned, CPoint)
{
    int old = -1, now = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        old = m_select;
        if (m_hover >= 0 && m_hover < int(m_items.size()))
            m_select = m_hover;
        now = m_select;
    }
    if (now != old) {
        RepaintTile(old);
        RepaintTile(now);
    }
    return 1;
}

int ImageViewList::OnControlLButtonUp(unsigned, CPoint pt)
{
    const CPoint content(pt.x - m_rect.left, pt.y - m_rect.top);
    if (!m_rect.PtInRect(CPoint(pt.x - GetHOffset(), pt.y - GetVOffset())))
        return 1;
    int selected = -1;
    bool badge = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        if (m_select < 0 || m_select >= int(m_items.size()))
            return 1;
        selected = m_select;
        badge = BadgeHitRect(TileAt(selected)).PtInRect(content);
    }
    SendMessageW(badge ? 9 : 2, unsigned(selected), 0);
    return 1;
}

int ImageViewList::OnControlLButtonDblClk(unsigned, CPoint pt)
{
    const CPoint content(pt.x - m_rect.left, pt.y - m_rect.top);
    int index = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        for (int i = 0; i < int(m_items.size()) && index < 0; ++i)
            if (TileAt(i).PtInRect(content))
                index = i;
    }
    if (index >= 0)
        SendMessageW(3, unsigned(index), 0);
    return 1;
}

int ImageViewList::OnControlRButtonUp(unsigned, CPoint pt)
{
    if (!m_rect.PtInRect(CPoint(pt.x - GetHOffset(), pt.y - GetVOffset())))
        return 0;
    int old = -1, index = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(m_itemLock);
        old = m_select;
        m_select = m_hover >= 0 && m_hover < int(m_items.size()) ? m_hover : -1;
        index = m_select;
    }
    if (old != index) {
        RepaintTile(old);
        RepaintTile(index);
    }
    SendMessageW(5, unsigned(index), 0);
    return 1;
}

int ImageViewList::OnControlWheel(int delta, CPoint)
{
    if (m_layoutStale)
        LayoutBars();
    if (!m_scrollEnabled || !OverflowsH() || !m_hbar)
        return 0;
    // Ten of the bar's line steps per notch, forward for a turn towards the
    // user (a part of a notch moves its part).
    const int rows = -10 * delta / WHEEL_DELTA;
    if (rows != 0 && m_hbar->ScrollRow(rows)) {
        LayoutBars();
        UpdateControl(1, 0);
        m_hbar->UpdateControl(1, 0);
    }
    return 1;
}

}  // namespace OXA
