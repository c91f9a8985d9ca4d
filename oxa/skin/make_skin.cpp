// Draws Varnet's skin (every picture the program names) into a program
// folder at build time:
//   oxa_make_skin PROGRAM_FOLDER DATA_FOLDER
// writes PROGRAM_FOLDER/skins/theme1/..., the keyboard pictures of the
// layouts in DATA_FOLDER/layouts and the device pictures named by
// DATA_FOLDER/config.xml under PROGRAM_FOLDER/device.
#include <QConicalGradient>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

#include "gif_writer.h"
#include "keyboard_pictures.h"
#include "screen_animations.h"
#include "skin_painter.h"

using namespace skin;

namespace {

// Counts failed writes; main returns 1 when it is not zero.
int g_failures = 0;

void Put(const QImage& image, const QString& path)
{
    if (!Save(image, path)) {
        // A failure is reported and counted, and drawing goes on with the next picture.
        std::fprintf(stderr, "oxa_make_skin: cannot write %s\n", qPrintable(path));
        ++g_failures;
    }
}

// A window background: dark gradient, a caption bar of 50 pixels and a faint
// accent glow; `glow` moves the glow (animation frames).
QImage Background(int w, int h, double glow, bool home)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x20, 0x21, 0x25));
    g.setColorAt(1, QColor(0x15, 0x16, 0x19));
    // The vertical gradient covers every pixel, so the freshly allocated image needs no clearing
    // first.
    p.fillRect(image.rect(), g);
    // The glow's centre slides with glow from a quarter to three quarters of the width; at 0.5 in
    // a 1280-wide window it sits at x = 640, with radius 576.
    QRadialGradient light(QPointF(w * (0.25 + 0.5 * glow), h * (home ? 0.55 : 0.8)), w * 0.45);
    light.setColorAt(0, QColor(0xEE, 0x6E, 0x01, home ? 70 : 38));
    light.setColorAt(1, QColor(0xEE, 0x6E, 0x01, 0));
    p.fillRect(image.rect(), light);
    // The caption bar covers the top 50 rows, and a one-pixel accent line follows at row 50.
    p.fillRect(QRect(0, 0, w, 50), QColor(0x12, 0x13, 0x15, 230));
    p.fillRect(QRect(0, 50, w, 1), QColor(0xEE, 0x6E, 0x01, 120));
    // Pages other than home get a darker strip 80 pixels wide down the left, below the caption
    // line.
    if (!home)
        p.fillRect(QRect(0, 51, 80, h - 51), QColor(0x12, 0x13, 0x15, 180));
    p.setPen(QColor(255, 255, 255, 8));
    // Hairlines at 45 degrees, 24 pixels apart; starting at x = -h lets the lines that cross the
    // left edge reach the top-left corner.
    for (int x = -h; x < w; x += 24)
        p.drawLine(x, h, x + h, 0);
    return image;
}

// A frame of the home page's animation: the home background with a glow
// that breathes behind the keyboard picture (centre of the client, a little
// low). Only the glow's square changes from frame to frame, so a step of the
// animation repaints that part of the window alone.
QImage HomeFrame(int w, int h, double breath)
{
    // Glow 0.5 centres the background glow, as in the still home background.
    QImage image = Background(w, h, 0.5, true);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(w * 0.5, h * 0.53);
    const double radius = h * 0.23;
    QRadialGradient glow(centre, radius);
    // breath from 0 to 1 gives a centre alpha of 16 to 64; in 1280 x 720 the glow is centred at
    // (640, 381.6) with radius 165.6.
    glow.setColorAt(0, QColor(0xEE, 0x6E, 0x01, int(16 + 48 * breath)));
    glow.setColorAt(1, QColor(0xEE, 0x6E, 0x01, 0));
    // Only the square bounding the gradient circle is filled; the gradient is fully transparent at
    // its radius and beyond.
    p.fillRect(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), glow);
    return image;
}

