/*
 * Holds a data set's records in memory and runs its fields, cursor, filters and edits over them.
 * rows_ has the records in their order, view_ the indexes of those the filter lets through, and
 * cur_ is a place in view_, so a change to rows_ has to be carried on into view_ and cur_. A Field
 * holds no value: it reads through buffer(), which state_ steers to the current record, the edit
 * buffer or the record a callback works on. After open, a field is set between edit or insert and
 * post or cancel, and the write methods store the result.
 */
#include "platform/db/DataSet.h"

#include "platform/db/Expr.h"
#include "platform/db/RecordPool.h"
#include "platform/db/Session.h"
#include "platform/db/Values.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace db {

namespace {

bool blank(const QVariant& value) { return !value.isValid() || value.isNull(); }

// Runs a callback with the data set in a temporary state over one record, and restores it after.
class TempState {
public:
    // Both are held by reference and changed directly, so no stateChanged goes out for the detour.
    // The destructor puts the old values back even when the callback throws.
    TempState(DataSetState& state, QVariantList*& buffer, DataSetState temp, QVariantList* record)
        : state_(state), buffer_(buffer), savedState_(state), savedBuffer_(buffer)
    {
        state_ = temp;
        buffer_ = record;
    }
    ~TempState()
    {
        state_ = savedState_;
        buffer_ = savedBuffer_;
    }
    TempState(const TempState&) = delete;
    TempState& operator=(const TempState&) = delete;

private:
    DataSetState& state_;
    QVariantList*& buffer_;
    DataSetState savedState_;
    QVariantList* savedBuffer_;
};

} // namespace

// An empty answer means that every record has to be read. binds is emptied along with it, so that
// no leftover values accompany a missing condition.
QString DataSet::filterNarrowing(const QList<ColumnDef>& fileColumns, QVariantList& binds) const
{
    binds.clear();
    if (!filtered() || filter().trimmed().isEmpty())
        return {};
    Condition condition;
    try {
        condition = parseFilter(filter(), fileColumns);
    } catch (const Error&) {
        return {}; // names a calculated field, or cannot be read: the records are all read and filtered here
    }
    QStringList names;
    for (const ColumnDef& column : fileColumns)
        names << column.name;
    const QString where = condition.sqlNarrowing(names, binds);
    if (where.isEmpty())
        binds.clear();
    return where;
}

// ---- Field ----------------------------------------------------------------------------------------

Field::Field(DataSet* dataSet, const ColumnDef& def, bool calculated, bool required)
    : dataSet_(dataSet), def_(def), limits_(def), calculated_(calculated), required_(required)
{
}

// A width set by hand wins; otherwise a text field takes its declared size and the other types
// take 10.
int Field::displayWidth() const
{
    if (displayWidth_ > 0)
        return displayWidth_;
    return def_.type == FieldType::String ? def_.size : 10;
}

// The reference points into the live buffer, or at a shared empty value when there is no record or
// the field is unbound (slot_ is -1 while closed). Setting a field, moving or reloading can make
// it stale, so use value() to keep a copy.
const QVariant& Field::ref() const
{
    static const QVariant none;
    if (calculated_)
        dataSet_->currentRecord(); // brings the calculated fields of a record being typed up to date
    const QVariantList* buffer = dataSet_->buffer();
    if (!buffer || slot_ < 0 || slot_ >= buffer->size())
        return none;
    return buffer->at(slot_);
}

QVariant Field::value() const { return ref(); }

bool Field::isNull() const { return blank(ref()); }

QString Field::asString() const
{
    return textOf(ref());
}

QVariant Field::valueAt(int row) const
{
    // The row asked for may be the one being edited, whose calculated fields can still be waiting
    // to be computed.
    if (calculated_)
        dataSet_->currentRecord();
    const QVariantList* buffer = dataSet_->rowBuffer(row);
    return buffer && slot_ >= 0 && slot_ < buffer->size() ? buffer->at(slot_) : QVariant();
}

QString Field::textAt(int row) const
{
    return textOf(valueAt(row));
}

