#include "platform/db/TableFile.h"
#include "platform/db/RecordPool.h"

#include "platform/db/DataSet.h"
#include "platform/db/OpenMark.h"
#include "platform/db/PlainFile.h"
#include "platform/db/SchemaCheck.h"
#include "platform/db/Values.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <list>
#include <new>
#include <sqlite3.h>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace db {

namespace {

// Every table file of ours carries this mark, so that another program's file (or a damaged one) is
// never mistaken for an older layout of ours.
constexpr int kApplicationId = 0x56444231;
constexpr const char* kTableName = "records";

int& busyTimeoutMs()
{
    static int ms = 5000;
    return ms;
}

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

QString identifier(const QString& name)
{
    QString doubled = name;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// Each column type: the type declared in the file, chosen for SQLite's affinity (text stays text, dates
// are ISO text that sorts as dates, logicals are 0 and 1), and the words a message uses for it. A text
// column is declared "TEXT(width)".
struct TypeWords {
    FieldType type;
    const char* declared;
    const char* name;
};
constexpr TypeWords kTypeWords[] = {
    {FieldType::String, "TEXT", "text"},         {FieldType::Float, "FLOAT", "number"},
    {FieldType::Boolean, "BOOLEAN", "logical"},  {FieldType::Integer, "INTEGER", "long integer"},
    {FieldType::SmallInt, "SMALLINT", "short integer"}, {FieldType::Date, "DATE TEXT", "date"},
    {FieldType::Currency, "MONEY REAL", "money"},
};

const TypeWords& wordsOf(FieldType type)
{
    for (const TypeWords& words : kTypeWords)
        if (words.type == type)
            return words;
    return kTypeWords[0];
}

QString declaredType(const ColumnDef& column)
{
    if (column.type == FieldType::String)
        return QStringLiteral("TEXT(%1)").arg(column.size);
    return QLatin1String(wordsOf(column.type).declared);
}

ColumnDef parseColumn(const QString& name, const QString& declared)
{
    const QString type = declared.trimmed().toUpper();
    ColumnDef column{name, FieldType::String, 255};
    if (type.startsWith(QLatin1String("TEXT"))) {
        const int open = type.indexOf(QLatin1Char('('));
        if (open >= 0)
            column.size = type.mid(open + 1, type.indexOf(QLatin1Char(')')) - open - 1).toInt();
        return column;
    }
    for (const TypeWords& words : kTypeWords) {
        if (type == QLatin1String(words.declared)) {
            column.type = words.type;
            column.size = 0;
        }
    }
    return column;
}

QVariant readValue(sqlite3_stmt* stmt, int col, FieldType type)
{
    if (sqlite3_column_type(stmt, col) == SQLITE_NULL)
        return {};
    switch (type) {
    case FieldType::String: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return QString::fromUtf8(text, sqlite3_column_bytes(stmt, col));
    }
    case FieldType::Float:
    case FieldType::Currency: return sqlite3_column_double(stmt, col);
    case FieldType::Boolean: return sqlite3_column_int64(stmt, col) != 0;
    case FieldType::Integer:
    case FieldType::SmallInt: return static_cast<int>(sqlite3_column_int64(stmt, col));
    case FieldType::Date: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        const QDate date = QDate::fromString(QString::fromLatin1(text, sqlite3_column_bytes(stmt, col)), Qt::ISODate);
        return date.isValid() ? QVariant(date) : QVariant();
    }
    }
    return {};
}

// Whether a stored value reads as its column's type as it stands. Another program may have written text
// into a number or logical column ('True', 'yes', '38,5'), a fraction or a too large number into an
// integer column, or a date that is none: read, such a value would silently become another one (False,
// 38, a blank), so it is refused instead. An empty text counts as a blank.
// A whole number the check read (a logical or integer column's value) is given back through whole, so that a
// read of thousands of records does not ask SQLite for it a second time.
enum class Stored { Blank, Fits, Foreign };
Stored storedAs(sqlite3_value* stored, FieldType type, sqlite3_int64* whole = nullptr)
{
    const int storage = sqlite3_value_type(stored);
    if (storage == SQLITE_NULL)
        return Stored::Blank;
    switch (type) {
    case FieldType::String: return Stored::Fits;
    case FieldType::Float:
    case FieldType::Currency:
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            return Stored::Fits;
        break;
    case FieldType::Boolean:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_value_int64(stored);
            if (whole)
                *whole = number;
            if ((number & ~sqlite3_int64(1)) == 0)
                return Stored::Fits;
        }
        break;
    case FieldType::Integer:
    case FieldType::SmallInt:
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_value_int64(stored);
            if (whole)
                *whole = number;
            const sqlite3_int64 limit = type == FieldType::SmallInt ? 32767 : 2147483647;
            if (number >= -limit - 1 && number <= limit)
                return Stored::Fits;
        }
        break;
    case FieldType::Date:
        if (storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
            if (QDate::fromString(QString::fromLatin1(text, sqlite3_value_bytes(stored)), Qt::ISODate).isValid())
                return Stored::Fits;
        }
        break;
    }
    if (storage == SQLITE_TEXT && sqlite3_value_bytes(stored) == 0)
        return Stored::Blank;
    return Stored::Foreign;
}

// A stored value that its column's type cannot hold as it stands: refused with the file, the row (as a
// user counts it, in stored order) and the field named.
[[noreturn]] void refuseStored(sqlite3* sql, const QString& table, const QString& path, const ColumnDef& column,
                               sqlite3_stmt* stmt, int col, qint64 rowid)
{
    QString value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)), sqlite3_column_bytes(stmt, col));
    if (value.size() > 40)
        value = value.left(40) + QStringLiteral("...");
    qint64 row = 0;
    sqlite3_stmt* count = nullptr;
    const QByteArray text = QStringLiteral("SELECT count(*) FROM %1 WHERE rowid <= ?").arg(table).toUtf8();
    if (sqlite3_prepare_v2(sql, text.constData(), -1, &count, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(count, 1, rowid);
        if (sqlite3_step(count) == SQLITE_ROW)
            row = sqlite3_column_int64(count, 0);
    }
    sqlite3_finalize(count);
    throw Error(QStringLiteral("Table file %1, row %2, field %3: '%4' is not a valid %5. The file was changed by "
                               "another program; correct the value there.")
                    .arg(nativePath(path))
                    .arg(row > 0 ? row : rowid)
                    .arg(column.name, value,
                         QLatin1String(wordsOf(column.type).name) + QLatin1String(column.type == FieldType::Boolean ? " value" : "")));
}

