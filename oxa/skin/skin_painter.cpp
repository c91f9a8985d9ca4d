/*
 * Holds the skin generator's colour palette, a process-wide output folder and the drawing helpers.
 * Strip sets frames side by side on a transparent canvas and calls a FrameDrawer for each one;
 * ButtonStrip and CheckStrip fill those frames with Plate, Glyph and the state colours. Frame
 * states are 0 normal, 1 hover, 2 pressed and 3 disabled. Save joins g_output and the relative
 * path with a slash, so SetOutputFolder must be called first, or the path starts at the root.
 */
#include "skin_painter.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace skin {

const QColor kAccent(0xEE, 0x6E, 0x01);
const QColor kAccentHi(0xFF, 0x8C, 0x2A);
const QColor kText(0xE6, 0xE6, 0xE6);
const QColor kTextDim(0x80, 0x80, 0x80);
const QColor kBack(0x1B, 0x1C, 0x1F);
const QColor kPanel(0x26, 0x28, 0x2D);
const QColor kControl(0x3A, 0x3C, 0x42);
const QColor kControlHi(0x4A, 0x4D, 0x55);
const QColor kControlOff(0x2A, 0x2B, 0x2F);
const QColor kBorder(0x57, 0x57, 0x57);

namespace {
// Shared by Save and OutputFolder, and empty until SetOutputFolder is called.
QString g_output;
}

void SetOutputFolder(const QString& folder) { g_output = folder; }
QString OutputFolder() { return g_output; }

QImage Canvas(int w, int h)
{
    // A transparent premultiplied canvas leaves the space around plates clear in the saved PNG.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool Save(const QImage& image, const QString& relativePath)
{
    const QString path = g_output + u'/' + relativePath;
    // Creates the parent folders first; if that fails, the failure appears as save returning
    // false.
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path, "PNG");
}

void Plate(QPainter& p, const QRectF& r, qreal radius, const QColor& fill, const QColor& border, qreal borderWidth)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    // A border is drawn only when its alpha is above 0. The rect is shrunk by half the pen width
    // so the stroke, which is centred on the outline, stays inside r; a width of 2 insets by 1.
    if (border.alpha() > 0) {
        p.setPen(QPen(border, borderWidth));
        const qreal half = borderWidth / 2;
        p.drawRoundedRect(r.adjusted(half, half, -half, -half), radius, radius);
    } else {
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(r, radius, radius);
    }
    p.restore();
}

QFont GlyphFont(qreal pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({u"Open Sans"_qs, u"DejaVu Sans"_qs});
    // The pixel size is truncated, so 13.7 becomes 13.
    font.setPixelSize(int(pixelSize));
    font.setWeight(bold ? QFont::Bold : QFont::DemiBold);
    return font;
}

void Glyph(QPainter& p, const QRectF& r, const QString& text, const QColor& colour, qreal pixelSize, bool bold)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font = GlyphFont(pixelSize, bold);
    // A single character above U+2000, such as an arrow or symbol, tries DejaVu Sans before Open
    // Sans.
    if (text.size() == 1 && text.at(0).unicode() > 0x2000)
        font.setFamilies({u"DejaVu Sans"_qs, u"Open Sans"_qs});
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
    p.restore();
}

// Any state other than 1 to 3, 0 included, gets the normal control fill.
QColor StateFill(int state)
{
    switch (state) {
    case 1: return kControlHi;
    case 2: return kAccent;
    case 3: return kControlOff;
    default: return kControl;
    }
}

// Disabled ink is dim, and pressed ink is white because it sits on the accent fill.
QColor StateInk(int state) { return state == 3 ? kTextDim : (state == 2 ? QColor(Qt::white) : kText); }

QImage Strip(int w, int h, int frames, const FrameDrawer& draw)
{
    // The strip is w*frames wide and frame i starts at x = i*w; four 24-pixel frames make 96
    // pixels, with frame 2 at x 48.
    QImage image = Canvas(w * frames, h);
    QPainter p(&image);
    for (int i = 0; i < frames; ++i)
        draw(p, QRectF(i * w, 0, w, h), i);
    return image;
}

QImage ButtonStrip(int w, int h, qreal radius, const QString& label, qreal labelSize, bool plate)
{
    return Strip(w, h, 4, [&](QPainter& p, const QRectF& r, int state) {
        if (plate)
            Plate(p, r.adjusted(0.5, 0.5, -0.5, -0.5), radius, StateFill(state),
                  state == 1 ? kAccent : QColor(255, 255, 255, 30));
        if (!label.isEmpty())
            Glyph(p, r, label, plate ? StateInk(state) : (state == 1 ? kAccentHi : state == 2 ? kAccent : StateInk(state)),
                  labelSize);
    });
}

QImage CheckStrip(int box, bool round)
{
    return Strip(box, box, 8, [&](QPainter& p, const QRectF& r, int frame) {
        // Frame 6, for example, is checked and pressed.
        const int state = frame % 4;
        const bool checked = frame >= 4;
        const QRectF inner = r.adjusted(1.5, 1.5, -1.5, -1.5);
        // The edge is dim when disabled (checked or not), accent on hover, pressed or checked, and
        // grey otherwise.
        const QColor edge = state == 3 ? kTextDim : (state == 1 || state == 2 || checked) ? kAccent : QColor(0xA0, 0xA0, 0xA0);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(edge, 1.5));
        p.setBrush(state == 2 ? QColor(0xEE, 0x6E, 0x01, 60) : QColor(0, 0, 0, 60));
        if (round)
            p.drawEllipse(inner);
        else
            p.drawRoundedRect(inner, 3, 3);
        if (checked) {
            p.setBrush(state == 3 ? kTextDim : kAccent);
            p.setPen(Qt::NoPen);
            if (round) {
                // The dot is inset a further 22% of box on each side; the square's tick uses a pen
                // 14% of box wide through points placed relative to the frame's own rect.
                p.drawEllipse(inner.adjusted(box * 0.22, box * 0.22, -box * 0.22, -box * 0.22));
            } else {
                QPen tick(state == 3 ? kTextDim : kAccent, box * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                p.setPen(tick);
                p.setBrush(Qt::NoBrush);
                QPolygonF mark;
                mark << QPointF(r.left() + box * 0.25, r.top() + box * 0.52) << QPointF(r.left() + box * 0.43, r.top() + box * 0.70)
                     << QPointF(r.left() + box * 0.76, r.top() + box * 0.32);
                p.drawPolyline(mark);
            }
        }
        p.restore();
    });
}

}  // namespace skin
