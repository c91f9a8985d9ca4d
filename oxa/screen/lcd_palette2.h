#pragma once
// A hue bar along the bottom 20 pixels with the control's picture as a
// marker above it. Pressing moves the marker to the pointer (dragging it
// when the press hits the marker), releasing reports code 2; the wheel
// nudges the marker by 2 without a notification. The selected colour is the
// marker's hue at full saturation and half lightness.
#include <QImage>

#include "oxa/core/control_font.h"

namespace OXA {

class OXA_API LCDPalette2 : public MControlFont {
public:
    static constexpr int kBarHeight = 20;

    LCDPalette2(MObject* parent, unsigned id, CRect rect, int visible = 1);
    ~LCDPalette2() override;

    COLORREF GetSelectColor() const;
    // Moves the marker to the colour's hue.
    void SetSelectColor(COLORREF colour);
    int GetMarker() const { return m_marker; }
    bool IsDragging() const { return m_dragging; }

    void DrawControl(HDC& hdc, CRect paint) override;
    int OnControlMouseMove(unsigned flags, CPoint pt) override;
    int OnControlLButtonDown(unsigned flags, CPoint pt) override;
    int OnControlLButtonUp(unsigned flags, CPoint pt) override;
    int OnControlScroll(int kind, unsigned down, CPoint pt) override;

private:
    void MoveMarkerTo(CPoint pt);
    const QImage& Bar();

    int m_marker = 180;
    bool m_dragging = false;
    bool m_pressed = false;
    QImage m_bar;  // made once per width
};

}  // namespace OXA