// The texts bound to one run of a statement that writes a record, held until the statement is reset: SQLite
// reads them where they are (SQLITE_STATIC) instead of allocating a copy of each, and the short texts a record
// nearly always holds are made in one block on the stack instead of one allocation each. The statement must be
// reset (its bindings cleared) before this goes.
class BoundTexts {
public:
    BoundTexts() = default;
    BoundTexts(const BoundTexts&) = delete;
    BoundTexts& operator=(const BoundTexts&) = delete;
    void bind(sqlite3_stmt* stmt, int index, const QString& text)
    {
        // (A text ending in half a surrogate pair goes the long way: the encoder would hold that half back.)
        const qsizetype room = text.size() * 3;
        if (used_ + room <= qsizetype(sizeof buffer_) && (text.isEmpty() || !text.back().isHighSurrogate())) {
            QStringEncoder encoder(QStringConverter::Utf8);
            char* const start = buffer_ + used_;
            const char* end = encoder.appendToBuffer(start, text);
            used_ += end - start;
            sqlite3_bind_text(stmt, index, start, int(end - start), SQLITE_STATIC);
            return;
        }
        long_.push_back(text.toUtf8());
        sqlite3_bind_text(stmt, index, long_.back().constData(), int(long_.back().size()), SQLITE_STATIC);
    }

private:
    char buffer_[4096];
    qsizetype used_ = 0;
    std::list<QByteArray> long_; // never moved while bound
};

// The value held as T itself, else what converted gives.
template <class T, class Converted>
auto heldOr(const QVariant& value, Converted converted) -> decltype(converted())
{
    if (const T* held = db::held<T>(value))
        return *held;
    return converted();
}

// texts: where a statement that is reset before it goes keeps its texts; without, SQLite copies them.
void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value, FieldType type, BoundTexts* texts = nullptr)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    // A record's values are nearly always held in their column's type (a post's, an import's thousands):
    // those are bound as themselves, without QVariant's general conversion.
    switch (type) {
    case FieldType::String: {
        const QString* held = db::held<QString>(value);
        if (texts) {
            texts->bind(stmt, index, held ? *held : value.toString());
            return;
        }
        const QByteArray utf8 = held ? held->toUtf8() : value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldType::Float:
    case FieldType::Currency: sqlite3_bind_double(stmt, index, heldOr<double>(value, [&] { return value.toDouble(); })); return;
    case FieldType::Boolean: sqlite3_bind_int(stmt, index, heldOr<bool>(value, [&] { return value.toBool(); }) ? 1 : 0); return;
    case FieldType::Integer:
    case FieldType::SmallInt: sqlite3_bind_int64(stmt, index, heldOr<int>(value, [&] { return value.toLongLong(); })); return;
    case FieldType::Date: {
        const QByteArray iso = value.toDate().toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(stmt, index, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// Codes repeat from record to record ("BB", "P", "AA"): short texts seen lately in a column share one
// string instead of each record holding its own copy.
class RecentTexts {
public:
    QVariant get(sqlite3_value* stored)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(stored));
        const int bytes = sqlite3_value_bytes(stored);
        if (bytes > kMaxBytes || !sharing_)
            return QString::fromUtf8(text, bytes);
        for (int i = 0; i < used_; ++i)
            if (entries_[i].bytes == bytes && std::memcmp(entries_[i].utf8, text, size_t(bytes)) == 0) {
                ++hits_;
                return entries_[i].value;
            }
        // A column whose short texts seldom repeat (numbers, names) costs the search and gains nothing.
        if (++misses_ == kTrial && hits_ < kTrial / 4) {
            sharing_ = false;
            return QString::fromUtf8(text, bytes);
        }
        Entry& entry = entries_[next_];
        next_ = (next_ + 1) % kEntries;
        used_ = std::max(used_, next_ == 0 ? kEntries : next_);
        std::memcpy(entry.utf8, text, size_t(bytes));
        entry.bytes = bytes;
        entry.value = QString::fromUtf8(text, bytes);
        return entry.value;
    }

private:
    static constexpr int kMaxBytes = 16;
    static constexpr int kEntries = 8;
    struct Entry {
        char utf8[kMaxBytes];
        int bytes = -1;
        QVariant value;
    };
    Entry entries_[kEntries];
    int used_ = 0;
    int next_ = 0;
    static constexpr int kTrial = 64;
    int hits_ = 0;
    int misses_ = 0;
    bool sharing_ = true;
};

detail::RowsChangedSeam& rowsChangedSeam()
{
    static detail::RowsChangedSeam seam;
    return seam;
}

QHash<QString, std::weak_ptr<detail::TableFile>>& openFiles()
{
    static QHash<QString, std::weak_ptr<detail::TableFile>> files;
    return files;
}

// may_be_same_text(x, t) of the narrowings of a read (see Query::setReadNarrowing). A blank or a value
// other than text is read as its text; every x with a byte beyond ASCII gives 1, for its upper case and its
// blanks are Qt's to tell. sqlite3_value_blob gives the bytes as stored, where a text function's argument
// would be copied to end in a zero.
void mayBeSameText(sqlite3_context* context, int, sqlite3_value** args)
{
    const auto* x = static_cast<const unsigned char*>(sqlite3_value_blob(args[0]));
    qsizetype xn = sqlite3_value_bytes(args[0]);
    const auto* t = static_cast<const unsigned char*>(sqlite3_value_blob(args[1]));
    qsizetype tn = sqlite3_value_bytes(args[1]);
    if (std::any_of(x, x + xn, [](unsigned char c) { return c >= 0x80; })) {
        sqlite3_result_int(context, 1);
        return;
    }
    const auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto trim = [&](const unsigned char*& z, qsizetype& n) {
        while (n > 0 && blank(z[0])) {
            ++z;
            --n;
        }
        while (n > 0 && blank(z[n - 1]))
            --n;
    };
    trim(x, xn);
    trim(t, tn);
    const auto upper = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : int(c); };
    bool same = xn == tn;
    for (qsizetype i = 0; same && i < xn; ++i)
        same = upper(x[i]) == upper(t[i]);
    sqlite3_result_int(context, same ? 1 : 0);
}

} // namespace

