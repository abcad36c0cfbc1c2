#pragma once
// Writers of a page model: PDF, plain text, HTML, RTF and a spreadsheet file, and the list of save
// formats the preview offers. Every writer replaces its file only once the whole file is written.

#include "platform/report/PageModel.h"

#include <vector>

namespace report {

enum class ExportKind { SavedReport, Spreadsheet, Rtf, Text, Html, Pdf };

struct SaveFilter {
    QString description;
    QString pattern; // "*.QRP"
    ExportKind kind;
};

// The save formats in the order the preview offers them: the saved report first, then the exports.
const std::vector<SaveFilter>& saveFilters();
// The same list as a file-dialog filter text: "description (pattern);;...".
QString saveFilterText();

void exportTo(ExportKind kind, const QString& path, const PageModel& model);

void writePdf(const QString& path, const PageModel& model);
void writeText(const QString& path, const PageModel& model);
void writeHtml(const QString& path, const PageModel& model);
void writeSpreadsheet(const QString& path, const PageModel& model);
// One RTF document holding the given models in order, each starting on a new page. The document is a
// single group: it opens with "{\rtf1" and ends with "\par }" and a line end.
void writeRtf(const QString& path, const std::vector<const PageModel*>& models);
QByteArray rtfDocument(const std::vector<const PageModel*>& models);

// Writes bytes to path whole: under a temporary name that takes the file's place only once complete.
void writeWhole(const QString& path, const QByteArray& bytes);
// Text for an RTF document: "\\", "{" and "}" escaped, tabs as \tab, other control characters dropped,
// characters beyond ASCII as \u escapes.
QByteArray rtfEscaped(const QString& text);

// What the page shows of a text: the painter clips a text wider than its box at the box's sides, so
// the part that fits, by the text's alignment (the beginning, the end or the middle).
QString shownText(const TextItem& t);

// The page's text as lines of plain text, items placed by their position across the page.
QStringList plainTextLines(const Page& page);

} // namespace report