QString Field::textOf(const QVariant& v) const
{
    // A value held in its own type is never blank: it is read before the general checks.
    if (def_.type == FieldType::String)
        if (const QString* text = held<QString>(v))
            return *text;
    if (blank(v))
        return {};
    switch (def_.type) {
    case FieldType::String: return v.toString();
    case FieldType::Float:
    case FieldType::Currency: {
        // 7.0 gives "7" through the integer path and 2.5 gives "2.5" through the general one. At
        // 10^15 the general path with its 15 digits takes over and writes "1e+15". NaN fails the
        // first comparison, so it is never cast to an integer.
        const double number = v.toDouble();
        // Scores are whole numbers: below 10^15 (where 15 digits stop being enough) their text is the
        // integer's, which is made many times faster than a double's. Minus zero keeps its sign.
        if (std::abs(number) < 1e15 && number == std::trunc(number) && !(number == 0 && std::signbit(number)))
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Integer:
    case FieldType::SmallInt: return QString::number(v.toInt());
    // The C locale keeps the text the same whatever the user's language setting; asDate reads this
    // form back.
    case FieldType::Date: return QLocale::c().toString(v.toDate(), QStringLiteral("M/d/yyyy"));
    }
    return v.toString();
}

double Field::asFloat() const
{
    return floatOf(ref());
}

// Tells what asString would give after setValue, without touching the record: the value passes
// through the same convertValue and limits_ as in setFieldValue.
QString Field::textOnceSet(const QVariant& value) const
{
    return textOf(convertValue(value, limits_));
}

double Field::floatOnceSet(const QVariant& value) const
{
    return floatOf(convertValue(value, limits_));
}

// Text that is not a number gives 0, as does a date, so a caller who must tell 0 from unreadable
// has to look at the text.
double Field::floatOf(const QVariant& v) const
{
    if (def_.type == FieldType::Float || def_.type == FieldType::Currency)
        if (const double* number = held<double>(v))
            return *number;
    if (blank(v))
        return 0.0;
    switch (def_.type) {
    case FieldType::String: return v.toString().trimmed().toDouble();
    case FieldType::Boolean: return v.toBool() ? 1.0 : 0.0;
    case FieldType::Date: return 0.0;
    default: return v.toDouble();
    }
}

int Field::asInteger() const
{
    const QVariant& v = ref();
    if (def_.type == FieldType::Integer || def_.type == FieldType::SmallInt)
        if (const int* whole = held<int>(v))
            return *whole;
    if (blank(v))
        return 0;
    switch (def_.type) {
    case FieldType::String: {
        bool ok = false;
        const int whole = v.toString().trimmed().toInt(&ok);
        // Text that is no plain integer is read as a decimal and rounded to the nearest, halves
        // going to the even neighbour in the default rounding mode: "12.5" gives 12 and "13.5"
        // gives 14.
        return ok ? whole : int(std::nearbyint(v.toString().trimmed().toDouble()));
    }
    case FieldType::Float:
    case FieldType::Currency: {
        const double d = v.toDouble();
        // Infinity and NaN have no integer to round to and count as 0.
        return std::isfinite(d) ? int(std::nearbyint(d)) : 0;
    }
    case FieldType::Boolean: return v.toBool() ? 1 : 0;
    case FieldType::Date: return 0;
    default: return v.toInt();
    }
}

bool Field::asBoolean() const
{
    const QVariant& v = ref();
    if (def_.type == FieldType::Boolean)
        if (const bool* logical = held<bool>(v))
            return *logical;
    if (blank(v))
        return false;
    switch (def_.type) {
    case FieldType::String: {
        const QString text = v.toString().trimmed().toUpper();
        // Text is true for these words alone, in either case, so "2" is false here, while a
        // numeric field holding 2 is true.
        return text == QLatin1String("TRUE") || text == QLatin1String("T") || text == QLatin1String("Y")
               || text == QLatin1String("YES") || text == QLatin1String("1");
    }
    case FieldType::Date: return false;
    default:
        if (const double* number = held<double>(v))
            return *number != 0.0;
        return v.toDouble() != 0.0;
    }
}

QDate Field::asDate() const
{
    const QVariant& v = ref();
    if (blank(v))
        return {};
    if (def_.type == FieldType::Date)
        return v.toDate();
    if (def_.type == FieldType::String) {
        const QString text = v.toString().trimmed();
        // ISO form is tried first, then the month-first form that asString writes. Text in neither
        // form gives an invalid date, as does a field of any other type.
        const QDate iso = QDate::fromString(text, Qt::ISODate);
        return iso.isValid() ? iso : QDate::fromString(text, QStringLiteral("M/d/yyyy"));
    }
    return {};
}

void Field::setValue(const QVariant& value) { dataSet_->setFieldValue(*this, value); }

// ---- DataSet: fields ------------------------------------------------------------------------------

DataSet::DataSet(Database* database, QObject* parent) : QObject(parent), database_(database)
{
    // The database keeps a plain pointer to this data set, which the destructor has to take out
    // again.
    if (database_)
        database_->dataSets_.append(this);
}

DataSet::~DataSet()
{
    // Subclasses close in their own destructors; this only forgets the records.
    state_ = DataSetState::Inactive;
    if (database_)
        database_->dataSets_.removeAll(this);
}

QString DataSet::displayName() const { return objectName(); }

// The first declaration throws out the fields that were made from the file's columns; the
// calculated ones stay. From then on bindFields matches the declared fields to the columns by name
// instead of making its own.
Field* DataSet::addField(const ColumnDef& column, bool required)
{
    if (active())
        throw Error(QStringLiteral("Cannot declare field '%1' while %2 is open.").arg(column.name, displayName()));
    if (!declaredFields_) {
        // The fields made from the file's columns at an earlier open give way to the declared ones.
        fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [](const auto& f) { return !f->calculated(); }),
                      fields_.end());
        fieldsChanged();
        declaredFields_ = true;
    }
    fields_.push_back(std::unique_ptr<Field>(new Field(this, column, false, required)));
    fields_.back()->index_ = int(fields_.size()) - 1;
    fieldsChanged();
    return fields_.back().get();
}

// Leaves declaredFields_ alone, so a data set with calculated fields and no declared ones still
// gets a field for every column of the file when it opens.
Field* DataSet::addCalcField(const QString& name, FieldType type, int size)
{
    if (active())
        throw Error(QStringLiteral("Cannot declare field '%1' while %2 is open.").arg(name, displayName()));
    fields_.push_back(std::unique_ptr<Field>(new Field(this, ColumnDef{name, type, size}, true, false)));
    fields_.back()->index_ = int(fields_.size()) - 1;
    fieldsChanged();
    return fields_.back().get();
}

void DataSet::addFields(const QList<ColumnDef>& columns, const QStringList& required)
{
    for (const ColumnDef& column : columns)
        addField(column, required.contains(column.name, Qt::CaseInsensitive));
}

void DataSet::clearFields()
{
    if (active())
        throw Error(QStringLiteral("Cannot remove the fields of %1 while it is open.").arg(displayName()));
    // Calculated fields go as well, and every Field pointer handed out earlier dangles after this.
    fields_.clear();
    fieldsChanged();
    declaredFields_ = false;
}

// Each character is case-folded before it is mixed in, so "Name" and "NAME" get the same hash,
// which a lookup that ignores case depends on.
size_t DataSet::NoCaseHash::operator()(const QString& name) const noexcept
{
    size_t h = 14695981039346656037ull;
    for (QChar c : name)
        h = (h ^ c.toCaseFolded().unicode()) * 1099511628211ull;
    return h;
}

// The index is built on the first lookup after a change. It holds bare pointers to the objects in
// fields_, so any code that changes that list has to mark the index stale.
Field* DataSet::findField(const QString& name) const
{
    if (fieldsByNameStale_) {
        fieldsByName_.clear();
        for (const auto& f : fields_)
            fieldsByName_.emplace(f->fieldName(), f.get()); // the first of equal names wins
        fieldsByNameStale_ = false;
    }
    const auto found = fieldsByName_.find(name);
    return found == fieldsByName_.end() ? nullptr : found->second;
}

Field* DataSet::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return f;
    throw Error(QStringLiteral("%1: Field '%2' not found.").arg(displayName(), name));
}

Field* DataSet::noField(int index) const
{
    throw Error(QStringLiteral("%1: there is no field number %2.").arg(displayName()).arg(index));
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto& f : fields_)
        names << f->fieldName();
    return names;
}

