/*
 * Draws the simulated keyboard live. Prepare reads the followed keyboard's layout file once per
 * device type, and LayOut scales its key rectangles and optional screen panel into the control. On
 * each redraw, which each timer tick requests, DrawControl paints the caps in the LED colours the
 * simulator reports, then a status line and a settings line. DecodeScreen turns the simulator's
 * stored screen image into frames that DrawScreen cycles by the simulator's clock. A click on a
 * key presses it in the simulator, the right button with Fn. Every query calls Prepare first, so
 * the cached layout matches the current device type and rectangle.
 */
#include "app/window/virtual_keyboard_view.h"

#include <cstdio>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <chrono>

#include "app/device_link_side.h"
#include "app/shell/language_texts.h"
#include "device/layout_file.h"
#include "oxa/core/cap_labels.h"
#include "oxa/core/manager.h"

using namespace OXA;

namespace {

const QColor kWindowBack(0x1B, 0x1D, 0x22);
const QColor kBodyTop(0x2C, 0x2F, 0x36);
const QColor kBodyBottom(0x1F, 0x21, 0x26);
const QColor kDarkCap(0x2A, 0x2C, 0x31);  // a key whose LED is off
const QColor kStatusText(0xB8, 0xBC, 0xC6);
const QColor kDimText(0x80, 0x85, 0x90);
constexpr double kScreenGap = 18;    // layout pixels between the body and the screen panel
constexpr double kStatusHeight = 50;  // window pixels under the picture: two lines

// The colour a key shows: its LED's colour as it is; an unlit key keeps the
// dark grey of its cap, so that it still reads as a key.
QColor CapColour(int r, int g, int b)
{
    if (r == 0 && g == 0 && b == 0) return kDarkCap;
    return QColor(r, g, b);
}

// State words of the status line: texts of "KB.DIALOG".
constexpr int kConnectionTexts[3] = {1249, 1250, 1251};  // cable, Bluetooth, 2.4 GHz receiver
constexpr int kUnpluggedText = 1253;
constexpr int kSwitchedOffText = 1254;
constexpr int kPerKeyColoursText = 54;  // the custom lighting page's title
constexpr int kLiveColoursText = 55;    // the real-time lighting page's title
constexpr int kMusicText = 56;          // the music lighting page's title
constexpr int kEffectText = 84;
// The settings line: Fn switch (standard, swapped), sleep time, key response
// time, the locked keys; the notice after a factory reset.
constexpr int kFnSwitchTexts[2] = {293, 294};
constexpr int kSleepText = 141, kResponseText = 140, kLockedText = 1042, kResetNoticeText = 1043;
constexpr auto kResetNoticeTime = std::chrono::seconds(4);

QString SettingsLine(const SimSettings& s)
{
    QStringList parts;
    parts << GetText(kFnSwitchTexts[s.fnSwitch == 1 ? 1 : 0]);
    parts << GetText(kSleepText) + u' ' + QString::number(s.sleepTime);
    parts << GetText(kResponseText) + u' ' + QString::number(s.keyRespondTime);
    QStringList locked;
    if (s.disableAltTab) locked << u"Alt+Tab"_qs;
    if (s.disableAltF4) locked << u"Alt+F4"_qs;
    if (s.disableWin) locked << u"Win"_qs;
    // The locked part appears only when at least one combination is disabled; for example, Alt+F4
    // and Win give the locked text followed by ": Alt+F4, Win".
    if (!locked.isEmpty()) parts << GetText(kLockedText) + u": "_qs + locked.join(u", "_qs);
    return parts.join(u"  \u00B7  "_qs);
}

QString ConnectionName(int mode) { return GetText(kConnectionTexts[std::clamp(mode, 0, 2)]); }

// The keyboard has power: a cable or Bluetooth connection, or the receiver
// with the keyboard behind it switched on.
bool IsLit(const SimKeyboardStatus& s)
{
    // A receiver alone is not enough: the keyboard behind it must be linked too.
    return s.exists && (s.plugged[0] || s.plugged[1] || (s.plugged[2] && s.linked));
}

QFont LabelFont(double pixels)
{
    QFont f(u"Open Sans"_qs);
    // Rounded to the nearest pixel and never under 7, so 9.5 × 0.6 = 5.7 gives 7.
    f.setPixelSize(std::max(7, int(pixels + 0.5)));
    return f;
}

}  // namespace