QImage DialogBackground(int w, int h)
{
    QImage image = Canvas(w, h);
    QPainter p(&image);
    Plate(p, QRectF(0, 0, w, h), 12, kPanel, QColor(0x57, 0x57, 0x57), 1);
    p.fillRect(QRectF(12, 44, w - 24, 1), QColor(0xEE, 0x6E, 0x01, 140));
    return image;
}

QImage Icon(int size, const QString& glyph, const QColor& colour, qreal scale = 0.62)
{
    QImage image = Canvas(size, size);
    QPainter p(&image);
    // The glyph size is the side times scale: 36 x 0.62 gives 22.32.
    Glyph(p, QRectF(0, 0, size, size), glyph, colour, size * scale);
    return image;
}

QImage ColourWheel(int size)
{
    QImage image = Canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QConicalGradient hue(size / 2.0, size / 2.0, 0);
    // Seven stops at sixths of the turn; the last, 360 % 360 = 0, is red again, so the hue closes
    // without a seam.
    for (int i = 0; i <= 6; ++i)
        hue.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(hue);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    // White fades from opaque at the centre to clear at the rim, so saturation grows toward the
    // edge.
    QRadialGradient white(size / 2.0, size / 2.0, size / 2.0);
    white.setColorAt(0, QColor(255, 255, 255, 255));
    white.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(white);
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    return image;
}

std::vector<QImage> Spinner(int size, int frames)
{
    std::vector<QImage> out;
    for (int f = 0; f < frames; ++f) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // Each frame is filled opaque rather than left transparent.
        image.fill(QColor(0x33, 0x33, 0x33));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 12; ++i) {
            // Dot i sits at (i - f) x 30 degrees. Because y is flipped on screen, each frame turns
            // the pattern 30 degrees clockwise, and 12 frames make a full turn.
            const double a = (i * 30 - f * 30) * M_PI / 180.0;
            const int age = (i + 12) % 12;
            QColor c = kAccent;
            // Alpha rises with i from 40 to 255 (11 x 215 / 11 = 215), making the fading trail
            // behind the brightest dot.
            c.setAlpha(40 + age * 215 / 11);
            p.setBrush(c);
            p.setPen(Qt::NoPen);
            // At size 102 the dots are 32.64 pixels from the centre, each with radius 6.12.
            p.drawEllipse(QPointF(size / 2.0 + std::cos(a) * size * 0.32, size / 2.0 - std::sin(a) * size * 0.32),
                          size * 0.06, size * 0.06);
        }
        out.push_back(image);
    }
    return out;
}

void Buttons()
{
    Put(ButtonStrip(30, 30, 6, u"\u2715"_qs, 15, false), u"main_sysbtn_close.png"_qs);
    Put(ButtonStrip(30, 30, 6, u"\u2014"_qs, 15, false), u"main_sysbtn_min.png"_qs);
    Put(ButtonStrip(30, 30, 6, u"\u25CE"_qs, 16, false), u"main_sysbtn_website.png"_qs);
    Put(ButtonStrip(20, 20, 4, u"\u2715"_qs, 11, false), u"sysbtn_close.png"_qs);
    Put(ButtonStrip(100, 36, 8, QString(), 0), u"btn_apply.png"_qs);
    Put(ButtonStrip(120, 36, 8, QString(), 0), u"img_btn_layer_n.png"_qs);
    Put(Strip(120, 36, 4,
              [](QPainter& p, const QRectF& r, int s) {
                  Plate(p, r.adjusted(0.5, 0.5, -0.5, -0.5), 8, s == 3 ? kControlOff : (s == 1 ? kAccentHi : kAccent));
              }),
        u"img_btn_layer_p.png"_qs);
    const struct {
        const char16_t* file;
        const char16_t* glyph;
    } small[] = {
        {u"imgbtn_add.png", u"+"},           {u"imgbtn_del.png", u"\u2212"},        {u"imgbtn_edit.png", u"\u270E"},
        {u"imgbtn_import.png", u"\u21E9"},   {u"imgbtn_export.png", u"\u21E7"},     {u"btn_record_up.png", u"\u25B2"},
        {u"btn_record_down.png", u"\u25BC"}, {u"btn_record_del.png", u"\u2715"},    {u"btn_openfile.png", u"\u2026"},
        {u"imgbtn_lcd_addtext.png", u"T"},   {u"imgbtn_lcd_add.png", u"+"},         {u"imgbtn_lcd_copy.png", u"\u274F"},
        {u"imgbtn_lcd_edit.png", u"\u270E"}, {u"imgbtn_lcd_erase.png", u"\u232B"},  {u"imgbtn_lcd_del.png", u"\u2715"},
        {u"imgbtn_lcd_revoke.png", u"\u21B6"},
    };
    for (const auto& b : small) {
        // Buttons named imgbtn_lcd are 32 pixels, btn_ names 24, the rest 28, each glyph 0.55 of
        // the side (17.6 at 32).
        const bool lcd = QStringView(b.file).startsWith(u"imgbtn_lcd");
        const int size = lcd ? 32 : (QStringView(b.file).startsWith(u"btn_") ? 24 : 28);
        Put(ButtonStrip(size, size, 6, QString::fromUtf16(b.glyph), size * 0.55),
            QString::fromUtf16(b.file));
    }
    Put(ButtonStrip(30, 30, 6, u"\u2026"_qs, 16), u"btn_openfile.png"_qs);
}