void setBusyTimeout(int milliseconds)
{
    busyTimeoutMs() = std::max(0, milliseconds);
    for (const auto& weak : openFiles())
        if (auto file = weak.lock())
            file->applyBusyTimeout();
}
int busyTimeout() { return busyTimeoutMs(); }

QString typeName(const ColumnDef& column)
{
    if (column.type == FieldType::String)
        return QStringLiteral("text(%1)").arg(column.size);
    return QLatin1String(wordsOf(column.type).name);
}

bool fitsColumn(const ColumnDef& declared, const ColumnDef& stored)
{
    auto integer = [](FieldType t) { return t == FieldType::Integer || t == FieldType::SmallInt; };
    if (integer(declared.type) && integer(stored.type))
        return true;
    if (declared.type != stored.type)
        return false;
    return declared.type != FieldType::String || declared.size <= stored.size;
}

namespace {

// The statements that make a table file's table and its index: the whole of what the program writes into a
// file's schema. The open compares a file's own definitions with these, made for the file's columns and keys.
QString madeTableSql(const TableLayout& layout)
{
    QStringList columns;
    for (const ColumnDef& column : layout.columns) {
        QString def = identifier(column.name) + QLatin1Char(' ') + declaredType(column);
        if (layout.required.contains(column.name, Qt::CaseInsensitive))
            def += QLatin1String(" NOT NULL");
        columns << def;
    }
    if (!layout.primaryKey.isEmpty()) {
        QStringList key;
        for (const QString& name : layout.primaryKey)
            key << identifier(name);
        columns << QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QLatin1String(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(kTableName), columns.join(QLatin1String(", ")));
}

QString madeIndexSql(const TableLayout& layout)
{
    if (layout.uniqueIndex.isEmpty())
        return {};
    QStringList index;
    for (const QString& name : layout.uniqueIndex)
        index << identifier(name);
    return QStringLiteral("CREATE UNIQUE INDEX records_index ON %1 (%2)")
        .arg(QLatin1String(kTableName), index.join(QLatin1String(", ")));
}

} // namespace

QString storedTableName() { return QLatin1String(kTableName); }

void createTableFile(const QString& path, const TableLayout& layout)
{
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("Cannot create file %1: it exists already.").arg(nativePath(path)));
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    hardenConnection(handle);
    QString failure;
    auto run = [&](const QString& sql) {
        if (rc != SQLITE_OK)
            return;
        char* message = nullptr;
        rc = sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK)
            failure = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
    };
    run(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
    run(QStringLiteral("PRAGMA journal_mode = DELETE"));
    run(madeTableSql(layout));
    if (!layout.uniqueIndex.isEmpty())
        run(madeIndexSql(layout));
    if (rc != SQLITE_OK && failure.isEmpty())
        failure = QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(handle);
    if (!failure.isEmpty()) {
        QFile::remove(path);
        throw Error(QStringLiteral("Cannot create file %1: %2").arg(nativePath(path), failure));
    }
}

