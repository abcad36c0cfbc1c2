/*
 * Keeps one table file's records in memory, in key order, and writes single changes back through a
 * TableFile that other cursors of the process may share. Two counters tell whether those records
 * are still the file's: the data version, moved by other processes' commits, and the local change
 * count, moved by writes through the shared TableFile. loadRows() notes both, fresh() compares
 * them, and wrote() takes over the cursor's own change. Each record write opens a WriteScope,
 * tests freshness inside it, writes, commits and only then calls wrote().
 */
#include "platform/db/Table.h"

#include "platform/db/Session.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>

namespace db {

Table::Table(Database* database, const QString& tableName, QObject* parent)
    : DataSet(database, parent), tableName_(tableName)
{
}

// The closing is done here because a virtual call from the base destructor no longer reaches this
// class's releaseRows(). Exceptions stop here, as one leaving a destructor ends the program.
Table::~Table()
{
    try {
        close();
    } catch (...) {
    }
}

void Table::setTableName(const QString& tableName)
{
    // loadRows() opens the file again by tableName_ when it was replaced, so a name changed while
    // open could lead a re-read to a different table.
    if (active())
        throw Error(QStringLiteral("Cannot change the table name of %1 while it is open.").arg(displayName()));
    tableName_ = tableName;
}

QString Table::displayName() const { return file_ ? file_->fileName() : tableName_; }

QString Table::filePath() const
{
    if (!database())
        throw Error(QStringLiteral("%1 has no database.").arg(tableName_));
    return database()->resolve(tableName_);
}

bool Table::exists() const { return QFileInfo(filePath()).isFile(); }

// Needs file_ to be set. With columns TROVAnumber, LastName, FirstName, the names
// "LastName;FirstName" give 1 and 2; the case of the names does not matter.
QList<int> Table::indexSlots(const QStringList& names) const
{
    QList<int> keySlots;
    for (const QString& name : names) {
        const int column = file_->columnIndex(name);
        if (column < 0)
            throw Error(QStringLiteral("Table file %1 has no field '%2' to order by.").arg(displayName(), name));
        keySlots << column;
    }
    return keySlots;
}

// The names are split but not trimmed: "LastName; FirstName" gives " FirstName" with its blank, so
// callers trim before looking them up.
QStringList Table::keyFields() const
{
    if (!indexFieldNames_.trimmed().isEmpty())
        return indexFieldNames_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!file_)
        return {};
    return file_->primaryKey().isEmpty() ? file_->uniqueIndex() : file_->primaryKey();
}

void Table::setIndexFieldNames(const QString& names)
{
    // An unknown field makes indexSlots() throw before setOrder() runs; with the old names put
    // back, names and order still agree.
    const QString previous = indexFieldNames_;
    indexFieldNames_ = names;
    if (!active())
        return;
    try {
        QStringList fields = keyFields();
        for (QString& f : fields)
            f = f.trimmed();
        setOrder(indexSlots(fields));
    } catch (...) {
        indexFieldNames_ = previous;
        throw;
    }
    applyOrder();
}

// Serves both the first open and a re-read; active() is what tells them apart, here and in the
// failure path.
void Table::loadRows(QList<ColumnDef>& columns, QList<bool>& notNull, std::vector<Record>& rows)
{
    bool newFile = !active();
    if (file_ && (file_->hasMoved() || file_->refused())) {
        // Deleted or replaced since it was opened, or its schema changed into one the open refuses: read
        // the file on disk now, or fail saying why.
        auto now = openTableFile(database(), tableName_);
        // The new file is opened before the old one is let go, so a failed open leaves the cursor
        // attached to the file it had.
        file_->detach(this);
        file_ = std::move(now);
        file_->attach(this);
        newFile = true;
    }
    if (!file_) {
        file_ = openTableFile(database(), tableName_);
        file_->attach(this);
    }
    try {
        columns = file_->columns();
        notNull = file_->notNull();
        QStringList fields = keyFields();
        for (QString& f : fields)
            f = f.trimmed();
        setOrder(indexSlots(fields));
        // The version is taken before the rows: a commit in between makes the rows look older than
        // they are, never newer.
        const qint64 version = file_->dataVersion();
        const quint64 local = file_->localChanges();
        // Each record gets one extra slot per calculated field behind the file's columns: 10
        // columns and 2 calculated fields make 12 values.
        int calcCount = 0;
        for (int i = 0; i < fieldCount(); ++i)
            calcCount += field(i)->calculated() ? 1 : 0;
        // Filtered by a text over the file's columns: only the records that can pass are read.
        QVariantList binds;
        const QString where = filterNarrowing(columns, binds);
        if (!layoutOnly_)
            file_->readWhere(where, binds, rows, calcCount);
        // Noted so that wholeFileRecords() never hands out a narrowed set as the whole file.
        setLoadNarrowed(!where.isEmpty());
        // Only rows read in full count as current (a failed re-read keeps the older rows and version).
        loadedVersion_ = version;
        loadedLocal_ = local;
        // A re-read of the same file leaves the watcher's version alone. If a commit moves the
        // version from 4 to 5 and a refresh reads it first, checkTableChanged() still finds 4
        // noted and reports the change.
        if (newFile)
            notifiedVersion_ = loadedVersion_;
    } catch (...) {
        // A failed first open must not leave a file held by a closed cursor; a failed re-read
        // keeps it, for the cursor is still open on it.
        if (!active()) {
            file_->detach(this);
            file_.reset();
        }
        throw;
    }
}

