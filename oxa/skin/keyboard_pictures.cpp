/*
 * Draws keyboard pictures from layout XML files. ReadLayout collects the picture name, size, RGB
 * flag and key rectangles. KeyboardCase draws the case with the caps cleared, and DevicePicture
 * draws a scaled-down keyboard, lit or unlit. WriteKeyboardPictures covers every layout file in a
 * folder; WriteDevicePictures follows the keyboard entries of a catalogue file to their layouts
 * and writes two pictures per entry.
 */
#include "keyboard_pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "skin_painter.h"

using namespace skin;

namespace {

struct Key {
    QRectF rect;
    QString name;
};

struct Layout {
    QString image;
    int width = 0;
    int height = 0;
    // Stays true when the layout has no light element.
    bool rgb = true;
    std::vector<Key> keys;
};

bool ReadLayout(const QString& file, Layout& layout)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        // End elements and text give false here and are passed over; start elements with other
        // names are read but ignored.
        if (!xml.readNextStartElement())
            continue;
        const auto a = xml.attributes();
        // If a file has several Keyboard elements, the last one's values are kept.
        if (xml.name() == u"Keyboard") {
            layout.image = a.value(QLatin1StringView("image")).toString();
            layout.width = a.value(QLatin1StringView("width")).toInt();
            layout.height = a.value(QLatin1StringView("height")).toInt();
        } else if (xml.name() == u"light") {
            layout.rgb = a.value(QLatin1StringView("rgb_keyboard")).toInt() == 1;
        } else if (xml.name() == u"key") {
            Key k;
            k.rect = QRectF(a.value(QLatin1StringView("rect_left")).toDouble(), a.value(QLatin1StringView("rect_top")).toDouble(),
                            a.value(QLatin1StringView("rect_width")).toDouble(), a.value(QLatin1StringView("rect_height")).toDouble());
            k.name = a.value(QLatin1StringView("name")).toString();
            layout.keys.push_back(k);
        }
    }
    // A layout with no picture name, or with a size outside 1..4000 by 1..2000, is refused; a
    // missing attribute reads as 0.
    return !layout.image.isEmpty() && layout.width > 0 && layout.height > 0 && layout.width <= 4000 &&
           layout.height <= 2000;
}

// The case, with every key cap cut out and outlined. The caps carry no
// legend: the keyboard control writes the names over the key colours, in a
// colour that reads on each.
QImage KeyboardCase(const Layout& layout)
{
    QImage image = Canvas(layout.width, layout.height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Plate(p, QRectF(0, 0, layout.width, layout.height), 14, QColor(0x22, 0x23, 0x27), QColor(0x60, 0x62, 0x68), 2);
    Plate(p, QRectF(8, 8, layout.width - 16, layout.height - 16), 10, QColor(0x17, 0x18, 0x1B));
    // Cut the caps out: clearing needs a brush (the fill is what is cleared).
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const Key& k : layout.keys)
        p.drawRoundedRect(k.rect.adjusted(3, 3, -3, -3), 4, 4);
    // The outlines are drawn after the clearing, at an inset of 2, so they ring each hole and are
    // not cleared themselves.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const Key& k : layout.keys) {
        p.setPen(QPen(QColor(0x70, 0x72, 0x78), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(k.rect.adjusted(2, 2, -2, -2), 5, 5);
    }
    return image;
}

}  // namespace

int WriteKeyboardPictures(const QString& layoutsFolder)
{
    int written = 0;
    // Only files named *.xml, taken in name order.
    const QStringList files = QDir(layoutsFolder).entryList({u"*.xml"_qs}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        Layout layout;
        if (!ReadLayout(layoutsFolder + u'/' + name, layout))
            continue;
        // A file is counted only when Save reports success.
        if (Save(KeyboardCase(layout), u"keyboard/"_qs + layout.image))
            ++written;
    }
    return written;
}

namespace {

// The home page's picture of a keyboard, from its layout: its own outline
// and every key where it is, scaled into 360 x 140. Lit, the keys glow (a
// rainbow across an RGB keyboard, warm white on a single-colour one) inside
// an accent frame; unlit, case and keys are grey.
QImage DevicePicture(const Layout& layout, bool lit)
{
    constexpr int kWidth = 360, kHeight = 140, kMargin = 10;
    QImage image = Canvas(kWidth, kHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale =
        std::min(double(kWidth - 2 * kMargin) / layout.width, double(kHeight - 2 * kMargin) / layout.height);
    const QSizeF size(layout.width * scale, layout.height * scale);
    const QPointF origin((kWidth - size.width()) / 2, (kHeight - size.height()) / 2);
    Plate(p, QRectF(origin, size), 10, lit ? QColor(0x2A, 0x2B, 0x30) : QColor(0x24, 0x24, 0x26),
          lit ? kAccent : QColor(0x55, 0x55, 0x58), 2);
    for (const Key& k : layout.keys) {
        const QRectF r(origin.x() + k.rect.x() * scale, origin.y() + k.rect.y() * scale, k.rect.width() * scale,
                       k.rect.height() * scale);
        QColor cap(0x44, 0x44, 0x47);
        if (lit)
            cap = layout.rgb ? QColor::fromHsv(int(300 * k.rect.center().x() / layout.width) % 360, 200, 235)
                             : QColor(0xF2, 0xE6, 0xD0);
        Plate(p, r.adjusted(1, 1, -1, -1), 2, cap);
    }
    return image;
}

}  // namespace

int WriteDevicePictures(const QString& catalogueFile, const QString& layoutsFolder, const QString& deviceFolder)
{
    QFile f(catalogueFile);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QXmlStreamReader xml(&f);
    int written = 0;
    // The device folder is made before the first picture is saved into it.
    QDir().mkpath(deviceFolder);
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement() || xml.name() != u"keyboard")
            continue;
        const auto a = xml.attributes();
        const QString info = a.value(QLatin1StringView("device_info")).toString();
        Layout layout;
        // Entries with no device_info, or one holding '/' or "..", are skipped, and so are layouts
        // with no keys.
        if (info.isEmpty() || info.contains(u'/') || info.contains(u"..") ||
            !ReadLayout(layoutsFolder + u'/' + info + u".xml"_qs, layout) || layout.keys.empty())
            continue;
        for (int lit = 0; lit < 2; ++lit) {
            // lit 0 writes img_disconnected unlit; lit 1 writes img_connected lit.
            const QString file = a.value(QLatin1StringView(lit ? "img_connected" : "img_disconnected")).toString();
            if (file.isEmpty() || file.contains(u"..") || file.contains(u'/'))
                continue;
            if (DevicePicture(layout, lit).save(deviceFolder + u'/' + file, "PNG"))
                ++written;
        }
    }
    return written;
}
