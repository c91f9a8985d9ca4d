// varnetctl store: what a keyboard model's store holds, read without
// changing it: the profiles (number, stored name, the name the program
// shows in the current language, the chosen mark) or the settings
// profile's configuration values. The file is opened read-only and a
// transaction of the running program is waited out.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

#include "cli/commands.h"
#include "device/catalogue.h"
#include "features/profiles/profile_display_name.h"
#include "platform/settings_file.h"
#include "platform/user_folders.h"
#include "store/data_store.h"

namespace {

// Busy timeout in milliseconds: SQLite retries a locked database this long, so a write transaction
// of the running program is waited out instead of failing at once.
constexpr int kBusyWaitMs = 5000;

// Text 65 of the language the program uses now (the stored "LCID").
CString DefaultProfileName(const CString& programFolder, const CString& softwareName)
{
    // Reading would create a missing settings file: only an existing one.
    const CString settings = SettingsFilePath(softwareName);
    // With no settings file the language is 0, and the path below falls back to 1033.lan.
    const int language = QFileInfo::exists(settings) ? SettingsFile(settings).ReadLanguageNumber() : 0;
    QFile file(programFolder + u"/language/%1.lan"_qs.arg(language != 0 ? language : 1033));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The file is read as UTF-8 and lines are trimmed, so CRLF endings still match. The first line
    // starting with "65=" wins. A missing file or a missing line gives an empty name, which
    // ShowProfiles takes to mean the stored names are shown unchanged.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(u"65="_qs)) return t.mid(3);
    }
    return {};
}

// Owns one read-only connection; m_db is null when opening failed, and callers check IsOpen before
// Rows.
class ReadOnlyStore {
public:
    explicit ReadOnlyStore(const CString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // sqlite3_open_v2 can allocate a handle even when it fails, so the handle is closed
            // and nulled; closing null in the destructor is a no-op.
            sqlite3_close(m_db);
            m_db = nullptr;
            return;
        }
        sqlite3_busy_timeout(m_db, kBusyWaitMs);
    }
    ~ReadOnlyStore() { sqlite3_close(m_db); }
    bool IsOpen() const { return m_db != nullptr; }

    // Every row of the query, its columns as text; false on an error.
    bool Rows(const char* sql, std::vector<QStringList>& out)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row << (text ? QString::fromUtf8(text) : QString());
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        // True only when stepping reached the end; a prepare failure leaves out untouched.
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* m_db = nullptr;
};

int ShowProfiles(ReadOnlyStore& db, const CString& defaultName, bool json)
{
    std::vector<QStringList> rows;
    // Columns are read by position in this SELECT order: r[0] number, r[1] name, r[2] status. A
    // status of "1" marks the chosen profile, printed with "* ", as in: * 2 "Game" shown "Game".
    if (!db.Rows("SELECT profile, name, status FROM t_profile_data ORDER BY profile", rows)) return 1;
    QJsonArray list;
    for (const QStringList& r : rows) {
        const CString shown = defaultName.isEmpty() ? r[1] : ProfileDisplayName(r[1], defaultName);
        const bool chosen = r[2] == u"1"_qs;
        if (json)
            list.append(QJsonObject{{u"profile"_qs, r[0].toInt()}, {u"name"_qs, r[1]}, {u"shown"_qs, shown},
                                    {u"chosen"_qs, chosen}});
        else
            Print(u"%1%2 \"%3\" shown \"%4\"\n"_qs.arg(chosen ? u"* "_qs : u"  "_qs, r[0], r[1], shown));
    }
    // The JSON array is printed once after all rows; an empty table prints [].
    if (json) Print(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)) + u'\n');
    return 0;
}

int ShowConfig(ReadOnlyStore& db, bool json)
{
    std::vector<QStringList> rows;
    // Only rows of profile 1 are read. In JSON a repeated key keeps the value of its last row by
    // config_id, because QJsonObject::insert replaces; text output lists every row.
    if (!db.Rows("SELECT key, value FROM t_config_data WHERE profile = 1 ORDER BY config_id", rows)) return 1;
    QJsonObject values;
    for (const QStringList& r : rows) {
        if (json)
            values.insert(r[0], r[1]);
        else
            Print(u"%1 %2\n"_qs.arg(r[0], r[1]));
    }
    if (json) Print(QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact)) + u'\n');
    return 0;
}

}  // namespace

int RunStoreCommand(const CommandLine& line)
{
    // value(0) gives an empty string when there are no words, and the size check then refuses it.
    const CString what = line.words.value(0);
    if (line.words.size() != 1 || (what != u"profiles"_qs && what != u"config"_qs)) {
        PrintError(u"usage: varnetctl store [--model NAME] profiles|config\n"_qs);
        return 2;
    }
    Catalogue catalogue;
    CString refusal;
    if (!ReadCatalogue(line.programFolder + u"/config.xml"_qs, line.programFolder, catalogue, &refusal)) {
        PrintError(u"varnetctl store: "_qs + (refusal.isEmpty() ? u"cannot read the catalogue"_qs : refusal) + u"\n"_qs);
        return 1;
    }
    CString model = line.model;
    // Without --model, the first catalogue keyboard's device_info is used; an empty catalogue
    // leaves the model empty and is refused below.
    if (model.isEmpty() && !catalogue.keyboards.empty()) model = catalogue.keyboards.front().deviceInfo;
    const CString path = DataStore::DatabasePath(DataFolder(catalogue.software.name), model);
    // The store must already exist as a file. The read-only open cannot create one, and this check
    // lets the message name both the model and the path.
    if (model.isEmpty() || !QFileInfo(path).isFile()) {
        PrintError(u"varnetctl store: no store for %1 (%2)\n"_qs.arg(model, path));
        return 1;
    }
    ReadOnlyStore db(path);
    if (!db.IsOpen()) {
        PrintError(u"varnetctl store: cannot open %1\n"_qs.arg(path));
        return 1;
    }
    const int status = what == u"profiles"_qs
                           ? ShowProfiles(db, DefaultProfileName(line.programFolder, catalogue.software.name), line.json)
                           : ShowConfig(db, line.json);
    // A nonzero status comes only from a failed query.
    if (status != 0) PrintError(u"varnetctl store: cannot read %1\n"_qs.arg(path));
    return status;
}
