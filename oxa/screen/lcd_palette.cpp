/*
 * Draws a hue bar and a row of nine shades of the marked hue, and keeps only a hue in degrees
 * (m_marker, 0 to 360) and a shade index (m_shade). The selected colour is recomputed from these
 * two on each call and is never stored. Presses set one or the other, and SetSelectColor maps a
 * colour back to both; each change repaints the whole control.
 */
#include "oxa/screen/lcd_palette.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "oxa/core/window_messages.h"
#include "oxa/screen/hsl_colour.h"

namespace OXA {
namespace {

constexpr int kBarHeight = 20;
// Shade k starts at x 10+40k and is 39 wide, so shade 0 covers 10..48 and shade 1 starts at 50.
// The outline is the same column grown by 4 pixels above and below.
QRect ShadeRect(int k) { return QRect(10 + 40 * k, 35, 39, 16); }
QRect OutlineRect(int k) { return QRect(10 + 40 * k, 31, 39, 24); }

}  // namespace

LCDPalette::LCDPalette(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, CString(), visible, 1, 1)
{
}

LCDPalette::~LCDPalette() = default;

QRgb LCDPalette::ShadeColour(int shade) const
{
    // Shade 4 gives 100/200 = 0.5 lightness and shade 0 gives 0.95; out-of-range shades are
    // clamped to 0..8.
    return HslToRgb(m_marker / 360.0, 1, kShadeLevels[std::clamp(shade, 0, kShades - 1)] / 200.0);
}

COLORREF LCDPalette::GetSelectColor() const
{
    const QRgb c = ShadeColour(m_shade);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void LCDPalette::SetSelectColor(COLORREF colour)
{
    const Hsl hsl = RgbToHsl(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    m_marker = std::clamp(int(hsl.h * 360), 0, 360);
    const int level = int(hsl.l * 200);
    int best = 0;
    // Lightness 0.6 gives level 120, nearest 125, so shade 3; ties keep the lower index because
    // the test is strict.
    for (int k = 1; k < kShades; ++k)
        if (std::abs(kShadeLevels[k] - level) < std::abs(kShadeLevels[best] - level))
            best = k;
    m_shade = best;
    UpdateControl(1, 0);
}

void LCDPalette::DrawControl(HDC& hdc, CRect)
{
    if (!hdc.painter || m_rect.IsRectEmpty())
        return;
    QPainter& p = *hdc.painter;
    p.save();
    p.setClipRect(m_rect.ToQRect());
    p.translate(m_rect.left, m_rect.top);
    for (int i = 0; i <= m_rect.Width() - 21; ++i) {
        p.setPen(QColor::fromRgb(HslToRgb(i / 360.0, 1, 0.5)));
        p.drawLine(10 + i, 0, 10 + i, kBarHeight - 1);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    // The 18-pixel circle starting at m_marker+1 centres on x m_marker+10, the bar column of that
    // hue.
    p.drawEllipse(QRectF(m_marker + 1, 1, 18, 17));
    for (int k = 0; k < kShades; ++k)
        p.fillRect(ShadeRect(k), QColor::fromRgb(ShadeColour(k)));
    p.setPen(QPen(QColor::fromRgb(ShadeColour(m_shade)), 2));
    // Inset by 1 so the 2-pixel pen stays inside the outline rect.
    p.drawRoundedRect(QRectF(OutlineRect(m_shade)).adjusted(1, 1, -1, -1), 4, 4);
    p.restore();
}

bool LCDPalette::PressAt(CPoint pt)
{
    const int x = pt.x - m_rect.left, y = pt.y - m_rect.top;
    // Rows 0..19 are the bar; a press there also starts the drag that OnControlMouseMove
    // continues.
    if (y >= 0 && y < kBarHeight) {
        m_marker = std::clamp(x - 10, 0, 360);
        m_dragging = true;
        UpdateControl(1, 0);
        return true;
    }
    for (int k = 0; k < kShades; ++k)
        if (ShadeRect(k).contains(x, y)) {
            m_shade = k;
            UpdateControl(1, 0);
            return true;
        }
    return false;
}

int LCDPalette::OnControlLButtonDown(unsigned, CPoint pt)
{
    if (!m_rect.PtInRect(pt))
        return 0;
    // The press is claimed whenever it is inside the control, even if it hits neither the bar nor
    // a shade.
    PressAt(pt);
    return 1;
}

int LCDPalette::OnControlMouseMove(unsigned flags, CPoint pt)
{
    if (m_dragging && (flags & MK_LBUTTON)) {
        m_marker = std::clamp(pt.x - m_rect.left - 10, 0, 360);
        UpdateControl(1, 0);
    }
    return m_rect.PtInRect(pt) ? 1 : 0;
}

int LCDPalette::OnControlLButtonUp(unsigned, CPoint)
{
    m_dragging = false;
    return 1;
}

}  // namespace OXA