// The names follow the layout of a record: the file's columns first, then the calculated fields in
// the order of fields_, just as bindFields numbers their slots.
QStringList DataSet::recordColumns() const
{
    QStringList names;
    for (const ColumnDef& column : columns_)
        names << column.name;
    for (const auto& f : fields_)
        if (f->calculated())
            names << f->fieldName();
    return names;
}

// A calculated field wins over a file column of the same name. The answer is a place in a record's
// values, not an index into fields_, and is -1 when nothing matches.
int DataSet::recordIndexOf(const QString& name) const
{
    for (const auto& f : fields_)
        if (f->calculated() && f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f->slot_;
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Ties each field to its place in a record: file columns keep their own numbers and calculated
// fields follow. With 3 columns and 2 calculated fields the slots are 0 to 2 and then 3 and 4.
// open must have set columns_ and notNull_ first, since both are read here.
void DataSet::bindFields()
{
    if (!declaredFields_) {
        std::vector<std::unique_ptr<Field>> made;
        for (int c = 0; c < columns_.size(); ++c)
            made.push_back(std::unique_ptr<Field>(new Field(this, columns_[c], false, notNull_.value(c))));
        for (auto& f : fields_)
            if (f->calculated())
                made.push_back(std::move(f));
        // Existing calculated fields are moved over, not made anew, so pointers to them stay good
        // across an open. They now stand behind the fields of the columns.
        fields_.swap(made);
        fieldsChanged();
    }
    int nextCalc = int(columns_.size());
    for (size_t i = 0; i < fields_.size(); ++i) {
        Field& f = *fields_[i];
        f.index_ = int(i);
        if (f.calculated()) {
            f.slot_ = nextCalc++;
            continue;
        }
        int column = -1;
        for (int c = 0; c < columns_.size(); ++c)
            if (columns_[c].name.compare(f.fieldName(), Qt::CaseInsensitive) == 0)
                column = c;
        // A data set that can be upgraded reports a missing or unfitting column with its own
        // exception type, so a caller can tell an older layout from a plain mistake in the
        // declaration.
        if (column < 0) {
            if (upgradable())
                throw MissingColumnError(QStringLiteral("The table file %1 has no column '%2': it has an older layout.")
                                             .arg(displayName(), f.fieldName()));
            throw Error(QStringLiteral("Field '%1' not found in %2.").arg(f.fieldName(), displayName()));
        }
        const ColumnDef& stored = columns_[column];
        if (!fitsColumn(f.def_, stored)) {
            if (upgradable())
                throw MissingColumnError(QStringLiteral("The column '%2' of table file %1 holds %3, not %4 as declared: "
                                                        "it has an older layout.")
                                             .arg(displayName(), f.fieldName(), typeName(stored), typeName(f.def_)));
            throw Error(QStringLiteral("The field '%1' of %2 is declared as %3, which does not fit its column: "
                                       "the file holds %4.")
                            .arg(f.fieldName(), displayName(), typeName(f.def_), typeName(stored)));
        }
        // What may be typed is held to the tighter of declaration and file: text declared with 40
        // characters over a column of 30 is limited to 30, and a SmallInt column keeps its smaller
        // range under a wider declared type.
        f.limits_ = f.def_;
        if (f.def_.type == FieldType::String)
            f.limits_.size = std::min(f.def_.size, stored.size);
        else if (stored.type == FieldType::SmallInt)
            f.limits_.type = FieldType::SmallInt;
        f.slot_ = column;
        // The file can make a field required but never lifts a requirement that was declared.
        if (notNull_.value(column))
            f.required_ = true;
    }
}

// ---- DataSet: open, close, read -------------------------------------------------------------------

void DataSet::setState(DataSetState state)
{
    // Signals on a real change only. Code that is still rearranging rows_ and view_ sets state_
    // directly instead and emits the signal once everything agrees.
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged();
}

void DataSet::open()
{
    if (active())
        return;
    if (!database_)
        throw Error(QStringLiteral("%1 has no database.").arg(displayName()));
    closedReason_.clear();
    QList<ColumnDef> columns;
    QList<bool> notNull;
    std::vector<Record> rows;
    try {
        // Cleared before loadRows, which may raise it; narrowed_ takes it over after the load has
        // succeeded.
        loadNarrowed_ = false;
        loadRows(columns, notNull, rows);
        narrowed_ = loadNarrowed_;
        columns_ = columns;
        notNull_ = notNull;
        bindFields();
        const int width = int(columns_.size()) + int(std::count_if(fields_.begin(), fields_.end(),
                                                                   [](const auto& f) { return f->calculated(); }));
        // loadRows fills in the file's columns; the empty values added here are the slots of the
        // calculated fields, which computeCalc writes by index.
        for (Record& record : rows)
            while (record.values.size() < width)
                record.values.append(QVariant());
        rows_ = std::move(rows);
        // Must come before compileFilter, which does nothing while the data set is inactive.
        state_ = DataSetState::Browse;
        compileFilter();
        for (Record& record : rows_)
            computeCalc(record.values);
    } catch (...) {
        // A failure anywhere in the load, the binding, the filter text or a calculation ends here:
        // the data set goes back to closed, holding no records, and the error passes on.
        state_ = DataSetState::Inactive;
        rows_.clear();
        columns_.clear();
        notNull_.clear();
        releaseRows();
        throw;
    }
    // Sorting waits until the calculated fields are filled in, since the order may name one of
    // their slots. The signals come last, when view and cursor agree.
    sortRows();
    rebuildView();
    cur_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    emit stateChanged();
    emit dataChanged();
    emit currentChanged();
}

void DataSet::close()
{
    if (!active())
        return;
    // An edit under way is dropped, not posted: a caller who wants to keep it has to post first.
    editBuf_.clear();
    modified_ = false;
    detail::recycleRecords(rows_);
    view_.clear();
    recordsChanged();
    cur_ = -1;
    eof_ = bof_ = true;
    filterPredicate_ = {};
    narrowed_ = false;
    // Fields made from the file's columns end with the open, so pointers to them must not be kept
    // past it. Declared and calculated fields survive, unbound until the next open.
    if (!declaredFields_)
        fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [](const auto& f) { return !f->calculated(); }),
                      fields_.end());
    fieldsChanged();
    for (size_t i = 0; i < fields_.size(); ++i) {
        fields_[i]->index_ = int(i);
        fields_[i]->slot_ = -1;
    }
    columns_.clear();
    notNull_.clear();
    state_ = DataSetState::Inactive;
    releaseRows();
    emit stateChanged();
    emit dataChanged();
}

