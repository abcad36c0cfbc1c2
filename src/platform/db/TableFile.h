#pragma once
// One table file on disk: an SQLite file holding one table of a fixed name, marked as ours. The engine
// keeps one connection per file per process; every cursor on the file shares it. While a transaction
// writes several files, the others are attached to the connection of the first one written, so that
// SQLite commits them as one (its super-journal covers every file, even across a crash).

#include "platform/db/Types.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class DataSet;
class OpenMark;

// A record as it sits in memory: its row id in the file and its values in file column order (a blank is
// an invalid QVariant). A data set appends the values of its calculated fields after the file's columns.
struct Record {
    qint64 rowid = 0;
    QVariantList values;
};

// Makes an empty table file of layout at path; used by the template generator only (every other table
// is a copy of the template). Fails with db::Error when the file exists or cannot be written.
void createTableFile(const QString& path, const TableLayout& layout);

// The name of the one table inside every table file, for statements written to load into one.
QString storedTableName();

// How long a write waits for another workstation's lock before it fails with BusyError.
void setBusyTimeout(int milliseconds);
int busyTimeout();

// How a column's type reads in a message: "text(20)", "number", "short integer" ...
QString typeName(const ColumnDef& column);
// Whether a field declared as declared can stand for a file's column stored: the same type, either
// integer width, or a text no wider than the column's.
bool fitsColumn(const ColumnDef& declared, const ColumnDef& stored);

namespace detail {

class Statement;

// Tests only: the number of records a write is taken to have changed, given the file's name and what SQLite
// counted; unset, SQLite's count. A file whose table takes a post without storing it cannot be made otherwise:
// the open refuses every schema that could.
using RowsChangedSeam = std::function<qint64(const QString& fileName, qint64 counted)>;
void setRowsChangedSeam(RowsChangedSeam seam);

class TableFile {
public:
    // The shared connection to the table file at path (already resolved); opened on first use.
    // Throws ForeignFileError for a file that is not a table of ours, Error when it cannot be opened.
    static std::shared_ptr<TableFile> acquire(const QString& path);
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    const QString& path() const { return path_; }
    const QString& fileName() const { return fileName_; }
    const QList<ColumnDef>& columns() const { return columns_; }
    const QList<bool>& notNull() const { return notNull_; }
    const QStringList& primaryKey() const { return primaryKey_; }
    const QStringList& uniqueIndex() const { return uniqueIndex_; }
    int columnIndex(const QString& name) const; // -1 when absent; without regard to case

    void readAll(std::vector<Record>& rows, int extraSlots);
    // The records for which where (an SQLite expression over the columns, its values bound to its "?"
    // in order: text, double or whole numbers) holds, in stored order.
    void readWhere(const QString& where, const QVariantList& binds, std::vector<Record>& rows, int extraSlots);
    bool readRow(qint64 rowid, QVariantList& values); // false when the row is gone
    qint64 insertRow(const QVariantList& values);
    void updateRow(qint64 rowid, const QVariantList& values, const std::vector<int>& changedColumns);
    void deleteRow(qint64 rowid);
    void deleteAll();
    // SQLite lets any number of records leave a key column blank; the engine does not: a key with a
    // blank part is refused like a duplicate when another record (other than exceptRowid) has the same
    // key, blank for blank. Call inside the write lock, before the write.
    void checkBlankKey(const QVariantList& values, qint64 exceptRowid = 0);
    bool isKeyColumn(int column) const;
    // Sets the columns to values on every record of the file, in one statement that writes only the
    // records holding other values.
    void updateAll(const std::vector<int>& columns, const QVariantList& values);

    // Changes whenever another process commits to the file; never for this process's own writes (also
    // those committed through another file's connection while this one was attached to it).
    qint64 dataVersion();
    // Counts this process's own writes to the file (so a cursor can tell its rows are still current).
    quint64 localChanges() const { return localChanges_; }

    // Whether the file this connection reads is no longer the one at its path: deleted, renamed, or
    // replaced by another file (a fresh copy of the template). Such a connection reads and writes
    // nothing more: acquire() gives the file now on disk, and a write fails saying the file has gone.
    bool hasMoved() const;
    QString goneMessage() const;
    // Whether another program changed the file's schema after the open into one the open refuses: the file
    // reads and writes nothing more, and refusal() says why, as the open does.
    bool refused() const { return !refusal_.isEmpty(); }
    const QString& refusal() const { return refusal_; }

    void applyBusyTimeout();
    bool inTransaction() const;
    void begin();    // takes the write lock (BusyError after the busy timeout)
    void commit();   // BusyError when readers hold the file past the busy timeout
    void rollback(); // never throws; undoes the files attached to this one as well

