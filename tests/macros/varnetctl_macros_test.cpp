// varnetctl macros: the stored macros in key-position order with their
// events and the room left; --send writes them to the simulated keyboard,
// whose trace holds the macro transaction.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/user_folders.h"
#include "store/data_store.h"
#include "tests/support/varnetctl_run.h"

TEST(VarnetctlMacros, ListsMacrosWithTheRoomLeftAndSendsThem)
{
    const CString data = DataFolder(u"Varnet"_qs);
    DataStore& store = DataStore::Instance();
    ASSERT_TRUE(store.OpenForDevice(data, u"vn104"_qs));
    const int empty = store.InsertMacro(u"Nothing"_qs);
    const int shift = store.InsertMacro(u"Shift A"_qs);
    std::vector<MacroEventRecord> events(2);
    events[0] = {0, shift, 2, 0, u"Shift"_qs, 0xA0, 250};
    events[1] = {0, shift, 3, 1, u"Shift"_qs, 0xA0, 0};
    ASSERT_TRUE(store.ReplaceMacroEvents(shift, events));
    store.Close();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString trace = dir.filePath(u"trace.txt"_qs);
    int code = -1;
    const QString out =
        Varnetctl({u"macros"_qs, u"vn104"_qs, u"--send"_qs, u"--simulate=101:0"_qs, u"--sim-trace"_qs, trace}, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u"0 id %1 \"Nothing\""_qs.arg(empty))) << out.toStdString();
    EXPECT_TRUE(out.contains(u"1 id %1 \"Shift A\" play 1"_qs.arg(shift))) << out.toStdString();
    EXPECT_TRUE(out.contains(u"    down Shift (0xa0) 250ms"_qs)) << out.toStdString();
    // 337 units less two macros and two events.
    EXPECT_TRUE(out.contains(u"room 333 of 337 (macros 2 of 100)"_qs)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"send: done"_qs)) << out.toStdString();
    QFile f(trace);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(f.readAll()).contains(u" cmd set-feature 0004190000"_qs));

    EXPECT_EQ((Varnetctl({u"macros"_qs}, &code), code), 2);
}
