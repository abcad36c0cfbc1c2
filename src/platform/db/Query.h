#pragma once
// A read-only data set over one table file of the database's folder, selected and ordered by a
// "select * from T [where ...] [order by ...]" statement that the engine parses itself.

#include "platform/db/DataSet.h"

namespace db {

class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(Database* database = nullptr, QObject* parent = nullptr);
    ~Query() override;

    // The statement, replaceable only while the query is closed. It is checked when the query opens.
    void setSql(const QString& sql);
    QString sql() const { return sql_; }
    QString displayName() const override;

protected:
    void loadRows(QList<ColumnDef>& columns, QList<bool>& notNull, std::vector<Record>& rows) override;
    void releaseRows() override;

private:
    QString sql_;
    std::shared_ptr<detail::TableFile> file_;
};

} // namespace db
