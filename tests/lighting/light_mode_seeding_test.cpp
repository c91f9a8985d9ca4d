// Seeding of the preset light modes looks only at whether the settings
// profile has rows: rows holding NULLs or negative values (a store written by
// another program, or damaged) are skipped when the list is read and never
// answered with a second default set.
#include "tests/lighting/light_page_fakes.h"

#include <set>

#include "store/sqlite_statement.h"

namespace {

int RowsOfTable()
{
    DataStore& store = DataStore::Instance();
    std::lock_guard guard(store.Lock());
    SQLiteStatement s;
    store.Connection().Prepare(s, "SELECT count(*) FROM t_light_data", -1);
    return s.Step() == 100 ? s.ColumnInt(0) : -1;
}

TEST_F(LightPageTest, DamagedRowsAreSkippedNeverSeededAgain)
{
    const std::set<int> allModes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    std::set<int> withoutFiveAndSix = allModes;
    withoutFiveAndSix.erase(5);
    withoutFiveAndSix.erase(6);
    const struct {
        const char* what;
        std::vector<const char*> damage;
        std::set<int> listed;  // modes of the effects the page lists
    } cases[] = {
        {"every profile NULL", {"UPDATE t_light_data SET profile = NULL"}, {}},
        {"every profile negative", {"UPDATE t_light_data SET profile = -1"}, {}},
        {"NULL and negative values inside the profile",
         {"UPDATE t_light_data SET mode = NULL WHERE mode = 5", "UPDATE t_light_data SET mode = -2 WHERE mode = 6",
          "UPDATE t_light_data SET status = NULL, brightness = -1, name = NULL WHERE mode = 7",
          "UPDATE t_light_data SET speed = NULL, color_value = -1, config_func = NULL WHERE mode = 8",
          "UPDATE t_light_data SET light_id = -light_id WHERE mode = 9"},
         withoutFiveAndSix},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir own;
        Store().Close();
        ASSERT_TRUE(Store().OpenForDevice(own.path(), u"vn104"_qs));
        Store().InsertDefaultConfig();
        logic.LoadLightPage();
        ASSERT_EQ(RowsOfTable(), 20);
        for (const char* sql : c.damage) ASSERT_EQ(Store().Connection().Exec(sql), 0) << sql;

        // Reopened and loaded again, as the next start does.
        Store().Close();
        ASSERT_TRUE(Store().OpenForDevice(own.path(), u"vn104"_qs));
        logic.LoadLightPage();
        logic.LoadLightPage();
        EXPECT_EQ(RowsOfTable(), 20);
        std::multiset<int> listed;
        for (const auto& item : view.effects) listed.insert(item.data);
        EXPECT_EQ(listed, std::multiset<int>(c.listed.begin(), c.listed.end()));
    }
}

}  // namespace
