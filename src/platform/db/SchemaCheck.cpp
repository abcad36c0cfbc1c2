#include "platform/db/SchemaCheck.h"

#include <QList>
#include <QStringList>

#include <sqlite3.h>

namespace db {

namespace {

QString columnText(sqlite3_stmt* stmt, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)), sqlite3_column_bytes(stmt, col));
}

// The rows of one statement, each as its columns' text; an empty list also when it cannot run.
QList<QStringList> rowsOf(sqlite3* handle, const QString& sql, int columns, bool* failed)
{
    QList<QStringList> rows;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << columnText(stmt, c);
            rows << row;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && failed)
        *failed = true;
    return rows;
}

QString quotedName(const QString& name)
{
    return QStringLiteral("\"%1\"").arg(name);
}

QString identifier(const QString& name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// SQLite names the trigger or view a statement reaches through in the last argument; the program's own
// statements reach the table directly, never through either.
int refuseInnerCode(void*, int, const char*, const char*, const char*, const char* triggerOrView)
{
    return triggerOrView ? SQLITE_DENY : SQLITE_OK;
}

// The parts of a CREATE statement: its head ("CREATE TABLE records"), each column and table constraint of its
// list, and what follows the list ("WITHOUT ROWID"); commas inside parentheses or quotes part nothing.
QStringList partsOf(const QString& sql)
{
    QStringList parts;
    const qsizetype open = sql.indexOf(QLatin1Char('('));
    if (open < 0)
        return {sql.trimmed()};
    parts << sql.left(open).trimmed();
    int depth = 0;
    QChar quote;
    qsizetype start = open + 1;
    for (qsizetype i = open + 1; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && depth > 0) {
            --depth;
        } else if (c == QLatin1Char(')') || (c == QLatin1Char(',') && depth == 0)) {
            parts << sql.mid(start, i - start).trimmed();
            start = i + 1;
            if (c == QLatin1Char(')')) {
                parts << sql.mid(start).trimmed();
                return parts;
            }
        }
    }
    parts << sql.mid(start).trimmed();
    return parts;
}

// Where a file's definition departs from the program's: the first of its columns or clauses that is not
// the program's, in the file's own words.
QString departure(const QString& stored, const QString& made)
{
    const QStringList file = partsOf(stored), own = partsOf(made);
    // The list first: a table made again under another name keeps a head of its own as well.
    for (qsizetype i = 1; i < file.size(); ++i) {
        if (i < own.size() && file.at(i) == own.at(i))
            continue;
        QString words = file.at(i);
        if (words.size() > 60)
            words = words.left(60) + QStringLiteral("...");
        return words;
    }
    return file.value(0);
}

} // namespace

