#pragma once
// What the printed reports of the results share: the printed form of a competitor's name, rows copied out of a
// query so that a preview never depends on a cursor another command may move, and the page set-up and
// title band every report starts from.

#include "platform/report/Records.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

namespace db {
class DataSet;
class Query;
} // namespace db

namespace reports {

// A stored display name ("Smith, Jr: John (12 NRA)") printed first name first ("John Smith, Jr"); the
// member number never prints. Without ":" the text before " (" prints, or the whole text without "(".
// With nraMark, an NRA member's name gets " (NRA)".
QString FormatReportName(const QString& stored, bool nraMark = false);

// Every row of the data set from its first, every field (calculated ones included) by name, with the
// fields named in overrides set to the value given there.
std::unique_ptr<report::MemoryRecords> copyRows(db::DataSet& dataSet, const QHash<QString, QVariant>& overrides = {});
// The rows of a query given sql: closed, given the statement, opened, copied and closed again.
std::unique_ptr<report::MemoryRecords> readRows(db::Query& query, const QString& sql,
                                                const QHash<QString, QVariant>& overrides = {});

// The fonts of the forms: values 9 pt, heads and groups bold 10 pt.
report::FontSpec valueFont();
report::FontSpec headFont();
// Gives an element its font and alignment; a growing one wraps its text and grows the band downwards.
report::Element& styled(report::Element& element, const report::FontSpec& font, report::Align align, bool grows);

// A form on the common set-up (Letter, portrait, 12.7 mm margins, one copy, no duplex) that owns the rows
// it prints.
class ResultForm : public report::Report {
    Q_OBJECT
public:
    explicit ResultForm(QObject* parent = nullptr);
    void setRows(std::unique_ptr<report::MemoryRecords> rows);
    report::MemoryRecords* rows() const { return rows_.get(); }
    // Switches duplex off and previews; returns when the preview is closed.
    void show();
    // The match reports' set-up: the member's object name and title, half an inch of margin on every
    // side, and whether it prints without rows.
    void setUpMatchReportForm(const QString& objectName, const QString& title, bool printsEmpty);
    // The width between the margins.
    double printWidth() const { return page.size().width() - page.leftMargin - page.rightMargin; }

protected:
    // The title band: the date and time at the left (when dated) and the report title centred, bold.
    report::Band& addTitle(bool dated, double height = 24);
    // A text field of the current row at x, width wide, in the value font.
    report::Element& addValue(report::Band& band, const QString& name, double x, double width, const QString& field,
                              report::Align align = report::Align::Right);
    report::Element& addHead(report::Band& band, const QString& name, double x, double width, const QString& text,
                             report::Align align = report::Align::Right);
    virtual void rowsChanged() {}

private:
    std::unique_ptr<report::MemoryRecords> rows_;
};

} // namespace reports
