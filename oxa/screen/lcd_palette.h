#pragma once
// A hue bar with a white circle as the marker and, below it, nine shades of
// the marker's hue from light to dark; the chosen shade is outlined and is
// the selected colour. A press on the bar moves the marker, a press on a
// shade chooses it.
#include "oxa/core/control_font.h"

namespace OXA {

class OXA_API LCDPalette : public MControlFont {
public:
    static constexpr int kShades = 9;
    static constexpr int kShadeLevels[kShades] = {190, 175, 150, 125, 100, 75, 50, 25, 10};

    LCDPalette(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~LCDPalette() override;

    COLORREF GetSelectColor() const;
    // Moves the marker to the colour's hue and chooses the nearest shade.
    void SetSelectColor(COLORREF colour);
    int GetMarker() const { return m_marker; }
    int GetShade() const { return m_shade; }

    void DrawControl(HDC& hdc, CRect paint) override;
    int OnControlLButtonDown(unsigned flags, CPoint pt) override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int OnControlLButtonUp(unsigned flags, CPoint pt) override;

private:
    QRgb ShadeColour(int shade) const;
    bool PressAt(CPoint pt);

    int m_marker = 180;
    int m_shade = 4;
    bool m_dragging = false;
};

}  // namespace OXA