void Table::releaseRows()
{
    tableChanged_ = {};
    if (file_) {
        // The TableFile keeps plain pointers to its data sets and may outlive this cursor, so the
        // pointer is removed before the reference is dropped.
        file_->detach(this);
        file_.reset();
    }
}

// Returns false when no file is held or the rowid is gone. A moved or refused file throws instead,
// since its old connection could still answer with records that are no longer the table's.
bool Table::readRecord(qint64 rowid, QVariantList& values)
{
    if (file_ && file_->hasMoved())
        throw Error(file_->goneMessage());
    if (file_ && file_->refused())
        throw Error(file_->refusal());
    return file_ && file_->readRow(rowid, values);
}

// fresh() uses file_ unchecked and may query SQLite, so it comes last.
bool Table::holdsCurrentRecords() { return active() && file_ && !file_->hasMoved() && !file_->refused() && fresh(); }

// The pointer leads to this cursor's own rows: use it before they are re-read, changed or
// released.
const std::vector<Record>* Table::wholeFileRecords()
{
    if (layoutOnly_ || state() != DataSetState::Browse || loadedNarrowed() || !holdsCurrentRecords())
        return nullptr;
    return &rows();
}

// Both counters are needed: SQLite's data version does not move for commits made on the same
// connection. When another cursor sharing the file inserts a record, the version stays and only
// the local count rises, say from 7 to 8.
bool Table::fresh() { return file_->dataVersion() == loadedVersion_ && file_->localChanges() == loadedLocal_; }

// wasFresh must be taken before the write, which raises the count itself. Loaded at 7, a write
// makes it 8 and 8 is noted; a cursor already stale keeps its old count, so it stays stale until a
// re-read.
void Table::wrote(bool wasFresh)
{
    if (wasFresh)
        loadedLocal_ = file_->localChanges();
}

// The loop runs over the file's columns only, so calculated values behind them in original are not
// compared.
void Table::checkUnchanged(const Record& original)
{
    QVariantList now;
    if (!file_->readRow(original.rowid, now))
        throw RecordChangedError(QStringLiteral("The record was deleted by another user after you read it (table file %1). "
                                                "Your change was not saved.")
                                     .arg(displayName()));
    for (int c = 0; c < now.size(); ++c)
        if (!sameValue(now[c], original.values.value(c)))
            throw RecordChangedError(QStringLiteral("The record was changed by another user after you read it (table file %1). "
                                                    "Your change was not saved; refresh to see the other change.")
                                         .arg(displayName()));
}

qint64 Table::writeInsert(const QVariantList& values)
{
    detail::WriteScope scope(file_, database()->activeTransaction());
    const bool wasFresh = fresh();
    // A unique index in SQLite takes NULLs as different from each other, so two records with the
    // same blank key part would both be accepted without this check.
    file_->checkBlankKey(values);
    const qint64 rowid = file_->insertRow(values);
    scope.commit();
    wrote(wasFresh);
    return rowid;
}

// A stale cursor may still save: only this record has to be unchanged, not the whole file. The
// blank-key check leaves out the record's own rowid, or it would clash with itself.
void Table::writeUpdate(const Record& original, const QVariantList& values, const std::vector<int>& changed)
{
    detail::WriteScope scope(file_, database()->activeTransaction());
    const bool wasFresh = fresh();
    if (!wasFresh)
        checkUnchanged(original);
    // Only a changed key is checked: records kept from before may share a blank key already.
    if (std::any_of(changed.begin(), changed.end(), [this](int c) { return file_->isKeyColumn(c); }))
        file_->checkBlankKey(values, original.rowid);
    file_->updateRow(original.rowid, values, changed);
    scope.commit();
    wrote(wasFresh);
}

void Table::writeDelete(const Record& original)
{
    detail::WriteScope scope(file_, database()->activeTransaction());
    const bool wasFresh = fresh();
    if (!wasFresh)
        checkUnchanged(original);
    file_->deleteRow(original.rowid);
    scope.commit();
    wrote(wasFresh);
}

void Table::emptyTable()
{
    if (active()) {
        checkBrowseMode();
        {
            // The inner block ends the scope before refresh() reads the file again.
            detail::WriteScope scope(file_, database()->activeTransaction());
            file_->deleteAll();
            scope.commit();
        }
        refresh();
        return;
    }
    auto file = openTableFile(database(), tableName_);
    detail::WriteScope scope(file, database()->activeTransaction());
    file->deleteAll();
    scope.commit();
}

