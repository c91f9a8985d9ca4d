#include "store/data_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "store/schema.h"
#include "store/schema_check.h"
#include "store/statement_helpers.h"

namespace {

// Files SQLite keeps beside a database: the write-ahead log, its shared
// memory index and the rollback journal.
const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// The model name becomes part of a file name; it must not lead out of the
// "db" folder or cut the path short.
bool IsUsableModelName(const CString& model)
{
    return !model.contains(u'/') && !model.contains(u'\\') && !model.contains(QChar(0)) &&
           model != u".." && model != u".";
}

CString DbFolder(const CString& dataFolder)
{
    CString folder = dataFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
    return folder + u"db"_qs;
}

void RemoveCompanions(const CString& path)
{
    for (const char* suffix : kCompanionSuffixes) QFile::remove(path + QLatin1String(suffix));
}

// Renames the file (and the files SQLite keeps beside it) to
// "<name>.broken-<date-time>"; the new name, or empty when it cannot be
// moved.
CString SetAside(const CString& path)
{
    const CString stamp = QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_qs);
    CString aside = path + u".broken-"_qs + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n) aside = path + u".broken-"_qs + stamp + u'-' + CString::number(n);
    if (!QFile::rename(path, aside)) return CString();
    for (const char* suffix : kCompanionSuffixes)
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
    return aside;
}

}  // namespace

DataStore& DataStore::Instance()
{
    static DataStore store;
    return store;
}

DataStore::~DataStore()
{
    m_db.ForceClose();
}

CString DataStore::DatabasePath(const CString& dataFolder, const CString& model)
{
    return DbFolder(dataFolder) + u'/' + model + u"_datav1.db"_qs;
}

void DataStore::ShutConnection()
{
    if (!m_db.Close()) m_db.ForceClose();
    ++m_generation;
}

bool DataStore::OpenForDevice(const CString& dataFolder, const CString& model)
{
    std::lock_guard guard(m_lock);
    m_opened = false;
    if (!IsUsableModelName(model)) {
        ShutConnection();
        m_path.clear();
        return false;
    }
    const CString path = DatabasePath(dataFolder, model);
    const QByteArray utf8Path = path.toUtf8();
    // Never go on with another model's connection.
    const bool kept = m_db.IsOpen() && utf8Path == m_path;
    if (m_db.IsOpen() && !kept) ShutConnection();
    if (!kept) ++m_generation;
    m_path = utf8Path;

    bool ok;
    const QFileInfo file(path);
    if (file.exists() && !file.isFile()) {
        // Something else is in the way: nothing is stored, nothing removed.
        m_problem = {StoreProblem::kNotAFile, path};
        ok = false;
    } else if (file.exists()) {
        // An empty file (cut short while it was made) is no store; it is not
        // opened, as opening it would write a header into it.
        ok = kept ||
             (file.size() > 0 && m_db.Open(m_path.constData(), kSQLiteOpenExisting) && SchemaIsUsable(m_db));
        if (!ok) {
            // Not a store the program can use (cut short, not a database,
            // tables missing): it is kept aside, never written or deleted,
            // and a new store takes its place.
            ShutConnection();
            const CString aside = SetAside(path);
            if (aside.isEmpty()) {
                m_problem = {StoreProblem::kNotAFile, path};
            } else {
                m_problem = {StoreProblem::kSetAside, aside};
                ok = CreateDatabase();
            }
        }
    } else {
        QDir().mkpath(DbFolder(dataFolder));
        ok = CreateDatabase();
    }
    m_opened = ok;
    return ok;
}

DataStore::Problem DataStore::TakeProblem()
{
    std::lock_guard guard(m_lock);
    return std::exchange(m_problem, Problem{});
}

bool DataStore::CreateDatabase()
{
    std::lock_guard guard(m_lock);
    if (m_db.IsOpen()) return true;
    if (m_path.isEmpty() || !m_db.Open(m_path.constData(), kSQLiteOpenCreate)) return false;
    // All tables or none: a store cut short while it is made is an empty
    // file, which the next open sets aside and makes again.
    bool ok = m_db.Exec("BEGIN IMMEDIATE;") == 0;
    for (const char* statement : SchemaStatements())
        if (ok && m_db.Exec(statement) != 0) ok = false;
    if (ok && m_db.Exec("COMMIT;") == 0) return true;
    m_db.Exec("ROLLBACK;");
    return false;
}

void DataStore::InsertDefaultConfig()
{
    std::lock_guard guard(m_lock);
    SQLiteStatement statement;
    for (const DefaultConfigEntry& entry : DefaultConfigEntries()) {
        m_db.Prepare(statement, "INSERT INTO t_config_data(profile, key, value) VALUES (?, ?, ?);", -1);
        statement.BindInt(1, kSettingsProfile);
        statement.BindText(2, entry.key, -1);
        statement.BindText(3, entry.value, -1);
        statement.Step();
    }
}

void DataStore::DeleteDatabaseFile(const CString& dataFolder, const CString& model)
{
    if (!IsUsableModelName(model)) return;
    std::lock_guard guard(m_lock);
    const CString path = DatabasePath(dataFolder, model);
    // Deleting the file under an open connection would leave the store
    // writing into a file nobody can open again.
    if (m_db.IsOpen() && path.toUtf8() == m_path) {
        ShutConnection();
        m_opened = false;
    }
    QFile::remove(path);
    RemoveCompanions(path);
}

bool DataStore::Close()
{
    std::lock_guard guard(m_lock);
    m_opened = false;
    ++m_generation;
    return m_db.Close();
}
