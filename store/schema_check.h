#pragma once
// Whether an opened database can serve as a store: it passes SQLite's quick
// integrity check, and every table the program uses exists with every
// column it reads and writes (more columns or tables do no harm). A file
// that is not a database at all fails. A database busy or locked by
// another connection is taken as usable: that says nothing of the file.
class SQLiteDB;

bool SchemaIsUsable(SQLiteDB& db);
