// varnetctl store: the profiles with their shown names and the chosen one,
// the configuration values, both as JSON; the store is left as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "features/profiles/profile_seed.h"
#include "platform/user_folders.h"
#include "store/data_store.h"
#include "tests/support/varnetctl_run.h"

TEST(VarnetctlStore, ProfilesAndConfigurationAsJson)
{
    // The private world gives this program its own data folder.
    const CString data = DataFolder(u"Varnet"_qs);
    DataStore& store = DataStore::Instance();
    ASSERT_TRUE(store.OpenForDevice(data, u"vn104"_qs));
    ASSERT_TRUE(SeedProfiles(store, u"我的专属配置"_qs));
    ASSERT_TRUE(store.RenameProfile(3, u"Games"_qs));
    ASSERT_TRUE(store.SetChosenProfile(2));
    ASSERT_TRUE(store.SetConfigValue(1, u"sleep_time"_qs, u"3"_qs));
    store.Close();
    const QByteArray before = [&] {
        QFile f(DataStore::DatabasePath(data, u"vn104"_qs));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    int code = -1;
    const QString profiles = Varnetctl({u"store"_qs, u"--json"_qs, u"--model"_qs, u"vn104"_qs, u"profiles"_qs}, &code);
    ASSERT_EQ(code, 0) << profiles.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(profiles.toUtf8()).array();
    ASSERT_EQ(list.size(), 3) << profiles.toStdString();
    // No language stored: English names are shown for the seeded ones.
    EXPECT_EQ(list[0].toObject()[u"name"_qs].toString(), u"我的专属配置 1"_qs);
    EXPECT_EQ(list[0].toObject()[u"shown"_qs].toString(), u"My Exclusive Config 1"_qs);
    EXPECT_EQ(list[2].toObject()[u"shown"_qs].toString(), u"Games"_qs);
    EXPECT_FALSE(list[0].toObject()[u"chosen"_qs].toBool());
    EXPECT_TRUE(list[1].toObject()[u"chosen"_qs].toBool());

    const QString config = Varnetctl({u"store"_qs, u"--json"_qs, u"config"_qs}, &code);
    ASSERT_EQ(code, 0) << config.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(config.toUtf8()).object()[u"sleep_time"_qs].toString(), u"3"_qs);

    QFile f(DataStore::DatabasePath(data, u"vn104"_qs));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);

    EXPECT_EQ((Varnetctl({u"store"_qs, u"keys"_qs}, &code), code), 2);
    EXPECT_EQ((Varnetctl({u"store"_qs, u"--model"_qs, u"vn87"_qs, u"config"_qs}, &code), code), 1);
}
