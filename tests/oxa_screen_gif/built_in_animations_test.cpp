// The built-in screen animations the build draws: within the keyboard's
// limits, read back by the frame reader, and the same bytes every time.
#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "oxa/screen/frame_folder.h"
#include "oxa/skin/screen_animations.h"

TEST(BuiltInScreenAnimations, EveryScreenModelGetsItsAnimationsWithinTheLimits)
{
    QTemporaryDir first, second;
    const QString data = QStringLiteral(VARNET_SOURCE_DIR "/data");
    // The catalogue holds one model with a screen: 320 x 172, 3 animations, 30 frames.
    ASSERT_EQ(WriteScreenAnimations(data + u"/config.xml"_qs, data + u"/layouts"_qs, first.path()), 3);
    ASSERT_EQ(WriteScreenAnimations(data + u"/config.xml"_qs, data + u"/layouts"_qs, second.path()), 3);
    bool differingDelays = false;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QString name = u"/vn75/"_qs + QString::number(i) + u".gif"_qs;
        QFile a(first.path() + name), b(second.path() + name);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());

        QTemporaryDir frames;
        const OXA::FrameFolderResult r = OXA::WriteFrameFiles(first.path() + name, frames.path() + u'/');
        EXPECT_GE(r.frames, 2);
        EXPECT_LE(r.frames, 30);
        ASSERT_EQ(r.delays.size(), size_t(r.frames));
        for (uint32_t d : r.delays) {
            EXPECT_GE(d, 30u);
            EXPECT_LE(d, 500u);
        }
        differingDelays |= std::set<uint32_t>(r.delays.begin(), r.delays.end()).size() > 1;
        const QImage frame(frames.path() + u"/0.png"_qs);
        EXPECT_EQ(frame.size(), QSize(320, 172));
    }
    EXPECT_TRUE(differingDelays);
}
