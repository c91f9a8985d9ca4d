/*
 * Draws three animated designs (a clock face, a colour sweep and a bouncing logo) frame by frame
 * with QPainter and writes them as GIF files. WriteScreenAnimations walks the catalogue's keyboard
 * elements, reads each one's layout file through ReadScreen, and asks BuiltInScreenAnimation for
 * gif_count animations sized to the screen and capped at gif_maxframes. Each ScreenAnimation
 * carries one delay per frame, and the frames and delays are fed in order to a GifFrameWriter
 * between Start and Finish.
 */
#include "screen_animations.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "oxa/screen/gif_frame_writer.h"

namespace {

// Frame counts of each design, lowered to the layout's gif_maxframes by BuiltInScreenAnimation.
constexpr int kClockFrames = 12;
constexpr int kSweepFrames = 16;
constexpr int kLogoFrames = 14;

QImage Canvas(int width, int height, QColor fill)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

// A clock face whose minute hand goes round once and hour hand moves a twelfth.
ScreenAnimation Clock(int w, int h, int count)
{
    ScreenAnimation a;
    // The radius is 42% of the shorter side, so the face and its stroke fit; a 128x64 screen gives
    // r = 26.88.
    const double r = std::min(w, h) * 0.42;
    const QPointF c(w / 2.0, h / 2.0);
    for (int f = 0; f < count; ++f) {
        QImage image = Canvas(w, h, QColor(12, 16, 28));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(230, 230, 240), r * 0.06));
        p.setBrush(QColor(24, 32, 56));
        p.drawEllipse(c, r, r);
        for (int t = 0; t < 12; ++t) {
            // Ticks fall every 30 degrees, and (sin, -cos) puts angle 0 at twelve o'clock and
            // turns clockwise on the y-down canvas; ticks 0, 3, 6 and 9 are orange and twice as
            // thick.
            const double angle = t * M_PI / 6;
            const QPointF dir(std::sin(angle), -std::cos(angle));
            p.setPen(QPen(t % 3 ? QColor(150, 160, 190) : QColor(238, 110, 1), r * (t % 3 ? 0.03 : 0.06)));
            p.drawLine(c + dir * r * 0.8, c + dir * r * 0.92);
        }
        // The minute hand turns once over count frames, while the hour hand goes from two to three
        // o'clock; with count 12 and f 6, the minute angle is pi (six o'clock) and the hour angle
        // is 75 degrees.
        const double minute = 2 * M_PI * f / count;
        const double hour = M_PI / 6 * (2 + double(f) / count);
        p.setPen(QPen(QColor(240, 240, 240), r * 0.07, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(std::sin(hour), -std::cos(hour)) * r * 0.5);
        p.setPen(QPen(QColor(238, 110, 1), r * 0.045, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(std::sin(minute), -std::cos(minute)) * r * 0.78);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 240, 240));
        p.drawEllipse(c, r * 0.07, r * 0.07);
        p.end();
        a.frames.push_back(image);
        // 250 ms per frame makes the 12-frame clock a three-second loop.
        a.delays.push_back(250);
    }
    return a;
}

// A diagonal colour gradient whose hues move across the screen.
ScreenAnimation Sweep(int w, int h, int count)
{
    ScreenAnimation a;
    for (int f = 0; f < count; ++f) {
        QImage image = Canvas(w, h, Qt::black);
        QPainter p(&image);
        QLinearGradient g(0, 0, w, h);
        for (int s = 0; s <= 6; ++s) {
            // Stops 0 and 6 get the same hue (f/count), so the gradient's ends match, and the
            // offset goes round the full hue circle over count frames; frame 4 of 16 shifts every
            // stop by 0.25.
            const double hue = std::fmod(s / 6.0 + double(f) / count, 1.0);
            g.setColorAt(s / 6.0, QColor::fromHsvF(float(hue), 0.85f, 1.0f));
        }
        p.fillRect(image.rect(), g);
        p.end();
        a.frames.push_back(image);
        a.delays.push_back(80);
    }
    return a;
}