void Boxes()
{
    Put(CheckStrip(20, true), u"btn_radiobox.png"_qs);
    Put(CheckStrip(20, false), u"btn_checkbox.png"_qs);
    const struct {
        const char16_t* file;
        const char16_t* glyph;
    } dirs[] = {{u"img_direction_right.png", u"\u2192"}, {u"img_direction_left.png", u"\u2190"},
                {u"img_direction_top.png", u"\u2191"}, {u"img_direction_bottom.png", u"\u2193"}};
    for (const auto& d : dirs)
        Put(Strip(36, 36, 8,
                  [&](QPainter& p, const QRectF& r, int f) {
                      // Eight frames: the four states of the plain arrow, then the same four
                      // filled with the accent.
                      const int s = f % 4;
                      const bool on = f >= 4;
                      Plate(p, r.adjusted(1, 1, -1, -1), 6, on ? kAccent : StateFill(s),
                            s == 1 ? kAccentHi : QColor(255, 255, 255, 30));
                      Glyph(p, r, QString::fromUtf16(d.glyph), s == 3 ? kTextDim : Qt::white, 20);
                  }),
            QString::fromUtf16(d.file));
}

void Fields()
{
    Put(Strip(40, 30, 4,
              [](QPainter& p, const QRectF& r, int s) {
                  Plate(p, r.adjusted(0.5, 0.5, -0.5, -0.5), 6, s == 3 ? kControlOff : QColor(0x17, 0x18, 0x1B),
                        s == 0 ? QColor(0x57, 0x57, 0x57) : s == 3 ? QColor(0x3A, 0x3A, 0x3A) : kAccent);
              }),
        u"img_edit.png"_qs);
    QImage key = Canvas(200, 36);
    {
        QPainter p(&key);
        Plate(p, QRectF(0.5, 0.5, 199, 35), 6, QColor(0x17, 0x18, 0x1B), kAccent);
    }
    Put(key, u"img_key_edit.png"_qs);
    QImage combo = Canvas(160, 36);
    {
        QPainter p(&combo);
        Plate(p, QRectF(0.5, 0.5, 159, 35), 6, kControl, QColor(0x57, 0x57, 0x57));
        // The divider and the drop-down mark take the right 26 pixels of the combo box.
        p.fillRect(QRectF(133, 6, 1, 24), QColor(255, 255, 255, 40));
        Glyph(p, QRectF(134, 0, 26, 36), u"\u25BE"_qs, kText, 14);
    }
    Put(combo, u"img_combobox.png"_qs);
    Put(Strip(12, 12, 2,
              [](QPainter& p, const QRectF& r, int f) {
                  // Two 12 x 12 frames: an accent dot, then a white one.
                  p.setRenderHint(QPainter::Antialiasing);
                  p.setPen(Qt::NoPen);
                  p.setBrush(f ? QColor(Qt::white) : kAccent);
                  p.drawEllipse(r.adjusted(3, 3, -3, -3));
              }),
        u"icon/icon_circle.png"_qs);
    QImage tip = Canvas(40, 30);
    {
        QPainter p(&tip);
        Plate(p, QRectF(0.5, 0.5, 39, 29), 6, QColor(0x2E, 0x30, 0x36, 245), kAccent);
    }
    Put(tip, u"img_tip_bk.png"_qs);
    const struct {
        const char16_t* file;
        QPolygonF shape;
        int w, h;
    } arrows[] = {
        {u"img_tip_arrow_left.png", QPolygonF({QPointF(10, 0), QPointF(0, 7), QPointF(10, 14)}), 10, 14},
        {u"img_tip_arrow_right.png", QPolygonF({QPointF(0, 0), QPointF(10, 7), QPointF(0, 14)}), 10, 14},
        {u"img_tip_arrow_top.png", QPolygonF({QPointF(0, 10), QPointF(7, 0), QPointF(14, 10)}), 14, 10},
    };
    // Each tip arrow is a filled accent triangle, 10 x 14 pointing left or right, 14 x 10 pointing
    // up.
    for (const auto& a : arrows) {
        QImage img = Canvas(a.w, a.h);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawPolygon(a.shape);
        // The painter is ended before the image is handed to Put.
        p.end();
        Put(img, QString::fromUtf16(a.file));
    }
    // Scroll bar fallbacks: three parts (track, thumb under the mouse, thumb).
    Put(Strip(4, 72, 3,
              [](QPainter& p, const QRectF& r, int f) {
                  const QColor c[3] = {QColor(255, 255, 255, 28), kAccent, QColor(0x8A, 0x8A, 0x8A)};
                  Plate(p, r, 2, c[f]);
              }),
        u"img_scroll_v.png"_qs);
    QImage h = Canvas(22, 18);
    {
        QPainter p(&h);
        const QColor c[3] = {QColor(255, 255, 255, 28), kAccent, QColor(0x8A, 0x8A, 0x8A)};
        // Three stacked 6-pixel bands fill the 18-pixel height, in the same order and colours as
        // the vertical bar.
        for (int i = 0; i < 3; ++i)
            Plate(p, QRectF(0, i * 6, 22, 6), 3, c[i]);
    }
    Put(h, u"img_scroll_h.png"_qs);
}

