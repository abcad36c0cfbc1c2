#pragma once
// The file formats of the import and export wizards: how a value reads in an exchanged file, how a
// table of records is written in each export format, and how the import formats are read back.
#include "platform/db/Types.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace ui {

// A value as the wizards write it: dates "M/d/yyyy", numbers with "," thousands and "." decimals,
// currency with "$", logicals "True" and "False"; a blank is an empty text.
QString exchangeText(const QVariant& value, db::FieldType type);
// The text of an imported value brought to column's type: the formats above are read back ("$1,234.50",
// "True", "3/5/2004"); throws db::Error with the engine's message when it does not convert.
QVariant exchangeValue(const QString& text, const db::ColumnDef& column);

enum class ExportFormat { Text, Html, Xml, Rtf, Sql, Clipboard, Xlsx };
// The formats in the order the export wizard offers them, with their names.
QList<ExportFormat> exportFormats();
QString exportFormatName(ExportFormat format);

// What an export writes: the table's name (for SQL and XML), its columns and its records, the values
// in column order as the engine holds them.
struct ExportColumn {
    QString field;
    db::FieldType type = db::FieldType::String;
};
struct ExportTable {
    QString name;
    QList<ExportColumn> columns;
    QList<QVariantList> rows;
};

// The file of a text format (every format but XLSX), records separated by CR LF, no title row; the text
// of Clipboard is tab-delimited.
QByteArray exportBytes(ExportFormat format, const ExportTable& table);
// Writes the file whole: under a temporary name first, which takes the file's place only when complete,
// so a failed write leaves an earlier file as it was. Clipboard puts the text on the clipboard instead.
// Throws db::Error when the file cannot be written.
void writeExport(ExportFormat format, const ExportTable& table, const QString& path);

enum class ImportFormat { Text, Xml };
QList<ImportFormat> importFormats();
QString importFormatName(ImportFormat format);

// The records of an import file, each a list of field texts by position. Text is delimited (quotes
// double inside quoted fields, a field may span lines); XML is the one the export writes. A text file
// that begins with a UTF-16 byte order mark is read as UTF-16; otherwise each line is read as UTF-8, or
// as Windows-1252 when that line is not valid UTF-8, and notes (when given) gets one line naming the
// lines read as Windows-1252. Throws db::Error naming the file when it cannot be read or parsed, and the
// line for a quote out of place or never closed.
QList<QStringList> readImportFile(ImportFormat format, const QString& path, char delimiter = ',',
                                  QStringList* notes = nullptr);

// Text on its way into column as an import stores it: control characters (a NUL, a line break, the bytes
// Windows-1252 leaves undefined) removed and named by their code, and, for a text column, cut to its
// width. Each change is added to notes as "<where>: what changed";
// where is asked only then, since naming the place costs more than most texts.
QString importedText(const QString& text, const db::ColumnDef& column, const std::function<QString()>& where,
                     QStringList& notes);
// Before an import writes anything: the changes it makes, and what else the caller found worth a word
// (remarks, one line each, under their heading), shown through the message seam with Yes and No. True for
// Yes, and at once when there is nothing to tell.
bool confirmImportChanges(const QStringList& notes, const QString& remarksHeading = {},
                          const QStringList& remarks = {});

} // namespace ui