namespace detail {

void setRowsChangedSeam(RowsChangedSeam seam) { rowsChangedSeam() = std::move(seam); }

class Statement {
public:
    Statement(TableFile& file, sqlite3* db, const QString& sql) : file_(file)
    {
        const int rc = sqlite3_prepare_v3(db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        if (rc != SQLITE_OK)
            file_.fail(rc, QStringLiteral("reading"));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    // One step; true while there is a row. Resets itself at the end or on failure.
    bool step(const char* doing)
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE) {
            sqlite3_clear_bindings(stmt_);
            file_.fail(rc, QString::fromLatin1(doing));
        }
        return false;
    }
    void reset()
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    TableFile& file_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::shared_ptr<TableFile> TableFile::acquire(const QString& path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    auto& files = openFiles();
    if (auto existing = files.value(key).lock()) {
        if (!existing->hasMoved() && !existing->refused())
            return existing;
        // Its holders keep the old connection and are told when they write; every new open reads
        // the file that is on disk now.
        files.remove(key);
    }
    std::shared_ptr<TableFile> file(new TableFile(key));
    files.insert(key, file);
    return file;
}

TableFile::TableFile(const QString& path) : path_(path), fileName_(QFileInfo(path).fileName())
{
    const QFileInfo file(path);
    // Every write would go to whatever file the link points to, in a folder nobody chose.
    if (file.isSymLink())
        throw Error(QStringLiteral("The table file %1 is a link to another file; it is not opened.").arg(nativePath(path)));
    if (file.isDir())
        throw Error(QStringLiteral("%1 is a folder, not a table file: the table cannot be opened.").arg(nativePath(path)));
    if (!file.isFile())
        throw Error(QStringLiteral("Table file %1 does not exist.").arg(nativePath(path)));
    OpenMark::Outcome mark;
    openMark_ = OpenMark::take(path, OpenMark::Mode::Shared, &mark);
    if (mark == OpenMark::Outcome::Busy)
        throw Error(QStringLiteral("The table file %1 is being restored on another workstation. Try again when it is done.").arg(nativePath(path)));
    if (OpenMark::refuses(mark))
        throw Error(OpenMark::refusal(mark, path));
    removeJournalSquatter(path);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(QStringLiteral("Cannot open table file %1: %2").arg(nativePath(path), QString::fromUtf8(sqlite3_errstr(rc))));
    }
    hardenConnection(db_);
    sqlite3_create_function_v2(db_, "may_be_same_text", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                               nullptr, mayBeSameText, nullptr, nullptr, nullptr);
    runOn(nullptr, {});
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs());
    try {
        refuseLinkedFile();
        readSchema();
        exec("PRAGMA journal_mode = DELETE");
        // A table's pages stay in the connection's cache from one read to the next: each standings list reads
        // the whole score-card file, which outgrows SQLite's 2 MB default at some thousands of cards. Every
        // read still checks first that no other workstation changed the file. At most 64 MB, as pages are read.
        exec("PRAGMA cache_size = -65536");
    } catch (...) {
        selectAll_.reset();
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

TableFile::~TableFile()
{
    if (host_)
        leaveHost(false);
    selectAll_.reset();
    selectWhere_.reset();
    selectOne_.reset();
    insert_.reset();
    delete_.reset();
    version_.reset();
    cookie_.reset();
    updates_.clear();
    if (db_) {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    auto& files = openFiles();
    auto it = files.find(path_);
    if (it != files.end() && it->expired())
        files.erase(it);
}

[[noreturn]] void TableFile::fail(int code, const QString& doing) const
{
    const int primary = code & 0xff;
    const QString detail = QString::fromUtf8(sql_ ? sqlite3_errmsg(sql_) : sqlite3_errstr(code));
    const QString file = nativePath(path_);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw BusyError(QStringLiteral("The table file %1 is locked by another user. Try again in a moment.").arg(file));
    if (primary == SQLITE_AUTH)
        throw Error(authRefusal());
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw ForeignFileError(QStringLiteral("The file %1 is not a table of this program, or it is damaged.").arg(file));
    if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE)
        throw keyViolation();
    if (code == SQLITE_CONSTRAINT_NOTNULL) {
        const QString column = detail.section(QLatin1Char('.'), -1);
        throw Error(QStringLiteral("Field '%1' must have a value (table file %2).").arg(column, fileName_));
    }
    if (code == SQLITE_READONLY_DBMOVED)
        throw Error(goneMessage() + QStringLiteral(" The change was not saved."));
    if (primary == SQLITE_FULL)
        throw Error(QStringLiteral("The disk is full: cannot write table file %1.").arg(file));
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN)
        throw Error(QStringLiteral("Cannot write table file %1: it is read-only or cannot be opened.").arg(file));
    throw Error(QStringLiteral("Error %1 table file %2: %3").arg(doing, file, detail));
}

void TableFile::exec(const char* sql)
{
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("opening"));
}

void TableFile::query(const QString& sql, const std::function<void(sqlite3_stmt*)>& onRow) const
{
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            onRow(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        fail(rc, QStringLiteral("opening"));
}

void TableFile::readSchema()
{
    // One read: no other program can change the schema between its check and the cookie kept with it.
    exec("BEGIN");
    const auto end = qScopeGuard([this] { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); });
    int applicationId = 0;
    query(QStringLiteral("PRAGMA application_id"), [&](sqlite3_stmt* s) { applicationId = sqlite3_column_int(s, 0); });
    if (applicationId != kApplicationId)
        throw ForeignFileError(QStringLiteral("The file %1 is not a table of this program, or it is damaged.").arg(nativePath(path_)));
    schemaCookie_ = schemaCookie(db_);
    Shape shape;
    const QString refusal = checkedShape(shape);
    if (!refusal.isEmpty())
        throw Error(refusal);
    columns_ = shape.columns;
    notNull_ = shape.notNull;
    primaryKey_ = shape.primaryKey;
    uniqueIndex_ = shape.uniqueIndex;
    for (const QStringList& key : {primaryKey_, uniqueIndex_}) {
        QList<int> columns;
        for (const QString& name : key)
            columns << columnIndex(name);
        if (!columns.isEmpty() && !columns.contains(-1))
            keyColumns_ << columns;
    }
}

// Our files hold the table and its index as the program writes them, nothing else: a trigger or a view
// would run with every read or post, on every workstation, and a constraint of the file's own (a conflict
// clause that replaces or drops a record) would decide what a post stores. Such a file is refused, not
// taken for an older layout to be upgraded; a file of an older layout, made by the program with fewer
// columns, passes.
QString TableFile::checkedShape(Shape& shape) const
{
    const auto refusal = [this](const QString& held) {
        return QStringLiteral("The table file %1 holds %2, which this program never makes; it is not opened.")
            .arg(nativePath(path_), held);
    };
    if (const QString held = foreignSchemaObject(db_, kTableName); !held.isEmpty())
        return refusal(held);
    auto text = [](sqlite3_stmt* stmt, int col) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, col)));
    };
    QList<QPair<int, QString>> key;
    query(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(kTableName)), [&](sqlite3_stmt* s) {
        shape.columns.append(parseColumn(text(s, 1), text(s, 2)));
        shape.notNull.append(sqlite3_column_int(s, 3) != 0);
        if (const int pk = sqlite3_column_int(s, 5); pk > 0)
            key.append({pk, text(s, 1)});
    });
    if (shape.columns.isEmpty())
        throw ForeignFileError(QStringLiteral("The file %1 is not a table of this program, or it is damaged.").arg(nativePath(path_)));
    std::sort(key.begin(), key.end());
    for (const auto& part : key)
        shape.primaryKey << part.second;
    QString indexName;
    query(QStringLiteral("PRAGMA index_list(%1)").arg(QLatin1String(kTableName)), [&](sqlite3_stmt* s) {
        if (indexName.isEmpty() && sqlite3_column_int(s, 2) != 0 && text(s, 3) == QLatin1String("c"))
            indexName = text(s, 1);
    });
    if (!indexName.isEmpty())
        query(QStringLiteral("PRAGMA index_info(%1)").arg(identifier(indexName)),
              [&](sqlite3_stmt* s) { shape.uniqueIndex << text(s, 2); });
    TableLayout made;
    made.columns = shape.columns;
    for (int c = 0; c < shape.columns.size(); ++c)
        if (shape.notNull.at(c))
            made.required << shape.columns.at(c).name;
    made.primaryKey = shape.primaryKey;
    made.uniqueIndex = shape.uniqueIndex;
    if (const QString held = foreignDefinition(db_, kTableName, madeTableSql(made), madeIndexSql(made)); !held.isEmpty())
        return refusal(held);
    return {};
}