    // Joins the transaction that host (a file of the same transaction, begun) runs: this file is
    // attached to host's connection, and its reads and writes run there until leaveHost(). Takes this
    // file's write lock; throws (BusyError after the busy timeout) and stays apart when it cannot.
    void joinHost(TableFile& host);
    // Before host commits: keeps the file read-locked on host's connection through the commit, so
    // that no other process can write to it before this file's own connection has seen the commit.
    void holdAcrossCommit();
    // After host committed (or rolled back): reads and writes run on the file's own connection again.
    void leaveHost(bool committed);
    bool hosted() const { return host_ != nullptr; }

    void attach(DataSet* dataSet);
    void detach(DataSet* dataSet);
    const std::vector<DataSet*>& dataSets() const { return dataSets_; }

    [[noreturn]] void fail(int code, const QString& doing) const;
    Error keyViolation() const;

private:
    explicit TableFile(const QString& path);
    void exec(const char* sql);
    // What the schema says of the table: its columns, which are required, and its keys.
    struct Shape {
        QList<ColumnDef> columns;
        QList<bool> notNull;
        QStringList primaryKey;
        QStringList uniqueIndex;
    };
    void query(const QString& sql, const std::function<void(sqlite3_stmt*)>& onRow) const;
    void readSchema();
    void refuseLinkedFile() const; // db::Error when the file has a second name on the disk
    // The file's shape read into shape; the open's message when the schema holds anything the program
    // never makes, else empty.
    QString checkedShape(Shape& shape) const;
    // Inside the write lock: the schema is the one checked at the open (or passes the open's check again).
    void checkSchemaUnchanged();
    QString authRefusal() const; // why SQLite's authorizer stopped a statement, as the open says it
    void checkChanged(const char* done) const; // the last write changed one record, or db::Error
    bool readOwnVersion(qint64& raw); // never throws
    void resetStatements();           // every statement prepared on the connection now in use
    // The steps of joining and leaving a host's transaction.
    void attachTo(TableFile& host, const QByteArray& schema); // attached under schema, or db::Error
    void lockOnHost(TableFile& host, const QByteArray& schema); // its write lock taken there, or detached
    // Statements run on host's connection under schema, or (host nullptr) on the file's own.
    void runOn(TableFile* host, const QByteArray& schema);
    void takeCommitAsOwn(); // the host's commit read as this connection's own: not another process's
    void detachLater(const QByteArray& schema);
    void detachPending();
    Statement& cached(std::unique_ptr<Statement>& slot, const QString& sql);
    // The records a selection of "rowid, every column" gives, values typed by the columns.
    void readRecords(Statement& stmt, std::vector<Record>& rows, int extraSlots, size_t expected);

    QString path_;
    QString fileName_;
    // Held while the file is open here: a restore on another workstation waits for it to go.
    std::unique_ptr<OpenMark> openMark_;
    sqlite3* db_ = nullptr;  // the file's own connection
    sqlite3* sql_ = nullptr; // the connection its statements run on: db_, or the host's while attached
    QString table_;          // its table as sql_ names it
    TableFile* host_ = nullptr;
    QByteArray schema_;      // its name on the host's connection
    sqlite3_stmt* hold_ = nullptr;
    std::vector<QByteArray> detachLater_; // schemas still attached here, detached when the transaction ends
    qint64 seenVersion_ = 0; // what dataVersion() answers
    qint64 rawVersion_ = 0;  // the own connection's data_version when last read
    bool rawVersionRead_ = false;
    bool inOwnWrite_ = false;    // between begin() and its commit or rollback
    bool versionInLock_ = false; // seenVersion_ read inside that write transaction
    QList<ColumnDef> columns_;
    QList<bool> notNull_;
    QStringList primaryKey_;
    QStringList uniqueIndex_;
    QList<QList<int>> keyColumns_; // the columns of the primary key and of the unique index
    quint64 localChanges_ = 0;
    size_t lastReadCount_ = 0; // records the last full read gave
    std::vector<DataSet*> dataSets_;
    std::unique_ptr<Statement> selectAll_, selectOne_, insert_, delete_, version_, cookie_;
    qint64 schemaCookie_ = -1;  // the schema's cookie when it was last checked
    mutable QString refusal_;   // set once the schema was found changed into one the open refuses
    std::unique_ptr<Statement> selectWhere_;
    QString selectWhereSql_;
    std::vector<std::pair<std::vector<int>, std::unique_ptr<Statement>>> updates_;
};

} // namespace detail
} // namespace db
