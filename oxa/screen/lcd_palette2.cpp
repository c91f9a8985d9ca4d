/*
 * Draws a hue bar along the control's bottom with the control's picture above it as a marker, and
 * keeps the marker's x offset in m_marker, from 0 to the control width. The selected colour is
 * derived from m_marker and the width on each call. Presses, drags and the wheel all move the
 * marker. A release reports code 2 only after a press that began inside the control.
 */
#include "oxa/screen/lcd_palette2.h"

#include <QPainter>
#include <algorithm>

#include "oxa/core/window_messages.h"
#include "oxa/screen/hsl_colour.h"

namespace OXA {

LCDPalette2::LCDPalette2(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, CString(), visible, 1, 1)
{
    m_frameCount = 1;
}

LCDPalette2::~LCDPalette2() = default;

COLORREF LCDPalette2::GetSelectColor() const
{
    const int width = std::max(1, m_rect.Width());
    // Integer division rounds to whole degrees: width 200 and marker 100 give 180 degrees, hue
    // 0.5.
    const QRgb c = HslToRgb((m_marker * 360 / width) / 360.0, 1, 0.5);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void LCDPalette2::SetSelectColor(COLORREF colour)
{
    const Hsl hsl = RgbToHsl(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    m_marker = std::clamp(int(hsl.h * m_rect.Width()), 0, m_rect.Width());
    UpdateControl(1, 0);
}

const QImage& LCDPalette2::Bar()
{
    const int width = m_rect.Width();
    // Rebuilt only when the width changes and is above 10; otherwise the cached image, possibly
    // still null, is returned. Column 10+k gets hue 360k/(width-10), and the first 10 columns stay
    // transparent.
    if (m_bar.width() != width && width > 10) {
        m_bar = QImage(width, kBarHeight, QImage::Format_ARGB32_Premultiplied);
        m_bar.fill(0);
        for (int k = 0; k <= width - 11; ++k) {
            const QRgb c = HslToRgb((360 * k / (width - 10)) / 360.0, 1, 0.5);
            for (int y = 0; y < kBarHeight; ++y)
                m_bar.setPixel(10 + k, y, c);
        }
    }
    return m_bar;
}

void LCDPalette2::DrawControl(HDC& hdc, CRect)
{
    if (!hdc.painter || m_rect.IsRectEmpty())
        return;
    QPainter& p = *hdc.painter;
    p.save();
    p.setClipRect(m_rect.ToQRect());
    p.drawImage(QPoint(m_rect.left, m_rect.bottom - kBarHeight), Bar());
    if (m_image) {
        const int fw = m_frameWidth > 0 ? m_frameWidth : m_image->width();
        const int fh = m_frameHeight > 0 ? m_frameHeight : m_image->height();
        // Only the top-left frame-sized region is drawn, with its bottom edge on the top of the
        // bar.
        p.drawImage(QPoint(m_rect.left + m_marker, m_rect.bottom - kBarHeight - fh), *m_image, QRect(0, 0, fw, fh));
    }
    p.restore();
}

void LCDPalette2::MoveMarkerTo(CPoint pt)
{
    // Takes 5 off the pointer x and clamps to 0..width; an unchanged marker skips the repaint.
    const int marker = std::clamp(pt.x - m_rect.left - 5, 0, m_rect.Width());
    if (marker == m_marker)
        return;
    m_marker = marker;
    UpdateControl(1, 0);
}

int LCDPalette2::OnControlLButtonDown(unsigned, CPoint pt)
{
    if (!m_rect.PtInRect(pt))
        return 0;
    const int x = pt.x - m_rect.left;
    // Tested before the marker moves: a press in the 20 pixels right of the marker starts a drag,
    // and any other press only jumps the marker.
    m_dragging = x >= m_marker && x < m_marker + 20;
    m_pressed = true;
    MoveMarkerTo(pt);
    return 1;
}

int LCDPalette2::OnControlMouseMove(unsigned flags, CPoint pt)
{
    if (m_dragging && (flags & MK_LBUTTON))
        MoveMarkerTo(pt);
    return m_rect.PtInRect(pt) ? 1 : 0;
}

int LCDPalette2::OnControlLButtonUp(unsigned, CPoint pt)
{
    // Both flags are cleared before the check, so a release outside still ends the drag.
    const bool pressed = m_pressed;
    m_pressed = false;
    m_dragging = false;
    if (!pressed || !m_rect.PtInRect(pt))
        return 0;
    SendMessageW(2, 0, 0);
    return 1;
}

int LCDPalette2::OnControlScroll(int, unsigned down, CPoint pt)
{
    if (!m_rect.PtInRect(pt))
        return 0;
    // Back for a turn towards the user.
    const int marker = std::clamp(m_marker + (down ? -2 : 2), 0, m_rect.Width());
    if (marker != m_marker) {
        m_marker = marker;
        UpdateControl(1, 0);
    }
    return 1;
}

}  // namespace OXA
