// Pictures packed for the keyboard's screen.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "oxa/screen/picture_reader.h"
#include "oxa/screen/png_frame.h"
#include "oxa/screen/rgb565.h"

using namespace OXA;

namespace {

// Builds a uniformly coloured picture; the format parameter lets a test give it an alpha channel.
QImage Filled(int w, int h, QRgb colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

TEST(Rgb565, PacksTopBitsLowByteFirstRowsFromTheTop)
{
    struct Case {
        QRgb pixel;
        uint8_t low, high;
    } cases[] = {
        {qRgb(0x12, 0x34, 0x56), 0xAA, 0x11},
        {qRgb(0xFF, 0, 0), 0x00, 0xF8},
        {qRgb(0xFF, 0xFF, 0xFF), 0xFF, 0xFF},
        {qRgb(0x07, 0x03, 0x07), 0x00, 0x00},  // below the kept bits: no rounding up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixel);
        // Pre-filling with 0x55 makes any byte the packer skips show up as a mismatch.
        uint8_t out[2] = {0x55, 0x55};
        ASSERT_TRUE(PackRgb565(Filled(1, 1, c.pixel), out, 1, 1));
        EXPECT_EQ(out[0], c.low);
        EXPECT_EQ(out[1], c.high);
    }
    // 2 x 2: red, green / blue, white, row after row with no padding.
    QImage square(2, 2, QImage::Format_RGB32);
    square.setPixel(0, 0, qRgb(255, 0, 0));
    square.setPixel(1, 0, qRgb(0, 255, 0));
    square.setPixel(0, 1, qRgb(0, 0, 255));
    square.setPixel(1, 1, qRgb(255, 255, 255));
    std::vector<uint8_t> out(8, 0x55);
    ASSERT_TRUE(PackRgb565(square, out.data(), 2, 2));
    // Red 0xF800, green 0x07E0, blue 0x001F and white 0xFFFF, each stored low byte first, in
    // row-major order.
    EXPECT_EQ(out, (std::vector<uint8_t>{0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}));
}

TEST(Rgb565, FitsOverBlackAndTreatsTransparencyAsBlack)
{
    // A 100 x 50 white picture sits at its own size at (110, 61).
    std::vector<uint8_t> out(320 * 172 * 2, 0x55);
    // A picture smaller than the box keeps its size and is centred: (320 - 100) / 2 = 110 and (172
    // - 50) / 2 = 61, so its last pixel is at (209, 110).
    ASSERT_TRUE(PackRgb565(Filled(100, 50, 0xFFFFFFFFu), out.data(), 320, 172));
    // Reads back the little-endian 16-bit value at (x, y) of the 320-wide buffer.
    auto at = [&out](int x, int y) { return out[size_t(y * 320 + x) * 2] | out[size_t(y * 320 + x) * 2 + 1] << 8; };
    EXPECT_EQ(at(110, 61), 0xFFFF);
    EXPECT_EQ(at(209, 110), 0xFFFF);
    // The pixels just outside the picture are 0, so the area around it is filled with black, not
    // left as the 0x55 fill.
    EXPECT_EQ(at(109, 61), 0);
    EXPECT_EQ(at(110, 60), 0);
    EXPECT_EQ(at(210, 110), 0);
    // 700 x 400 loses five rows at the top and bottom: every row is filled.
    ASSERT_TRUE(PackRgb565(Filled(700, 400, 0xFFFF0000u), out.data(), 320, 172));
    EXPECT_EQ(at(0, 0), 0xF800);
    EXPECT_EQ(at(319, 171), 0xF800);
    // Half-transparent white over black at the box size, packed directly.
    std::vector<uint8_t> one(2, 0x55);
    ASSERT_TRUE(PackRgb565(Filled(1, 1, 0x80FFFFFFu, QImage::Format_ARGB32), one.data(), 1, 1));
    // Alpha 0x80 over black scales each white channel to 0x80; since the picture is already 1 x 1,
    // no scaling changes the result.
    EXPECT_EQ(one[0] | one[1] << 8, Rgb565(0x80, 0x80, 0x80));
}

TEST(Rgb565, AFailedReadLeavesTheBufferAlone)
{
    QTemporaryDir dir;
    QFile junk(dir.path() + u"/junk.png"_qs);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file carries a PNG signature and no chunks after it, so it fails while decoding, not at
    // open.
    junk.write("\x89PNG\r\n\x1a\n but nothing after");
    junk.close();
    for (const QString& path : {dir.path() + u"/missing.png"_qs, junk.fileName(), QString()}) {
        SCOPED_TRACE(path.toStdString());
        std::vector<uint8_t> out(320 * 172 * 2, 0x5A);
        EXPECT_FALSE(PackRgb565File(path, out.data(), 320, 172));
        // Every byte must still be 0x5A, so a failed read writes nothing into the buffer.
        EXPECT_EQ(std::count(out.begin(), out.end(), 0x5A), long(out.size()));
    }
    std::vector<uint8_t> out(2, 0x5A);
    // A box width of 0 is refused before anything is written.
    EXPECT_FALSE(PackRgb565(Filled(1, 1, 0xFFFFFFFFu), out.data(), 0, 1));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x5A, 0x5A}));
}

