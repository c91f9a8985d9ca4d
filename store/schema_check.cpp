#include "store/schema_check.h"

#include <QSet>
#include <QString>

#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/sqlite_statement.h"

namespace {

constexpr int kRow = 100;    // SQLITE_ROW
constexpr int kBusy = 5;     // SQLITE_BUSY
constexpr int kLocked = 6;   // SQLITE_LOCKED

// Table name and column names of a "CREATE TABLE IF NOT EXISTS name (col
// type, ...)" statement; false for the other statements.
bool ParseTable(const QString& statement, QString& table, QStringList& columns)
{
    static const QString prefix = u"CREATE TABLE IF NOT EXISTS "_qs;
    if (!statement.startsWith(prefix)) return false;
    // The outer parentheses are found by the first '(' and the last ')'. For "CREATE TABLE IF NOT
    // EXISTS t (a INTEGER, b TEXT)" this gives table "t" and columns "a" and "b".
    const int open = statement.indexOf(u'('), close = statement.lastIndexOf(u')');
    if (open < 0 || close < open) return false;
    table = statement.mid(prefix.size(), open - prefix.size()).trimmed();
    columns.clear();
    for (const QString& part : statement.mid(open + 1, close - open - 1).split(u','))
        columns.push_back(part.trimmed().section(u' ', 0, 0));
    // An empty table name returns false even though the columns were filled.
    return !table.isEmpty();
}

}  // namespace

bool SchemaIsUsable(SQLiteDB& db)
{
    {
        SQLiteStatement check;
        // The limit of 1 stops the check after the first problem, so the first row is either "ok"
        // or that problem.
        const int code = db.Prepare(check, "PRAGMA quick_check(1);", -1);
        if (code == kBusy || code == kLocked) return true;
        // A file that is not a database fails here or at the step.
        if (code != 0) return false;
        const int step = check.Step();
        if (step == kBusy || step == kLocked) return true;
        if (step != kRow || QString::fromUtf8(check.ColumnText(0)) != u"ok") return false;
    }
    for (const char* text : SchemaStatements()) {
        QString table;
        QStringList columns;
        if (!ParseTable(QString::fromLatin1(text), table, columns)) continue;
        SQLiteStatement info;
        const QByteArray sql = "PRAGMA table_info(" + table.toLatin1() + ");";
        const int code = db.Prepare(info, sql.constData(), -1);
        // Busy or locked by another connection says nothing about the file.
        if (code == kBusy || code == kLocked) return true;
        if (code != 0) return false;
        QSet<QString> found;
        while (info.Step() == kRow) found.insert(QString::fromUtf8(info.ColumnText(1)));
        for (const QString& column : columns)
            if (!found.contains(column)) return false;
    }
    return true;
}
