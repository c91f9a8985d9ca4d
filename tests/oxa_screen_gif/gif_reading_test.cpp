// GIF animations turned into PNG frame files and delays, and the frames as
// a viewer composes them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "oxa/screen/frame_folder.h"
#include "oxa/screen/gif_frame_reader.h"
#include "tests/support/gif_fixture.h"

using namespace OXA;

namespace {

// Colours in QRgb's 0xAARRGGBB form: the four named ones are fully opaque, and kClear has alpha 0,
// which is what a canvas shows where nothing has been drawn or a disposal cleared it.
constexpr QRgb kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;
constexpr QRgb kClear = 0x00000000u;

// The composed canvases of every frame.
std::vector<QImage> Canvases(const QByteArray& gif, GifReadResult* result = nullptr)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    // Each delivered canvas is stored through copy(), a deep copy, so the vector holds every
    // frame's composed state as it was when handed over.
    std::vector<QImage> out;
    const GifReadResult r = ReadGifFrames(buffer, [&out](const QImage& canvas, int, int) {
        out.push_back(canvas.copy());
        return true;
    });
    // The read summary goes back only when the caller passes somewhere to put it; the default
    // nullptr skips it.
    if (result)
        *result = r;
    return out;
}

// Feeds bytes built in memory to the QIODevice overload of WriteFrameFiles, so no GIF file is
// needed; folder must end in a separator, because frames appear as folder + "0.png", "1.png" and
// so on.
FrameFolderResult ToFolder(const QByteArray& bytes, const QString& folder)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return WriteFrameFiles(buffer, folder);
}

// Collects one canvas row from left to right, so a failed comparison prints the whole row at once.
std::vector<QRgb> Row(const QImage& canvas, int y)
{
    std::vector<QRgb> row;
    for (int x = 0; x < canvas.width(); ++x)
        row.push_back(canvas.pixel(x, y));
    return row;
}

// The delay on a frame's control block counts hundredths, so 7 becomes 70 ms, while both a delay
// of 0 and a frame with no control block come out as 10 ms. Frames 0 and 2 use index 0 (red) and
// frame 1 uses index 1 (green), which the pixel check at (3, 1) tells apart.
TEST(GifReading, DelaysComeFromEachFrameAndZeroOrMissingGiveTenMilliseconds)
{
    gifx::Spec spec{4, 2, {kRed, kGreen}, {}};
    gifx::Frame zero = gifx::Solid(0, 0, 4, 2, 0);
    zero.delay = 0;
    gifx::Frame seven = gifx::Solid(0, 0, 4, 2, 1);
    seven.delay = 7;
    gifx::Frame none = gifx::Solid(0, 0, 4, 2, 0);
    none.control = false;
    spec.frames = {zero, seven, none};
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_qs;
    const FrameFolderResult r = ToFolder(gifx::Build(spec), folder);
    EXPECT_EQ(r.frames, 3);
    EXPECT_EQ(r.delays, (std::vector<uint32_t>{10, 70, 10}));
    for (int i = 0; i < 3; ++i) {
        const QImage png(folder + QString::number(i) + u".png"_qs);
        ASSERT_FALSE(png.isNull()) << i;
        EXPECT_EQ(png.size(), QSize(4, 2));
        EXPECT_EQ(png.pixel(3, 1), i == 1 ? kGreen : kRed) << i;
    }
}

// With a single frame, delays stays empty even though the frame sets 50, and only 0.png is
// written.
TEST(GifReading, OneFrameGivesOnePngAndNoDelays)
{
    gifx::Spec spec{3, 3, {kBlue}, {gifx::Solid(0, 0, 3, 3, 0)}};
    spec.frames[0].delay = 50;
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_qs;
    const FrameFolderResult r = ToFolder(gifx::Build(spec), folder);
    EXPECT_EQ(r.frames, 1);
    EXPECT_TRUE(r.delays.empty());
    EXPECT_TRUE(QFile::exists(folder + u"0.png"_qs));
    EXPECT_FALSE(QFile::exists(folder + u"1.png"_qs));
}

