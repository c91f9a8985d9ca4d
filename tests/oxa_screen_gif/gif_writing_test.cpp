// Animations written as GIF files and read back with our own reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "oxa/screen/gif_frame_reader.h"
#include "oxa/screen/gif_frame_writer.h"

using namespace OXA;

namespace {

// Holds what the reader hands to its callback: every composed frame, and its delay in
// milliseconds.
struct ReadBack {
    std::vector<QImage> frames;
    std::vector<int> delays;
};

ReadBack Read(const QString& path)
{
    ReadBack out;
    QFile file(path);
    // An unopenable file returns empty vectors, so the size assertions that follow fail instead of
    // reading garbage.
    if (!file.open(QIODevice::ReadOnly))
        return out;
    ReadGifFrames(file, [&out](const QImage& canvas, int, int delayMs) {
        out.frames.push_back(canvas.copy());
        out.delays.push_back(delayMs);
        return true;
    });
    return out;
}

// Writes an opaque RGB32 PNG. It uses EXPECT, not ASSERT, because gtest's ASSERT can only return
// from a void function.
QString SolidPicture(const QTemporaryDir& dir, const QString& name, int w, int h, QRgb colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.path() + u"/"_qs + name;
    EXPECT_TRUE(picture.save(path, "PNG"));
    return path;
}

TEST(GifWriting, DelaysCanvasWidthAndLoopBlock)
{
    QTemporaryDir dir;
    const QString small = SolidPicture(dir, u"a.png"_qs, 40, 20, 0xFF336699u);
    const QString out = dir.path() + u"/out.gif"_qs;
    GifFrameWriter writer;
    // Width 0 is passed, yet the read-back canvas is 320 wide, so 0 stands for a width of 320
    // here.
    writer.Start(out, 0, 100);
    writer.AddFrame(small, 35);
    writer.AddFrame(small, 9);
    ASSERT_TRUE(writer.Finish());
    // A successful Finish clears started.
    EXPECT_FALSE(writer.started);
    const ReadBack back = Read(out);
    ASSERT_EQ(back.frames.size(), 2u);
    EXPECT_EQ(back.frames[0].size(), QSize(320, 100));
    // 35 ms keeps 3 hundredths; under 10 ms becomes 0.
    EXPECT_EQ(back.delays, (std::vector<int>{30, 0}));
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Application extension, NETSCAPE2.0, loop sub-block with count 0.
    EXPECT_TRUE(bytes.contains(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19)));
}

TEST(GifWriting, PicturesAreFittedByTheCanvasAspectOnTransparency)
{
    QTemporaryDir dir;
    const QString wide = SolidPicture(dir, u"wide.png"_qs, 700, 400, 0xFFEE6E01u);
    const QString out = dir.path() + u"/out.gif"_qs;
    GifFrameWriter writer;
    writer.Start(out, 320, 172);
    // 700 x 400 (aspect 1.75) is less wide than 320 x 172 (about 1.86), so it is fitted to height:
    // 700 * 172 / 400 = 301 wide, placed at x = (320 - 301) / 2 = 9.
    writer.AddFrame(wide, 100);
    ASSERT_TRUE(writer.Finish());
    const ReadBack back = Read(out);
    ASSERT_EQ(back.frames.size(), 1u);
    const QImage& f = back.frames[0];
    ASSERT_EQ(f.size(), QSize(320, 172));
    // 301 x 172 at (9, 0): columns 0..8 and 310..319 stay transparent.
    for (int y : {0, 86, 171}) {
        EXPECT_EQ(qAlpha(f.pixel(8, y)), 0) << y;
        EXPECT_EQ(f.pixel(9, y), 0xFFEE6E01u) << y;
        EXPECT_EQ(f.pixel(309, y), 0xFFEE6E01u) << y;
        EXPECT_EQ(qAlpha(f.pixel(310, y)), 0) << y;
    }
}

