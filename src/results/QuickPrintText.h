#pragma once
// The Quick Print texts: the score lists and aggregate lists as tab-aligned plain text, for the
// text-printing device or a text file. Each text is made from rows, a title and a time stamp, so the
// lists can be checked without a printer or a window.

#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

namespace db {
class DataSet;
}

namespace quickprint {

// One row: each field's text by field name (names without regard to case).
class TextRow {
public:
    void set(const QString& field, const QString& text) { texts_.insert(field.toLower(), text); }
    QString text(const QString& field) const { return texts_.value(field.toLower()); }

private:
    QHash<QString, QString> texts_;
};
using TextRows = std::vector<TextRow>;

// Every row of the data set from its first, as field texts; the cursor is left where it was.
TextRows readRows(db::DataSet& dataSet);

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
// when complete. Returns the system's text for the error when the file cannot be written, else empty.
QString writeTextFile(const QString& path, const QString& text);

} // namespace quickprint
