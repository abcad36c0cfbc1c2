#include "platform/db/Query.h"

#include "platform/db/Expr.h"
#include "platform/db/RecordPool.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <numeric>

namespace db {

Query::Query(Database* database, QObject* parent) : DataSet(database, parent) {}

Query::~Query()
{
    try {
        close();
    } catch (...) {
    }
}

void Query::setSql(const QString& sql)
{
    if (active())
        throw Error(QStringLiteral("Cannot change the SQL of %1 while it is open.").arg(displayName()));
    sql_ = sql;
}

void Query::setReadNarrowing(const QString& sql, const QVariantList& binds)
{
    if (active())
        throw Error(QStringLiteral("Cannot change what %1 reads while it is open.").arg(displayName()));
    readNarrowing_ = sql;
    readNarrowingBinds_ = binds;
}

QString Query::displayName() const
{
    const QString name = objectName().isEmpty() ? QStringLiteral("the query") : QStringLiteral("query ") + objectName();
    return file_ ? QStringLiteral("%1 on %2").arg(name, file_->fileName()) : name;
}

namespace {

// The open table on file that holds every record of it as it is now; nullptr when none does.
Table* heldBy(detail::TableFile& file)
{
    for (DataSet* dataSet : file.dataSets())
        if (auto* table = qobject_cast<Table*>(dataSet); table && table->wholeFileRecords())
            return table;
    return nullptr;
}

// The records a table holds in stored order, and by the text of a column, for the queries over them:
// made once for the records as they are (the lists of one window over one table, dozens of them).
struct HeldIndex {
    const Table* table = nullptr;
    quint64 generation = 0;
    qint64 version = 0;
    quint64 local = 0;
    std::vector<int> storedOrder; // indices into the table's records, by row id
    std::map<int, QHash<QString, std::vector<int>>> byColumn;

    const QHash<QString, std::vector<int>>& texts(int column, const std::vector<Record>& held)
    {
        auto found = byColumn.find(column);
        if (found != byColumn.end())
            return found->second;
        QHash<QString, std::vector<int>>& made = byColumn[column];
        static const QVariant blank;
        for (int i : storedOrder) {
            const QVariantList& values = held[size_t(i)].values;
            const QVariant& value = column < values.size() ? values[column] : blank;
            // As the condition compares it: a blank is the empty text.
            made[value.typeId() == QMetaType::QString ? *static_cast<const QString*>(value.constData())
                 : value.isValid()                    ? value.toString()
                                                      : QString()]
                .push_back(i);
        }
        return made;
    }
};

HeldIndex& heldIndex(Table& table, detail::TableFile& file)
{
    static HeldIndex index;
    const qint64 version = file.dataVersion();
    if (index.table == &table && index.generation == table.recordsGeneration() && index.version == version
        && index.local == file.localChanges())
        return index;
    index = HeldIndex();
    index.table = &table;
    index.generation = table.recordsGeneration();
    index.version = version;
    index.local = file.localChanges();
    const std::vector<Record>& held = *table.wholeFileRecords();
    index.storedOrder.resize(held.size());
    std::iota(index.storedOrder.begin(), index.storedOrder.end(), 0);
    if (!std::is_sorted(held.begin(), held.end(), [](const Record& a, const Record& b) { return a.rowid < b.rowid; }))
        std::sort(index.storedOrder.begin(), index.storedOrder.end(),
                  [&held](int a, int b) { return held[size_t(a)].rowid < held[size_t(b)].rowid; });
    return index;
}

} // namespace

void Query::loadRows(QList<ColumnDef>& columns, QList<bool>& notNull, std::vector<Record>& rows)
{
    const SelectStatement statement = SelectStatement::parse(sql_);
    std::shared_ptr<detail::TableFile> file = openTableFile(database(), statement.tableName() + QLatin1String(".db"));
    const Condition where = statement.where(file->columns());
    const QList<SortKey> order = statement.order(file->columns());

    int calcCount = 0;
    for (int i = 0; i < fieldCount(); ++i)
        calcCount += field(i)->calculated() ? 1 : 0;

    // SQLite reads only the records that can match; the engine's own rules decide.
    QStringList names;
    for (const ColumnDef& c : file->columns())
        names << c.name;
    QVariantList binds;
    bool exact = false;
    QString narrowing = where.sqlNarrowing(names, binds, &exact);
    if (!readNarrowing_.isEmpty()) {
        narrowing = narrowing.isEmpty() ? QStringLiteral("(%1)").arg(readNarrowing_)
                                        : QStringLiteral("(%1) AND (%2)").arg(narrowing, readNarrowing_);
        binds += readNarrowingBinds_;
    }
    // A read narrowing asks SQLite for the few records it lets through (a number looked for among every
    // card): the file is read so even where an open table holds every record, which the query would
    // otherwise copy whole.
    if (Table* table = readNarrowing_.isEmpty() ? heldBy(*file) : nullptr) {
        // The records an open table holds are the file's as it is now: the query takes those that meet its
        // condition, their values shared with the table's (a text is not made again), instead of a scan of
        // the whole file for each of the many lists over one table. The engine's rules decide, as below
        // when SQLite's narrowing is not exact. Where the condition asks for a text in a column, only the
        // records holding it are looked at.
        const std::vector<Record>& held = *table->wholeFileRecords();
        HeldIndex& index = heldIndex(*table, *file);
        const std::vector<int>* candidates = &index.storedOrder;
        static const std::vector<int> none;
        for (const auto& [column, text] : where.requiredTexts()) {
            const QHash<QString, std::vector<int>>& texts = index.texts(column, held);
            const auto found = texts.constFind(text);
            if (found == texts.constEnd()) {
                candidates = &none;
                break;
            }
            if (found->size() < candidates->size())
                candidates = &*found;
        }
        const int count = int(file->columns().size());
        rows.clear();
        for (int i : *candidates) {
            const Record& record = held[size_t(i)];
            if (!where.matches(record.values))
                continue;
            Record copy;
            copy.rowid = record.rowid;
            detail::blankValues(copy.values, count + calcCount);
            std::copy(record.values.cbegin(), record.values.cbegin() + count, copy.values.begin());
            rows.push_back(std::move(copy));
        }
        exact = true;
    } else {
        file->readWhere(narrowing, binds, rows, calcCount);
    }
    if (!exact)
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const Record& r) { return !where.matches(r.values); }),
                   rows.end());
    if (!order.isEmpty() && rows.size() > 1) {
        const std::vector<int> sorted =
            sortedOrder(int(rows.size()), [&](int i) -> const QVariantList& { return rows[size_t(i)].values; }, order);
        std::vector<Record> inOrder;
        inOrder.reserve(rows.size());
        for (int i : sorted)
            inOrder.push_back(std::move(rows[size_t(i)]));
        rows.swap(inOrder);
    }

    columns = file->columns();
    notNull = file->notNull();
    file_ = file;
}

void Query::releaseRows() { file_.reset(); }

} // namespace db