// The macro symbol: a recorded sequence (three lines of decreasing length)
// and the play mark that runs it, drawn in a square `r` of any size.
void MacroSymbol(QPainter& p, const QRectF& r, const QColor& colour)
{
    // Saving and restoring leaves the caller's pen, brush and hints as they were.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // On the 60-unit grid the bars start at x 14 on rows 20, 29 and 38; a 36-pixel square gives u
    // = 0.6, so the top bar is 12 x 2.4 pixels.
    const qreal u = r.width() / 60.0;  // drawn on a 60-pixel grid
    const QPointF o = r.topLeft();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal lengths[] = {20, 15, 10};
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(o.x() + 14 * u, o.y() + (20 + 9 * i) * u, lengths[i] * u, 4 * u), 2 * u, 2 * u);
    const QPointF play[] = {{o.x() + 34 * u, o.y() + 26 * u}, {o.x() + 47 * u, o.y() + 34 * u},
                            {o.x() + 34 * u, o.y() + 42 * u}};
    p.setPen(QPen(colour, 2.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The play triangle (34, 26), (47, 34), (34, 42) is both filled and stroked with round joins,
    // which rounds its corners.
    p.drawPolygon(play, 3);
    p.restore();
}

void Icons()
{
    // An empty glyph: the page's symbol is drawn (no font has a fitting one).
    const struct {
        const char16_t* name;
        const char16_t* glyph;
    } pages[] = {
        {u"home", u"\u2302"},        {u"customkey", u"\u2328"}, {u"macro", u""},      {u"light", u"\u2600"},
        {u"tft", u"\u25A3"},         {u"userlight", u"\u25C9"}, {u"customlight", u"\u2726"},
        {u"music", u"\u266B"},       {u"config", u"\u2699"},
    };
    for (const auto& pg : pages) {
        const QString glyph = QString::fromUtf16(pg.glyph);
        // Only macro has an empty glyph, so it alone is drawn with MacroSymbol instead of text.
        const auto symbol = [&glyph](QPainter& p, const QRectF& r, const QColor& colour, qreal size) {
            if (glyph.isEmpty())
                MacroSymbol(p, r, colour);
            else
                Glyph(p, r, glyph, colour, size);
        };
        Put(Strip(60, 60, 4,
                  [&](QPainter& p, const QRectF& r, int s) {
                      // States 1 and 2 get a plate behind the symbol, and state 2 also an accent
                      // tint and a 3 x 32 accent bar at the left edge. The symbol is dim in state
                      // 3, text-coloured in state 0 and accent otherwise.
                      if (s == 1 || s == 2)
                          Plate(p, r.adjusted(4, 4, -4, -4), 10, s == 2 ? QColor(0xEE, 0x6E, 0x01, 60) : QColor(255, 255, 255, 20));
                      if (s == 2)
                          p.fillRect(QRectF(r.left(), r.top() + 14, 3, 32), kAccent);
                      symbol(p, r, s == 3 ? kTextDim : (s == 0 ? kText : kAccent), 28);
                  }),
            u"icon/tab_"_qs + QString::fromUtf16(pg.name) + u".png"_qs);
        const QString page = QString::fromUtf16(pg.name);
        // Each page except home and customkey also gets a 36-pixel icon, seven in all, at the same
        // 0.62 scale that Icon uses.
        if (page != u"home" && page != u"customkey") {
            QImage icon = Canvas(36, 36);
            QPainter p(&icon);
            symbol(p, QRectF(0, 0, 36, 36), kAccent, 36 * 0.62);
            p.end();
            Put(icon, u"icon/icon_"_qs + page + u".png"_qs);
        }
    }
    Put(Icon(36, u"\u2328"_qs, kAccent), u"icon/icon_keyboard.png"_qs);
    // The same keyboard icon is written under both icon/ and logo/.
    Put(Icon(36, u"\u2328"_qs, kAccent), u"logo/icon_keyboard.png"_qs);
    const struct {
        const char16_t* name;
        const char16_t* glyph;
    } functions[] = {
        {u"pc", u"\u25AD"},       {u"cal", u"\u00B1"},      {u"email", u"\u2709"},       {u"multimedia", u"\u266A"},
        {u"playpause", u"\u25BA"}, {u"stop", u"\u25A0"},    {u"pre", u"\u00AB"},         {u"next", u"\u00BB"},
        {u"vol_up", u"+"},        {u"vol_down", u"\u2212"}, {u"vol_mute", u"\u2715"},    {u"home", u"\u2302"},
        {u"web_refresh", u"\u21BB"}, {u"web_stop", u"\u25A0"}, {u"web_backward", u"\u2190"}, {u"web_foreward", u"\u2192"},
        {u"favorites", u"\u2605"}, {u"web_search", u"\u2315"},
    };
    // Function icons are 20 pixels with glyphs at 0.75, that is 15 pixels.
    for (const auto& f : functions)
        Put(Icon(20, QString::fromUtf16(f.glyph), kText, 0.75), u"icon/icon_"_qs + QString::fromUtf16(f.name) + u".png"_qs);
    // Battery: outline, level bar (cropped by the level), charging mark.
    QImage outline = Canvas(44, 22), level = Canvas(44, 22), charge = Canvas(14, 22);
    {
        QPainter p(&outline);
        // The outline's body is 38 x 20 with a 3 x 8 terminal at x = 40; the 32 x 14 level bar
        // sits 3 pixels inside the body's left border.
        Plate(p, QRectF(1, 1, 38, 20), 4, Qt::transparent, kText, 1.5);
        p.fillRect(QRectF(40, 7, 3, 8), kText);
        // The three painters end at the block's close, before Put receives their images.
        QPainter q(&level);
        Plate(q, QRectF(4, 4, 32, 14), 2, QColor(0x4C, 0xD9, 0x64));
        QPainter c(&charge);
        Glyph(c, QRectF(0, 0, 14, 22), u"\u26A1"_qs, kAccent, 16);
    }
    Put(outline, u"icon/icon_battery_bkg.png"_qs);
    Put(level, u"icon/icon_batteryvalue.png"_qs);
    Put(charge, u"icon/icon_charge.png"_qs);
    const struct {
        const char16_t* file;
        const char16_t* text;
    } modes[] = {{u"icon/usb_mode.png", u"USB"}, {u"icon/bt_mode.png", u"BT"}, {u"icon/24g_mode.png", u"2.4G"}};
    for (const auto& m : modes) {
        // The pill fills the left 46 pixels only: the website button sits
        // over the right part of the mode picture's place.
        QImage img = Canvas(79, 28);
        QPainter p(&img);
        Plate(p, QRectF(0.5, 0.5, 45, 27), 6, QColor(255, 255, 255, 16), QColor(255, 255, 255, 60));
        Glyph(p, QRectF(0, 0, 46, 28), QString::fromUtf16(m.text), kText, 12);
        p.end();
        Put(img, QString::fromUtf16(m.file));
    }
    QImage help = Canvas(21, 21);
    {
        QPainter p(&help);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kAccent, 1.5));
        // The help mark is a 1.5-pixel accent ring of diameter 19 around a 13-pixel question mark.
        p.drawEllipse(QRectF(1, 1, 19, 19));
        Glyph(p, QRectF(0, 0, 21, 21), u"?"_qs, kAccent, 13);
    }
    Put(help, u"img_help.png"_qs);
    // Narrow enough that the page title beside it ends before the page icon.
    QImage logo = Canvas(104, 36);
    {
        QPainter p(&logo);
        // The badge is 24 x 24 at y 6, centred in the 36-pixel height; the name takes x 28 to 104.
        Plate(p, QRectF(0, 6, 24, 24), 6, kAccent);
        Glyph(p, QRectF(0, 6, 24, 24), u"V"_qs, Qt::white, 16, true);
        Glyph(p, QRectF(28, 0, 76, 36), u"VARNET"_qs, kText, 16, true);
    }
    Put(logo, u"logo/logo.png"_qs);
    Put(ColourWheel(130), u"img_circlepalette.png"_qs);
    // The palette marks are an 8 x 8 white ring and a white downward triangle at the top of a 20 x
    // 30 image.
    QImage marker = Canvas(8, 8), hue = Canvas(20, 30);
    {
        QPainter p(&marker);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawEllipse(QRectF(1, 1, 6, 6));
        QPainter q(&hue);
        q.setRenderHint(QPainter::Antialiasing);
        q.setPen(Qt::NoPen);
        q.setBrush(Qt::white);
        q.drawPolygon(QPolygonF({QPointF(4, 0), QPointF(16, 0), QPointF(10, 8)}));
    }
    Put(marker, u"icon/icon_palette_bar2.png"_qs);
    Put(hue, u"icon/icon_palette_bar1.png"_qs);
}