QString TableFile::authRefusal() const
{
    QString refusal;
    try {
        Shape shape;
        refusal = checkedShape(shape);
    } catch (const Error& error) {
        refusal = error.message();
    }
    if (refusal.isEmpty())
        refusal = QStringLiteral("The table file %1 holds a trigger or a view, which this program never makes; it is not opened.")
                      .arg(nativePath(path_));
    refusal_ = refusal;
    return refusal;
}

void TableFile::refuseLinkedFile() const
{
    qint64 links = 1;
#ifdef Q_OS_WIN
    // The handle SQLite opened the file with: the count is the opened file's, whatever its name is now.
    HANDLE handle = INVALID_HANDLE_VALUE;
    BY_HANDLE_FILE_INFORMATION info;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_WIN32_GET_HANDLE, &handle) == SQLITE_OK
        && handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info))
        links = info.nNumberOfLinks;
#else
    // The name's count is the opened file's while the name still leads to it (SQLite tells when not).
    struct stat status;
    if (::lstat(QFile::encodeName(path_).constData(), &status) == 0)
        links = qint64(status.st_nlink);
    if (hasMoved())
        throw Error(goneMessage());
#endif
    // A count of 0 is a file system that does not count names: nothing is known of a second one.
    if (links > 1)
        throw Error(QStringLiteral("The table file %1 has %2 names on the disk (a hard link to it elsewhere): a write "
                                   "to it would change a file outside its folder; it is not opened.")
                        .arg(nativePath(path_))
                        .arg(links));
}

void TableFile::checkChanged(const char* done) const
{
    qint64 changed = sqlite3_changes64(sql_);
    if (const RowsChangedSeam& seam = rowsChangedSeam())
        changed = seam(fileName_, changed);
    if (changed != 1)
        throw Error(QStringLiteral("The record was not %1 in table file %2: the file changed %3 records where one "
                                   "was written. The change was not saved.")
                        .arg(QLatin1String(done), nativePath(path_))
                        .arg(changed));
}

// Inside the write lock: no other program can change the schema until it is released. A schema changed
// since the open is checked again as the open checks it; what the open would refuse closes the file here.
void TableFile::checkSchemaUnchanged()
{
    if (!refusal_.isEmpty())
        throw Error(refusal_ + QStringLiteral(" The change was not saved."));
    if (!cookie_)
        cookie_ = std::make_unique<Statement>(*this, db_, QStringLiteral("PRAGMA schema_version"));
    qint64 cookie = -1;
    if (cookie_->step("reading"))
        cookie = sqlite3_column_int64(cookie_->get(), 0);
    cookie_->reset();
    if (cookie == schemaCookie_)
        return;
    QString refusal;
    try {
        Shape shape;
        refusal = checkedShape(shape);
        bool same = refusal.isEmpty() && shape.notNull == notNull_ && shape.primaryKey == primaryKey_
                 && shape.uniqueIndex == uniqueIndex_ && shape.columns.size() == columns_.size();
        for (int c = 0; same && c < columns_.size(); ++c)
            same = shape.columns[c].name == columns_[c].name && shape.columns[c].type == columns_[c].type
                && shape.columns[c].size == columns_[c].size;
        if (refusal.isEmpty() && !same)
            refusal = QStringLiteral("The layout of table file %1 changed while it was open; close it and open it again.")
                          .arg(nativePath(path_));
    } catch (const Error& error) {
        refusal = error.message();
    }
    if (refusal.isEmpty()) {
        // Changed and changed back, or rebuilt as it was (a vacuum): still the program's.
        schemaCookie_ = cookie;
        return;
    }
    refusal_ = refusal;
    throw Error(refusal_ + QStringLiteral(" The change was not saved."));
}

Error TableFile::keyViolation() const
{
    return Error(QStringLiteral("Key violation in table file %1: a record with this key exists already.").arg(fileName_));
}

bool TableFile::isKeyColumn(int column) const
{
    for (const QList<int>& key : keyColumns_)
        if (key.contains(column))
            return true;
    return false;
}

void TableFile::checkBlankKey(const QVariantList& values, qint64 exceptRowid)
{
    for (const QList<int>& key : keyColumns_) {
        const bool anyBlank = std::any_of(key.begin(), key.end(), [&](int c) {
            const QVariant& v = values.value(c);
            return !v.isValid() || v.isNull();
        });
        if (!anyBlank)
            continue; // SQLite's own constraint refuses the duplicate
        QStringList terms;
        for (int c : key) {
            const QVariant& v = values.value(c);
            const QString name = identifier(columns_[c].name);
            if (!v.isValid() || v.isNull())
                terms << (columns_[c].type == FieldType::String ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(name)
                                                                : QStringLiteral("%1 IS NULL").arg(name));
            else
                terms << name + QLatin1String(" = ?");
        }
        Statement stmt(*this, sql_, QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND rowid <> ? LIMIT 1")
                                       .arg(table_, terms.join(QLatin1String(" AND "))));
        int index = 1;
        for (int c : key)
            if (values.value(c).isValid() && !values.value(c).isNull())
                bindValue(stmt.get(), index++, values.value(c), columns_[c].type);
        sqlite3_bind_int64(stmt.get(), index, exceptRowid);
        if (stmt.step("reading")) {
            stmt.reset();
            throw keyViolation();
        }
    }
}