std::shared_ptr<detail::TableFile> DataSet::openTableFile(Database* database, const QString& fileName)
{
    if (!database)
        throw Error(QStringLiteral("No database is given for table file %1.").arg(fileName));
    if (fileName.trimmed().isEmpty())
        throw Error(QStringLiteral("No table name is set."));
    if (!database->connected())
        database->open();
    return detail::TableFile::acquire(database->resolve(fileName));
}

// Everything that reads a field comes through here, so the state alone decides what a Field shows:
// the callback's record, the edit buffer or the current row. Null means that there is nothing to
// read.
const QVariantList* DataSet::buffer() const
{
    switch (state_) {
    case DataSetState::CalcFields:
    case DataSetState::Filter: return tempBuf_;
    case DataSetState::Edit:
    case DataSetState::Insert: return &editBuf_;
    case DataSetState::Browse:
        return cur_ >= 0 && cur_ < int(view_.size()) ? &rows_[size_t(view_[size_t(cur_)])].values : nullptr;
    case DataSetState::Inactive: return nullptr;
    }
    return nullptr;
}

const QVariantList* DataSet::rowBuffer(int row) const
{
    if (state_ == DataSetState::Inactive || row < 0 || row >= int(view_.size()))
        return nullptr;
    // The record being edited shows its edited values.
    if ((state_ == DataSetState::Edit) && row == cur_)
        return &editBuf_;
    return &rows_[size_t(view_[size_t(row)])].values;
}

std::vector<QVariantList> DataSet::visibleRecords() const
{
    currentRecord(); // a record being typed has its calculated fields brought up to date
    std::vector<QVariantList> records;
    records.reserve(view_.size());
    for (int row = 0; row < int(view_.size()); ++row)
        records.push_back(*rowBuffer(row));
    return records;
}

int DataSet::fieldPlace(int index) const { return field(index)->slot_; }

const QVariantList& DataSet::currentRecord() const
{
    static const QVariantList none;
    if (calcStale_ && (state_ == DataSetState::Edit || state_ == DataSetState::Insert)) {
        // Reading is const for the caller; the record being typed has its calculated fields brought up to date.
        calcStale_ = false;
        auto* self = const_cast<DataSet*>(this);
        self->computeCalc(self->editBuf_);
    }
    const QVariantList* b = buffer();
    return b ? *b : none;
}

// Runs the hook with the given record in place of the current one, so that the hook's field reads
// and writes land in values. The list must not be resized or moved until the hook returns.
void DataSet::computeCalc(QVariantList& values)
{
    if (!onCalcFields_)
        return;
    bool any = false;
    for (const auto& f : fields_) {
        if (f->calculated() && f->slot_ >= 0 && f->slot_ < values.size()) {
            // Emptied first, so that a field the hook leaves unset reads as null and not as the
            // result of an earlier run.
            values[f->slot_] = QVariant();
            any = true;
        }
    }
    if (!any)
        return;
    TempState temp(state_, tempBuf_, DataSetState::CalcFields, &values);
    onCalcFields_(*this);
}

void DataSet::setOnCalcFields(CalcHook hook)
{
    onCalcFields_ = std::move(hook);
    if (state_ == DataSetState::Browse) {
        for (Record& record : rows_)
            computeCalc(record.values);
        emit dataChanged();
    }
}

// Both filters have to agree. The handler is asked only about records that the filter text has let
// through, and sees the record through the fields as if it were the current one.
bool DataSet::visible(Record& record)
{
    if (!filtered_)
        return true;
    if (filterPredicate_ && !filterPredicate_(record.values))
        return false;
    if (onFilterRecord_) {
        TempState temp(state_, tempBuf_, DataSetState::Filter, &record.values);
        return onFilterRecord_(*this);
    }
    return true;
}

// To be called whenever rows_ or view_ changes, since the rowid index holds view positions. The
// counter is shared by all data sets, so no two changes, even in different sets, get the same
// number.
void DataSet::recordsChanged()
{
    static quint64 generations = 0;
    rowidIndexStale_ = true;
    recordsGeneration_ = ++generations;
}