// A logo made of a rounded key cap with a lightning stroke bouncing on a
// floor; the delays follow the bounce (slow at the top, fast at the floor).
ScreenAnimation Logo(int w, int h, int count)
{
    ScreenAnimation a;
    const double size = std::min(w, h) * 0.42;
    for (int f = 0; f < count; ++f) {
        QImage image = Canvas(w, h, QColor(20, 20, 24));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const double phase = double(f) / count;  // 0 floor, 0.5 top
        const double height = std::sin(phase * M_PI);
        const double floor = h * 0.92;
        // phase runs from 0 to (count-1)/count, so the cap moves right from 0.15w toward 0.85w -
        // size and stops one step short of that.
        const double x = w * 0.15 + (w * 0.7 - size) * phase;
        // y is the cap's top. At height 0 the cap's bottom rests on the floor, and at height 1 the
        // top is 0.92h - 0.9h = 0.02h from the top edge.
        const double y = floor - size - height * (h * 0.9 - size);
        p.setPen(QPen(QColor(90, 90, 100), 2));
        p.drawLine(QPointF(0, floor), QPointF(w, floor));
        QPainterPath cap;
        cap.addRoundedRect(QRectF(x, y, size, size), size * 0.18, size * 0.18);
        p.setPen(QPen(QColor(238, 110, 1), size * 0.06));
        p.setBrush(QColor(40, 44, 60));
        p.drawPath(cap);
        QPainterPath bolt;
        bolt.moveTo(x + size * 0.58, y + size * 0.14);
        bolt.lineTo(x + size * 0.30, y + size * 0.56);
        bolt.lineTo(x + size * 0.50, y + size * 0.56);
        bolt.lineTo(x + size * 0.40, y + size * 0.88);
        bolt.lineTo(x + size * 0.72, y + size * 0.42);
        bolt.lineTo(x + size * 0.52, y + size * 0.42);
        bolt.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 214, 64));
        p.drawPath(bolt);
        p.end();
        a.frames.push_back(image);
        // height lies in [0, 1], so delays run from 40 ms at the floor to 300 ms at the top and
        // are truncated to int; the clamp keeps them within 30 to 500.
        a.delays.push_back(std::clamp(int(40 + 260 * height), 30, 500));
    }
    return a;
}

// Attributes of a layout's screen element; attributes that are missing or not numbers read as 0.
struct ScreenValues {
    int count = 0, maxFrames = 0, width = 0, height = 0;
};

// Only the first screen element is used. The function fails when the file won't open, has no
// screen element, or the values are out of range: count 1 to 255, maxFrames above 0, width and
// height 1 to 4096. out is filled even when the check fails.
bool ReadScreen(const QString& layoutFile, ScreenValues& out)
{
    QFile f(layoutFile);
    if (!f.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement() || xml.name() != u"screen") continue;
        const auto a = xml.attributes();
        out.count = a.value(QLatin1StringView("gif_count")).toInt();
        out.maxFrames = a.value(QLatin1StringView("gif_maxframes")).toInt();
        out.width = a.value(QLatin1StringView("width")).toInt();
        out.height = a.value(QLatin1StringView("height")).toInt();
        return out.count > 0 && out.count <= 255 && out.maxFrames > 0 && out.width > 0 && out.width <= 4096 &&
               out.height > 0 && out.height <= 4096;
    }
    return false;
}

}  // namespace

ScreenAnimation BuiltInScreenAnimation(int index, int width, int height, int maxFrames)
{
    // Designs cycle by index; gif_count 5 gives clock, sweep, logo, clock, sweep.
    switch (index % 3) {
    // With maxFrames 10 the clock gets 10 frames, and since each design's phase is divided by its
    // count, it still makes one full cycle.
    case 0: return Clock(width, height, std::min(kClockFrames, maxFrames));
    case 1: return Sweep(width, height, std::min(kSweepFrames, maxFrames));
    default: return Logo(width, height, std::min(kLogoFrames, maxFrames));
    }
}

// Returns 0 when the catalogue cannot be opened.
int WriteScreenAnimations(const QString& catalogueFile, const QString& layoutsFolder, const QString& gifFolder)
{
    QFile f(catalogueFile);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    QXmlStreamReader xml(&f);
    int written = 0;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement() || xml.name() != u"keyboard") continue;
        const QString info = xml.attributes().value(QLatin1StringView("device_info")).toString();
        ScreenValues s;
        // A device_info with a slash or ".." is skipped, so it can only name one file in
        // layoutsFolder and one folder in gifFolder.
        if (info.isEmpty() || info.contains(u'/') || info.contains(u"..") ||
            !ReadScreen(layoutsFolder + u'/' + info + u".xml"_qs, s))
            continue;
        const QString folder = gifFolder + u'/' + info;
        QDir().mkpath(folder);
        for (int i = 0; i < s.count; ++i) {
            const ScreenAnimation a = BuiltInScreenAnimation(i, s.width, s.height, s.maxFrames);
            OXA::GifFrameWriter writer;
            // Files are named by index, so a keyboard "k1" with gif_count 3 gets k1/0.gif,
            // k1/1.gif and k1/2.gif.
            writer.Start(folder + u'/' + QString::number(i) + u".gif"_qs, s.width, s.height);
            for (size_t k = 0; k < a.frames.size(); ++k) writer.AddFrame(a.frames[k], a.delays[k]);
            // Only files whose Finish succeeds are counted.
            if (writer.Finish()) ++written;
        }
    }
    return written;
}
