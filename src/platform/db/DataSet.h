#pragma once
// Cursors over the records of a table file or a query: fields by name and position, navigation,
// filters, calculated fields, bookmarks and the edit states. Records are held in memory while open.

#include "platform/db/TableFile.h"
#include "platform/db/Types.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace db {

class Database;
class DataSet;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };

// A place in a data set that survives moves and edits: the record's row id.
struct Bookmark {
    qint64 rowid = 0;
    bool valid = false;
    bool isValid() const { return valid; }
    bool operator==(const Bookmark& other) const { return valid == other.valid && rowid == other.rowid; }
};

class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    QString fieldName() const { return def_.name; }
    FieldType dataType() const { return def_.type; }
    int size() const { return def_.size; }
    bool calculated() const { return calculated_; }
    bool required() const { return required_; }
    void setRequired(bool required) { required_ = required; }
    int displayWidth() const;
    void setDisplayWidth(int characters) { displayWidth_ = characters; }
    int index() const { return index_; } // position among the data set's fields
    DataSet* dataSet() const { return dataSet_; }

    // Reading: a blank reads as 0, false or empty text.
    bool isNull() const;
    QVariant value() const;
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    bool asBoolean() const;
    QDate asDate() const;
    // The value and text of this field in the visible record at row (0-based) of its data set, as
    // value() and asString() read it there, without moving the cursor (grids read rows this way).
    QVariant valueAt(int row) const;
    QString textAt(int row) const;
    // The text and number this field would read once value were set on it: a row can be judged by
    // what the record would hold before it is written. Throws as setValue would on a value it refuses.
    QString textOnceSet(const QVariant& value) const;
    double floatOnceSet(const QVariant& value) const;

    // Writing: only in the edit or insert state (calculated fields also while they are computed).
    // Text is cut to the column width; an empty text is a blank.
    void setValue(const QVariant& value);
    void setAsString(const QString& value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void setAsInteger(int value) { setValue(value); }
    void setAsBoolean(bool value) { setValue(value); }
    void setAsDate(const QDate& value) { setValue(value.isValid() ? QVariant(value) : QVariant()); }
    void clear() { setValue(QVariant()); }

private:
    friend class DataSet;
    Field(DataSet* dataSet, const ColumnDef& def, bool calculated, bool required);
    const QVariant& ref() const;
    QString textOf(const QVariant& v) const;
    double floatOf(const QVariant& v) const;
    DataSet* dataSet_;
    ColumnDef def_;
    // What a written value is brought to: the declared type, within the narrower of the declared and
    // the stored width (a short integer over a long column, a long one over a short column).
    const ColumnDef& limits() const { return limits_; }
    ColumnDef limits_;
    bool calculated_;
    bool required_;
    int displayWidth_ = 0;
    int slot_ = -1; // position in the record
    int index_ = 0;
};

