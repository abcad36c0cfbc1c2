#pragma once
// A cursor on one table file: read in key order (or stored order when unkeyed), written record by
// record, searched by key, emptied, and told when another workstation changed the file.

#include "platform/db/DataSet.h"

#include <functional>

namespace db {

class Table : public DataSet {
    Q_OBJECT
public:
    explicit Table(Database* database, const QString& tableName = {}, QObject* parent = nullptr);
    ~Table() override;

    QString tableName() const { return tableName_; }
    void setTableName(const QString& tableName); // while closed
    QString displayName() const override;
    QString filePath() const; // the file in the database's folder, matched without regard to case

    // Whether the table's file is in the database's folder.
    bool exists() const;
    // Removes every record; the file stays.
    void emptyTable();
    // Checks the file's columns against the fields as open() does (MissingColumnError for a file of an
    // older layout) without reading a record, the table closed before and after: for a file about to be
    // emptied, whose thousand records would be read for nothing.
    void checkLayout();
    // Takes the file's write lock inside the database's open transaction before anything is written, so a
    // check read now (through this process's connection) still holds when the transaction commits: no
    // other workstation can write the file in between. Throws db::Error outside a transaction.
    void lockForWrite();
    // Whether the records held are still the file's: open, on the file now at its path, and nothing
    // written to the file since they were read but through this cursor (by another workstation or by
    // another cursor of this process). A command can then narrow and walk them in place of reading the
    // file again.
    bool holdsCurrentRecords();
    // Engine use: every record of the file as it is now (the file's columns first in each), when this
    // cursor holds them all: open, browsing, read without narrowing and current (holdsCurrentRecords);
    // nullptr otherwise. A query over the same file takes its records from them in place of a read.
    const std::vector<Record>* wholeFileRecords();
    // Sets fields to values on every record of the file, whatever the filter, in one statement; an
    // open cursor re-reads its records and goes to its first.
    void assignAll(const QList<QPair<QString, QVariant>>& values);

    // The fields the records are ordered and searched by, e.g. "LastName;FirstName;TROVAnumber".
    // Empty: the file's primary key, else its unique index, else stored order.
    void setIndexFieldNames(const QString& names);
    QString indexFieldNames() const { return indexFieldNames_; }
    QStringList keyFields() const; // the fields in effect while open
    // Moves to the first record whose leading key fields equal values (the whole key or its first
    // columns); false, and the cursor unmoved, when there is none. It answers for the file as it is now:
    // when anything was written to the file since the records were read, they are read again first
    // (the cursor kept on its record). Inside a transaction after lockForWrite(), the answer holds
    // until the commit.
    bool findKey(const QVariantList& values);

    // Called from the session's refresh check when another process has committed to the file.
    // Registered while open; closing the table ends it.
    using TableChanged = std::function<void()>;
    void registerTableChanged(TableChanged callback);
    void unregisterTableChanged();
    // Engine use (Session::checkRefresh): calls the callback when the file changed; returns whether.
    bool checkTableChanged();

protected:
    void loadRows(QList<ColumnDef>& columns, QList<bool>& notNull, std::vector<Record>& rows) override;
    void releaseRows() override;
    qint64 writeInsert(const QVariantList& values) override;
    void writeUpdate(const Record& original, const QVariantList& values, const std::vector<int>& changed) override;
    void writeDelete(const Record& original) override;
    bool canModify() const override { return true; }
    bool upgradable() const override { return true; }
    bool readRecord(qint64 rowid, QVariantList& values) override;

private:
    QList<int> indexSlots(const QStringList& names) const;
    bool fresh(); // no other writer touched the file since the records were read
    void checkUnchanged(const Record& original);
    void wrote(bool wasFresh);

    QString tableName_;
    QString indexFieldNames_;
    std::shared_ptr<detail::TableFile> file_;
    qint64 loadedVersion_ = 0;
    quint64 loadedLocal_ = 0;
    qint64 notifiedVersion_ = 0;
    TableChanged tableChanged_;
    bool layoutOnly_ = false; // the open of checkLayout: no record read
};

} // namespace db