// Leaves cur_ untouched, so the caller has to place the cursor again afterwards. The indexes come
// out ascending, which the binary searches in viewIndexOfRow and post rely on.
void DataSet::rebuildView()
{
    recordsChanged();
    view_.clear();
    view_.reserve(rows_.size());
    if (!filtered_ || (!filterPredicate_ && !onFilterRecord_)) {
        view_.resize(rows_.size());
        std::iota(view_.begin(), view_.end(), 0);
        return;
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        if (visible(rows_[i]))
            view_.push_back(int(i));
}

// Compares slot by slot in the order of the keys. Equal keys fall back on the row id, so records
// with the same key keep a definite order from one sort to the next. Slots past the file's columns
// are calculated fields and compare as text.
bool DataSet::rowLess(const Record& a, const Record& b) const
{
    for (int slot : order_) {
        const FieldType type = slot < columns_.size() ? columns_[slot].type : FieldType::String;
        const int c = compareValues(a.values.value(slot), b.values.value(slot), type);
        if (c != 0)
            return c < 0;
    }
    return a.rowid < b.rowid;
}

void DataSet::setOrder(const QList<int>& keySlots) { order_ = keySlots; }

// Without keys the records stay in the order they were loaded. After a sort the indexes in view_
// refer to other records, so rebuildView has to follow.
void DataSet::sortRows()
{
    recordsChanged();
    if (order_.isEmpty())
        return;
    std::stable_sort(rows_.begin(), rows_.end(), [this](const Record& a, const Record& b) { return rowLess(a, b); });
}

void DataSet::applyOrder()
{
    if (!active())
        return;
    checkBrowseMode();
    // The row id is noted before the sort, because row numbers mean something else after it; this
    // way the same record stays current.
    const qint64 keep = cur_ >= 0 ? rows_[size_t(view_[size_t(cur_)])].rowid : -1;
    sortRows();
    rebuildView();
    const int v = viewIndexOfRowid(keep);
    moveToView(v >= 0 ? v : (view_.empty() ? -1 : 0));
    emit dataChanged();
}

// Puts the record after those that sort before it, which works only while rows_ is already sorted.
// It returns the row index and leaves view_ to the caller, whose entries from that index on are
// now one too low.
int DataSet::placeRow(Record&& record)
{
    recordsChanged();
    if (order_.isEmpty()) {
        rows_.push_back(std::move(record));
        return int(rows_.size()) - 1;
    }
    auto at = std::upper_bound(rows_.begin(), rows_.end(), record,
                               [this](const Record& a, const Record& b) { return rowLess(a, b); });
    const int index = int(at - rows_.begin());
    rows_.insert(at, std::move(record));
    return index;
}

int DataSet::viewIndexOfRow(int rowIndex) const
{
    // Without a filter each row stands at its own number in the view, so the search can be
    // skipped.
    if (!filtered_ && rowIndex >= 0 && rowIndex < int(view_.size()) && view_[size_t(rowIndex)] == rowIndex)
        return rowIndex;
    auto it = std::lower_bound(view_.begin(), view_.end(), rowIndex);
    return it != view_.end() && *it == rowIndex ? int(it - view_.begin()) : -1;
}

// The index is filled on the first search after a change and then answers at once, so many
// bookmarks in a row cost one pass over the view. A record hidden by the filter gives -1, just
// like one that is gone.
int DataSet::viewIndexOfRowid(qint64 rowid) const
{
    if (rowidIndexStale_) {
        rowidIndex_.clear();
        rowidIndex_.reserve(view_.size());
        for (size_t v = 0; v < view_.size(); ++v)
            rowidIndex_.emplace(rows_[size_t(view_[v])].rowid, int(v));
        rowidIndexStale_ = false;
    }
    const auto found = rowidIndex_.find(rowid);
    return found == rowidIndex_.end() ? -1 : found->second;
}

// An index out of range goes to the nearest record: among 3 records, 5 becomes 2 and -1 becomes 0.
// Both end flags are cleared unless the view is empty, so a caller that lands on an edge by intent
// sets its flag afterwards.
void DataSet::moveToView(int viewIndex)
{
    if (view_.empty()) {
        cur_ = -1;
        eof_ = bof_ = true;
    } else {
        cur_ = std::clamp(viewIndex, 0, int(view_.size()) - 1);
        eof_ = bof_ = false;
    }
    emit currentChanged();
}

// Moving or editing from inside a calculation or filter handler is refused, because the state and
// buffer are only borrowed for the record at hand. For a closed set the message gives the reason
// left by a failed re-read, if there is one.
void DataSet::checkBrowse(const char* what) const
{
    if (state_ == DataSetState::Inactive)
        throw Error(closedReason_.isEmpty()
                        ? QStringLiteral("Cannot %1: %2 is closed.").arg(QLatin1String(what), displayName())
                        : QStringLiteral("Cannot %1: %2").arg(QLatin1String(what), closedReason_));
    if (state_ == DataSetState::CalcFields || state_ == DataSetState::Filter)
        throw Error(QStringLiteral("Cannot %1 while the fields of %2 are computed or filtered.")
                        .arg(QLatin1String(what), displayName()));
}

// Ends an edit before the cursor moves: changed values are posted, an untouched edit or insert
// vanishes without a trace. A post that fails throws, so the move that asked for it does not
// happen.
void DataSet::checkBrowseMode()
{
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        if (modified_)
            post();
        else
            cancel();
    }
}

void DataSet::first()
{
    checkBrowse("move");
    checkBrowseMode();
    moveToView(0);
    bof_ = true;
    eof_ = view_.empty();
}

void DataSet::last()
{
    checkBrowse("move");
    checkBrowseMode();
    moveToView(int(view_.size()) - 1);
    eof_ = true;
    bof_ = view_.empty();
}

void DataSet::next()
{
    checkBrowse("move");
    checkBrowseMode();
    if (cur_ + 1 < int(view_.size())) {
        ++cur_;
        bof_ = eof_ = false;
        emit currentChanged();
    } else {
        // The cursor stays on the last record and just the flag changes. With 3 records, starting
        // at the first, the third call sets eof_, so a loop that runs until then sees each record
        // once.
        eof_ = true;
    }
}

void DataSet::prior()
{
    checkBrowse("move");
    checkBrowseMode();
    if (cur_ > 0) {
        --cur_;
        bof_ = eof_ = false;
        emit currentChanged();
    } else {
        bof_ = true;
    }
}

// Counts what the filter lets through; a record still being inserted is not among them.
int DataSet::recordCount() const
{
    checkBrowse("count the records");
    return int(view_.size());
}

// Counted from 1, with 0 for no record; setRecNo takes the same numbering and goes to the nearest
// record when the number is out of range.
int DataSet::recNo() const { return active() && cur_ >= 0 ? cur_ + 1 : 0; }

void DataSet::setRecNo(int recNo)
{
    checkBrowse("move");
    checkBrowseMode();
    moveToView(recNo - 1);
}

// ---- filters --------------------------------------------------------------------------------------

void DataSet::compileFilter()
{
    // Dropped before parsing, so a text that cannot be read leaves no old predicate behind; the
    // callers put the former text back and compile again.
    filterPredicate_ = {};
    if (!filtered_ || filterText_.trimmed().isEmpty() || state_ == DataSetState::Inactive)
        return;
    // The record holds the file's columns, then the calculated fields.
    QList<ColumnDef> recordDefs = columns_;
    for (const auto& f : fields_)
        if (f->calculated())
            recordDefs.append(f->def_);
    // The definitions must stand in the same order as the slots given out by bindFields, since the
    // condition finds a value by its place in the record.
    const Condition condition = parseFilter(filterText_, recordDefs);
    filterPredicate_ = [condition](const QVariantList& record) { return condition.matches(record); };
}

// A new filter starts at the first matching record instead of trying to keep the current one.
// Compiling comes before the view is touched, so an unreadable text leaves the view as it was.
void DataSet::refilter()
{
    if (!active())
        return;
    checkBrowseMode();
    compileFilter();
    // Records read for an earlier filter text may leave out some that the new one lets through.
    if (narrowed_)
        reload();
    else
        rebuildView();
    moveToView(0);
    bof_ = true;
    eof_ = view_.empty();
    emit dataChanged();
}


void DataSet::setFilter(const QString& text)
{
    const QString previous = filterText_;
    filterText_ = text;
    // While filtering is off the text is merely stored: a mistake in it shows up when setFiltered
    // turns it on.
    if (!filtered_)
        return;
    try {
        refilter();
    } catch (const Error&) {
        // A filter that cannot be read changes nothing.
        filterText_ = previous;
        compileFilter();
        throw;
    }
}

