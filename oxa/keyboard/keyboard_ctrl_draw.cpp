// Drawing of the keyboard picture: one cached frame holding the keys, the
// picture, the key names and the key frames of the current mode; the drag rectangle is
// drawn on the window after the frame is copied, so it never stales the
// cache.
#include <QPainter>
#include <QPen>
#include <algorithm>

#include "oxa/core/cap_labels.h"
#include "oxa/core/font_collection.h"
#include "oxa/core/manager.h"
#include "oxa/core/render.h"
#include "oxa/core/text_fit.h"
#include "oxa/keyboard/keyboard_ctrl.h"

namespace OXA {
namespace {

constexpr ARGB kCapBlue = 0xFF007ACCu;
constexpr ARGB kCapShadow = 0xFF505050u;
constexpr ARGB kLockFrame = 0xFFFF0000u;
constexpr ARGB kLightFrame = 0xFFFFFFFFu;
constexpr ARGB kSelectionRect = 0xFF4CFF29u;
constexpr int kCapFontSize = 10;
constexpr int kCapFontFloor = 7;  // names that need a smaller size go no smaller
constexpr int kIconBand = 20;  // the icon's top sits this far above the key's bottom

QColor Colour(ARGB c) { return QColor::fromRgba(c); }

}  // namespace

void KeyboardCtrl::DrawControl(HDC& hdc, CRect paint)
{
    const int w = m_rect.Width(), h = m_rect.Height();
    if (w <= 0 || h <= 0 || !hdc.surface)
        return;
    // Key records may have been changed by another thread since the last
    // render; that change alone makes the cached frame stale.
    const bool keysChanged = m_keysChanged.exchange(false, std::memory_order_acq_rel);
    CRect recoloured;
    {
        std::lock_guard<std::recursive_mutex> lock(m_keysLock);
        recoloured = TakeChangedKeys(paint);
    }
    if (!m_update || keysChanged || m_memImage.width() != w || m_memImage.height() != h) {
        UpdateMemDC(hdc, w, h);
        CopyBackgroundToFrame(hdc, 0);
        QPainter p(&m_memImage);
        p.setClipRect(0, 0, w, h);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        RenderKeyboard(p);
    } else if (!recoloured.IsRectEmpty()) {
        // Only the recoloured keys: their part of the frame, on the
        // background this paint has just drawn beneath the control.
        QPainter p(&m_memImage);
        p.setClipRect(recoloured.ToQRect());
        p.setCompositionMode(QPainter::CompositionMode_Source);
        QRect under = recoloured.ToQRect();
        under.translate(m_rect.left, m_rect.top);
        p.drawImage(recoloured.ToQRect().topLeft(), *hdc.surface, under);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        RenderKeyboard(p);
    }
    DrawFrameFromCache(hdc, 0);
    if (m_mode == kModeLight && m_frameDragging)
        DrawSelectionRect(hdc);
}

void KeyboardCtrl::RenderKeyboard(QPainter& p)
{
    std::lock_guard<std::recursive_mutex> lock(m_keysLock);
    switch (m_mode) {
    case kModeCaps:
        DrawCaps(p);
        return;
    case kModeAssign: {
        if (m_picture.isNull())
            return;
        const ARGB selectColour = Manager::GetSelectColor();
        for (const auto& key : m_keys)
            MRender::DrawColor(p, GetRealRect(key->rect), key->check ? selectColour : m_keyboardColor);
        DrawPicture(p);
        DrawNames(p, [&](const KEY_INFO& key) { return key.check ? selectColour : m_keyboardColor; });
        DrawKeyFrame(p, m_hoverIndex, m_keyboardColor, 1);
        DrawKeyFrame(p, m_selectedIndex, m_keyboardColor, 1);
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (m_keys[i]->lockFlag)
                DrawKeyFrame(p, int(i), kLockFrame, 2);
        return;
    }
    case kModeLight:
    case kModeMusic: {
        if (m_picture.isNull())
            return;
        for (const auto& key : m_keys)
            MRender::DrawColor(p, GetRealRect(key->rect), ColorRefToArgb(key->color));
        DrawPicture(p);
        DrawNames(p, [](const KEY_INFO& key) { return ColorRefToArgb(key.color); });
        if (m_mode == kModeLight && m_frameSelect) {
            for (size_t i = 0; i < m_keys.size(); ++i)
                if (m_keys[i]->check)
                    DrawKeyFrame(p, int(i), kLightFrame, 1);
            DrawKeyFrame(p, m_hoverIndex, kLightFrame, 1);
            DrawKeyFrame(p, m_selectedIndex, kLightFrame, 1);
        }
        return;
    }
    default:
        return;  // mode 20 and unknown modes: the background only
    }
}

void KeyboardCtrl::DrawNames(QPainter& p, const std::function<ARGB(const KEY_INFO&)>& fillOf)
{
    // A render of a few recoloured keys clips to them: the other names are
    // left alone.
    const QRect clip = p.hasClipping() ? p.clipBoundingRect().toAlignedRect() : QRect();
    const std::vector<FittedText>& fits = CapTexts();
    for (size_t i = 0; i < m_keys.size() && i < fits.size(); ++i) {
        const KEY_INFO& key = *m_keys[i];
        if (key.name.isEmpty())
            continue;
        const CRect r = GetRealRect(key.rect);
        if (!clip.isNull() && !clip.intersects(r.ToQRect()))
            continue;
        DrawName(p, CapTextBox(key, r), fits[i], fillOf(key));
    }
}

void KeyboardCtrl::DrawName(QPainter& p, CRect box, const FittedText& fit, ARGB fill) const
{
    const QRectF at(box.left, box.top, box.Width(), box.Height());
    const ARGB colour = CapLabelColour(fill);
    if (colour == kCapLabelLight) {
        // A light name keeps its shadow, a pixel right and down.
        p.setPen(Colour(kCapShadow));
        DrawFittedText(p, at.translated(1, 1), fit, Qt::AlignCenter);
    }
    p.setPen(Colour(colour));
    DrawFittedText(p, at, fit, Qt::AlignCenter);
}

void KeyboardCtrl::DrawPicture(QPainter& p) const
{
    // The area of the picture's own size from its top-left corner: a picture
    // of another size is cut or left short, never scaled.
    const QRect source = QRect(0, 0, m_pictureWidth, m_pictureHeight).intersected(m_picture.rect());
    if (m_picture.isNull() || source.isEmpty())
        return;
    p.drawImage(QPoint(m_offsetX, m_offsetY), m_picture, source);
}

void KeyboardCtrl::DrawKeyFrame(QPainter& p, int index, ARGB colour, int width) const
{
    const KEY_INFO* key = KeyAt(index);
    if (!key)
        return;
    const CRect r = GetRealRect(key->rect);
    if (r.Width() < 2 * width || r.Height() < 2 * width)
        return;
    // Along the key's edge pixels, inside its rect, pixel-exact.
    const QColor c = Colour(colour);
    const int w = r.Width(), h = r.Height();
    p.fillRect(r.left, r.top, w, width, c);
    p.fillRect(r.left, r.bottom - width, w, width, c);
    p.fillRect(r.left, r.top, width, h, c);
    p.fillRect(r.right - width, r.top, width, h, c);
}

const QFont& KeyboardCtrl::CapFont()
{
    if (!m_hasCapFont) {
        m_capFont = MakeFont(GetFontFamily(), int(kCapFontSize * m_scale), m_fontStyle);
        m_hasCapFont = true;
    }
    return m_capFont;
}

void KeyboardCtrl::DrawCaps(QPainter& p)
{
    const std::vector<FittedText>& fits = CapTexts();
    for (size_t i = 0; i < m_keys.size(); ++i) {
        const KEY_INFO& key = *m_keys[i];
        CRect r = GetRealRect(key.rect);
        CRect fill = r;
        fill.DeflateRect(1, 1);
        MRender::DrawColor(p, fill, kCapBlue);
        DrawCap(p, key, r, i < fits.size() ? fits[i] : FittedText());
    }
}

CRect KeyboardCtrl::CapTextBox(const KEY_INFO& key, CRect r)
{
    // Inside the cap's fill (one pixel in), a pixel of air on each side, and
    // the shadow's pixel to the right and below kept free; above the icon
    // band when the cap has an icon.
    CRect box(r.left + 2, r.top + 2, r.right - 3, r.bottom - 3);
    if (key.icon)
        box.bottom = std::min(box.bottom, r.bottom - kIconBand);
    return box;
}

const std::vector<FittedText>& KeyboardCtrl::CapTexts()
{
    // Fitted again only when a name, a box or the font changed: a render
    // compares, it measures and shapes nothing.
    const QFont& font = CapFont();
    bool same = m_capTexts.font == font && m_capTexts.names.size() == m_keys.size();
    for (size_t i = 0; same && i < m_keys.size(); ++i)
        same = m_capTexts.names[i] == m_keys[i]->name &&
               m_capTexts.boxes[i] == CapTextBox(*m_keys[i], m_keys[i]->rect).Size();
    if (same)
        return m_capTexts.fits;
    m_capTexts.font = font;
    m_capTexts.names.clear();
    m_capTexts.boxes.clear();
    std::vector<CapLabel> labels;
    labels.reserve(m_keys.size());
    for (const auto& key : m_keys) {
        const CSize box = CapTextBox(*key, key->rect).Size();
        m_capTexts.names.push_back(key->name);
        m_capTexts.boxes.push_back(box);
        labels.push_back({QSizeF(std::max(0, box.cx), std::max(0, box.cy)), key->name});
    }
    m_capTexts.fits = FitCapLabels(font, labels, std::min(kCapFontFloor, font.pixelSize()));
    return m_capTexts.fits;
}

void KeyboardCtrl::DrawCap(QPainter& p, const KEY_INFO& key, CRect r, const FittedText& fit)
{
    if (!key.icon) {
        DrawName(p, CapTextBox(key, r), fit, kCapBlue);
        return;
    }
    const int x = r.left + (r.Width() - key.iconWidth) / 2;
    if (key.name.isEmpty()) {
        p.drawImage(QPoint(x, r.top + (r.Height() - key.iconHeight) / 2), *key.icon);
        return;
    }
    DrawName(p, CapTextBox(key, r), fit, kCapBlue);
    p.drawImage(QPoint(x, r.bottom - kIconBand), *key.icon);
}

CRect KeyboardCtrl::GetCapTextBox(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_keysLock);
    const KEY_INFO* key = KeyAt(index);
    if (!key)
        return CRect();
    CRect box = CapTextBox(*key, GetRealRect(key->rect));
    box.OffsetRect(m_rect.left, m_rect.top);
    return box;
}

FittedText KeyboardCtrl::GetCapText(int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_keysLock);
    if (!KeyAt(index))
        return FittedText();
    const std::vector<FittedText>& fits = CapTexts();
    return size_t(index) < fits.size() ? fits[size_t(index)] : FittedText();
}

void KeyboardCtrl::DrawSelectionRect(HDC& hdc) const
{
    CRect r(m_dragStart.x, m_dragStart.y, m_dragPoint.x, m_dragPoint.y);
    r.NormalizeRect();
    QPainter* p = hdc.painter;
    if (!p || r.IsRectEmpty())
        return;
    p->save();
    p->setClipRect(m_rect.ToQRect(), Qt::IntersectClip);
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(QPen(Colour(kSelectionRect), 2, Qt::DotLine, Qt::FlatCap, Qt::MiterJoin));
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRectF(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2));
    p->restore();
}

}  // namespace OXA
