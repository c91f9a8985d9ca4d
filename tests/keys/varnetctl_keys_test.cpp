// varnetctl keys: the bindings a model's store holds, with the entries the
// program sends for them; a model without a store says so.
#include <gtest/gtest.h>

#include <QProcess>

#include "features/keys/key_binding_types.h"
#include "platform/user_folders.h"
#include "store/data_store.h"
#include "tests/support/varnetctl_run.h"

TEST(VarnetctlKeys, ListsStoredBindingsWithTheirEntries)
{
    // The private world gives this program its own data folder.
    const CString data = DataFolder(u"Varnet"_qs);
    DataStore& store = DataStore::Instance();
    ASSERT_TRUE(store.OpenForDevice(data, u"vn104"_qs));
    ProfileRecord p;
    p.name = u"Games"_qs;
    const int profile = store.InsertProfile(p);
    ASSERT_GT(profile, 0);
    KeyBindingRecord b{0, profile, 0, 0x14, 0, {}, KeyBindingType::kKey, 0x40, 1, 0, u"Ctrl + F7"_qs};
    ASSERT_NE(store.SaveKeyBinding(b), 0);
    KeyBindingRecord odd{0, profile, 1, 0x04, 0, {}, 42, 7, 0, 0, u"unknown"_qs};
    ASSERT_NE(store.SaveKeyBinding(odd), 0);
    store.Close();

    int code = -1;
    const QString out = Varnetctl({u"keys"_qs, u"vn104"_qs, u"vn87"_qs, u"--profile"_qs, QString::number(profile)}, &code);
    EXPECT_EQ(code, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u"profile %1 Games"_qs.arg(profile))) << out.toStdString();
    EXPECT_TRUE(out.contains(u"layer 0 key Q (0x14) type 2 \"Ctrl + F7\" entry 02 01 40 00"_qs)) << out.toStdString();
    // An unknown type sends zeros.
    EXPECT_TRUE(out.contains(u"layer 1 key A (0x04) type 42 \"unknown\" entry 00 00 00 00"_qs)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"vn87: no store"_qs)) << out.toStdString();

    EXPECT_EQ((Varnetctl({u"keys"_qs, u"--profile"_qs, u"x"_qs}, &code), code), 2);
}
