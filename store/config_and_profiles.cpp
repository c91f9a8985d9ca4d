// Configuration values (t_config_data) and key profiles (t_profile_data).
#include "store/data_store.h"
#include "store/sqlite_auto_transaction.h"
#include "store/statement_helpers.h"

// Only rows that already exist change: if (profile, key) has no row, the UPDATE matches nothing
// and no row is created. InsertConfigValue is the only path here that adds a configuration row.
bool DataStore::SetConfigValue(int profile, const CString& key, const CString& value)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "UPDATE t_config_data SET value = ? WHERE profile = ? and key = ?", -1);
    // The UTF-8 buffers are named locals, not temporaries, so the bytes handed to BindUtf8 live
    // until StepDone has run.
    const QByteArray valueText = value.toUtf8(), keyText = key.toUtf8();
    BindUtf8(statement, 1, valueText);
    statement.BindInt(2, profile);
    BindUtf8(statement, 3, keyText);
    return StepDone(statement);
}

bool DataStore::GetConfigValue(int profile, const CString& key, CString& value)
{
    // Cleared before the lock and the query, so every false return leaves `value` empty instead of
    // holding a stale value.
    value.clear();
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT value FROM t_config_data WHERE profile = ? and key = ?", -1);
    const QByteArray keyText = key.toUtf8();
    statement.BindInt(1, profile);
    BindUtf8(statement, 2, keyText);
    // Only a step result of 100 reads column 0. Any other result returns false with `value` still
    // empty.
    if (statement.Step() != 100) return false;
    value = ColumnString(statement, 0);
    return true;
}

bool DataStore::InsertConfigValue(int profile, const CString& key, const CString& value)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // Does not look for an existing row first. Callers use it for keys that GetConfigValue found
    // missing.
    m_db.Prepare(statement, "INSERT INTO t_config_data(profile, key, value) VALUES (?, ?, ?);", -1);
    const QByteArray keyText = key.toUtf8(), valueText = value.toUtf8();
    statement.BindInt(1, profile);
    BindUtf8(statement, 2, keyText);
    BindUtf8(statement, 3, valueText);
    return StepDone(statement);
}

int DataStore::InsertProfile(const ProfileRecord& record)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // Only record.name and record.app are taken. The profile id comes from the database.
    m_db.Prepare(statement, "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);", -1);
    const QByteArray name = record.name.toUtf8(), app = record.app.toUtf8();
    BindUtf8(statement, 1, name);
    // Status and type are always bound as 0, whatever the record holds, so a new profile never
    // starts as the chosen one.
    statement.BindInt(2, 0);
    BindUtf8(statement, 3, app);
    statement.BindInt(4, 0);
    return StepInsert(m_db, statement);
}

bool DataStore::DeleteProfile(int profile)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // Removes only the profile row. Its key bindings in t_key_macro_data stay until
    // DeleteProfileBindings is called.
    m_db.Prepare(statement, "DELETE FROM t_profile_data WHERE profile = ?", -1);
    statement.BindInt(1, profile);
    return StepDone(statement);
}

bool DataStore::RenameProfile(int profile, const CString& name)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "UPDATE t_profile_data SET name = ? WHERE profile = ?", -1);
    const QByteArray nameText = name.toUtf8();
    BindUtf8(statement, 1, nameText);
    statement.BindInt(2, profile);
    return StepDone(statement);
}

bool DataStore::GetProfileName(int profile, CString& name)
{
    name.clear();
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "SELECT name FROM t_profile_data WHERE profile = ?", -1);
    statement.BindInt(1, profile);
    if (statement.Step() != 100) return false;
    name = ColumnString(statement, 0);
    return true;
}

int DataStore::ListProfiles(std::vector<ProfileRecord>& out)
{
    out.clear();
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // SELECT * ties the reads below to the table's column order: profile, name, status, app, type.
    m_db.Prepare(statement, "SELECT * FROM t_profile_data", -1);
    while (statement.Step() == 100) {
        ProfileRecord& r = out.emplace_back();
        r.profile = statement.ColumnInt(0);
        r.name = ColumnString(statement, 1);
        r.status = statement.ColumnInt(2);
        r.app = ColumnString(statement, 3);
        r.type = statement.ColumnInt(4);
    }
    // The count of rows read. A step that stops early ends the loop with the rows read so far.
    return static_cast<int>(out.size());
}

bool DataStore::MarkFirstProfileChosen()
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // Clears every status, then marks the profile with id 1. The first step's result is not
    // checked, and the two updates are not one transaction.
    m_db.Prepare(statement, "UPDATE t_profile_data SET status = ?", -1);
    statement.BindInt(1, 0);
    statement.Step();
    m_db.Prepare(statement, "UPDATE t_profile_data SET status = ? WHERE profile = ?", -1);
    statement.BindInt(1, 1);
    statement.BindInt(2, 1);
    return StepDone(statement);
}

int DataStore::GetChosenProfile()
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    // Status 1 marks the chosen profile. StepCount is used on a query that selects the profile
    // column, not count(*).
    m_db.Prepare(statement, "SELECT profile FROM t_profile_data WHERE status = ?", -1);
    statement.BindInt(1, 1);
    return StepCount(statement);
}

bool DataStore::SetChosenProfile(int profile)
{
    SQLiteAutoTransaction transaction(this);
    if (!transaction.IsActive()) return false;
    CString name;
    // No write has run yet, so returning here leaves every status as it was.
    if (!GetProfileName(profile, name)) return false;
    SQLiteStatement statement;
    // Every status is cleared first, then one is set, so exactly one profile is chosen after a
    // commit. For example, with profiles 1, 2 and 3 and 2 chosen, SetChosenProfile(3) sets all
    // three to 0, then 3 to 1.
    m_db.Prepare(statement, "UPDATE t_profile_data SET status = ?", -1);
    statement.BindInt(1, 0);
    if (!StepDone(statement)) {
        transaction.Rollback();
        return false;
    }
    m_db.Prepare(statement, "UPDATE t_profile_data SET status = ? WHERE profile = ?", -1);
    statement.BindInt(1, 1);
    statement.BindInt(2, profile);
    if (!StepDone(statement)) {
        transaction.Rollback();
        return false;
    }
    // The commit's own result is returned, so a failed commit reports false.
    return transaction.Commit();
}

void DataStore::DeleteProfileBindings(int profile)
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    m_db.Prepare(statement, "DELETE FROM t_key_macro_data WHERE profile = ?", -1);
    statement.BindInt(1, profile);
    // The step result is dropped, and the function has no return value, so callers cannot see a
    // failure.
    statement.Step();
}