// Frame 0 fills the 4 x 1 canvas red and keeps it; frame 1 paints the left
// half green with the disposal under test; frame 2 is transparent but for
// blue at x = 2. What frame 2 shows tells how frame 1 was disposed of.
TEST(GifReading, DisposalKeepsClearsOrRestoresUnderTransparentPixels)
{
    // Each case pairs a disposal with the row frame 2 must show: kept, frame 1's green stays at x
    // = 0..1; background, those pixels go fully transparent; previous, they return to frame 0's
    // red.
    struct Case {
        int disposal;
        std::vector<QRgb> frame2;
    } cases[] = {
        {DISPOSE_DO_NOT, {kGreen, kGreen, kBlue, kRed}},
        {DISPOSE_BACKGROUND, {kClear, kClear, kBlue, kRed}},
        {DISPOSE_PREVIOUS, {kRed, kRed, kBlue, kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disposal);
        // Every pixel of f2 starts as index 3 (white), and index 3 is then made transparent, so
        // only x = 2, set to index 2 (blue), paints anything.
        gifx::Frame f0 = gifx::Solid(0, 0, 4, 1, 0);
        f0.disposal = DISPOSE_DO_NOT;
        gifx::Frame f1 = gifx::Solid(0, 0, 2, 1, 1);
        f1.disposal = c.disposal;
        gifx::Frame f2 = gifx::Solid(0, 0, 4, 1, 3);
        f2.pixels[2] = 2;
        f2.transparent = 3;
        const gifx::Spec spec{4, 1, {kRed, kGreen, kBlue, kWhite}, {f0, f1, f2}};
        const std::vector<QImage> frames = Canvases(gifx::Build(spec));
        ASSERT_EQ(frames.size(), 3u);
        // Frame 1 reads the same in every case, because a disposal acts only when the next frame
        // is drawn.
        EXPECT_EQ(Row(frames[1], 0), (std::vector<QRgb>{kGreen, kGreen, kRed, kRed}));
        EXPECT_EQ(Row(frames[2], 0), c.frame2);
    }
}

// Pixel 0 uses index 0 (white) and pixel 1 uses transparent index 1, which the PNG holds as opaque
// black (0xFF000000), not as a clear pixel.
TEST(GifReading, TransparentAreasArePngBlack)
{
    gifx::Frame f = gifx::Solid(0, 0, 2, 1, 1);
    f.pixels[0] = 0;
    f.transparent = 1;
    const gifx::Spec spec{2, 1, {kWhite, kRed}, {f}};
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_qs;
    ASSERT_EQ(ToFolder(gifx::Build(spec), folder).frames, 1);
    const QImage png(folder + u"0.png"_qs);
    EXPECT_EQ(png.pixel(0, 0), kWhite);
    EXPECT_EQ(png.pixel(1, 0), 0xFF000000u);
}

TEST(GifReading, InterlacedRowsAndLocalColourMapsLandWhereTheyBelong)
{
    // Ten rows, each its own index, stored interlaced, with a local map
    // that differs from the global one.
    gifx::Frame f;
    // A 1 x 10 frame gives every row its own palette index, so a row put in the wrong interlace
    // pass shows up at once.
    f.width = 1;
    f.height = 10;
    f.interlace = true;
    for (int y = 0; y < 10; ++y)
        f.pixels.push_back(GifPixelType(y));
    for (int y = 0; y < 10; ++y)
        f.localMap.push_back(qRgb(y * 20, 255 - y * 20, 7));
    const gifx::Spec spec{1, 10, {kRed, kRed}, {f}};
    const std::vector<QImage> frames = Canvases(gifx::Build(spec));
    ASSERT_EQ(frames.size(), 1u);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(frames[0].pixel(0, y), qRgb(y * 20, 255 - y * 20, 7)) << y;
}

TEST(GifReading, FramesOutsideTheCanvasAreClipped)
{
    // across starts at (2, 2) at 40 x 40, so only the 2 x 2 corner lands on the 4 x 4 canvas;
    // beyond starts at (100, 100), wholly off the canvas, and must leave frame 2 equal to frame 1.
    gifx::Frame inside = gifx::Solid(0, 0, 4, 4, 0);
    gifx::Frame across = gifx::Solid(2, 2, 40, 40, 1);
    gifx::Frame beyond = gifx::Solid(100, 100, 3, 3, 1);
    const gifx::Spec spec{4, 4, {kRed, kBlue}, {inside, across, beyond}};
    const std::vector<QImage> frames = Canvases(gifx::Build(spec));
    ASSERT_EQ(frames.size(), 3u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(frames[1].pixel(x, y), x >= 2 && y >= 2 ? kBlue : kRed) << x << "," << y;
    EXPECT_EQ(frames[2], frames[1]);
}

// A one-frame GIF whose frame declares another size than its data holds.
QByteArray WithFrameSize(int width, int height)
{
    // The 1 x 1 frame is only an anchor; its descriptor is rewritten afterwards so the declared
    // size no longer matches the data.
    QByteArray bytes = gifx::Build(gifx::Spec{4, 4, {kRed, kBlue}, {gifx::Solid(0, 0, 1, 1, 0)}});
    const int descriptor = 13 + 3 * 2 + 8;  // header, two-entry map, control block
    // The offset is 27, the 13-byte header and screen descriptor plus 6 map bytes plus an 8-byte
    // control block, and this check confirms that byte is the image separator ','.
    EXPECT_EQ(bytes.at(descriptor), ',');
    // Descriptor fields are little-endian, with left and top at +1..+4, width at +5..+6 and height
    // at +7..+8; 65535 gives 0xFF, 0xFF.
    bytes[descriptor + 5] = char(width & 0xFF);
    bytes[descriptor + 6] = char(width >> 8);
    bytes[descriptor + 7] = char(height & 0xFF);
    bytes[descriptor + 8] = char(height >> 8);
    return bytes;
}

// Five frames, cut inside the third frame's data.
QByteArray CutInThirdFrame()
{
    gifx::Spec spec{8, 8, {kRed, kGreen, kBlue}, {}};
    gifx::Spec firstTwo = spec;
    for (int i = 0; i < 5; ++i) {
        gifx::Frame f = gifx::Solid(0, 0, 8, 8, GifPixelType(i % 3));
        // Each pixel gets (p * 7 + i) % 3 instead of one solid index, so every frame carries
        // enough compressed data for the cut to fall inside it.
        for (size_t p = 0; p < f.pixels.size(); ++p)
            f.pixels[p] = GifPixelType((p * 7 + i) % 3);  // enough data to cut into
        spec.frames.push_back(f);
        if (i < 2)
            firstTwo.frames.push_back(f);
    }
    const QByteArray whole = gifx::Build(spec);
    // firstTwo shares the screen and the map, so its bytes, minus the 1-byte trailer, are the
    // exact prefix where frame 3 begins.
    const int twoFrames = int(gifx::Build(firstTwo).size()) - 1;  // without the trailer
    // 20 bytes past that point stops frame 3 before its data ends, so only two complete frames can
    // come out.
    return whole.left(twoFrames + 20);
}

TEST(HostileGif, DamagedOrOversizedFilesGiveADefinedAnswer)
{
    gifx::Spec noImage{16, 16, {kRed}, {}};
    gifx::Spec hugeScreen{65535, 65535, {kRed}, {gifx::Solid(0, 0, 1, 1, 0)}};
    gifx::Spec manyFrames{1, 1, {kRed}, std::vector<gifx::Frame>(1005, gifx::Solid(0, 0, 1, 1, 0))};
    struct Case {
        const char* name;
        QByteArray bytes;
        int frames;
    } cases[] = {
        {"cut inside frame 3 of 5", CutInThirdFrame(), 2},
        {"no image", gifx::Build(noImage), 0},
        {"65535 x 65535 screen", gifx::Build(hugeScreen), 0},
        {"frame beyond the size limits", WithFrameSize(65535, 65535), 0},
        {"1005 frames", gifx::Build(manyFrames), 1000},
        {"signature only", QByteArray("GIF89a"), 0},
        {"no signature", QByteArray("not a picture at all"), 0},
        {"empty", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/"_qs;
        const FrameFolderResult r = ToFolder(c.bytes, folder);
        EXPECT_EQ(r.frames, c.frames);
        // The number of files in the folder must equal the frame count, so a refused or damaged
        // input leaves no partial PNGs behind.
        EXPECT_EQ(int(QDir(folder).entryList(QDir::Files).size()), c.frames);
        // Delays come back only when there is more than one frame, as in the one-frame test.
        EXPECT_EQ(r.delays.size(), c.frames > 1 ? size_t(c.frames) : 0u);
    }
}

TEST(GifReading, AFrameThatCannotBeWrittenRemovesTheFramesWritten)
{
    gifx::Spec spec{2, 2, {kRed, kBlue}, {gifx::Solid(0, 0, 2, 2, 0), gifx::Solid(0, 0, 2, 2, 1),
                                         gifx::Solid(0, 0, 2, 2, 0)}};
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/"_qs;
    // Frame 1's name is taken by a folder.
    ASSERT_TRUE(QDir(folder).mkdir(u"1.png"_qs));
    const FrameFolderResult r = ToFolder(gifx::Build(spec), folder);
    EXPECT_EQ(r.frames, 0);
    EXPECT_TRUE(r.delays.empty());
    EXPECT_FALSE(QFile::exists(folder + u"0.png"_qs));
    EXPECT_FALSE(QFile::exists(folder + u"2.png"_qs));
}

TEST(GifReading, FilesAreToldByContentAndNonAsciiPathsWork)
{
    QTemporaryDir dir;
    // Both the output folder and the input names contain non-ASCII characters, so any lossy path
    // conversion would make the open or write fail.
    const QString folder = dir.path() + u"/帧/"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    // A GIF named ".png" and a PNG named ".gif".
    const gifx::Spec spec{2, 2, {kRed, kBlue}, {gifx::Solid(0, 0, 2, 2, 0), gifx::Solid(0, 0, 2, 2, 1)}};
    QFile gif(dir.path() + u"/动画.png"_qs);
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(gifx::Build(spec));
    gif.close();
    // A GIF saved under a ".png" name still yields both of its frames, so the type is taken from
    // the bytes.
    EXPECT_EQ(WriteFrameFiles(gif.fileName(), folder).frames, 2);
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(kGreen);
    const QString png = dir.path() + u"/图片.gif"_qs;
    ASSERT_TRUE(picture.save(png, "PNG"));
    const FrameFolderResult r = WriteFrameFiles(png, folder);
    EXPECT_EQ(r.frames, 1);
    // The PNG under a ".gif" name gives a single frame, checked at its bottom-right pixel (4, 2).
    EXPECT_EQ(QImage(folder + u"0.png"_qs).pixel(4, 2), kGreen);
    EXPECT_EQ(WriteFrameFiles(dir.path() + u"/missing.gif"_qs, folder).frames, 0);
}

}  // namespace