void DataSet::setFiltered(bool filtered)
{
    if (filtered_ == filtered)
        return;
    filtered_ = filtered;
    try {
        refilter();
    } catch (const Error&) {
        filtered_ = !filtered;
        compileFilter();
        throw;
    }
}

void DataSet::setOnFilterRecord(RecordFilter filter)
{
    onFilterRecord_ = std::move(filter);
    if (filtered_)
        refilter();
}

// ---- bookmarks and refresh ------------------------------------------------------------------------

Bookmark DataSet::bookmark() const
{
    // A record being inserted has no row id yet, so it gets an invalid bookmark, as does an empty
    // view.
    if (state_ != DataSetState::Browse && state_ != DataSetState::Edit)
        return {};
    if (cur_ < 0)
        return {};
    return Bookmark{rows_[size_t(view_[size_t(cur_)])].rowid, true};
}

bool DataSet::bookmarkValid(const Bookmark& bookmark) const
{
    return active() && bookmark.valid && viewIndexOfRowid(bookmark.rowid) >= 0;
}

void DataSet::gotoBookmark(const Bookmark& bookmark)
{
    checkBrowse("go to a bookmark");
    checkBrowseMode();
    // Found by row id, so a bookmark survives sorting and re-reading, but not the deletion of its
    // record or a filter that hides it.
    const int v = bookmark.valid ? viewIndexOfRowid(bookmark.rowid) : -1;
    if (v < 0)
        throw Error(QStringLiteral("The bookmarked record of %1 no longer exists.").arg(displayName()));
    moveToView(v);
}

// Everything is read and calculated in local lists and swapped in at the end, so a failure before
// that point leaves the records and cursor standing.
void DataSet::reload()
{
    Record old;
    const int oldView = cur_;
    // Copied with its values, not just its row id: if the record is gone, its keys are needed
    // below to find its successor.
    if (cur_ >= 0)
        old = rows_[size_t(view_[size_t(cur_)])];
    QList<ColumnDef> columns;
    QList<bool> notNull;
    std::vector<Record> rows;
    loadNarrowed_ = false;
    loadRows(columns, notNull, rows);
    bool sameColumns = columns.size() == columns_.size();
    for (int c = 0; sameColumns && c < columns.size(); ++c)
        sameColumns = columns[c].name == columns_[c].name && columns[c].type == columns_[c].type;
    // Slots and sort keys are column numbers, so columns that changed in count, name or type would
    // make them point at the wrong values.
    if (!sameColumns)
        throw Error(QStringLiteral("The layout of table file %1 changed while it was open.").arg(displayName()));
    const int width = rows_.empty() ? int(columns_.size()) + int(std::count_if(fields_.begin(), fields_.end(), [](const auto& f) { return f->calculated(); }))
                                    : int(rows_.front().values.size());
    for (Record& record : rows)
        while (record.values.size() < width)
            record.values.append(QVariant());
    // Calculated fields before the rows take their place: a handler that fails leaves the cursor as it was.
    for (Record& record : rows)
        computeCalc(record.values);
    rows_ = std::move(rows);
    narrowed_ = loadNarrowed_;
    sortRows();
    rebuildView();
    int v = oldView >= 0 ? viewIndexOfRowid(old.rowid) : 0;
    if (v < 0) {
        // The record is gone: stay on the one that followed it.
        v = 0;
        // Passes the records that sort before the lost one. With keys 10, 20 and 30 and 20
        // deleted, it stops at 30; had 30 been the one deleted, it runs off the end and moveToView
        // settles on 20.
        while (v < int(view_.size()) && rowLess(rows_[size_t(view_[size_t(v)])], old))
            ++v;
    }
    moveToView(v);
    emit dataChanged();
}

// Puts values[i] into column columns[i] of every record without calling any write method, so the
// two lists must have the same length. The cursor ends on the first record.
void DataSet::assignInMemory(const std::vector<int>& columns, const QVariantList& values)
{
    if (narrowed_) {
        // The values may let records through the filter that were never read.
        reload();
        moveToView(0);
        return;
    }
    // A record that already holds the values is left as it is (still shared with the one held, and its
    // calculated fields as they were computed): clearing marks touches only the cards that had one.
    const auto holds = [&](const Record& record) {
        // Compares the type as well as the value, so a record is left alone only when storing
        // would change nothing at all.
        for (size_t i = 0; i < columns.size(); ++i)
            if (!sameValueAndType(record.values.at(columns[i]), values[qsizetype(i)]))
                return false;
        return true;
    };
    // Marks cleared again (every print clears them first) change no record: the set stays as it is.
    if (!std::all_of(rows_.cbegin(), rows_.cend(), holds)) {
        // A calculated field that fails leaves the data set as it was: each changed record's fields are
        // calculated first on one list of scratch, then the records take the values in place. (A copy of
        // the set to change instead made a new block of values for each of 50,000 cards, most of the time
        // of clearing the marks.)
        const bool calculated = onCalcFields_ && std::any_of(fields_.cbegin(), fields_.cend(), [](const auto& f) {
                                    return f->calculated();
                                });
        if (calculated) {
            QVariantList scratch;
            for (const Record& record : rows_) {
                if (holds(record))
                    continue;
                scratch.resize(record.values.size());
                // Copied element by element into a list that is reused: a plain assignment would
                // share the record's block, and the first write would then allocate a new one for
                // each record.
                std::copy(record.values.cbegin(), record.values.cend(), scratch.begin());
                for (size_t i = 0; i < columns.size(); ++i)
                    scratch[columns[i]] = values[qsizetype(i)];
                // The result is thrown away; what counts is that a handler which throws does so
                // here, while rows_ is still unchanged.
                computeCalc(scratch);
            }
        }
        for (Record& record : rows_) {
            bool changed = false;
            for (size_t i = 0; i < columns.size(); ++i) {
                const QVariant& value = values[qsizetype(i)];
                // Looks before it writes, because the writing access to a shared list makes a
                // private copy of it first.
                if (!sameValueAndType(record.values.at(columns[i]), value)) {
                    record.values[columns[i]] = value;
                    changed = true;
                }
            }
            if (changed)
                computeCalc(record.values);
        }
        sortRows();
    }
    // Needed even when no value changed, so that the view and the cursor leave this method in the
    // same condition either way.
    rebuildView();
    moveToView(0);
    emit dataChanged();
}