int TableFile::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Statement& TableFile::cached(std::unique_ptr<Statement>& slot, const QString& sql)
{
    if (slot && sqlite3_db_handle(slot->get()) != sql_)
        slot.reset(); // prepared before the file was attached to another connection, or after
    if (!slot)
        slot = std::make_unique<Statement>(*this, sql_, sql);
    return *slot;
}

namespace {

// The records kept for the next read: up to those of a table of this many rows (a desktop program's
// largest tables hold a few thousand; the memory is what the table took while it was open).
constexpr size_t SpareRecordsKept = 65536;

// Never destroyed: data sets that close while the program ends (the globals' and statics' destructors)
// still give their records back; the system takes the memory back with the process.
std::vector<Record>& spareRecords()
{
    thread_local auto* spare = new std::vector<Record>;
    return *spare;
}

} // namespace

void recycleRecords(std::vector<Record>& rows)
{
    std::vector<Record>& spare = spareRecords();
    for (Record& record : rows) {
        if (spare.size() >= SpareRecordsKept)
            break;
        spare.push_back(std::move(record));
    }
    rows.clear();
}

void blankValues(QVariantList& values, int width)
{
    std::vector<Record>& spare = spareRecords();
    if (values.capacity() < width && !spare.empty()) {
        values = std::move(spare.back().values);
        spare.pop_back();
    }
    values.clear(); // its values released, the block kept
    values.resize(width);
}

void TableFile::readRecords(Statement& stmt, std::vector<Record>& rows, int extraSlots, size_t expected)
{
    std::vector<Record>& spare = spareRecords();
    rows.clear();
    const int count = int(columns_.size());
    std::vector<FieldType> types;
    for (const ColumnDef& column : columns_)
        types.push_back(column.type);
    std::vector<RecentTexts> texts(columns_.size());
    sqlite3_stmt* const select = stmt.get();
    rows.reserve(expected); // the list is not moved as it grows
    while (stmt.step("reading")) {
        Record record;
        if (!spare.empty()) {
            record = std::move(spare.back());
            spare.pop_back();
            record.values.clear(); // its values released, the block kept
        }
        record.rowid = sqlite3_column_int64(select, 0);
        // Each value is made in its place over the blank the list starts with (a blank holds nothing to
        // release): assigning a made value over it would cost a second construction and a destruction
        // for each of the thousands of values a table holds.
        record.values.resize(count + extraSlots);
        QVariant* out = record.values.data();
        for (int c = 0; c < count; ++c) {
            const int col = c + 1;
            // The value is taken once and read as itself: every sqlite3_column_ call would look it up again
            // and check the connection's state, twice or three times for each of the thousands of values a
            // table holds. (A value taken so is only safe while no other thread uses the connection: the
            // engine's connections belong to one thread, opened without SQLite's mutex.)
            sqlite3_value* const value = sqlite3_column_value(select, col);
            sqlite3_int64 whole = 0;
            const Stored stored = storedAs(value, types[size_t(c)], &whole);
            if (stored == Stored::Foreign)
                refuseStored(sql_, table_, path_, columns_[c], select, col, record.rowid);
            switch (stored == Stored::Blank ? FieldType(-1) : types[size_t(c)]) {
            case FieldType::String: new (out + c) QVariant(texts[size_t(c)].get(value)); break;
            case FieldType::Float:
            case FieldType::Currency: new (out + c) QVariant(sqlite3_value_double(value)); break;
            case FieldType::Boolean: new (out + c) QVariant(whole != 0); break;
            case FieldType::Integer:
            case FieldType::SmallInt: new (out + c) QVariant(static_cast<int>(whole)); break;
            case FieldType::Date: out[c] = readValue(select, col, FieldType::Date); break;
            default: break;
            }
        }
        rows.push_back(std::move(record));
    }
}

void TableFile::readAll(std::vector<Record>& rows, int extraSlots)
{
    QStringList names;
    for (const ColumnDef& column : columns_)
        names << identifier(column.name);
    Statement& stmt = cached(selectAll_, QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                              .arg(names.join(QLatin1String(", ")), table_));
    readRecords(stmt, rows, extraSlots, lastReadCount_); // as many as the last read held
    lastReadCount_ = rows.size();
}

void TableFile::readWhere(const QString& where, const QVariantList& binds, std::vector<Record>& rows, int extraSlots)
{
    if (where.isEmpty()) {
        readAll(rows, extraSlots);
        return;
    }
    QStringList names;
    for (const ColumnDef& column : columns_)
        names << identifier(column.name);
    const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY rowid")
                            .arg(names.join(QLatin1String(", ")), table_, where);
    if (selectWhereSql_ != sql) {
        selectWhere_.reset();
        selectWhereSql_.clear();
        selectWhere_ = std::make_unique<Statement>(*this, sql_, sql);
        selectWhereSql_ = sql;
    }
    Statement& stmt = *selectWhere_;
    stmt.reset();
    for (int i = 0; i < binds.size(); ++i) {
        const QVariant& v = binds[i];
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text(stmt.get(), i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Double: sqlite3_bind_double(stmt.get(), i + 1, v.toDouble()); break;
        case QMetaType::UnknownType: sqlite3_bind_null(stmt.get(), i + 1); break;
        default: sqlite3_bind_int64(stmt.get(), i + 1, v.toLongLong()); break;
        }
    }
    readRecords(stmt, rows, extraSlots, 0);
}

