#pragma once
// A table file may come from anywhere: a shared data folder, a floppy, another club's match. SQLite runs
// what a file's schema holds (a trigger on every insert, a view in place of the table), so before a file
// is read its schema must hold only what this program makes, and every connection runs so that nothing
// of a file can reach further than its own rows.

#include <QString>

struct sqlite3;

namespace db {

// Defensive mode on (no writes to the schema tables, no corrupting pragmas) and untrusted schema off (no
// function with side effects run from a schema). Call on every connection right after it is opened.
void hardenConnection(sqlite3* handle);

// What the schema of the open file holds beyond the one table of tableName (an ordinary table of plain
// columns) and its own indexes on plain columns: "a trigger \"x\"", "a view \"records\", a second table
// \"kept\"", ... (what runs code first). Empty when it holds nothing else. Reads the schema table and the
// table's and indexes' column lists only, so nothing of the file is run.
QString foreignSchemaObject(sqlite3* handle, const char* tableName);

} // namespace db