uint32_t Crc32(const QByteArray& bytes)
{
    // The reflected CRC-32 that PNG chunks use, with polynomial 0xEDB88320, an all-ones start
    // value and a final inversion.
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// A valid PNG header declaring width x height, with no pixel data after it.
QByteArray PngHeader(uint32_t width, uint32_t height)
{
    QImage tiny = Filled(1, 1, 0xFF000000u);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tiny.save(&buffer, "PNG");
    // IHDR: type at 12, data 16..28, CRC over type and data at 29.
    for (int i = 0; i < 4; ++i) {
        // PNG stores integers big-endian, so the shifts run 24, 16, 8, 0.
        bytes[16 + i] = char(width >> (24 - 8 * i));
        bytes[20 + i] = char(height >> (24 - 8 * i));
    }
    // Changing width and height would break the IHDR checksum, so it is recomputed over the 17
    // bytes of type and data.
    const uint32_t crc = Crc32(bytes.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = char(crc >> (24 - 8 * i));
    // 33 bytes is the 8-byte signature plus the complete IHDR chunk, so only the declared size
    // reaches the reader.
    return bytes.left(33);
}

QByteArray Encoded(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(PictureReading, RefusesOversizedPicturesBeforeDecoding)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {"65535 x 65535 PNG", PngHeader(65535, 65535), false},
        {"8192 x 4097 declared: over 32 M pixels", PngHeader(8192, 4097), false},
        {"8193 wide, complete", Encoded(Filled(8193, 1, 0xFF102030u)), false},
        {"8193 tall, complete", Encoded(Filled(1, 8193, 0xFF102030u)), false},
        {"8192 wide, complete", Encoded(Filled(8192, 1, 0xFF102030u)), true},
        {"no picture", QByteArray("hello"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_EQ(!ReadScreenPicture(buffer).isNull(), c.readable);
    }
}

TEST(PictureReading, AJpegUnderAPngNameReadsByContent)
{
    QTemporaryDir dir;
    const QString path = dir.path() + u"/frame.png"_qs;
    // JPEG data saved under a .png name is read by its content, and its size is kept.
    ASSERT_TRUE(Filled(16, 8, 0xFF2080C0u).save(path, "JPEG"));
    const QImage picture = ReadScreenPicture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(16, 8));
}

TEST(PngFrame, WritesOpaquePixelsOverBlack)
{
    QTemporaryDir dir;
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, 0x00FFFFFFu);  // fully transparent white
    picture.setPixel(1, 0, 0xFF10E020u);
    const QString path = dir.path() + u"/0.png"_qs;
    ASSERT_TRUE(SavePngFrame(picture, path));
    const QImage back(path);
    // The fully transparent white pixel is written as opaque black, and the file has no alpha
    // channel.
    EXPECT_EQ(back.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(back.pixel(1, 0), 0xFF10E020u);
    EXPECT_FALSE(back.hasAlphaChannel());
    // Saving into a folder that does not exist fails and leaves no file.
    EXPECT_FALSE(SavePngFrame(picture, dir.path() + u"/none/0.png"_qs));
    EXPECT_FALSE(QFile::exists(dir.path() + u"/none/0.png"_qs));
}

}  // namespace
