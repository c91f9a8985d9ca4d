// The screen picture controls in their states: the animation list (a
// selected animation, an empty one), the frame editor with a text and the
// grid (the pen draws on it), the frame strip with delay badges (one
// without), a second editor playing the frames, and the three colour
// pickers. The frames are drawn at start into a folder of the gallery's
// own; a delay badge clicked opens a menu of delays.
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "oxa/core/dialog.h"
#include "oxa/gallery/gallery_board.h"
#include "oxa/gallery/gallery_ids.h"
#include "oxa/gallery/gallery_sections.h"
#include "oxa/screen/gif_frame_writer.h"
#include "oxa/screen/image_view.h"
#include "oxa/screen/image_view_list.h"
#include "oxa/screen/lcd_palette.h"
#include "oxa/screen/lcd_palette2.h"
#include "oxa/screen/lcd_palette3.h"
#include "oxa/screen/lcd_view_list.h"
#include "oxa/screen/png_frame.h"

namespace gallery {

using namespace OXA;

namespace {

constexpr int kFrameWidth = 320, kFrameHeight = 172;

// A frame with a sky, a sun and a hill, shifted by step.
QImage DrawFrame(int step)
{
    QImage image(kFrameWidth, kFrameHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, kFrameHeight);
    sky.setColorAt(0, QColor::fromHsv((200 + step * 40) % 360, 160, 230));
    sky.setColorAt(1, QColor::fromHsv((260 + step * 40) % 360, 120, 90));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD0, 0x40));
    p.drawEllipse(QPointF(60 + step * 90, 60), 26, 26);
    p.setBrush(QColor(0x20, 0x60, 0x30));
    p.drawEllipse(QRectF(-60, 110, kFrameWidth + 120, 140));
    return image;
}

// The folder the frames are drawn into; it lives as long as the program.
QTemporaryDir& FrameFolder()
{
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

void BuildScreenSection(GalleryBoard& board, int x, int y, int width)
{
    unsigned id = kScreenBase;
    const QString folder = FrameFolder().path() + u"/"_qs;
    // The editor's working copies go below the same folder, not into the
    // user's data folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(FrameFolder().path()));
    QStringList frames;
    for (int i = 0; i < 3; ++i) {
        frames << folder + QString::number(i) + u".png"_qs;
        SavePngFrame(DrawFrame(i), frames.back());
    }
    // An animation made of them, read back by the list's own conversion.
    GifFrameWriter writer;
    writer.Start(folder + u"animation.gif"_qs, kFrameWidth, kFrameHeight);
    for (const QString& f : frames)
        writer.AddFrame(f, 200);
    writer.Finish();

    const int column = 290;
    const int middle = x + column + 30;
    const int middleWidth = width - 2 * (column + 30);
    const int right = x + width - column;

    // Left: the animation list.
    int ly = board.Heading(x, y, column, u"LCDViewList"_qs);
    // 208 wide: the skin's 178-pixel tile pictures with the list's margins.
    if (auto* list = board.Make<LCDViewList>(u"LCDViewList", id++, Below(x, ly, 208, 470), u"Frames"_qs,
                                             u"second selected, third without frames"_qs, "screen.list")) {
        list->SetImage(u"icon/icon_lcd_add.png"_qs, 1);
        list->SetItemImage(u"lcdlist_item_hover.png"_qs, u"lcdlist_item_normal.png"_qs);
        list->SetTitle(u"Frames"_qs);
        QDir().mkpath(folder + u"gif/"_qs);
        const int count = list->LoadGIFImageFile(folder + u"animation.gif"_qs, folder + u"gif/"_qs);
        list->AddString(u"sunrise"_qs, frames[0], 1, 1);
        list->AddString(u"animation"_qs, folder + u"gif/0.png"_qs, count, 2);
        list->AddString(u"new"_qs, QString(), 0, 3);
        list->SetCurSel(1);
    }

    // Middle: the editor over the strip and the shade picker.
    int my = board.Heading(middle, y, middleWidth, u"ImageView \u00b7 ImageViewList"_qs);
    if (auto* view = board.Make<ImageView>(u"ImageView", id++, Below(middle, my, middleWidth, 260), CString(),
                                           u"editor with the grid and a text: draw with the mouse"_qs, "screen.view")) {
        view->SetImage(frames[1]);
        view->SetShowGridLine(true);
        view->SetColorValue(RGB(0xFF, 0xFF, 0xFF));
        view->SetFontSize(22);
        view->AddText(u"Varnet"_qs);
        view->SetColorValue(RGB(0xEE, 0x6E, 0x01));
        view->SetPenSize(4);
    }
    my = NextRow(my, 260);
    if (auto* strip = board.Make<ImageViewList>(u"ImageViewList", id++, Below(middle, my, middleWidth, 140),
                                                CString(), u"frames: delay badges, the second without"_qs,
                                                "screen.strip")) {
        strip->SetItemImage(u"lcdlist_item_hover.png"_qs, u"lcdlist_item_normal.png"_qs);
        const int delays[] = {120, 0, 250};
        for (int i = 0; i < 3; ++i)
            strip->AddString(frames[i], delays[i], i, QString::number(i) + u".png"_qs);
        strip->SetCurSel(0);
    }
    my = NextRow(my, 140);
    if (auto* shades = board.Make<LCDPalette>(u"LCDPalette", id++, Below(middle, my, 380, 60), CString(),
                                              u"hue and nine shades"_qs, "screen.shades"))
        shades->SetSelectColor(RGB(0x20, 0x90, 0xFF));

    // Right: the editor playing the frames, and the two bars.
    int ry = board.Heading(right, y, column, u"Preview \u00b7 LCDPalette3 \u00b7 LCDPalette2"_qs);
    if (auto* preview = board.Make<ImageView>(u"ImageView", id++, Below(right, ry, column, 160), CString(),
                                              u"preview playing the frames"_qs, "screen.preview")) {
        for (int i = 0; i < 3; ++i)
            preview->AddString(frames[i], 400, i);
        preview->SetImagePreviewMode(true);
    }
    ry = NextRow(ry, 160);
    if (auto* bar = board.Make<LCDPalette3>(u"LCDPalette3", id++, Below(right, ry, column, 40), CString(),
                                            u"lightness of the chosen hue"_qs, "screen.lightness")) {
        bar->SetImage(u"icon/icon_palette_bar2.png"_qs, 1);
        bar->SetSelectColor(RGB(0xEE, 0x6E, 0x01));
    }
    ry = NextRow(ry, 40);
    if (auto* hue = board.Make<LCDPalette2>(u"LCDPalette2", id++, Below(right, ry, column, 56), CString(),
                                            u"hue bar"_qs, "screen.hue")) {
        hue->SetImage(u"icon/icon_palette_bar1.png"_qs, 1);
    }
}

}  // namespace gallery