VirtualKeyboardView::VirtualKeyboardView(MObject* parent, unsigned id, CRect rect, DeviceLinkSide& side)
    : MControl(parent, id, rect, 1, 1, 0), m_side(side)
{
}

int VirtualKeyboardView::OnControlTimer()
{
    UpdateControl(0);
    return 1;
}

void VirtualKeyboardView::SetControlRect(CRect rect)
{
    MControl::SetControlRect(rect);
    m_laidOutFor = CRect();
}

int VirtualKeyboardView::FollowedDeviceType() const
{
    const int chosen = m_side.CurrentDeviceType();
    // With no chosen keyboard (zero or negative), the view falls back to the keyboard the
    // simulator models.
    return chosen > 0 ? chosen : m_side.SimulatedDeviceType();
}

void VirtualKeyboardView::Prepare()
{
    const int type = FollowedDeviceType();
    // Everything read from a layout is rebuilt only when the followed type changes; an unknown
    // keyboard leaves the lists empty and the name blank.
    if (type != m_deviceType) {
        m_deviceType = type;
        m_keyCodes.clear();
        m_layoutRects.clear();
        m_layoutLights.clear();
        m_layoutLabels.clear();
        m_hasScreen = false;
        m_name.clear();
        m_screen = ScreenFrames{};
        LayoutFile layout;
        const DeviceEntry* keyboard = m_side.GetCatalogue().FindKeyboard(type);
        if (keyboard) {
            m_name = keyboard->name;
            // The file sits in the program folder's layouts folder and is named by the keyboard's
            // device info.
            ReadLayoutFile(Manager::GetProgramFolder() + u"layouts/"_qs + keyboard->deviceInfo + u".xml"_qs,
                           LayoutFile{}, layout);
        }
        m_rgb = layout.IsRgb();
        QRectF keys;
        for (const LayoutKey& k : layout.keys) {
            const ::KeyRect& r = k.rect;
            // Empty, negative or over-4000 sizes are skipped, so such keys neither draw nor widen
            // the keys' bounds.
            if (r.Width() <= 0 || r.Height() <= 0 || r.Width() > 4000 || r.Height() > 4000) continue;
            const QRectF rect(r.left, r.top, r.Width(), r.Height());
            // The first key starts the bounds; each later key widens them.
            keys = keys.isNull() ? rect : keys.united(rect);
            m_keyCodes.push_back(k.code);
            m_layoutRects.push_back(rect);
            m_layoutLights.push_back(k.lightIndex);
            m_layoutLabels.push_back(k.name);
        }
        // The picture's own area when it holds the keys, else the keys with a margin.
        const KeyboardPicture& pic = layout.picture;
        const QRectF picture(0, 0, pic.width, pic.height);
        // Example: a 500 × 200 picture that holds all keys becomes the body as it is; keys
        // spanning 40..460 × 30..170 with a zero-size picture give a body of 18..482 × 8..192.
        if (m_keyCodes.empty())
            m_layoutBody = QRectF();  // nothing to show: the status line says why
        else
            m_layoutBody = pic.width > 0 && pic.height > 0 && picture.contains(keys) ? picture
                                                                                    : keys.adjusted(-22, -22, 22, 22);
        const ScreenInfo& s = layout.screen;
        // A screen is shown only with positive sizes of up to 2000 each; this also keeps the
        // aspect division in LayOut from dividing by zero.
        m_hasScreen = layout.hasScreen && s.width > 0 && s.height > 0 && s.width <= 2000 && s.height <= 2000;
        m_screenWidth = s.width;
        m_screenHeight = s.height;
        m_screenHead = std::max(s.headLength, 0);
        m_screenFrames = s.maxFrames;
        m_laidOutFor = CRect();
    }
    // Runs after a type change or a new control rectangle, since both clear m_laidOutFor.
    if (m_laidOutFor != m_rect) LayOut();
}

