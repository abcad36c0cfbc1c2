#pragma once
// The Quick Print texts: the score lists and aggregate lists as tab-aligned plain text, for the
// text-printing device or a text file. Each text is made from rows, a title and a time stamp, so the
// lists can be checked without a printer or a window.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace db {
class DataSet;
}

namespace quickprint {

// One row: each field's text by field name (names without regard to case). The rows a reader makes
// share one list of field names, so a long list costs one string per field and row.
class TextRow {
public:
    using Columns = QHash<QString, qsizetype>; // lowered field name: position in the texts

    TextRow() = default;
    TextRow(std::shared_ptr<const Columns> columns, QStringList texts)
        : columns_(std::move(columns)),
          texts_(std::move(texts))
    {}
    void set(const QString& field, const QString& text);
    QString text(const QString& field) const { return textLowered(field.toLower()); }
    // The list of names the row reads its texts by (shared by the rows of one reader), a field's place
    // in it (-1 when absent) and the text at a place (empty for -1), as long as the row holds it.
    const Columns* columns() const { return columns_.get(); }
    qsizetype position(const QString& loweredField) const { return columns_ ? columns_->value(loweredField, -1) : -1; }
    QStringView viewAt(qsizetype at) const
    {
        return at < 0 || at >= texts_.size() ? QStringView() : QStringView(texts_[at]);
    }
    // For a writer that lowers each field name once for all its rows.
    QString textLowered(const QString& loweredField) const
    {
        if (!columns_)
            return {};
        const qsizetype at = columns_->value(loweredField, -1);
        return at < 0 ? QString() : texts_.value(at);
    }

private:
    std::shared_ptr<const Columns> columns_;
    QStringList texts_;
};
using TextRows = std::vector<TextRow>;

// Every row of the data set from its first, as field texts (only the fields named, when given); the
// cursor is left where it was.
TextRows readRows(db::DataSet& dataSet, const QStringList& fields = {});

// The fields the score lists and the class-change and high-score lists print.
const QStringList& scoreListFields();

// The date and time at the head of every list, as the system formats them.
QString stampText(const QDateTime& when);

// The score lists. showState adds the State column (Show State checked).
// Standings, leaders, tied scores, cast bullets: grouped by Kind with entry counts, events parted by
// dashes where their first five letters change.
QString scoreListText(const TextRows& rows, const QString& title, const QString& stamp, bool showState);
// Class changes and the high lady, senior and junior lists: the rows alone.
QString classChangesText(const TextRows& rows, const QString& title, const QString& stamp, bool showState);
QString highScoreText(const TextRows& rows, const QString& title, const QString& stamp, bool showState);

// The aggregate lists, each one block of the Aggregate text.
enum class AggregateList { ThreeGun, FourGun, Standing, HalfScale, FifthScale, FieldPistol, IronMan };
QString aggregateText(AggregateList list, const TextRows& rows, const QString& title, const QString& stamp);

// The list's text as it goes to a file: in one piece under a temporary name, renamed over the older file
// when complete. Returns the user's message when the file cannot be written (the earlier file stays as it
// was), else empty.
QString writeTextFile(const QString& path, const QString& text);

} // namespace quickprint