void DataSet::refresh()
{
    checkBrowse("refresh");
    checkBrowseMode();
    reload();
}

void DataSet::reloadAfterRollback()
{
    if (!active())
        return;
    // Cancelled rather than posted: the typed values belong to a record whose changes have just
    // been undone.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        cancel();
    try {
        reload();
    } catch (const std::exception& e) {
        // Its rows may hold records that were just undone: it shows none rather than those, and says
        // why whenever it is used before it is opened again.
        const QString reason = QStringLiteral("%1 could not be read again after the changes were undone, and was closed: %2")
                                   .arg(displayName(), QString::fromUtf8(e.what()));
        close();
        // Set after close so that it describes the closed set; checkBrowse then quotes it, and the
        // next open clears it.
        closedReason_ = reason;
        throw Error(reason);
    }
}

// The default says that the record is still there and gives no values. readCurrentRecord sees the
// mismatch in size and keeps what it holds, and repairCursor finds nothing to repair.
bool DataSet::readRecord(qint64, QVariantList&) { return true; }

// Needs a current record, and leaves cur_ for the caller to set with moveToView.
void DataSet::dropCurrent()
{
    const int row = view_[size_t(cur_)];
    recordsChanged();
    rows_.erase(rows_.begin() + row);
    if (!filtered_) {
        // Unfiltered, the view is simply 0, 1, 2 and so on, so losing its last entry is right
        // whichever row went.
        view_.pop_back();
    } else {
        // With view 1, 4, 6 and the cursor on row 4, the entry is removed and 6 becomes 5, since
        // the rows behind the erased one moved up.
        view_.erase(view_.begin() + cur_);
        for (int& r : view_)
            if (r > row)
                --r;
    }
}

bool DataSet::currentRecordDeleted()
{
    checkBrowse("read the record");
    if (state_ != DataSetState::Browse || cur_ < 0)
        return false;
    QVariantList values;
    return !readRecord(rows_[size_t(view_[size_t(cur_)])].rowid, values);
}

// Brings the current record up to date with what is stored. If it is gone, it is dropped, the
// following record becomes current and the answer is false.
bool DataSet::readCurrentRecord()
{
    checkBrowse("read the record");
    checkBrowseMode();
    if (cur_ < 0)
        return false;
    Record& record = rows_[size_t(view_[size_t(cur_)])];
    QVariantList values;
    if (!readRecord(record.rowid, values)) {
        const int at = cur_;
        dropCurrent();
        moveToView(at);
        if (at >= int(view_.size()))
            eof_ = true;
        emit dataChanged();
        return false;
    }
    if (values.size() == columns_.size()) {
        for (int c = 0; c < values.size(); ++c)
            record.values[c] = values[c];
        computeCalc(record.values);
        // Taken before the sort, after which the reference record may be looking at a different
        // record.
        const qint64 rowid = record.rowid;
        sortRows();
        rebuildView();
        const int v = viewIndexOfRowid(rowid);
        // New values may hide the record from the filter; the cursor then keeps its position, now
        // held by the next record.
        moveToView(v >= 0 ? v : cur_);
        emit dataChanged();
    }
    return true;
}

bool DataSet::repairCursor()
{
    checkBrowse("read the record");
    checkBrowseMode();
    bool moved = false;
    // Each pass drops one record, so the loop ends at the latest with an empty view, where cur_ is
    // -1.
    QVariantList values;
    // On to the following record while the current one is gone; past the last, back to the end.
    while (cur_ >= 0 && !readRecord(rows_[size_t(view_[size_t(cur_)])].rowid, values)) {
        const int at = cur_;
        dropCurrent();
        moveToView(at);
        moved = true;
    }
    if (moved) {
        if (cur_ >= 0)
            readCurrentRecord();
        emit dataChanged();
    }
    return moved;
}

// ---- editing --------------------------------------------------------------------------------------

bool DataSet::canModify() const { return false; }

qint64 DataSet::writeInsert(const QVariantList&)
{
    throw Error(QStringLiteral("%1 is read-only.").arg(displayName()));
}

void DataSet::writeUpdate(const Record&, const QVariantList&, const std::vector<int>&)
{
    throw Error(QStringLiteral("%1 is read-only.").arg(displayName()));
}

void DataSet::writeDelete(const Record&)
{
    throw Error(QStringLiteral("%1 is read-only.").arg(displayName()));
}

void DataSet::setFieldValue(Field& field, const QVariant& value)
{
    if (state_ == DataSetState::CalcFields) {
        if (!field.calculated())
            throw Error(QStringLiteral("Field '%1' of %2 cannot be changed while the calculated fields are computed.")
                            .arg(field.fieldName(), displayName()));
        (*tempBuf_)[field.slot_] = convertValue(value, field.limits());
        return;
    }
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw Error(QStringLiteral("%1 is not in edit or insert mode: field '%2' cannot be changed.")
                        .arg(displayName(), field.fieldName()));
    const QVariant converted = convertValue(value, field.limits());
    // A calculated field set by hand keeps its value until the next field set: the others are brought up
    // to date first.
    if (field.calculated())
        currentRecord();
    // Compared after conversion, so setting a field to what it already holds does not count as a
    // change, and moving away then cancels instead of posting.
    if (sameValue(editBuf_[field.slot_], converted))
        return;
    editBuf_[field.slot_] = converted;
    // touched_ covers the file's columns alone, so a calculated field set by hand is never passed
    // on to writeUpdate.
    if (size_t(field.slot_) < touched_.size())
        touched_[size_t(field.slot_)] = true;
    modified_ = true;
    if (!field.calculated())
        calcStale_ = bool(onCalcFields_);
}

