#pragma once
// Replays every input of a fuzz corpus folder (seeds and minimised
// findings) through the fuzz target linked into the test program, which
// aborts on any broken invariant.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// `folder`: the corpus folder below fuzz/corpus/ of the source tree.
inline void ReplayFuzzCorpus(const char* folder)
{
    const QDir dir(QStringLiteral(VARNET_SOURCE_DIR "/fuzz/corpus/") + QString::fromLatin1(folder));
    const QStringList names = dir.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << folder;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
                  0);
    }
}