TEST(GifWriting, ASmoothGradientStaysClose)
{
    QTemporaryDir dir;
    QImage gradient(320, 172, QImage::Format_RGB32);
    // Red rises from 0 to 255 across x, green across y, and blue falls across x, so neighbouring
    // pixels differ by about one step per channel.
    for (int y = 0; y < 172; ++y)
        for (int x = 0; x < 320; ++x)
            gradient.setPixel(x, y, qRgb(x * 255 / 319, y * 255 / 171, 255 - x * 255 / 319));
    const QString source = dir.path() + u"/g.png"_qs;
    ASSERT_TRUE(gradient.save(source, "PNG"));
    const QString out = dir.path() + u"/out.gif"_qs;
    GifFrameWriter writer;
    writer.Start(out, 320, 172);
    writer.AddFrame(source, 10);
    ASSERT_TRUE(writer.Finish());
    const ReadBack back = Read(out);
    ASSERT_EQ(back.frames.size(), 1u);
    // Dithering spreads the error over neighbours: 4 x 4 averages are close,
    // and no single pixel is far off.
    int worstBlock = 0, worstPixel = 0;
    // 320 / 4 = 80 and 172 / 4 = 43, so the blocks cover the canvas with nothing left over.
    for (int by = 0; by + 4 <= 172; by += 4) {
        for (int bx = 0; bx + 4 <= 320; bx += 4) {
            int sum[3] = {0, 0, 0};
            for (int y = by; y < by + 4; ++y) {
                for (int x = bx; x < bx + 4; ++x) {
                    const QRgb a = gradient.pixel(x, y), b = back.frames[0].pixel(x, y);
                    // Every pixel must be opaque, because the whole canvas is covered by the
                    // picture.
                    ASSERT_EQ(qAlpha(b), 255);
                    const int d[3] = {qRed(b) - qRed(a), qGreen(b) - qGreen(a), qBlue(b) - qBlue(a)};
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += d[c];
                        worstPixel = std::max(worstPixel, std::abs(d[c]));
                    }
                }
            }
            for (int c = 0; c < 3; ++c)
                worstBlock = std::max(worstBlock, std::abs(sum[c]) / 16);
        }
    }
    EXPECT_LE(worstBlock, 8);
    EXPECT_LE(worstPixel, 40);
}

TEST(GifWriting, NothingWrittenIsReportedAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString picture = SolidPicture(dir, u"p.png"_qs, 10, 10, 0xFF00FF00u);
    struct Case {
        const char* name;
        QString target;
        int height;
        bool addFrame;
    } cases[] = {
        {"folder missing", dir.path() + u"/none/out.gif"_qs, 172, true},
        {"no frames", dir.path() + u"/empty.gif"_qs, 172, false},
        {"height 0", dir.path() + u"/flat.gif"_qs, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifFrameWriter writer;
        writer.Start(c.target, 320, c.height);
        if (c.addFrame)
            writer.AddFrame(picture, 100);
        // Finish reports false and no target file may exist, not even an empty one.
        EXPECT_FALSE(writer.Finish());
        EXPECT_FALSE(QFile::exists(c.target));
    }
    // Only the picture itself is in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"p.png"_qs});
}

TEST(GifWriting, AnUnreadableFrameFileStaysATransparentFrame)
{
    QTemporaryDir dir;
    const QString out = dir.path() + u"/out.gif"_qs;
    GifFrameWriter writer;
    writer.Start(out, 8, 8);
    // A missing source file still takes a frame: Finish succeeds, and the centre pixel (4, 4) is
    // fully transparent.
    writer.AddFrame(dir.path() + u"/missing.png"_qs, 50);
    ASSERT_TRUE(writer.Finish());
    const ReadBack back = Read(out);
    ASSERT_EQ(back.frames.size(), 1u);
    EXPECT_EQ(qAlpha(back.frames[0].pixel(4, 4)), 0);
}

}  // namespace