void VirtualKeyboardView::LayOut()
{
    m_laidOutFor = m_rect;
    m_keys.clear();
    // A 16-pixel margin at left and right and 8 above and below, with kStatusHeight kept free for
    // the two text lines: a 1000 × 360 control gives a 968 × 294 area.
    const QRectF area(m_rect.left + 16, m_rect.top + 8, m_rect.Width() - 32, m_rect.Height() - 16 - kStatusHeight);
    m_statusRect = QRectF(m_rect.left + 20, area.bottom() + 4, m_rect.Width() - 40, 24);
    m_settingsRect = QRectF(m_rect.left + 20, m_statusRect.bottom(), m_rect.Width() - 40, kStatusHeight - 28);
    // With no keys, or an area under 10 pixels, the text lines are still placed but nothing else
    // is, so DrawControl paints only those lines.
    if (m_layoutBody.isEmpty() || area.width() < 10 || area.height() < 10) {
        m_body = m_screenPanel = m_screenRect = QRectF();
        return;
    }
    // The screen panel stands right of the body, as tall as it; the screen
    // inside keeps its aspect.
    double panelWidth = 0, screenW = 0, screenH = 0;
    if (m_hasScreen) {
        // The screen takes 42% of the body's height, keeps its own aspect, and gets 18 layout
        // pixels on each side: a 200-high body and a 240 × 135 screen give an 84-high, 149.3-wide
        // screen in a 185.3-wide panel.
        screenH = m_layoutBody.height() * 0.42;
        screenW = screenH * m_screenWidth / m_screenHeight;
        panelWidth = screenW + 36;
    }
    const double totalW = m_layoutBody.width() + (m_hasScreen ? kScreenGap + panelWidth : 0);
    const double totalH = m_layoutBody.height();
    // One scale fits the body plus the panel in both directions; for example, a 500 × 200 body in
    // a 968 × 294 area gives min(1.936, 1.47) = 1.47.
    m_scale = std::min(area.width() / totalW, area.height() / totalH);
    // The scaled picture is centred on the axis with room to spare: 968 − 735 leaves 116.5 on each
    // side.
    const double left = area.left() + (area.width() - totalW * m_scale) / 2;
    const double top = area.top() + (area.height() - totalH * m_scale) / 2;
    m_body = QRectF(left, top, m_layoutBody.width() * m_scale, totalH * m_scale);
    if (m_hasScreen) {
        m_screenPanel = QRectF(m_body.right() + kScreenGap * m_scale, top, panelWidth * m_scale, totalH * m_scale);
        m_screenRect = QRectF(m_screenPanel.left() + 18 * m_scale, m_screenPanel.top() + 30 * m_scale,
                              screenW * m_scale, screenH * m_scale);
    } else {
        m_screenPanel = m_screenRect = QRectF();
    }

    const double labelPixels = 9.5 * m_scale;
    std::vector<CapLabel> labels;
    labels.reserve(m_keyCodes.size());
    for (size_t i = 0; i < m_keyCodes.size(); ++i) {
        ShownKey k;
        k.code = m_keyCodes[i];
        k.light = m_layoutLights[i];
        const QRectF r = m_layoutRects[i];
        // Each key is moved relative to the body's corner and scaled, then shrunk by one pixel per
        // side so that neighbouring caps keep a gap.
        k.rect = QRectF(left + (r.left() - m_layoutBody.left()) * m_scale, top + (r.top() - m_layoutBody.top()) * m_scale,
                        r.width() * m_scale, r.height() * m_scale)
                     .adjusted(1, 1, -1, -1);
        // The label padding grows with the scale but never drops under 3 pixels, and the label box
        // never gets smaller than 4 pixels.
        const double pad = std::max(3.0, 4.5 * m_scale);
        // The same margin on every side: a centred label sits in the key's middle.
        const double width = std::max(4.0, k.rect.width() - 2 * pad);
        const double height = std::max(4.0, k.rect.height() - 2 * pad);
        k.labelBox = QRectF(k.rect.center().x() - width / 2, k.rect.center().y() - height / 2, width, height);
        labels.push_back({k.labelBox.size(), m_layoutLabels[i]});
        m_keys.push_back(std::move(k));
    }
    // A label that does not fit on one line wraps at a space ("Caps Lock"),
    // then takes a smaller type, the same for every key of its size; what
    // still does not fit is elided.
    const std::vector<FittedText> fits =
        FitCapLabels(LabelFont(labelPixels), labels, int(std::max(7.0, labelPixels - 3)));
    for (size_t i = 0; i < m_keys.size() && i < fits.size(); ++i) m_keys[i].label = fits[i];
}

CRect VirtualKeyboardView::KeyRect(int keyCode)
{
    Prepare();
    for (const ShownKey& k : m_keys)
        if (k.code == keyCode) {
            // QRect's right and bottom are the last pixel, so one is added to reach left plus
            // width and top plus height.
            const QRect r = k.rect.toAlignedRect();
            return CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        }
    return CRect();
}

