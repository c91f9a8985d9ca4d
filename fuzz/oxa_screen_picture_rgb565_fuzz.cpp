// libFuzzer target for the picture reader and the RGB565 packing: any bytes
// either pack into the whole screen buffer or leave it exactly as it was.
#include <QBuffer>
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "oxa/screen/picture_limits.h"
#include "oxa/screen/picture_reader.h"
#include "oxa/screen/rgb565.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "oxa_screen_picture_rgb565_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    constexpr int kWidth = 320, kHeight = 172;
    static std::vector<uint8_t> out(size_t(kWidth) * kHeight * 2);
    std::fill(out.begin(), out.end(), 0xA5);
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    const QImage picture = OXA::ReadScreenPicture(buffer);
    if (!picture.isNull() && !OXA::PictureSizeAllowed(picture.width(), picture.height()))
        std::abort();
    const bool packed = OXA::PackRgb565(picture, out.data(), kWidth, kHeight);
    if (packed == picture.isNull())
        std::abort();
    if (!packed)
        for (uint8_t b : out)
            if (b != 0xA5)
                std::abort();
    return 0;
}