void Table::checkLayout()
{
    if (active())
        throw Error(QStringLiteral("Cannot check the layout of %1 while it is open.").arg(displayName()));
    layoutOnly_ = true;
    // Also resets when open() throws for a missing column; a flag left set would make the next
    // open show no records.
    const auto reset = qScopeGuard([this] { layoutOnly_ = false; });
    open();
    close();
}

// Works on a closed table too, opening the file by name for the transaction.
void Table::lockForWrite()
{
    Transaction* transaction = database() ? database()->activeTransaction() : nullptr;
    if (!transaction || !transaction->active())
        throw Error(QStringLiteral("Cannot lock %1 for writing outside a transaction.").arg(displayName()));
    transaction->enlist(file_ ? file_ : openTableFile(database(), tableName_));
}

void Table::assignAll(const QList<QPair<QString, QVariant>>& values)
{
    const bool wasActive = active();
    if (wasActive)
        checkBrowseMode();
    std::shared_ptr<detail::TableFile> file = wasActive ? file_ : openTableFile(database(), tableName_);
    std::vector<int> columns;
    QVariantList converted;
    // Names are looked up before the scope opens, so an unknown field stops the call with nothing
    // written.
    for (const auto& [name, value] : values) {
        const int column = file->columnIndex(name);
        if (column < 0)
            throw Error(QStringLiteral("Table file %1 has no field '%2'.").arg(displayName(), name));
        columns.push_back(column);
        converted << convertValue(value, file->columns()[column]);
    }
    // Nothing else written to the file since its records were read: they take the values in place of a
    // re-read of the whole file.
    const bool wasFresh = wasActive && !file_->hasMoved() && fresh();
    {
        detail::WriteScope scope(file, database()->activeTransaction());
        file->updateAll(columns, converted);
        scope.commit();
    }
    if (wasActive && wasFresh) {
        // Takes over the local count only. A commit by another process between the freshness test
        // and the scope still moves the data version, and the next fresh() sees it.
        wrote(true);
        assignInMemory(columns, converted);
    } else if (wasActive) {
        refresh();
        first();
    }
}

bool Table::findKey(const QVariantList& values)
{
    if (!active())
        throw Error(QStringLiteral("Cannot search %1: it is closed.").arg(displayName()));
    checkBrowseMode();
    // The key is looked up in the file as it is now: another workstation (or another cursor of this
    // process) may have added, changed or deleted the record since the records were read, and a record
    // found among the older ones would be written back over the file's, or missed.
    if (file_->hasMoved() || !fresh())
        refresh();
    const QList<int> keySlots = order();
    if (keySlots.isEmpty())
        throw Error(QStringLiteral("Table file %1 has no key to search by.").arg(displayName()));
    if (values.isEmpty() || values.size() > keySlots.size())
        throw Error(QStringLiteral("A search of %1 needs 1 to %2 key values.").arg(displayName()).arg(keySlots.size()));
    QVariantList key;
    // Converted to the column's type so that the search compares by the same rules as the stored
    // values.
    for (int i = 0; i < values.size(); ++i)
        key << convertValue(values[i], fileColumns()[keySlots[i]]);
    auto compare = [&](const Record& record) {
        for (int i = 0; i < key.size(); ++i) {
            const int c = compareValues(record.values.value(keySlots[i]), key[i], fileColumns()[keySlots[i]].type);
            if (c != 0)
                return c;
        }
        return 0;
    };
    // A binary search, so the visible rows must be sorted by order(). It finds the first row not
    // below the key: among 10, 20, 20, 30 a search for 20 stops at position 1, and one for 25
    // stops at 30, which the check below rejects. Records the filter hides are not found.
    const auto& visible = view();
    auto at = std::lower_bound(visible.begin(), visible.end(), 0,
                               [&](int row, int) { return compare(rows()[size_t(row)]) < 0; });
    if (at == visible.end() || compare(rows()[size_t(*at)]) != 0)
        return false;
    moveToView(int(at - visible.begin()));
    return true;
}

void Table::registerTableChanged(TableChanged callback)
{
    if (!active() || !file_)
        throw Error(QStringLiteral("Cannot watch %1 for changes: it is closed.").arg(displayName()));
    tableChanged_ = std::move(callback);
    // Changes committed since the records were read count as well.
    notifiedVersion_ = loadedVersion_;
}

void Table::unregisterTableChanged() { tableChanged_ = {}; }

bool Table::checkTableChanged()
{
    if (!active() || !file_ || !tableChanged_)
        return false;
    const qint64 version = file_->dataVersion();
    if (version == notifiedVersion_)
        return false;
    // Noted before the call, so a check started from within the callback does not report the same
    // commit again. Several commits between two checks give one call.
    notifiedVersion_ = version;
    // A copy is called because the callback may close the table or unregister itself, which would
    // clear tableChanged_ while it runs.
    TableChanged callback = tableChanged_;
    callback();
    return true;
}

} // namespace db
