// Drawing of the per-key lighting editor: one cached picture (keys lit at
// their levels, the keyboard picture over them, the key frames), rendered
// over a kept copy of the window's pixels under the control. The drag
// rectangle is drawn on the window after the copy, so it never stales the
// cache.
#include <QPainter>
#include <QPen>
#include <cstdlib>

#include "oxa/core/render.h"
#include "oxa/keyboard/custom_light_mode.h"

namespace OXA {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr QRgb kFrame = 0xFFFFFFFFu;
constexpr QRgb kDragRect = 0xFF4CFF29u;

// The key's colour at its level, as black under the colour at alpha = level.
QRgb Lit(uint32_t colour, int level)
{
    const int a = std::clamp(level, 0, 255);
    auto channel = [a](uint32_t c) { return int((c & 0xFF) * uint32_t(a) + 127) / 255; };
    return qRgb(channel(colour), channel(colour >> 8), channel(colour >> 16));
}

}  // namespace

CRect CustomLightMode::ScreenRect(const KEYITEM_INFO& key) const
{
    CRect r = key.rect;
    r.OffsetRect(m_offsetX + m_rect.left, m_offsetY + m_rect.top);
    return r;
}

void CustomLightMode::DrawControl(HDC& hdc, CRect)
{
    const int w = m_rect.Width(), h = m_rect.Height();
    if (w <= 0 || h <= 0 || !hdc.surface) return;
    bool render = m_contentChanged.exchange(false);
    if (!render) {
        // A key's colour or level set by an operation that asks no repaint
        // (or by another thread) also makes the cached picture stale.
        Guard lock(m_keysLock);
        render = DiffersFromShown();
    }
    if (!m_update || m_memImage.width() != w || m_memImage.height() != h) {
        // A new cache (or the manager asked for one): the pixels under the
        // control are kept once, as the layer every render starts from.
        UpdateMemDC(hdc, w, h);
        m_under = hdc.surface->copy(m_rect.ToQRect());
        if (m_under.format() != QImage::Format_ARGB32_Premultiplied)
            m_under = m_under.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        render = true;
    }
    if (render) {
        QPainter p(&m_memImage);
        Render(p);
    }
    DrawFrameFromCache(hdc, 0);
    if (m_dragActive && hdc.painter) {
        QPen pen(QColor::fromRgba(kDragRect), 2, Qt::DotLine);
        hdc.painter->save();
        hdc.painter->setPen(pen);
        hdc.painter->setBrush(Qt::NoBrush);
        hdc.painter->drawRect(std::min(m_dragStart.x, m_dragEnd.x), std::min(m_dragStart.y, m_dragEnd.y),
                              std::abs(m_dragEnd.x - m_dragStart.x), std::abs(m_dragEnd.y - m_dragStart.y));
        hdc.painter->restore();
    }
}

void CustomLightMode::Render(QPainter& p)
{
    ++m_renders;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, m_under);
    Guard lock(m_keysLock);
    for (size_t i = 0; i < m_keys.size(); ++i) m_shown[i] = uint64_t(m_keys[i]->colour) << 32 | uint32_t(m_keys[i]->level);
    if (m_picture.isNull()) return;
    auto local = [this](const KEYITEM_INFO& key) {
        QRect r = key.rect.ToQRect();
        r.translate(m_offsetX, m_offsetY);
        return r;
    };
    for (const KEYITEM_INFO* key : m_keys) p.fillRect(local(*key), QColor(Lit(key->colour, key->level)));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(QPoint(m_offsetX, m_offsetY), m_picture, QRect(0, 0, m_pictureWidth, m_pictureHeight));
    if (!m_frameSelect) return;
    p.setPen(QPen(QColor::fromRgba(kFrame), 1));
    p.setBrush(Qt::NoBrush);
    const int hover = m_hover, selected = m_selected;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (!m_keys[i]->check && int(i) != hover && int(i) != selected) continue;
        const QRect r = local(*m_keys[i]);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

}  // namespace OXA
