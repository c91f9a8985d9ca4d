#pragma once
// The lightness bar of one hue: from white at the left, through the
// colour, towards black, for the hue and saturation of the last colour set.
// Dragging with the left button moves the marker (code 27 on every move);
// releasing picks the colour drawn under the pointer (code 2).
#include <QImage>

#include "oxa/core/control_font.h"

namespace OXA {

class OXA_API LCDPalette3 : public MControlFont {
public:
    static constexpr int kBarColumns = 200;
    static constexpr int kShownColumns = 160;
    static constexpr int kBarRows = 360;

    LCDPalette3(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~LCDPalette3() override;

    COLORREF GetSelectColor() const { return m_colour; }
    void SetSelectColor(COLORREF colour);
    void SetPalletHeight(int height);
    int GetPalletHeight() const { return m_palletHeight; }
    int GetHue() const { return m_hue; }
    int GetSaturation() const { return m_saturation; }
    int GetLightness() const { return m_lightness; }
    CPoint GetMarker() const { return m_marker; }

    void DrawControl(HDC& hdc, CRect paint) override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int OnControlLButtonDown(unsigned flags, CPoint pt) override;
    int OnControlLButtonUp(unsigned flags, CPoint pt) override;

private:
    void FillBar();
    // The bar stretched over the control, as drawn (made once per size and
    // colour).
    const QImage& Stretched();

    COLORREF m_colour = 255;
    int m_hue = 180;
    int m_saturation = 200;
    int m_lightness = 120;
    int m_palletHeight = 0;
    CPoint m_marker;
    QImage m_bar;        // 400 x 360, the first 200 columns used
    QImage m_stretched;  // the shown part over the control's size
    bool m_pressed = false;
};

}  // namespace OXA