QString VirtualKeyboardView::CurrentStateText()
{
    Prepare();
    SimBackend* sim = m_side.Simulation();
    return StateText(sim ? sim->Status(sim->FindKeyboard(m_deviceType)) : SimKeyboardStatus{});
}

QString VirtualKeyboardView::CurrentSettingsText()
{
    Prepare();
    SimBackend* sim = m_side.Simulation();
    return SettingsLine(sim ? sim->Status(sim->FindKeyboard(m_deviceType)).settings : SimSettings{});
}

// The checks run in order: not modelled, no connection, no power, then the lighting effect, with
// live frames before music frames before the per-key mode 0x80.
QString VirtualKeyboardView::StateText(const SimKeyboardStatus& status) const
{
    // A keyboard the simulator does not model is as good as unplugged.
    if (!status.exists) return GetText(kUnpluggedText);
    QStringList plugged;
    for (int mode = 0; mode < 3; ++mode)
        if (status.plugged[mode]) plugged << ConnectionName(mode);
    if (plugged.isEmpty()) return GetText(kUnpluggedText);
    if (!IsLit(status)) return GetText(kSwitchedOffText);
    QString effect;
    if (status.liveFrame) {
        effect = GetText(kLiveColoursText);
    } else if (status.musicFrame) {
        effect = GetText(kMusicText);
    } else if (status.lightMode == 0x80) {
        effect = GetText(kPerKeyColoursText);
    } else if (status.lightMode >= 0 && status.lightMode <= 19) {
        // Modes 0 to 19 take their names from the language texts: text 540 for mode 0, and 520
        // plus the mode otherwise, so mode 3 reads text 523.
        effect = GetText(status.lightMode == 0 ? 540 : 520 + status.lightMode);
    }
    // Any other mode, or a text that came back empty, is shown as the effect word followed by the
    // raw number.
    if (effect.isEmpty()) effect = GetText(kEffectText) + u' ' + QString::number(status.lightMode);
    // Example: with cable and Bluetooth plugged in and live frames on, both connection names are
    // joined by " + ", then come a middle dot and the live-colours title.
    return plugged.join(u" + "_qs) + u"  \u00B7  "_qs + effect;
}