bool TableFile::readRow(qint64 rowid, QVariantList& values)
{
    QStringList names;
    for (const ColumnDef& column : columns_)
        names << identifier(column.name);
    Statement& stmt = cached(selectOne_, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                              .arg(names.join(QLatin1String(", ")), table_));
    sqlite3_bind_int64(stmt.get(), 1, rowid);
    if (!stmt.step("reading"))
        return false;
    values.clear();
    for (int c = 0; c < columns_.size(); ++c) {
        const Stored stored = storedAs(sqlite3_column_value(stmt.get(), c), columns_[c].type);
        if (stored == Stored::Foreign) {
            const auto reset = qScopeGuard([&] { stmt.reset(); });
            refuseStored(sql_, table_, path_, columns_[c], stmt.get(), c, rowid);
        }
        values.append(stored == Stored::Blank ? QVariant() : readValue(stmt.get(), c, columns_[c].type));
    }
    stmt.reset();
    return true;
}

qint64 TableFile::insertRow(const QVariantList& values)
{
    if (insert_ && sqlite3_db_handle(insert_->get()) != sql_)
        insert_.reset(); // prepared before the file was attached to another connection, or after
    if (!insert_) {
        // Made once per connection: a command appending thousands of records builds its text once.
        QStringList names, marks;
        for (const ColumnDef& column : columns_) {
            names << identifier(column.name);
            marks << QStringLiteral("?");
        }
        cached(insert_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table_, names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))));
    }
    Statement& stmt = *insert_;
    BoundTexts texts;
    // Its bindings are cleared however this ends (before the texts go): every parameter is a blank when the
    // next insert starts, so only the values that are not blank are bound (most columns of a new record are
    // blank, and each binding is a call into SQLite for each of the thousands of records a command appends).
    const auto clear = qScopeGuard([&stmt] { stmt.reset(); });
    for (int c = 0; c < columns_.size() && c < values.size(); ++c) {
        const QVariant& value = values.at(c);
        if (value.isValid() && !value.isNull())
            bindValue(stmt.get(), c + 1, value, columns_[c].type, &texts);
    }
    stmt.step("writing");
    ++localChanges_;
    checkChanged("stored");
    return sqlite3_last_insert_rowid(sql_);
}

void TableFile::updateRow(qint64 rowid, const QVariantList& values, const std::vector<int>& changedColumns)
{
    Statement* stmt = nullptr;
    for (auto& [columns, statement] : updates_)
        if (columns == changedColumns)
            stmt = statement.get();
    if (!stmt) {
        QStringList sets;
        for (int c : changedColumns)
            sets << identifier(columns_[c].name) + QLatin1String(" = ?");
        auto made = std::make_unique<Statement>(*this, sql_, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                                               .arg(table_, sets.join(QLatin1String(", "))));
        stmt = made.get();
        updates_.emplace_back(changedColumns, std::move(made));
    }
    int index = 1;
    BoundTexts texts;
    for (int c : changedColumns)
        bindValue(stmt->get(), index++, values.value(c), columns_[c].type, &texts);
    sqlite3_bind_int64(stmt->get(), index, rowid);
    stmt->step("writing");
    stmt->reset();
    ++localChanges_;
    checkChanged("changed");
}

void TableFile::deleteRow(qint64 rowid)
{
    Statement& stmt = cached(delete_, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table_));
    sqlite3_bind_int64(stmt.get(), 1, rowid);
    stmt.step("writing");
    stmt.reset();
    ++localChanges_;
    checkChanged("deleted");
}

void TableFile::updateAll(const std::vector<int>& columns, const QVariantList& values)
{
    if (columns.empty())
        return;
    // Only the records that do not hold the values already are written: marks cleared again leave the
    // file's pages (and its journal) alone.
    QStringList sets, differs;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString column = identifier(columns_[columns[i]].name);
        sets << QStringLiteral("%1 = ?%2").arg(column).arg(i + 1);
        differs << QStringLiteral("%1 IS NOT ?%2").arg(column).arg(i + 1);
    }
    Statement stmt(*this, sql_,
                   QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                       .arg(table_, sets.join(QLatin1String(", ")), differs.join(QLatin1String(" OR "))));
    for (size_t i = 0; i < columns.size(); ++i)
        bindValue(stmt.get(), int(i) + 1, values.value(int(i)), columns_[columns[i]].type);
    stmt.step("writing");
    ++localChanges_;
}

void TableFile::deleteAll()
{
    const QByteArray sql = QStringLiteral("DELETE FROM %1").arg(table_).toUtf8();
    const int rc = sqlite3_exec(sql_, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("emptying"));
    ++localChanges_;
}

qint64 TableFile::dataVersion()
{
    // While attached to another connection the file is write-locked: no other process can commit.
    if (host_)
        return seenVersion_;
    // Read once inside this connection's own write transaction (BEGIN IMMEDIATE holds the write lock, and
    // the first read after it sees every commit before it): no other process can commit until it ends, so a
    // command posting thousands of records in it asks SQLite once, not at every post.
    if (versionInLock_ && sqlite3_get_autocommit(db_) == 0)
        return seenVersion_;
    if (!version_)
        version_ = std::make_unique<Statement>(*this, db_, QStringLiteral("PRAGMA data_version"));
    if (!version_->step("reading"))
        return seenVersion_;
    const qint64 raw = sqlite3_column_int64(version_->get(), 0);
    version_->reset();
    if (rawVersionRead_ && raw != rawVersion_)
        ++seenVersion_;
    rawVersion_ = raw;
    rawVersionRead_ = true;
    versionInLock_ = inOwnWrite_ && sqlite3_get_autocommit(db_) == 0;
    return seenVersion_;
}

bool TableFile::readOwnVersion(qint64& raw)
{
    sqlite3_stmt* stmt = nullptr;
    bool read = sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK
             && sqlite3_step(stmt) == SQLITE_ROW;
    if (read)
        raw = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return read;
}

bool TableFile::hasMoved() const
{
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK)
        return moved != 0;
    return !QFileInfo(path_).isFile(); // a file system that cannot tell still tells a deleted file
}

QString TableFile::goneMessage() const
{
    return QStringLiteral("The table file %1 was deleted or replaced after it was opened; close it and open it again.")
        .arg(nativePath(path_));
}

bool TableFile::inTransaction() const { return host_ || sqlite3_get_autocommit(db_) == 0; }