// A subclass provides the records through loadRows() (and the writes, for a table) and must call
// close() in its own destructor, so that releaseRows() still reaches it.
class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(Database* database, QObject* parent = nullptr);
    ~DataSet() override;

    Database* database() const { return database_; }
    // The name shown in messages (the table file's name for a table).
    virtual QString displayName() const;

    // Declared fields, in the order of their declaration, while closed. Without any declared
    // (non-calculated) field, a data set has one field per column of its file, in file order.
    Field* addField(const ColumnDef& column, bool required = false);
    Field* addCalcField(const QString& name, FieldType type, int size = 0);
    void addFields(const QList<ColumnDef>& columns, const QStringList& required = {});
    void clearFields();

    void open();
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    DataSetState state() const { return state_; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const; // 1-based position among the visible records; 0 when none
    void setRecNo(int recNo); // moves to that position (clamped to the visible records)

    Field* fieldByName(const QString& name) const; // throws db::Error when absent
    Field* findField(const QString& name) const;   // nullptr when absent
    // Inline: a walk reads every field of every record by position.
    Field* field(int index) const
    {
        return index >= 0 && index < int(fields_.size()) ? fields_[size_t(index)].get() : noField(index);
    }
    int fieldCount() const { return int(fields_.size()); }
    QStringList fieldNames() const;

    // Filtering: a filter text and a record-filter callback, both applied while filtered is on.
    using RecordFilter = std::function<bool(DataSet&)>;
    using RecordPredicate = std::function<bool(const QVariantList&)>;
    void setFilter(const QString& text);
    QString filter() const { return filterText_; }
    void setFiltered(bool filtered);
    bool filtered() const { return filtered_; }
    void setOnFilterRecord(RecordFilter filter);
    bool hasOnFilterRecord() const { return bool(onFilterRecord_); }
    // The names of the values of a record, in record order: the file's columns, then the calculated
    // fields. A record given to a predicate has exactly these.
    QStringList recordColumns() const;
    int recordIndexOf(const QString& name) const; // -1 when absent; calculated fields win over columns

    // Calculated fields: the callback runs for every record read and may set only calculated fields.
    using CalcHook = std::function<void(DataSet&)>;
    void setOnCalcFields(CalcHook hook);

    Bookmark bookmark() const;
    void gotoBookmark(const Bookmark& bookmark); // throws db::Error when its record is gone
    bool bookmarkValid(const Bookmark& bookmark) const;

    // Re-reads the records, keeping the cursor on its record (or on the one that followed it).
    void refresh();

    // Runs at every post of a record in edit or insert, before it is checked and written: it may set
    // fields, or refuse the post by throwing db::Error (the record stays in edit). Empty: none.
    using PostHook = std::function<void(DataSet&)>;
    void setBeforePost(PostHook hook) { beforePost_ = std::move(hook); }

    // Editing (a table's; other data sets are read-only).
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void remove();
    bool modified() const { return modified_; }

    // Between workstations: whether another process removed the current record from the file; a
    // re-read of the current record alone (false, and the cursor on the record that followed it, when
    // it is gone); and the repair of such a cursor: on to the following record, or when there is none
    // to the end, one step back, and that record read. repairCursor() returns whether it moved.
    bool currentRecordDeleted();
    bool readCurrentRecord();
    bool repairCursor();

    // The record under the cursor (empty when none), in record order.
    const QVariantList& currentRecord() const;
    // The values of every visible record, in order, each shared with the data set rather than copied
    // (a later change to either side copies that record's values then), for a reader that keeps the rows
    // after the data set closes; field(i)'s value stands at fieldPlace(i) of them (a blank where a record
    // has no such place).
    std::vector<QVariantList> visibleRecords() const;
    int fieldPlace(int index) const;

    // Engine use: the file was rolled back; an edit is dropped and the rows are re-read. When they
    // cannot be, the data set is closed (it never shows records that were undone) and db::Error says
    // why; until it is opened again, every use that finds it closed gives that reason.
    void reloadAfterRollback();

    // Engine use: changes whenever the records held change (which, their order or their values); never the
    // same for two data sets of the process.
    quint64 recordsGeneration() const { return recordsGeneration_; }

signals:
    void stateChanged();
    void dataChanged();    // records read, posted, deleted; open and close
    void currentChanged(); // the cursor moved

protected:
    // The records of the data set: the file's columns and its records in the order to show them
    // (values sized to columns, blanks as invalid QVariant). Called by open() and refresh().
    virtual void loadRows(QList<ColumnDef>& columns, QList<bool>& notNull, std::vector<Record>& rows) = 0;
    // Called by close() after the records are dropped.
    virtual void releaseRows() {}
    // Writes of a table; the default refuses (read-only data set). values hold the file's columns.
    virtual qint64 writeInsert(const QVariantList& values);
    virtual void writeUpdate(const Record& original, const QVariantList& values, const std::vector<int>& changed);
    virtual void writeDelete(const Record& original);
    virtual bool canModify() const;
    // Re-reads one record by row id (false when it is gone); the default keeps what was read.
    virtual bool readRecord(qint64 rowid, QVariantList& values);
    // Whether a file that lacks a declared column (or holds it in a type the field cannot stand for) is
    // an older layout that the program upgrades (MissingColumnError), or just an error (a query).
    virtual bool upgradable() const { return false; }
    // Sort order of the records while open: keySlots of the record, compared in turn, then by row id.
    void setOrder(const QList<int>& keySlots);
    void checkBrowseMode(); // posts a modified record, cancels an unmodified edit
    void applyOrder(); // re-sorts an open data set, keeping the cursor on its record
    const QList<int>& order() const { return order_; }
    // Visible records in order, and the cursor among them, for subclasses that search.
    const std::vector<Record>& rows() const { return rows_; }
    const std::vector<int>& view() const { return view_; }
    void moveToView(int viewIndex);
    int fileColumnCount() const { return int(columns_.size()); }
    const QList<ColumnDef>& fileColumns() const { return columns_; }

    // After this process set columns (file column positions) to values on every record of the file,
    // with no other change to it since the records were read: the records take the values without a
    // re-read, calculated fields computed again, order and filter applied, the cursor on the first.
    void assignInMemory(const std::vector<int>& columns, const QVariantList& values);

    // Reads every record of a table file of database, for data sets that read files themselves.
    static std::shared_ptr<detail::TableFile> openTableFile(Database* database, const QString& fileName);

    // An SQLite condition over the file's columns (values bound to its "?" in binds) that every record the
    // filter text lets through meets, so that loadRows need read only those; empty when the data set is not
    // filtered by a text over the file's columns alone (a calculated field named in it, say). A loadRows
    // that read only those says so through setLoadNarrowed(true).
    QString filterNarrowing(const QList<ColumnDef>& fileColumns, QVariantList& binds) const;
    void setLoadNarrowed(bool narrowed) { loadNarrowed_ = narrowed; }
    // Whether the records held are only those a filter let through when they were read.
    bool loadedNarrowed() const { return narrowed_; }

private:
    friend class Field;
    friend class Database;
    [[noreturn]] Field* noField(int index) const;
    const QVariantList* buffer() const;
    const QVariantList* rowBuffer(int row) const; // the record shown at a visible row
    void setFieldValue(Field& field, const QVariant& value);
    void bindFields();
    void computeCalc(QVariantList& values);
    bool visible(Record& record);
    void rebuildView();
    void sortRows();
    int placeRow(Record&& record); // inserts in order; returns its index in rows_
    int viewIndexOfRow(int rowIndex) const;
    int viewIndexOfRowid(qint64 rowid) const;
    void reload();
    void refilter();
    void dropCurrent();
    void startEdit(DataSetState state);
    void checkBrowse(const char* what) const;
    void setState(DataSetState state);
    void compileFilter();
    bool rowLess(const Record& a, const Record& b) const;

    Database* database_;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> fields_;
    // Field names without regard to case, for fieldByName: every calculated field and every list looks
    // fields up by name for each record. Made again on the first lookup after the fields change.
    struct NoCaseHash {
        size_t operator()(const QString& name) const noexcept;
    };
    struct NoCaseEqual {
        bool operator()(const QString& a, const QString& b) const noexcept
        {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        }
    };
    mutable std::unordered_map<QString, Field*, NoCaseHash, NoCaseEqual> fieldsByName_;
    mutable bool fieldsByNameStale_ = true;
    void fieldsChanged() { fieldsByNameStale_ = true; }
    bool declaredFields_ = false;
    QList<ColumnDef> columns_;
    QList<bool> notNull_;
    std::vector<Record> rows_;
    std::vector<int> view_;
    int cur_ = -1; // index into view_
    bool eof_ = true;
    bool bof_ = true;
    QList<int> order_;

    // Editing
    QVariantList editBuf_;
    int editRow_ = -1;    // rows_ index of the record being edited
    int insertView_ = -1; // where the cursor was when an insert started
    bool modified_ = false;
    // The file's columns set since an edit began: only those can differ from the record as read, so a post
    // compares those alone (a walk flagging thousands of records sets one field of each).
    std::vector<bool> touched_;
    QVariantList* tempBuf_ = nullptr; // the record under a calc or filter callback
    DataSetState tempPrevious_ = DataSetState::Inactive;

    QString closedReason_; // why the engine closed it, until it is opened again
    QString filterText_;
    bool filtered_ = false;
    RecordFilter onFilterRecord_;
    RecordPredicate filterPredicate_;
    CalcHook onCalcFields_;
    PostHook beforePost_;

    // What keeps thousands of records fast.
    // Row id to view position, for bookmarks and for finding a record again after a re-read; made on the
    // first search after the view changes.
    mutable std::unordered_map<qint64, int> rowidIndex_;
    mutable bool rowidIndexStale_ = true;
    quint64 recordsGeneration_ = 0;
    void recordsChanged(); // rows_ changed: their order, their values or which they are
    // A field set in edit or insert leaves the calculated fields to be computed when one is next read (or
    // the record posted), not once per field: a record filled field by field computes them once.
    mutable bool calcStale_ = false;
    // The records held are only those the filter text can let through; they are read again whenever the
    // filter changes. loadNarrowed_ is what the last read gave, until its records take their place.
    bool narrowed_ = false;
    bool loadNarrowed_ = false;
};

// Binds a data set to grids and other views.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(DataSet* dataSet = nullptr, QObject* parent = nullptr);
    DataSet* dataSet() const { return dataSet_; }
    void setDataSet(DataSet* dataSet);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

signals:
    void dataSetChanged();

private:
    QPointer<DataSet> dataSet_;
    bool enabled_ = true;
};

} // namespace db