void VirtualKeyboardView::DrawControl(HDC& hdc, CRect)
{
    if (!hdc.painter) return;
    Prepare();
    QPainter& p = *hdc.painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.fillRect(QRect(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height()), kWindowBack);

    SimBackend* sim = m_side.Simulation();
    const int keyboard = sim ? sim->FindKeyboard(m_deviceType) : -1;
    const SimKeyboardStatus status = sim ? sim->Status(keyboard) : SimKeyboardStatus{};
    const bool lit = IsLit(status);
    // LED bytes are fetched only for a powered keyboard; a dark keyboard leaves the vector empty,
    // so every cap stays grey.
    const std::vector<uint8_t> leds = lit ? sim->LedColours(keyboard) : std::vector<uint8_t>();

    if (!m_body.isEmpty()) {
        // Body: a rounded slab with a soft top light.
        QLinearGradient body(m_body.topLeft(), m_body.bottomLeft());
        body.setColorAt(0, kBodyTop);
        body.setColorAt(1, kBodyBottom);
        p.setPen(QPen(QColor(0x3A, 0x3E, 0x47), 1));
        p.setBrush(body);
        p.drawRoundedRect(m_body.adjusted(0.5, 0.5, -0.5, -0.5), 14 * m_scale, 14 * m_scale);

        p.setPen(QPen(QColor(0, 0, 0, 110), 1));
        const double radius = std::max(2.0, 4 * m_scale);
        for (const ShownKey& k : m_keys) {
            int r = 0, g = 0, b = 0;
            const size_t at = size_t(k.light);
            // Light index 0 means no light. An RGB layout holds four bytes per light, with the
            // colour in bytes 1 to 3, so light 5 reads bytes 21, 22 and 23; the size check keeps a
            // short LED table from being read past its end.
            if (k.light > 0 && m_rgb && 4 * at + 3 < leds.size()) {
                r = leds[4 * at + 1];
                g = leds[4 * at + 2];
                b = leds[4 * at + 3];
            } else if (k.light > 0 && !m_rgb && at < leds.size()) {
                // A single-colour layout holds one brightness byte per light, which is used for
                // all three channels.
                r = g = b = leds[at];
            }
            const QColor cap = CapColour(r, g, b);
            p.setBrush(cap);
            p.drawRoundedRect(k.rect, radius, radius);
            p.setPen(QColor::fromRgba(CapLabelColour(cap.rgba())));
            DrawFittedText(p, k.labelBox, k.label, Qt::AlignCenter);
            // The label pen is replaced here, so that the next cap's outline uses the dark pen
            // again.
            p.setPen(QPen(QColor(0, 0, 0, 110), 1));
        }
        if (m_hasScreen) DrawScreen(p, status);
    }

    // Status line: the keyboard and what it does.
    QFont font(u"Open Sans"_qs);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(kStatusText);
    p.drawText(m_statusRect, Qt::AlignLeft | Qt::AlignVCenter, m_name);
    p.setPen(lit ? kStatusText : QColor(0xE0, 0x8A, 0x50));
    p.drawText(m_statusRect, Qt::AlignRight | Qt::AlignVCenter, StateText(status));
    if (status.exists) {
        // The settings the keyboard holds; for a while after a factory
        // reset of the keyboard, a notice in front of them.
        const auto now = std::chrono::steady_clock::now();
        // While m_seenResets is negative no notice starts, so the first count read only becomes
        // the baseline; a later rise shows the notice for kResetNoticeTime.
        if (m_seenResets >= 0 && status.resets > m_seenResets) m_resetNoticeUntil = now + kResetNoticeTime;
        m_seenResets = status.resets;
        QString line = SettingsLine(status.settings);
        if (now < m_resetNoticeUntil) {
            p.setPen(QColor(0xF0, 0xA0, 0x40));
            line = GetText(kResetNoticeText) + u"  \u00B7  "_qs + line;
        } else {
            p.setPen(kDimText);
        }
        p.drawText(m_settingsRect, Qt::AlignLeft | Qt::AlignVCenter, line);
    }
    if (!lit && !m_body.isEmpty()) {
        // A dark keyboard says why.
        QFont big(u"Open Sans"_qs);
        big.setPixelSize(std::max(12, int(22 * m_scale)));
        p.setFont(big);
        p.setPen(QColor(0xE8, 0xEA, 0xF0, 220));
        const QRectF banner(m_body.center().x() - 160, m_body.center().y() - 24, 320, 48);
        p.setBrush(QColor(0, 0, 0, 170));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(banner, 10, 10);
        p.setPen(QColor(0xE8, 0xEA, 0xF0));
        QString state = StateText(status);
        // The banner uses the same state words as the status line, with a capital first letter.
        if (!state.isEmpty()) state[0] = state[0].toUpper();
        p.drawText(banner, Qt::AlignCenter, state);
    }
    p.restore();
}

void VirtualKeyboardView::DecodeScreen(int keyboard, int slot, int images)
{
    // The slot and the image count are stored before any early return, so DrawScreen does not
    // decode again on every frame while these stay the same, even when nothing was decoded.
    m_screen = ScreenFrames{};
    m_screen.slot = slot;
    m_screen.images = images;
    SimBackend* sim = m_side.Simulation();
    if (!sim || slot <= 0) return;
    const std::vector<uint8_t> bytes = sim->ScreenImage(keyboard, slot);
    if (bytes.empty()) return;
    const size_t frameBytes = size_t(m_screenWidth) * size_t(m_screenHeight) * 2;
    const size_t head = size_t(m_screenHead);
    // Byte 0 of the head counts the frames; take no more than the bytes hold.
    size_t frames = bytes[0];
    if (m_screenFrames > 0) frames = std::min(frames, size_t(m_screenFrames));
    if (bytes.size() < head) return;
    // Only whole frames after the head count: a 16-byte head followed by 129,610 bytes of a 240 ×
    // 135 screen gives at most two frames of 64,800 bytes.
    frames = std::min(frames, (bytes.size() - head) / frameBytes);
    for (size_t f = 0; f < frames; ++f) {
        QImage image(m_screenWidth, m_screenHeight, QImage::Format_RGB32);
        const uint8_t* px = bytes.data() + head + f * frameBytes;
        for (int y = 0; y < m_screenHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < m_screenWidth; ++x, px += 2) {
                const unsigned v = unsigned(px[0]) | (unsigned(px[1]) << 8);  // RGB565, low byte first
                const unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
                // Each channel is widened to 8 bits by repeating its top bits: red 31 gives 248 |
                // 7 = 255, and red 16 gives 128 | 4 = 132.
                line[x] = qRgb(int((r << 3) | (r >> 2)), int((g << 2) | (g >> 4)), int((b << 3) | (b >> 2)));
            }
        }
        m_screen.frames.push_back(std::move(image));
        // Bytes 1.. of the head hold the frame delays in 2 ms units.
        const int delay = f + 1 < head ? std::max(1, int(bytes[f + 1])) * 2 : 100;
        m_screen.delaysMs.push_back(delay);
        m_screen.cycleMs += delay;
    }
}

