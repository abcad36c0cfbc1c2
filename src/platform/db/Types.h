#pragma once
// The vocabulary shared by every part of the table engine: column types, layouts and errors.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace db {

// Column types of a table file. Values travel as QVariant: QString, double, bool, int (Integer and
// SmallInt), QDate, double (Currency). A blank (SQL NULL) is an invalid QVariant.
enum class FieldType { String, Float, Boolean, Integer, SmallInt, Date, Currency };

struct ColumnDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // width of a text column in characters; 0 for other types
};

// What a table file holds: its columns in file order, and its keys.
struct TableLayout {
    QString fileName;         // e.g. "ScoreCard.db"
    QList<ColumnDef> columns; // in file order: records are copied between files by column number
    QStringList primaryKey;   // empty for an unkeyed table
    QStringList uniqueIndex;  // a second unique index read in its own order (empty when none)
    QStringList required;     // columns a record cannot be posted without
};

// Every failure of the engine is one of these; what() is the message a user sees.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The file lacks a column the program declares: an older layout, which the program upgrades.
class MissingColumnError : public Error {
public:
    using Error::Error;
};

// The file is not a table of this program (another program's file, a damaged file): never upgraded.
class ForeignFileError : public Error {
public:
    using Error::Error;
};

// Another workstation holds the file longer than the busy timeout.
class BusyError : public Error {
public:
    using Error::Error;
};

// The record was changed or deleted by another workstation after this one read it.
class RecordChangedError : public Error {
public:
    using Error::Error;
};

// The disk failed inside a commit: the changes may be stored or not, as the files read when they are
// opened again. detail() is what the system said.
class UncertainCommitError : public Error {
public:
    UncertainCommitError(const QString& message, const QString& detail) : Error(message), detail_(detail) {}
    const QString& detail() const { return detail_; }

private:
    QString detail_;
};

// The one place where a value is written into a filter or query text: text in single quotes with its
// quotes doubled, numbers without locale and without exponent, logicals as true/false. A number that
// is not finite is refused with db::Error.
QString quoted(const QString& text);
// A string literal is text: without this, "O'Neil" would be taken as a logical (true).
inline QString quoted(const char* text) { return quoted(QString::fromUtf8(text)); }
QString quoted(double number);
QString quoted(bool value);

} // namespace db