void Screens()
{
    for (int hover = 0; hover < 2; ++hover) {
        QImage tile = Canvas(178, 131);
        QPainter p(&tile);
        // Normal tile: faint fill and a grey 1-pixel border; hover tile: brighter fill and a
        // 2-pixel accent border.
        Plate(p, QRectF(0.5, 0.5, 177, 130), 8, QColor(255, 255, 255, hover ? 24 : 10), hover ? kAccent : QColor(0x57, 0x57, 0x57),
              hover ? 2 : 1);
        p.end();
        Put(tile, hover ? u"lcdlist_item_hover.png"_qs : u"lcdlist_item_normal.png"_qs);
    }
    QImage add = Canvas(169, 100);
    {
        QPainter p(&add);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kTextDim, 1.5, Qt::DashLine));
        p.drawRoundedRect(QRectF(1, 1, 167, 98), 8, 8);
        Glyph(p, QRectF(0, 0, 169, 100), u"+"_qs, kTextDim, 40);
    }
    Put(add, u"icon/icon_lcd_add.png"_qs);
    Put(DialogBackground(380, 200), u"bk_prompt.png"_qs);
    Put(DialogBackground(634, 310), u"updatetips_bkg.png"_qs);
    Put(DialogBackground(395, 150), u"img_loading_bkg.png"_qs);
}

