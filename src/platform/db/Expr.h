#pragma once
// Filter texts and select statements. Both are parsed here into a small expression tree and evaluated over
// records in C++; no text given to the engine ever reaches SQLite as SQL.
//
// Grammar (keywords, table and field names without regard to case):
//   select    := SELECT '*' FROM name [WHERE condition] [ORDER BY key {',' key}] [';']
//   key       := (name | column number) [ASC | DESC]
//   condition := term {OR term};  term := factor {AND factor};  factor := NOT factor | '(' condition ')' | compare
//   compare   := operand ('=' | '<>' | '<' | '>' | '<=' | '>=') operand
//   operand   := field name | 'text' (quotes doubled inside) | number | TRUE | FALSE | NULL
//   number    := ['-'] digits ['.' digits] [('e' | 'E') ['+' | '-'] digits]
//
// Rules: a literal takes the type of the field it is compared with ('TRUE' against a logical is true); a blank
// compares and sorts as 0, false or empty text; text compares exactly and sorts without regard to case, equal
// texts by exact text; a date is read from 'yyyy-MM-dd', then from 'M/d/yyyy' (the form the engine writes),
// and only then from the machine's short form; "= null" and "<> null" test for a blank; a column number in
// an order key counts the file's columns from 1; records with equal sort keys keep their stored order.

#include "platform/db/Types.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {

namespace expr {
struct Node;
struct Syntax;
} // namespace expr

// A filter condition bound to the columns of one table (or query result). The default one accepts every record.
class Condition {
public:
    Condition() = default;
    bool isEmpty() const { return !root_; }
    // record: the values in column order; a blank is an invalid QVariant
    bool matches(const QVariantList& record) const;

    // The condition as an SQLite expression over the file's columns (named in record order), its values
    // as "?" in binds (text, double, qint64 for logicals, ISO text for dates), for reading only the
    // records that can match: it never leaves out a record that matches() accepts, but may let through
    // some it refuses (text ordered without regard to case), so matches() still decides; *exact says
    // whether it is needed. Empty when nothing can be narrowed.
    QString sqlNarrowing(const QStringList& columnNames, QVariantList& binds, bool* exact = nullptr) const;
    // The texts a record must hold for the condition to hold: the comparisons "column = 'text'" joined by
    // "and" at its top, as (column, text); a blank holds the empty text. None when there is no such one.
    QList<QPair<int, QString>> requiredTexts() const;

private:
    friend Condition bindCondition(const std::shared_ptr<const expr::Syntax>&, const QList<ColumnDef>&,
                                   const QString&);
    std::shared_ptr<const expr::Node> root_;
};

// Parses a filter text against the columns it filters. A blank text gives the condition that accepts every
// record. Anything outside the grammar, an unknown field or a literal that cannot take its field's type is a
// db::Error whose message names the filter.
Condition parseFilter(const QString& text, const QList<ColumnDef>& columns);

struct SortKey {
    int column = 0; // index into the record
    FieldType type = FieldType::String;
    bool descending = false;
};

// -1, 0 or 1: how a sorts against b as values of one column type. 0 only for equal values (texts equal exactly).
int compareForSort(const QVariant& a, const QVariant& b, FieldType type);

// -1, 0 or 1: how record a sorts against record b by the keys in turn.
int compareRecords(const QVariantList& a, const QVariantList& b, const QList<SortKey>& keys);

// The positions of count records (record(i) gives the values of the i-th) in the order of the keys, as
// compareRecords orders them; records whose keys are equal keep their given order.
std::vector<int> sortedOrder(int count, const std::function<const QVariantList&(int)>& record,
                             const QList<SortKey>& keys);

// Sorts records by the keys, keeping the stored order of records whose keys are equal.
void sortRecords(QList<QVariantList>& records, const QList<SortKey>& keys);

// A parsed "select * from T [where ...] [order by ...]". The table's columns are known only once its file is
// open, so the names in the statement are bound to columns in a second step.
class SelectStatement {
public:
    SelectStatement() = default;
    // Throws db::Error for any text outside the grammar.
    static SelectStatement parse(const QString& sql);

    QString sql() const { return sql_; }
    QString tableName() const { return table_; } // as written, without extension
    bool hasWhere() const { return bool(where_); }

    // Both throw db::Error for a field or column number the table does not have.
    Condition where(const QList<ColumnDef>& columns) const;
    QList<SortKey> order(const QList<ColumnDef>& columns) const;

private:
    struct OrderTerm {
        QString name; // empty when the key is a column number
        int number = 0;
        bool descending = false;
    };
    QString sql_;
    QString table_;
    std::shared_ptr<const expr::Syntax> where_;
    QList<OrderTerm> order_;
};

} // namespace db
