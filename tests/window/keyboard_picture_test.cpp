// The keyboard pictures the skin tool draws for the shipped layouts (the
// light, assignment and music pages show them over the key colours): every
// cap is a clear hole. The names are written by the keyboard control in a
// colour that reads on each key's colour; a legend baked into the picture
// could not change with the key (white on a yellow key is unreadable).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "device/layout_file.h"

namespace {

QString BinFolder() { return QString::fromUtf8(VARNET_BIN_DIR); }

TEST(ShippedKeyboardPictures, EveryCapIsAClearHole)
{
    const QStringList layouts = QDir(BinFolder() + u"/layouts"_qs).entryList({u"*.xml"_qs}, QDir::Files);
    ASSERT_FALSE(layouts.isEmpty());
    for (const QString& file : layouts) {
        LayoutFile layout;
        ASSERT_TRUE(ReadLayoutFile(BinFolder() + u"/layouts/"_qs + file, LayoutFile{}, layout)) << file.toStdString();
        const QString picturePath = BinFolder() + u"/skins/theme1/keyboard/"_qs + layout.picture.image;
        const QImage picture = QImage(picturePath).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull()) << picturePath.toStdString();
        for (const LayoutKey& key : layout.keys) {
            const std::string what = file.toStdString() + " \"" + key.name.toStdString() + "\"";
            // The cap's hole, clear of its outline and rounded corners.
            const KeyRect& r = key.rect;
            const QRect hole(r.left + 4, r.top + 6, r.Width() - 8, r.Height() - 12);
            int covered = 0;
            for (int y = hole.top(); y <= hole.bottom(); ++y)
                for (int x = hole.left(); x <= hole.right(); ++x)
                    covered += qAlpha(picture.pixel(x, y)) > 40 ? 1 : 0;
            EXPECT_EQ(covered, 0) << what << ": something drawn over the key's colour";
        }
    }
}

}  // namespace