void hardenConnection(sqlite3* handle)
{
    if (!handle)
        return;
    sqlite3_set_authorizer(handle, refuseInnerCode, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // The library is built without extension loading through SQL; keep it so on every connection.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}

QString foreignSchemaObject(sqlite3* handle, const char* tableName)
{
    const QString table = QString::fromLatin1(tableName);
    bool failed = false;
    const QList<QStringList> objects =
        rowsOf(handle, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema"), 4, &failed);
    if (failed)
        return QStringLiteral("a schema that cannot be read");
    // What runs code first (triggers, views, virtual tables), then the rest: the message names them all.
    enum { Code, Tables, Indexes, Columns, Kinds };
    QStringList found[Kinds];
    bool tableSeen = false;
    QStringList indexes;
    for (const QStringList& object : objects) {
        const QString& type = object.at(0);
        const QString& name = object.at(1);
        const QString& owner = object.at(2);
        const QString sql = object.at(3).simplified();
        const bool isVirtual = sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
        if (type == QLatin1String("table")) {
            if (isVirtual)
                found[Code] << QStringLiteral("a virtual table %1").arg(quotedName(name));
            else if (sameName(name, table))
                tableSeen = true;
            // SQLite's own bookkeeping of a table (counters, statistics) holds no code.
            else if (name != QLatin1String("sqlite_sequence") && !name.startsWith(QLatin1String("sqlite_stat")))
                found[Tables] << QStringLiteral("a second table %1").arg(quotedName(name));
        } else if (type == QLatin1String("view")) {
            found[Code] << QStringLiteral("a view %1").arg(quotedName(name));
        } else if (type == QLatin1String("trigger")) {
            found[Code] << QStringLiteral("a trigger %1").arg(quotedName(name));
        } else if (type == QLatin1String("index")) {
            if (sameName(owner, table))
                indexes << name;
            else
                found[Indexes] << QStringLiteral("an index %1 of another table").arg(quotedName(name));
        } else {
            found[Tables] << QStringLiteral("a schema entry %1 of the kind %2").arg(quotedName(name), type);
        }
    }
    if (tableSeen) {
        // Each index of the table on plain columns only, and on every row.
        for (const QStringList& index : rowsOf(handle, QStringLiteral("PRAGMA index_list(%1)").arg(identifier(table)), 5, &failed)) {
            if (index.at(4) == QLatin1String("1"))
                found[Indexes] << QStringLiteral("a partial index %1").arg(quotedName(index.at(1)));
        }
        for (const QString& index : indexes) {
            for (const QStringList& part : rowsOf(handle, QStringLiteral("PRAGMA index_xinfo(%1)").arg(identifier(index)), 6, &failed)) {
                // cid -2: an expression; key 1: a column of the key (the rest is the row id).
                if (part.at(5) == QLatin1String("1") && part.at(1) == QLatin1String("-2")) {
                    found[Indexes] << QStringLiteral("an index on an expression %1").arg(quotedName(index));
                    break;
                }
            }
        }
        for (const QStringList& column : rowsOf(handle, QStringLiteral("PRAGMA table_xinfo(%1)").arg(identifier(table)), 7, &failed)) {
            // hidden 2 and 3: a generated column, computed by an expression of the file.
            if (column.at(6) == QLatin1String("2") || column.at(6) == QLatin1String("3"))
                found[Columns] << QStringLiteral("a generated column %1").arg(quotedName(column.at(1)));
        }
    }
    QStringList all;
    for (const QStringList& kind : found)
        all << kind;
    if (all.isEmpty() && failed)
        return QStringLiteral("a schema that cannot be read");
    return all.join(QStringLiteral(", "));
}

QString foreignDefinition(sqlite3* handle, const char* tableName, const QString& madeTable, const QString& madeIndex)
{
    const QString table = QString::fromLatin1(tableName);
    bool failed = false;
    const QList<QStringList> objects =
        rowsOf(handle, QStringLiteral("SELECT type, name, sql, sql IS NULL FROM sqlite_schema WHERE tbl_name = %1 COLLATE NOCASE")
                           .arg(QLatin1Char('\'') + table + QLatin1Char('\'')),
               4, &failed);
    if (failed)
        return QStringLiteral("a schema that cannot be read");
    QStringList found;
    bool indexSeen = false;
    for (const QStringList& object : objects) {
        const QString& type = object.at(0);
        const QString& name = object.at(1);
        const QString& sql = object.at(2);
        if (type == QLatin1String("table") && sql != madeTable) {
            found << QStringLiteral("a definition of the table %1 with constraints of its own (\"%2\")")
                         .arg(quotedName(name), departure(sql, madeTable));
        } else if (type == QLatin1String("index")) {
            // SQLite's own index of the primary key has no text; the table's definition, checked above,
            // says which columns it holds.
            if (object.at(3) == QLatin1String("1"))
                continue;
            if (sql != madeIndex || indexSeen)
                found << QStringLiteral("an index %1 of its own").arg(quotedName(name));
            indexSeen = true;
        }
    }
    return found.join(QStringLiteral(", "));
}

qint64 schemaCookie(sqlite3* handle)
{
    sqlite3_stmt* stmt = nullptr;
    qint64 cookie = -1;
    if (sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        cookie = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return cookie;
}

} // namespace db