// The program's icon (window and notification area), beside the program.
void ProgramIcon(const QString& programFolder)
{
    QImage icon = Canvas(64, 64);
    {
        QPainter p(&icon);
        Plate(p, QRectF(2, 2, 60, 60), 14, kAccent);
        // An accent tile 2 pixels in from each edge, with a bold 40-pixel V.
        Glyph(p, QRectF(0, 2, 64, 60), u"V"_qs, Qt::white, 40, true);
    }
    // Written as .ico into the program folder itself, not the skin folder; the failure text comes
    // from the writer.
    QImageWriter writer(programFolder + u"/Varnet.ico"_qs, "ico");
    if (!writer.write(icon)) {
        std::fprintf(stderr, "oxa_make_skin: cannot write Varnet.ico: %s\n", qPrintable(writer.errorString()));
        ++g_failures;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Unless the caller chose a platform, offscreen lets the tool run without a display; it has to
    // be set before QGuiApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A QGuiApplication is needed for the text that the painters draw.
    QGuiApplication app(argc, argv);
    // The usage check comes after the application is constructed; too few arguments exit with 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: oxa_make_skin PROGRAM_FOLDER DATA_FOLDER\n");
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString data = QString::fromLocal8Bit(argv[2]);
    // The output folder is set before the first Put and before OutputFolder() names the GIF files.
    SetOutputFolder(program + u"/skins/theme1"_qs);
    Put(Background(1280, 720, 0.5, false), u"main_bkg.png"_qs);
    Put(Background(1280, 720, 0.5, true), u"home_bkg.png"_qs);
    std::vector<QImage> frames;
    // breath = 0.5 + 0.5 sin(i pi / 4) runs 0.5, 0.85, 1, 0.85, 0.5, 0.15, 0, 0.15: one full
    // breath over the eight frames, so the last frame leads back into the first.
    for (int i = 0; i < 8; ++i)
        frames.push_back(HomeFrame(1280, 720, 0.5 + 0.5 * std::sin(i * M_PI / 4)));
    if (!WriteAnimatedGif(OutputFolder() + u"/main_bkg.gif"_qs, frames, 100))
        ++g_failures;
    if (!WriteAnimatedGif(OutputFolder() + u"/loading.gif"_qs, Spinner(102, 12), 80))
        ++g_failures;
    Buttons();
    Boxes();
    Fields();
    Icons();
    Screens();
    ProgramIcon(program);
    // The three counts are only printed; pictures these calls fail to write do not add to
    // g_failures.
    const int keyboards = WriteKeyboardPictures(data + u"/layouts"_qs);
    const int devices = WriteDevicePictures(data + u"/config.xml"_qs, data + u"/layouts"_qs, program + u"/device"_qs);
    const int animations =
        WriteScreenAnimations(data + u"/config.xml"_qs, data + u"/layouts"_qs, program + u"/gif"_qs);
    std::printf("oxa_make_skin: skin written to %s (%d keyboard, %d device pictures, %d screen animations)\n",
                qPrintable(OutputFolder()), keyboards, devices, animations);
    // Exit status is 1 when any Put, the icon or a GIF write failed, else 0.
    return g_failures ? 1 : 0;
}