void TableFile::applyBusyTimeout() { sqlite3_busy_timeout(db_, busyTimeoutMs()); }

void TableFile::begin()
{
    if (hasMoved())
        throw Error(goneMessage() + QStringLiteral(" The change was not saved."));
    versionInLock_ = false;
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("writing"));
    try {
        checkSchemaUnchanged();
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    inOwnWrite_ = true;
}

void TableFile::commit()
{
    versionInLock_ = inOwnWrite_ = false;
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    // A disk that fails inside COMMIT may do so before its journal is gone or after: what reached the
    // disk is told only by reading the file again.
    if ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
        throw UncertainCommitError(QStringLiteral("The disk failed while the changes to the table file %1 were being "
                                                  "stored (%2): whether they were stored is told only when the file "
                                                  "is read again.")
                                       .arg(nativePath(path_), detail),
                                   detail);
    }
    if (rc != SQLITE_OK)
        fail(rc, QStringLiteral("writing"));
    detachPending();
}

void TableFile::rollback()
{
    versionInLock_ = inOwnWrite_ = false;
    if (sqlite3_get_autocommit(db_) == 0)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    detachPending();
    ++localChanges_;
}

void TableFile::resetStatements()
{
    selectAll_.reset();
    selectWhere_.reset();
    selectWhereSql_.clear();
    selectOne_.reset();
    insert_.reset();
    delete_.reset();
    updates_.clear();
}

void TableFile::joinHost(TableFile& host)
{
    if (hasMoved())
        throw Error(goneMessage() + QStringLiteral(" The change was not saved."));
    static quint64 attached = 0;
    const QByteArray schema = "t" + QByteArray::number(++attached);
    attachTo(host, schema);
    lockOnHost(host, schema);
    try {
        // The host's lock keeps every other program from the file: its own connection reads the schema
        // that the write will meet.
        checkSchemaUnchanged();
    } catch (...) {
        host.detachLater(schema);
        host.detachPending();
        throw;
    }
    // Every commit before the lock was another process's; none can follow until the host commits.
    dataVersion();
    resetStatements();
    runOn(&host, schema);
}

void TableFile::attachTo(TableFile& host, const QByteArray& schema)
{
    const QByteArray file = path_.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const QByteArray attach = "ATTACH ?1 AS " + schema;
    int rc = sqlite3_prepare_v2(host.db_, attach.constData(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(stmt);
        rc = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(host.db_);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
        sql_ = host.db_; // the message is the host connection's
        const auto restore = qScopeGuard([this] { sql_ = db_; });
        fail(rc, QStringLiteral("opening"));
    }
}

void TableFile::lockOnHost(TableFile& host, const QByteArray& schema)
{
    // A write that changes nothing takes the file's write lock now, as BEGIN IMMEDIATE does.
    const QByteArray lock = "DELETE FROM " + schema + '.' + kTableName + " WHERE 0";
    int rc = sqlite3_exec(host.db_, lock.constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return;
    rc = sqlite3_extended_errcode(host.db_);
    const QString detail = QString::fromUtf8(sqlite3_errmsg(host.db_));
    host.detachLater(schema);
    host.detachPending();
    if ((rc & 0xff) == SQLITE_AUTH)
        throw Error(authRefusal());
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw BusyError(QStringLiteral("The table file %1 is locked by another user. Try again in a moment.").arg(nativePath(path_)));
    throw Error(QStringLiteral("Error writing table file %1: %2").arg(nativePath(path_), detail));
}

void TableFile::runOn(TableFile* host, const QByteArray& schema)
{
    host_ = host;
    schema_ = schema;
    sql_ = host ? host->db_ : db_;
    table_ = host ? QString::fromLatin1(schema) + QLatin1Char('.') + QLatin1String(kTableName)
                  : QLatin1String(kTableName);
}

void TableFile::holdAcrossCommit()
{
    if (!host_ || hold_)
        return;
    // A read left open keeps the file's shared lock on the host's connection after its commit.
    const QByteArray read = "SELECT 1 FROM " + schema_ + ".sqlite_schema";
    if (sqlite3_prepare_v2(sql_, read.constData(), -1, &hold_, nullptr) != SQLITE_OK
        || sqlite3_step(hold_) != SQLITE_ROW) {
        sqlite3_finalize(hold_);
        hold_ = nullptr;
    }
}

void TableFile::leaveHost(bool committed)
{
    if (!host_)
        return;
    resetStatements();
    if (committed && hold_)
        takeCommitAsOwn();
    sqlite3_finalize(hold_);
    hold_ = nullptr;
    TableFile* host = host_;
    const QByteArray schema = schema_;
    runOn(nullptr, {});
    host->detachLater(schema);
    if (sqlite3_get_autocommit(host->db_))
        host->detachPending();
    if (!committed)
        ++localChanges_;
}

void TableFile::takeCommitAsOwn()
{
    // The own connection takes the commit as its own: no other process can have written since.
    // It does not wait: a writer of another process waiting for the host's lock would wait for it.
    sqlite3_busy_timeout(db_, 0);
    qint64 raw = 0;
    if (readOwnVersion(raw)) {
        rawVersion_ = raw;
        rawVersionRead_ = true;
    }
    applyBusyTimeout();
}

void TableFile::detachLater(const QByteArray& schema) { detachLater_.push_back(schema); }

void TableFile::detachPending()
{
    // Only outside a transaction: a schema that cannot go yet stays for the next one's end.
    if (!sqlite3_get_autocommit(db_))
        return;
    std::vector<QByteArray> kept;
    for (const QByteArray& schema : detachLater_)
        if (sqlite3_exec(db_, ("DETACH " + schema).constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            kept.push_back(schema);
    detachLater_.swap(kept);
}

void TableFile::attach(DataSet* dataSet) { dataSets_.push_back(dataSet); }

void TableFile::detach(DataSet* dataSet)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), dataSet), dataSets_.end());
}

} // namespace detail
} // namespace db