// Fills the edit buffer, blank for an insert and a copy of the row for an edit. The stored row
// stays as it is until post succeeds, which is why cancel has nothing to restore.
void DataSet::startEdit(DataSetState state)
{
    if (!canModify())
        throw Error(QStringLiteral("%1 is read-only.").arg(displayName()));
    modified_ = false;
    calcStale_ = false;
    if (state == DataSetState::Insert) {
        // The place to return to if the insert is cancelled, or if the filter hides the new record
        // once it is posted.
        insertView_ = cur_;
        const int width = int(columns_.size()) + int(std::count_if(fields_.begin(), fields_.end(), [](const auto& f) { return f->calculated(); }));
        detail::blankValues(editBuf_, width);
        editRow_ = -1;
        setState(state);
        // Computed when one is first read, or at the post: a record appended field by field (an import
        // of thousands) computes them once.
        calcStale_ = bool(onCalcFields_);
    } else {
        editRow_ = view_[size_t(cur_)];
        editBuf_ = rows_[size_t(editRow_)].values;
        touched_.assign(size_t(columns_.size()), false);
        setState(state);
    }
    emit currentChanged();
}

void DataSet::insert()
{
    checkBrowse("insert a record");
    checkBrowseMode();
    startEdit(DataSetState::Insert);
}

// Does the same as insert: where the record ends up is settled at the post by placeRow, from the
// sort keys, or at the end when there are none.
void DataSet::append()
{
    checkBrowse("append a record");
    checkBrowseMode();
    startEdit(DataSetState::Insert);
}

void DataSet::edit()
{
    checkBrowse("edit a record");
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    // With no record to edit, a new one is begun, so the caller can set fields either way.
    if (view_.empty()) {
        startEdit(DataSetState::Insert);
        return;
    }
    startEdit(DataSetState::Edit);
}

void DataSet::post()
{
    checkBrowse("post a record");
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    if (beforePost_) {
        // A copy, so that a hook which replaces beforePost_ does not destroy the function it is
        // running in.
        const PostHook hook = beforePost_;
        hook(*this);
        // The hook may itself have posted or cancelled, and then there is nothing left to do.
        if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
            return;
    }
    // Checked after the hook, which therefore still has the chance to fill in a required field.
    for (const auto& f : fields_) {
        if (f->required() && !f->calculated() && blank(editBuf_[f->slot_]))
            throw Error(QStringLiteral("Field '%1' must have a value (%2).").arg(f->fieldName(), displayName()));
    }
    calcStale_ = false; // computed on the posted record below
    if (state_ == DataSetState::Insert) {
        Record record;
        // Written before anything in memory changes: if it throws, the set is still inserting and
        // the typed values are still in the buffer.
        record.rowid = writeInsert(editBuf_);
        record.values = std::move(editBuf_);
        editBuf_.clear();
        state_ = DataSetState::Browse;
        computeCalc(record.values);
        const int row = placeRow(std::move(record));
        // The view takes the one record without the filter run again over every record, so that a command
        // appending thousands of records does not rebuild the view thousands of times.
        if (!filtered_ || (!filterPredicate_ && !onFilterRecord_)) {
            view_.push_back(int(view_.size())); // every record, in order
        } else {
            // The new row pushes the later ones back by one. With view 0, 2, 5 and the record
            // placed at row 2, the view becomes 0, 3, 6, and then 0, 2, 3, 6 if the filter lets
            // the record through.
            for (int& r : view_)
                if (r >= row)
                    ++r;
            if (visible(rows_[size_t(row)]))
                view_.insert(std::lower_bound(view_.begin(), view_.end(), row), row);
        }
        const int v = viewIndexOfRow(row);
        moveToView(v >= 0 ? v : insertView_);
    } else {
        Record& original = rows_[size_t(editRow_)];
        // Lists the columns that were set during this edit and really differ from the stored row,
        // so writeUpdate can leave the others alone. A field changed and then changed back is not
        // in it, and an empty list skips the write.
        std::vector<int> changed;
        for (int c = 0; c < columns_.size(); ++c)
            if (size_t(c) < touched_.size() && touched_[size_t(c)] && !sameValue(editBuf_[c], original.values[c]))
                changed.push_back(c);
        if (!changed.empty())
            writeUpdate(original, editBuf_, changed);
        const bool keyChanged =
            std::any_of(changed.begin(), changed.end(), [this](int c) { return order_.contains(c); });
        original.values = std::move(editBuf_);
        recordsChanged();
        editBuf_.clear();
        state_ = DataSetState::Browse;
        computeCalc(original.values);
        if (keyChanged) {
            // Taken out and placed anew, since its old position no longer fits its key. The
            // reference original must not be used from here on.
            Record moving = std::move(original);
            rows_.erase(rows_.begin() + editRow_);
            const int row = placeRow(std::move(moving));
            rebuildView();
            const int v = viewIndexOfRow(row);
            moveToView(v >= 0 ? v : cur_);
        } else if (filtered_ && !visible(rows_[size_t(editRow_)])) {
            // A record that no longer matches leaves the filtered view.
            view_.erase(view_.begin() + cur_);
            // Everything behind the removed entry moved up one place in the view, so the rowid
            // index is out of date.
            recordsChanged();
            moveToView(cur_);
        }
    }
    modified_ = false;
    editRow_ = -1;
    emit stateChanged();
    emit dataChanged();
}

void DataSet::cancel()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    const bool inserting = state_ == DataSetState::Insert;
    calcStale_ = false;
    editBuf_.clear();
    editRow_ = -1;
    modified_ = false;
    setState(DataSetState::Browse);
    if (inserting)
        moveToView(insertView_);
    else
        emit currentChanged();
}

void DataSet::remove()
{
    checkBrowse("delete a record");
    // A record not yet posted exists nowhere but in the buffer, so deleting it is just a cancel.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DataSetState::Edit)
        cancel();
    if (cur_ < 0)
        throw Error(QStringLiteral("Cannot delete a record: %1 is empty.").arg(displayName()));
    // The stored record goes first; if that fails, the one in memory and the cursor stay as they
    // were.
    writeDelete(rows_[size_t(view_[size_t(cur_)])]);
    const int at = cur_;
    dropCurrent();
    moveToView(at);
    // The last record gone: the one before it is current, and the cursor is at the end, so a walk that
    // deletes or moves on does not come back to a record it has passed.
    if (at >= int(view_.size()))
        eof_ = true;
    emit dataChanged();
}

// ---- DataSource -----------------------------------------------------------------------------------

DataSource::DataSource(DataSet* dataSet, QObject* parent) : QObject(parent), dataSet_(dataSet) {}

// Setting the same data set again sends no signal, so listeners do not rebuild for nothing. The
// data set is only pointed to, not owned.
void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet_ == dataSet)
        return;
    dataSet_ = dataSet;
    emit dataSetChanged();
}

} // namespace db
