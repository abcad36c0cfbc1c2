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
    // For a rule the grammar cannot say: an SQLite condition over the file's columns (each named as
    // "Name", its values as "?" bound from binds in order) that SQLite applies besides the statement's own,
    // so that only the records for which it holds are read. The caller still checks each record it gets
    // by its own rule; the condition only spares reading the others. Code's own text alone, never a
    // value: values go in binds. Replaceable only while the query is closed; empty reads as before.
    // Beside SQLite's own functions it may call may_be_same_text(x, t): 0 only when x, a text all of ASCII
    // (or a blank), differs from t once both lose the blanks QString::trimmed takes at their ends and their
    // letters are compared without regard to case; 1 for every other x, whatever a character beyond ASCII
    // would give. It reads the bytes stored, without copying them, so it costs little over every record.
    void setReadNarrowing(const QString& sql, const QVariantList& binds);
    QString displayName() const override;

protected:
    void loadRows(QList<ColumnDef>& columns, QList<bool>& notNull, std::vector<Record>& rows) override;
    void releaseRows() override;

private:
    QString sql_;
    QString readNarrowing_;
    QVariantList readNarrowingBinds_;
    std::shared_ptr<detail::TableFile> file_;
};

} // namespace db
