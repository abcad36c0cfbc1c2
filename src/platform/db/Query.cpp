#include "platform/db/Query.h"

#include "platform/db/Expr.h"

#include <algorithm>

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
    file->readWhere(narrowing, binds, rows, calcCount);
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
