/*
 * Shows one picture (its first frame, one frame width across) with an optional title, for one
 * device. Show mode 1 puts the picture at the left with the title in a fixed box to its right over
 * an optional background fill; any other mode centres the picture above a name band at the bottom.
 * A status of 0 greys the title and drops any hover or press look. The mouse handlers move the
 * state between 0, 1 (hover) and 2 (pressed) and report code 1 on press and code 2 on a release
 * inside. Each state is drawn through a two-frame cache, the lifted frame offset by one pixel.
 */
#include "oxa/keyboard/device_ctrl.h"

#include <QPainter>
#include <algorithm>

#include "oxa/core/manager.h"
#include "oxa/core/render.h"

namespace OXA {
namespace {

constexpr int kNameBand = 30;         // show mode 0: the name's band under the picture
constexpr ARGB kGreyTitleMode0 = 0xFF808080u;
constexpr ARGB kGreyTitleMode1 = 0xFFC8C8C8u;
const CRect kMode1TitleBox(238, 60, 238 + 190, 60 + 30);  // relative to the control
constexpr int kMode1PictureLeft = 5;

}  // namespace

CDeviceCtrl::CDeviceCtrl(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, CString(), visible, 1, 1)
{
    // Holds 1 until SetImage succeeds, so a frame width taken from it never divides by zero.
    m_frameCount = 1;
}

CDeviceCtrl::~CDeviceCtrl() = default;

int CDeviceCtrl::SetImage(const CString& fullPath, int frames)
{
    QImage picture = MRender::LoadImage(Manager::NormalizePath(fullPath));
    if (picture.isNull())
        return 0;
    // A frame count of 0 or below counts as 1, so the picture is then used whole.
    frames = std::max(1, frames);
    m_picture = std::move(picture);
    // The picture is a strip of equal frames side by side: a 300 pixel wide image with 3 frames
    // gives 100 pixel frames, and only the first is drawn.
    m_pictureWidth = m_picture.width() / frames;
    m_pictureHeight = m_picture.height();
    m_frameCount = frames;
    m_imagePath = fullPath;
    // The old picture, path and sizes stay in place when loading fails, because the early return
    // above comes before any of them is assigned.
    UpdateControl(1, 0);
    return 1;
}

void CDeviceCtrl::SetDeviceStatus(int status)
{
    m_status = status;
    if (status == 0)
        m_state = 0;  // an inert control shows no hover or press
    UpdateControl(1, 0);
}

void CDeviceCtrl::SetShowMode(int mode)
{
    if (mode == m_showMode)
        return;
    m_showMode = mode;
    UpdateControl(1, 0);
}

void CDeviceCtrl::SetBackColor(ARGB color)
{
    if (color == m_backColor)
        return;
    m_backColor = color;
    // The background is only painted in show mode 1, so in other modes the new colour is stored
    // without a repaint.
    if (m_showMode == 1)
        UpdateControl(1, 0);
}

void CDeviceCtrl::DrawControl(HDC& hdc, CRect)
{
    // Hover and press show the frame drawn one pixel right and down; each
    // frame is rendered when it is first shown (over an animated background
    // the cache goes stale with every step, and the other frame is rarely
    // needed).
    const int frame = (m_state == 1 || m_state == 2) ? 1 : 0;
    // Frame 1 is passed on as the shift, which moves the whole drawing one pixel right and down;
    // frame 0 draws it in place.
    DrawCachedFrame(hdc, 2, frame, [this](QPainter& p, int shown, CRect dst) {
        p.setClipRect(dst.ToQRect(), Qt::IntersectClip);
        RenderFrame(p, dst, shown);
    });
}

void CDeviceCtrl::RenderFrame(QPainter& p, CRect frame, int shift)
{
    const bool sideBySide = m_showMode == 1;
    // A fully transparent background is skipped, leaving whatever CopyBackground-style caching put
    // behind the control visible.
    if (sideBySide && ArgbAlpha(m_backColor) != 0)
        p.fillRect(frame.ToQRect(), QColor::fromRgba(m_backColor));
    const int left = frame.left + shift, top = frame.top + shift;
    const int w = frame.Width(), h = frame.Height();
    const int pw = m_pictureWidth, ph = m_pictureHeight;
    auto drawPicture = [&](int x, int y) {
        if (!m_picture.isNull() && pw > 0 && ph > 0)
            p.drawImage(QPoint(x, y), m_picture, QRect(0, 0, pw, ph));
    };
    // With no title the picture is centred in the whole frame, in either show mode.
    if (m_title.isEmpty()) {
        drawPicture(left + (w - pw) / 2, top + (h - ph) / 2);
        return;
    }
    ARGB colour = m_textColor;
    if (m_status == 0)
        colour = sideBySide ? kGreyTitleMode1 : kGreyTitleMode0;
    if (sideBySide) {
        drawPicture(left + kMode1PictureLeft, top);
        CRect box = kMode1TitleBox;
        box.OffsetRect(left, top);
        MRender::DrawText(p, box, m_title, colour, GetGDIFont(), 0, 4);
    } else {
        // The picture is centred in the height left above the name band: with h = 120, kNameBand =
        // 30 and ph = 60 its top is (120 - 30 - 60) / 2 = 15.
        drawPicture(left + (w - pw) / 2, top + (h - kNameBand - ph) / 2);
        // The band starts 35 pixels above the bottom and is 30 high, which leaves 5 pixels below
        // the text.
        const CRect box(left, top + h - 35, left + w, top + h - 35 + kNameBand);
        MRender::DrawText(p, box, m_title, colour, GetGDIFont(), 1, 4);
    }
}

void CDeviceCtrl::SetState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    // A state change repaints with a different first argument from the content setters, so only
    // the frame choice changes.
    UpdateControl(0, 0);
}

int CDeviceCtrl::OnControlMouseMove(unsigned, CPoint pt)
{
    if (!TakesMouse())
        return 0;
    const bool inside = m_rect.PtInRect(pt);
    // While pressed the state is left alone, so the pressed look stays as the pointer drags in and
    // out.
    if (m_state != 2)
        SetState(inside ? 1 : 0);
    return inside ? 1 : 0;
}

int CDeviceCtrl::OnControlLButtonDown(unsigned, CPoint pt)
{
    if (!TakesMouse() || !m_rect.PtInRect(pt))
        return 0;
    SetState(2);
    // Code 1 goes out on every press inside, before any release.
    SendMessageW(1, 0, 0);
    return 1;
}

int CDeviceCtrl::OnControlLButtonUp(unsigned, CPoint pt)
{
    if (!TakesMouse())
        return 0;
    if (m_rect.PtInRect(pt)) {
        // The state goes back to 0 rather than 1 even though the pointer is still over the
        // control.
        SetState(0);
        SendMessageW(2, 0, 0);
        return 1;
    }
    // Released elsewhere: the pressed look must not stay.
    if (m_state == 2)
        SetState(0);
    return 0;
}

}  // namespace OXA
