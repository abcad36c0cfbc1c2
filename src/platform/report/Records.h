#pragma once
// What a report reads its rows from: a cursor over records with fields by name. The report engine knows
// nothing else of the data; adapters bind it to a table or query, or to rows held in memory.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current record's value of a field; throws report::Error when the source has no such field.
    virtual QVariant value(const QString& fieldName) const = 0;
    // The number of records, used for the progress of a generation; -1 when unknown.
    virtual int recordCount() const { return -1; }

    // The value as a report prints it: a blank is empty text, numbers without trailing zeros.
    QString text(const QString& fieldName) const;
};

// Rows held in memory, for reports built from computed lists and for tests.
class MemoryRecords : public RecordSource {
public:
    MemoryRecords() = default;
    MemoryRecords(QStringList fields, std::vector<QVariantList> rows);
    // Rows whose values stand in places of their own: field i is value places[i] of a row (a blank where
    // the row has no such place), or, where fixed holds it, fixed's one value on every row. For rows
    // shared with the data set they were read from.
    MemoryRecords(QStringList fields, std::vector<int> places, QHash<int, QVariant> fixed,
                  std::vector<QVariantList> rows);

    void addRow(QVariantList row) { rows_.push_back(std::move(row)); }
    const QStringList& fields() const { return fields_; }

    void first() override { pos_ = 0; }
    void next() override
    {
        if (pos_ < rows_.size())
            ++pos_;
    }
    bool eof() const override { return pos_ >= rows_.size(); }
    QVariant value(const QString& fieldName) const override;
    int recordCount() const override { return int(rows_.size()); }

private:
    int indexOf(const QString& fieldName) const;

    QStringList fields_;
    // Of each field in a row, empty when field i is value i; a field of one value on every row stands
    // at kFixed - k, its value fixed_[k].
    std::vector<int> places_;
    std::vector<QVariant> fixed_;
    static constexpr int kFixed = -2;
    std::vector<QVariantList> rows_;
    size_t pos_ = 0;
    // A report asks for the same few fields by the same names on every row: each name, as asked, with
    // its field, so that a row's value is not a walk over every field name.
    mutable QHash<QString, int> asked_;
    // The names last asked, kept (so their text stays where it is) and known again by where their text
    // stands: a band asks with the same strings row after row, and finding one so costs no hashing.
    mutable std::vector<std::pair<QString, int>> recent_;
};

// The printed text of a value: empty for a blank, whole numbers without decimals.
QString printedText(const QVariant& v);

} // namespace report
