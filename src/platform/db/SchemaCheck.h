#pragma once
// A table file may come from anywhere: a shared data folder, a floppy, another club's match. SQLite runs
// what a file's schema holds (a trigger on every insert, a view in place of the table), so before a file
// is read its schema must hold only what this program makes, and every connection runs so that nothing
// of a file can reach further than its own rows.

#include <QString>

struct sqlite3;

namespace db {

// Defensive mode on (no writes to the schema tables, no corrupting pragmas), untrusted schema off (no
// function with side effects run from a schema), and an authorizer that refuses whatever a trigger or a view
// would read or write: SQLite consults it whenever it compiles a statement, also when it compiles one again
// because another program changed the file's schema after it was checked, so nothing of a trigger or view
// planted later can run. Call on every connection right after it is opened.
void hardenConnection(sqlite3* handle);

// What the schema of the open file holds beyond the one table of tableName (an ordinary table of plain
// columns) and its own indexes on plain columns: "a trigger \"x\"", "a view \"records\", a second table
// \"kept\"", ... (what runs code first). Empty when it holds nothing else. Reads the schema table and the
// table's and indexes' column lists only, so nothing of the file is run.
QString foreignSchemaObject(sqlite3* handle, const char* tableName);

// What the definitions of the table and its indexes hold beyond the ones this program writes (madeTable and
// madeIndex: the CREATE statements the program gives the same columns and keys; madeIndex empty for a table
// without an index of its own): a constraint or conflict clause of the file's own ("ON CONFLICT REPLACE",
// "UNIQUE", "CHECK", a default) or an index of another form. Empty when the definitions are the program's.
QString foreignDefinition(sqlite3* handle, const char* tableName, const QString& madeTable, const QString& madeIndex);

// The file's schema cookie (SQLite's count of its schema changes); -1 when it cannot be read.
qint64 schemaCookie(sqlite3* handle);

} // namespace db
