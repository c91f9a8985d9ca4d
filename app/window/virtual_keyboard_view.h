#pragma once
// The picture in the virtual keyboard window: the simulated keyboard the
// program has chosen, each key filled with the colour its LED shows now, a
// dark body, key labels (centred, one size per key size, dark or light for
// the key's colour), the screen (on models with one) and a status
// line. The window's tick only asks for a repaint; the paint reads the LEDs
// once and draws from geometry and labels prepared when the keyboard or the
// size changes.
#include <QImage>
#include <chrono>
#include <vector>

#include "oxa/core/control.h"
#include "oxa/core/text_fit.h"
#include "sim/sim_backend.h"

class DeviceLinkSide;

class VirtualKeyboardView : public OXA::MControl {
public:
    VirtualKeyboardView(OXA::MObject* parent, unsigned id, OXA::CRect rect, DeviceLinkSide& side);

    void DrawControl(OXA::HDC& hdc, OXA::CRect paint) override;
    int OnControlTimer() override;
    void SetControlRect(OXA::CRect rect) override;
    // A click on a key presses it on the simulated keyboard (the right
    // button: on the Fn layer).
    int OnControlLButtonUp(unsigned flags, OXA::CPoint pt) override;
    int OnControlRButtonUp(unsigned flags, OXA::CPoint pt) override;

    // Where a key of the keyboard shown is drawn, in window coordinates;
    // empty when that keyboard has no such key.
    OXA::CRect KeyRect(int keyCode);
    // What the status line says of the keyboard shown: its connections and
    // effect, or why it is dark (language texts).
    QString CurrentStateText();
    // The settings the keyboard holds (locks, Fn switch, sleep and response
    // time), as the second status line shows them.
    QString CurrentSettingsText();

private:
    struct ShownKey {
        int code = 0;
        int light = 0;  // light position; 0: the key has no LED
        QRectF rect;    // window coordinates
        OXA::FittedText label;  // fitted to labelBox when laid out
        QRectF labelBox;
    };
    struct ScreenFrames {
        int slot = 0;
        int images = -1;  // SimKeyboardStatus::screenImages they were decoded at
        std::vector<QImage> frames;
        std::vector<int> delaysMs;  // how long each frame stays
        int64_t cycleMs = 0;
    };

    // The device type to show: the one chosen in the program, else the one
    // the simulator was started with.
    int FollowedDeviceType() const;
    // Reads the layout and lays the keys out when the keyboard or the size changed.
    void Prepare();
    void LayOut();
    int Press(OXA::CPoint pt, bool fn);
    void DrawScreen(QPainter& p, const SimKeyboardStatus& status);
    void DecodeScreen(int keyboard, int slot, int images);
    QString StateText(const SimKeyboardStatus& status) const;

    DeviceLinkSide& m_side;
    int m_deviceType = -1;
    bool m_rgb = true;
    CString m_name;
    bool m_hasScreen = false;
    int m_screenWidth = 0, m_screenHeight = 0, m_screenHead = 0, m_screenFrames = 0;
    std::vector<int> m_keyCodes;  // layout order, with the layout rects below
    std::vector<QRectF> m_layoutRects;
    std::vector<int> m_layoutLights;
    std::vector<QString> m_layoutLabels;
    QRectF m_layoutBody;  // picture area in layout pixels

    OXA::CRect m_laidOutFor;  // control rect the geometry below belongs to
    std::vector<ShownKey> m_keys;
    QRectF m_body, m_screenPanel, m_screenRect, m_statusRect, m_settingsRect;
    // The factory-reset notice: shown for a while after the keyboard took a
    // ResetAll (UI thread only).
    int m_seenResets = -1;
    std::chrono::steady_clock::time_point m_resetNoticeUntil{};
    double m_scale = 1;
    ScreenFrames m_screen;
};
