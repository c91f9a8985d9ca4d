/*
 * Builds a lightness bar for the last colour's hue and saturation, shows part of it stretched over
 * the control, and picks the colour from the drawn pixels. m_bar has a fixed size, and FillBar
 * refills it each time SetSelectColor changes the colour. Stretched scales the shown columns to
 * the control and caches the result until the size changes or FillBar clears it. m_pressed links a
 * press to the later moves and release, so dragging and picking happen only after a press inside
 * the control.
 */
#include "oxa/screen/lcd_palette3.h"

#include <QPainter>
#include <algorithm>

#include "oxa/core/window_messages.h"
#include "oxa/screen/hsl_colour.h"

namespace OXA {
namespace {

// A component of 0 is stored as 1.
QRgb NoZero(QRgb c)
{
    // Pure black, for example, becomes (1, 1, 1).
    return qRgb(std::max(1, qRed(c)), std::max(1, qGreen(c)), std::max(1, qBlue(c)));
}

}  // namespace

LCDPalette3::LCDPalette3(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, CString(), visible, 1, 1), m_bar(400, kBarRows, QImage::Format_RGB32)
{
    m_frameCount = 1;
    FillBar();
}

LCDPalette3::~LCDPalette3() = default;

void LCDPalette3::FillBar()
{
    // Columns 200 to 399 are never written and stay opaque black.
    m_bar.fill(0xFF000000u);
    QRgb columns[kBarColumns];
    for (int a = 0; a < kBarColumns; ++a)
        columns[a] = NoZero(HslToRgb(m_hue / 360.0, m_saturation / 200.0, (200 - a) / 200.0));
    for (int y = 0; y < kBarRows; ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_bar.scanLine(y));
        std::copy(columns, columns + kBarColumns, row);
    }
    // Cleared so that Stretched, which otherwise rebuilds only on a size change, picks up the new
    // colours.
    m_stretched = QImage();
}

const QImage& LCDPalette3::Stretched()
{
    const QSize size(m_rect.Width(), m_rect.Height());
    if (m_stretched.size() != size && !size.isEmpty())
        m_stretched = m_bar.copy(0, 0, kShownColumns, kBarRows)
                          .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_stretched;
}

void LCDPalette3::SetSelectColor(COLORREF colour)
{
    m_colour = colour;
    const Hsl hsl = RgbToHsl(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    m_hue = int(hsl.h * 360);
    m_saturation = int(hsl.s * 200);
    m_lightness = int(hsl.l * 200);
    // The marker goes back to the colour's own lightness on the bar.
    const int column = std::clamp(200 - m_lightness, 0, kShownColumns);
    m_marker = CPoint(column * m_rect.Width() / kShownColumns, m_rect.Height() / 2);
    FillBar();
    UpdateControl(1, 0);
}

void LCDPalette3::SetPalletHeight(int height)
{
    m_palletHeight = height;
    UpdateControl(1, 0);
}

void LCDPalette3::DrawControl(HDC& hdc, CRect)
{
    if (!hdc.painter || m_rect.IsRectEmpty())
        return;
    QPainter& p = *hdc.painter;
    p.drawImage(QPoint(m_rect.left, m_rect.top), Stretched());
    if (m_image) {
        const int fw = m_frameWidth > 0 ? m_frameWidth : m_image->width();
        const int fh = m_frameHeight > 0 ? m_frameHeight : m_image->height();
        p.save();
        p.setClipRect(m_rect.ToQRect());
        // The picture is offset by 4 so its point (4, 4) sits on the marker; only the top-left
        // frame-sized region is drawn.
        p.drawImage(QPoint(m_rect.left + m_marker.x - 4, m_rect.top + m_marker.y - 4), *m_image,
                    QRect(0, 0, fw, fh));
        p.restore();
    }
}

int LCDPalette3::OnControlLButtonDown(unsigned, CPoint pt)
{
    // A press only arms the control; the marker moves on the following drag or release.
    m_pressed = m_rect.PtInRect(pt);
    return m_pressed ? 1 : 0;
}

int LCDPalette3::OnControlMouseMove(unsigned flags, CPoint pt)
{
    if (!m_pressed || !(flags & MK_LBUTTON) || !m_rect.PtInRect(pt))
        return m_rect.PtInRect(pt) ? 1 : 0;
    m_marker = CPoint(pt.x - m_rect.left, pt.y - m_rect.top);
    UpdateControl(1, 0);
    SendMessageW(27, 0, 0);
    return 1;
}

int LCDPalette3::OnControlLButtonUp(unsigned, CPoint pt)
{
    const bool pressed = m_pressed;
    m_pressed = false;
    if (!pressed || !m_rect.PtInRect(pt))
        return 0;
    m_marker = CPoint(pt.x - m_rect.left, pt.y - m_rect.top);
    // The bar's pixel as drawn under the pointer (the marker is not part of
    // the colour).
    const QImage& bar = Stretched();
    // The bounds check also covers a null image, which an empty control leaves behind.
    if (bar.rect().contains(m_marker.x, m_marker.y)) {
        const QRgb c = bar.pixel(m_marker.x, m_marker.y);
        m_colour = RGB(qRed(c), qGreen(c), qBlue(c));
    }
    UpdateControl(1, 0);
    SendMessageW(2, 0, 0);
    return 1;
}

}  // namespace OXA
