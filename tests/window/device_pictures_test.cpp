// The home page's pictures of the shipped keyboards, drawn by the skin tool
// from each keyboard's layout: each model looks like itself (its outline's
// proportions, a cap wherever its layout has a key), lit when connected and
// grey when not.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "device/catalogue.h"
#include "device/layout_file.h"

namespace {

QString BinFolder() { return QString::fromUtf8(VARNET_BIN_DIR); }

// The opaque bounding box of a picture.
QRect Outline(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 200) box |= QRect(x, y, 1, 1);
    return box;
}

bool Grey(QRgb c) { return std::abs(qRed(c) - qGreen(c)) < 12 && std::abs(qGreen(c) - qBlue(c)) < 12; }

TEST(ShippedDevicePictures, EachModelIsDrawnFromItsLayout)
{
    Catalogue catalogue;
    ASSERT_TRUE(ReadCatalogue(BinFolder() + u"/config.xml"_qs, BinFolder(), catalogue));
    ASSERT_GE(catalogue.keyboards.size(), 2u);
    for (const DeviceEntry& keyboard : catalogue.keyboards) {
        SCOPED_TRACE(keyboard.name.toStdString());
        LayoutFile layout;
        ASSERT_TRUE(ReadLayoutFile(BinFolder() + u"/layouts/"_qs + keyboard.deviceInfo + u".xml"_qs, LayoutFile{},
                                   layout));
        const QImage lit = QImage(keyboard.imgConnected).convertToFormat(QImage::Format_ARGB32);
        const QImage unlit = QImage(keyboard.imgDisconnected).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(lit.isNull());
        ASSERT_FALSE(unlit.isNull());

        // The outline has the layout's proportions.
        const QRect outline = Outline(lit);
        ASSERT_FALSE(outline.isEmpty());
        const double scale = double(outline.width()) / layout.picture.width;
        EXPECT_NEAR(outline.height() / scale, layout.picture.height, layout.picture.height * 0.04);

        // A cap at the middle of every key: coloured when lit, grey when not.
        int litCaps = 0;
        for (const LayoutKey& key : layout.keys) {
            const QPoint at(outline.left() + int((key.rect.left + key.rect.right) / 2.0 * scale),
                            outline.top() + int((key.rect.top + key.rect.bottom) / 2.0 * scale));
            const QRgb on = lit.pixel(at), off = unlit.pixel(at);
            litCaps += !Grey(on) || qGray(on) > 150;
            EXPECT_TRUE(Grey(off)) << key.name.toStdString();
        }
        EXPECT_EQ(litCaps, int(layout.keys.size()));
    }
}

TEST(ShippedDevicePictures, NoTwoModelsShareAPicture)
{
    Catalogue catalogue;
    ASSERT_TRUE(ReadCatalogue(BinFolder() + u"/config.xml"_qs, BinFolder(), catalogue));
    std::set<QByteArray> pictures;
    for (const DeviceEntry& keyboard : catalogue.keyboards) {
        const QImage lit = QImage(keyboard.imgConnected).convertToFormat(QImage::Format_ARGB32);
        pictures.insert(QByteArray(reinterpret_cast<const char*>(lit.constBits()), lit.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), catalogue.keyboards.size());
}

}  // namespace