void VirtualKeyboardView::DrawScreen(QPainter& p, const SimKeyboardStatus& status)
{
    QLinearGradient panel(m_screenPanel.topLeft(), m_screenPanel.bottomLeft());
    panel.setColorAt(0, kBodyTop);
    panel.setColorAt(1, kBodyBottom);
    p.setPen(QPen(QColor(0x3A, 0x3E, 0x47), 1));
    p.setBrush(panel);
    p.drawRoundedRect(m_screenPanel.adjusted(0.5, 0.5, -0.5, -0.5), 14 * m_scale, 14 * m_scale);

    SimBackend* sim = m_side.Simulation();
    const int keyboard = sim ? sim->FindKeyboard(m_deviceType) : -1;
    // The slot the keyboard shows; before it was told one, the image taken last.
    int slot = status.shownScreenSlot > 0 ? status.shownScreenSlot : status.lastScreenSlot;
    if (status.exists && (slot != m_screen.slot || status.screenImages != m_screen.images))
        DecodeScreen(keyboard, slot, status.screenImages);
    // If the shown slot gives no frames, the slot taken last is tried instead, and the caption
    // then names that slot.
    if (status.exists && m_screen.frames.empty() && status.lastScreenSlot > 0 && slot != status.lastScreenSlot) {
        slot = status.lastScreenSlot;
        DecodeScreen(keyboard, slot, status.screenImages);
    }

    const QRectF frame = m_screenRect.adjusted(-3, -3, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x08, 0x09, 0x0B));
    p.drawRoundedRect(frame, 4, 4);
    QFont font(u"Open Sans"_qs);
    font.setPixelSize(std::max(9, int(11 * m_scale)));
    p.setFont(font);
    const bool lit = IsLit(status);
    if (lit && !m_screen.frames.empty()) {
        // Timing follows the simulator's clock, so the animation stays in step with that clock.
        const int64_t ms = sim ? std::chrono::duration_cast<std::chrono::milliseconds>(
                                     sim->Clock().Now().time_since_epoch()).count()
                               : 0;
        int64_t into = m_screen.cycleMs > 0 ? ms % m_screen.cycleMs : 0;
        size_t index = 0;
        while (index + 1 < m_screen.frames.size() && into >= m_screen.delaysMs[index]) into -= m_screen.delaysMs[index++];
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(m_screenRect, m_screen.frames[index]);
    } else if (lit) {
        p.setPen(kDimText);
        p.drawText(m_screenRect, Qt::AlignCenter, u"no image"_qs);
    }
    p.setPen(kDimText);
    const QRectF caption(m_screenPanel.left(), m_screenRect.bottom() + 8 * m_scale, m_screenPanel.width(),
                         22 * m_scale);
    const QString text = slot > 0 ? u"Screen slot %1"_qs.arg(slot) : u"Screen"_qs;
    p.drawText(caption, Qt::AlignHCenter | Qt::AlignTop, text);
}

int VirtualKeyboardView::Press(OXA::CPoint pt, bool fn)
{
    SimBackend* sim = m_side.Simulation();
    // Without a simulator, or outside the control, the click is not taken and 0 is returned.
    if (!sim || !m_rect.PtInRect(pt)) return 0;
    const int keyboard = sim->FindKeyboard(m_deviceType);
    for (const ShownKey& k : m_keys)
        if (k.rect.contains(QPointF(pt.x, pt.y))) {
            if (const std::optional<std::string> line = sim->PressKey(keyboard, k.code, fn))
                std::fprintf(stderr, "varnet: virtual keyboard: %s\n", line->c_str());
            return 1;
        }
    // A click inside the control that hits no key still returns 1.
    return 1;
}

int VirtualKeyboardView::OnControlLButtonUp(unsigned, OXA::CPoint pt) { return Press(pt, false); }

// The right button presses the same key with Fn held.
int VirtualKeyboardView::OnControlRButtonUp(unsigned, OXA::CPoint pt) { return Press(pt, true); }
