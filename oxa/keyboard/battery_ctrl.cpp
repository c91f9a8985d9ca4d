/*
 * Draws a battery gauge from up to three skin pictures and holds a level and charging flag that
 * another thread may set. SetImage and SetBatteryIcon load the pictures through the paint
 * manager's image cache via Load. SetBatteryInfo stores the values under m_infoLock and requests a
 * repaint. DrawControl copies them under the same lock, refreshes the tooltip when the clamped
 * level changed, and composes outline, partial level fill or charging picture into the memory
 * image before copying it out.
 */
#include "oxa/keyboard/battery_ctrl.h"

#include <QPainter>
#include <algorithm>

#include "oxa/core/paint_manager.h"
#include "oxa/keyboard/repaint_request.h"

namespace OXA {
namespace {
constexpr int kChargingGap = 5;  // between the outline and the charging picture
}

BatteryCtrl::BatteryCtrl(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, CString(), visible, 1, 1)
{
    m_fontSize = 14;
    m_frameCount = 1;
}

BatteryCtrl::~BatteryCtrl() = default;

BatteryCtrl::Picture BatteryCtrl::Load(const CString& relativePath, int frames)
{
    // Without a paint manager or a path nothing is loaded; the returned Picture has a null image,
    // which callers treat as failure.
    if (!m_manager || relativePath.isEmpty())
        return {};
    ImgResInfo* info = m_manager->AddImgResInfo(relativePath, std::max(1, frames));
    if (!info || !info->image)
        return {};
    return {info->image, info->frameWidth, info->frameHeight};
}

int BatteryCtrl::SetImage(const CString& relativePath, int frames)
{
    const Picture outline = Load(relativePath, frames);
    // A failed load keeps the previous outline and path and returns 0.
    if (!outline.image)
        return 0;
    m_outline = outline;
    m_imagePath = relativePath;
    return 1;
}

int BatteryCtrl::SetBatteryIcon(const CString& levelPicture, const CString& chargingPicture)
{
    // Each picture may fail on its own, leaving a null image that is simply not drawn; the call
    // still returns 1.
    m_levelPicture = Load(levelPicture, 1);
    m_chargingPicture = Load(chargingPicture, 1);
    // The warning fill is the level picture's shape in the warning colour,
    // made once.
    m_warningLevel = QImage();
    if (m_levelPicture.image) {
        m_warningLevel = m_levelPicture.image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter p(&m_warningLevel);
        // SourceIn keeps the destination's alpha and replaces its colour, so the warning fill has
        // the level picture's shape and its transparent pixels stay transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(m_warningLevel.rect(), QColor::fromRgba(kWarningColor));
    }
    return 1;
}

void BatteryCtrl::SetBatteryInfo(int level, int charging)
{
    {
        std::lock_guard<std::mutex> lock(m_infoLock);
        // Unchanged values skip the repaint. The request is made after the lock is released.
        if (level == m_level && charging == m_charging)
            return;
        m_level = level;
        m_charging = charging;
    }
    RequestRepaint(this, 1);
}

int BatteryCtrl::GetBatteryLevel() const
{
    std::lock_guard<std::mutex> lock(m_infoLock);
    return m_level;
}

int BatteryCtrl::IsCharging() const
{
    std::lock_guard<std::mutex> lock(m_infoLock);
    return m_charging;
}

void BatteryCtrl::SetTooltipFormat(const CString& format)
{
    m_tooltipFormat = format;
    // -1 equals no clamped level, so the next DrawControl rewrites the tooltip from this format.
    m_tooltipLevel = -1;
    if (format.isEmpty())
        SetTooltip(CString());
    else
        SetTooltip(format.arg(std::clamp(GetBatteryLevel(), 0, 100)));
}

void BatteryCtrl::DrawControl(HDC& hdc, CRect)
{
    const int w = m_rect.Width(), h = m_rect.Height();
    if (w <= 0 || h <= 0 || !hdc.surface)
        return;
    int level = 0, charging = 0;
    {
        std::lock_guard<std::mutex> lock(m_infoLock);
        level = m_level;
        charging = m_charging;
    }
    // The tooltip names the level drawn (set here, on the window's thread).
    const int named = std::clamp(level, 0, 100);
    // A misreported 150 is named as 100. The tooltip is only rebuilt when this number differs from
    // the last one set.
    if (!m_tooltipFormat.isEmpty() && named != m_tooltipLevel) {
        m_tooltipLevel = named;
        SetTooltip(m_tooltipFormat.arg(named));
    }
    // Rendered on every paint: the level may have changed on another thread.
    UpdateMemDC(hdc, w, h);
    CopyBackgroundToFrame(hdc, 0);
    {
        QPainter p(&m_memImage);
        p.setClipRect(0, 0, w, h);
        if (m_outline.image)
            p.drawImage(QPoint(0, 0), *m_outline.image, QRect(0, 0, m_outline.width, m_outline.height));
        if (m_levelPicture.image) {
            // A level outside 0..100 (a misreport) never draws past the picture.
            const int shown = std::clamp(charging ? kChargingLevel : level, 0, 100);
            // With a 40-pixel picture and level 55, fill is 55 * 40 / 100 = 22 pixels. While
            // charging, shown is kChargingLevel 0, so no fill is drawn.
            int fill = shown * m_levelPicture.width / 100;
            // The warning needs the tinted image, which only exists when the level picture loaded.
            // At width 40 and level 2, fill 0 is raised to 3; level 0 still draws nothing.
            const bool warning = !charging && level < kWarningLevel && !m_warningLevel.isNull();
            // A low level keeps a visible sliver of the warning colour.
            if (warning && shown > 0)
                fill = std::max(fill, std::min(3, m_levelPicture.width));
            if (fill > 0)
                p.drawImage(QPoint(0, 0), warning ? m_warningLevel : *m_levelPicture.image,
                            QRect(0, 0, fill, m_levelPicture.height));
        }
        if (charging && m_chargingPicture.image) {
            // Vertically centred. A picture taller than the control gets a negative y and is
            // clipped.
            const int y = int((h - m_chargingPicture.height) * 0.5);
            // Placed right of the outline's width plus kChargingGap; with no outline loaded that
            // width is 0, so x is 5.
            p.drawImage(QPoint(m_outline.width + kChargingGap, y), *m_chargingPicture.image,
                        QRect(0, 0, m_chargingPicture.width, m_chargingPicture.height));
        }
    }
    DrawFrameFromCache(hdc, 0);
}

}  // namespace OXA
