// libFuzzer target for the animation reader: any bytes given as a GIF (or
// as another picture) give a frame count within the limits, a delay for
// each frame of an animation, and exactly that many frame files.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "oxa/screen/frame_folder.h"
#include "oxa/screen/picture_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "oxa_screen_gif_reader_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    static QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    const OXA::FrameFolderResult r = OXA::WriteFrameFiles(buffer, folder);
    if (r.frames < 0 || r.frames > OXA::kMaxAnimationFrames)
        std::abort();
    if (r.delays.size() != (r.frames > 1 ? size_t(r.frames) : 0u))
        std::abort();
    for (uint32_t delay : r.delays)
        if (delay < 10)
            std::abort();
    for (int i = 0; i < r.frames; ++i) {
        const QString path = folder + QString::number(i) + QStringLiteral(".png");
        if (!QFile::exists(path))
            std::abort();
        QFile::remove(path);
    }
    if (!QDir(folder).entryList(QDir::Files).isEmpty())
        std::abort();
    return 0;
}
