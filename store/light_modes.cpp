// Preset light modes (t_light_data), stored under the settings profile.
#include "store/data_store.h"
#include "store/statement_helpers.h"

namespace {

// Column indices follow the table's column order under SELECT *. Index 3 is mode, the same column
// ListLightModes filters on with kModeColumn.
void ReadLightMode(const SQLiteStatement& s, LightModeRecord& r)
{
    r.light_id = s.ColumnInt(0);
    r.profile = s.ColumnInt(1);
    r.name = ColumnString(s, 2);
    r.mode = s.ColumnInt(3);
    r.brightness = s.ColumnInt(4);
    r.speed = s.ColumnInt(5);
    r.direction = s.ColumnInt(6);
    r.colorful = s.ColumnInt(7);
    r.colorindex = s.ColumnInt(8);
    r.color_value = s.ColumnInt(9);
    r.config_func = s.ColumnInt(10);
    r.reserved = s.ColumnInt(11);
    r.status = s.ColumnInt(12);
}

}  // namespace

int DataStore::CountLightModes()
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // Counts only the settings profile's rows. Rows with a missing or damaged profile are not
    // counted here, unlike in HasLightModeRows.
    m_db.Prepare(statement, "select count(*) FROM t_light_data WHERE profile = ?", -1);
    statement.BindInt(1, kSettingsProfile);
    return StepCount(statement);
}

bool DataStore::HasLightModeRows()
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // Also counts rows whose profile is NULL, not an integer, or below 1. For example, a table
    // whose only row has profile NULL gives a count of 1 and returns true, while CountLightModes
    // returns 0.
    m_db.Prepare(statement,
                 "SELECT count(*) FROM t_light_data WHERE profile = ? OR profile IS NULL "
                 "OR typeof(profile) <> 'integer' OR profile < 1",
                 -1);
    statement.BindInt(1, kSettingsProfile);
    return StepCount(statement) != 0;
}

int DataStore::InsertLightMode(const LightModeRecord& record)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement,
                 "INSERT INTO t_light_data(profile, name, mode, brightness, speed, direction, colorful, "
                 "colorindex, color_value, config_func, reserved, status) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                 -1);
    const QByteArray name = record.name.toUtf8();
    // Every row is written under the settings profile. record.profile and record.light_id are
    // ignored.
    statement.BindInt(1, kSettingsProfile);
    BindUtf8(statement, 2, name);
    statement.BindInt(3, record.mode);
    statement.BindInt(4, record.brightness);
    statement.BindInt(5, record.speed);
    statement.BindInt(6, record.direction);
    statement.BindInt(7, record.colorful);
    statement.BindInt(8, record.colorindex);
    statement.BindInt(9, record.color_value);
    statement.BindInt(10, record.config_func);
    statement.BindInt(11, record.reserved);
    statement.BindInt(12, record.status);
    return StepInsert(m_db, statement);
}

bool DataStore::UpdateLightMode(int mode, const LightModeRecord& record)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // Name and status are left as they are. Every settings-profile row with that mode is updated,
    // not only the first one.
    m_db.Prepare(statement,
                 "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, "
                 "colorindex = ?, color_value = ?, config_func = ?, reserved = ? "
                 "WHERE profile = ? and mode = ?",
                 -1);
    statement.BindInt(1, record.brightness);
    statement.BindInt(2, record.speed);
    statement.BindInt(3, record.direction);
    statement.BindInt(4, record.colorful);
    statement.BindInt(5, record.colorindex);
    statement.BindInt(6, record.color_value);
    statement.BindInt(7, record.config_func);
    statement.BindInt(8, record.reserved);
    statement.BindInt(9, kSettingsProfile);
    statement.BindInt(10, mode);
    return StepDone(statement);
}

bool DataStore::SetActiveLightMode(int mode)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // All statuses are set to 0 before the chosen mode is set to 1. The first step is unchecked
    // and the two updates are not one transaction. If `mode` has no row, no mode is active
    // afterwards.
    m_db.Prepare(statement, "UPDATE t_light_data SET status = ? WHERE profile = ?", -1);
    statement.BindInt(1, 0);
    statement.BindInt(2, kSettingsProfile);
    statement.Step();
    m_db.Prepare(statement, "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?", -1);
    statement.BindInt(1, 1);
    statement.BindInt(2, kSettingsProfile);
    statement.BindInt(3, mode);
    return StepDone(statement);
}

int DataStore::GetActiveLightMode(int profile)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // Unlike its neighbours, this takes the profile as a parameter instead of using
    // kSettingsProfile. StepCount is used on a query that selects mode.
    m_db.Prepare(statement, "SELECT mode FROM t_light_data WHERE profile = ? and status = ?", -1);
    statement.BindInt(1, profile);
    statement.BindInt(2, 1);
    return StepCount(statement);
}

bool DataStore::GetLightMode(int mode, LightModeRecord& out)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?", -1);
    statement.BindInt(1, kSettingsProfile);
    statement.BindInt(2, mode);
    // Only the first matching row is read. If there is no row, `out` is left untouched.
    if (statement.Step() != 100) return false;
    ReadLightMode(statement, out);
    return true;
}

int DataStore::ListLightModes(int profile, std::vector<LightModeRecord>& out)
{
    out.clear();
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // Filters on the profile passed in, not kSettingsProfile.
    m_db.Prepare(statement, "SELECT * FROM t_light_data WHERE profile = ?", -1);
    statement.BindInt(1, profile);
    constexpr int kModeColumn = 3;
    while (statement.Step() == 100) {
        // Both a NULL mode and a negative mode are skipped. For example, rows with modes 0, 3,
        // NULL and -1 give two records (0 and 3), and the function returns 2.
        if (statement.ColumnIsNull(kModeColumn) || statement.ColumnInt(kModeColumn) < 0) continue;
        ReadLightMode(statement, out.emplace_back());
    }
    // The count of rows kept, not the count of rows scanned.
    return static_cast<int>(out.size());
}
