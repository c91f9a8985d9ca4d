// The keyboard pictures the skin tool draws for the shipped layouts (the
// light, assignment and music pages show them over the key colours): every
// key's legend stands whole on its cap, clear of the cap's sides, never cut
// off at both ends as a legend too wide for its cap and clipped to it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "device/layout_file.h"

namespace {

QString BinFolder() { return QString::fromUtf8(VARNET_BIN_DIR); }

TEST(ShippedKeyboardPictures, EveryLegendStandsWholeOnItsCap)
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
            if (key.name.isEmpty()) continue;
            const std::string what = file.toStdString() + " \"" + key.name.toStdString() + "\"";
            // The cap's hole, clear of its outline and rounded corners: the
            // legend is all that is drawn there.
            const KeyRect& r = key.rect;
            const QRect hole(r.left + 4, r.top + 6, r.Width() - 8, r.Height() - 12);
            int left = hole.right() + 1, right = hole.left() - 1;
            for (int y = hole.top(); y <= hole.bottom(); ++y)
                for (int x = hole.left(); x <= hole.right(); ++x)
                    if (qAlpha(picture.pixel(x, y)) > 40) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_LE(left, right) << what << ": no legend";
            const int leftGap = left - hole.left(), rightGap = hole.right() - right;
            EXPECT_GE(leftGap, 1) << what << ": touches the cap's left side";
            EXPECT_GE(rightGap, 1) << what << ": touches the cap's right side";
        }
    }
}

}  // namespace
