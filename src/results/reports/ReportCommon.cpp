/*
 * Holds the groundwork of the result forms. Rows go from a query through readRows() and copyRows()
 * into a MemoryRecords, which setRows() hands to a form to own and print from. The query can then
 * be closed or moved without touching the report. The form helpers add bands and elements in
 * shared fonts and return references, so that a form can adjust a single element after making it.
 */
#include "results/reports/ReportCommon.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"

namespace reports {

QString FormatReportName(const QString& stored, bool nraMark)
{
    // Read in place: a list prints thousands of names, and each part copied out would be a text made.
    const qsizetype paren = stored.indexOf(QLatin1Char('('));
    // The view points into stored and copies nothing. For "Smith: John (12 NRA)" it covers "Smith:
    // John", which the colon then splits into last and first name.
    const QStringView name = QStringView(stored).left(paren < 0 ? stored.size() : paren).trimmed();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    QString printed;
    if (colon >= 0) {
        const QStringView last = name.left(colon).trimmed();
        const QStringView first = name.mid(colon + 1).trimmed();
        if (first.isEmpty()) {
            printed = last.toString();
        } else {
            printed.reserve(first.size() + 1 + last.size());
            printed.append(first).append(QLatin1Char(' ')).append(last);
        }
    } else {
        // Equal sizes mean that nothing was cut or trimmed, so the stored string is shared instead
        // of built again.
        printed = name.size() == stored.size() ? stored : name.toString();
    }
    // The mark is looked for in stored, because the bracket has been cut from name. The blank
    // before NRA is part of the test: "(12 NRA)" matches and "(NRA)" does not.
    if (nraMark && stored.contains(QLatin1String(" NRA)")))
        printed += QLatin1String(" (NRA)");
    return printed;
}

std::unique_ptr<report::MemoryRecords> copyRows(db::DataSet& dataSet, const QHash<QString, QVariant>& overrides)
{
    QStringList names;
    std::vector<int> places;
    QHash<int, QVariant> fixed;
    // names and places are filled in step, so entry i of both is the same field, and fixed is
    // keyed by that i. An override must match the field name in exact case; one that names no
    // field has no effect.
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        names << dataSet.field(i)->fieldName();
        places.push_back(dataSet.fieldPlace(i));
        if (const auto o = overrides.constFind(names.back()); o != overrides.constEnd())
            fixed.insert(i, *o);
    }
    // The records' values are shared with the data set, not copied value by value: a list of thousands
    // of cards is read once. The cursor goes over the rows as a copy row by row takes it: a record being
    // edited is posted first, and it ends past the last.
    dataSet.first();
    std::vector<QVariantList> records = dataSet.visibleRecords();
    while (!dataSet.eof())
        dataSet.next();
    return std::make_unique<report::MemoryRecords>(std::move(names), std::move(places), std::move(fixed),
                                                   std::move(records));
}

// Whatever the query had open before is lost. The rows stay usable after the last close because
// they hold the record values themselves.
std::unique_ptr<report::MemoryRecords> readRows(db::Query& query, const QString& sql,
                                                const QHash<QString, QVariant>& overrides)
{
    query.close();
    query.setSql(sql);
    query.open();
    auto rows = copyRows(query, overrides);
    query.close();
    return rows;
}

report::FontSpec valueFont()
{
    report::FontSpec f;
    f.size = 9;
    return f;
}

report::FontSpec headFont()
{
    report::FontSpec f;
    f.size = 10;
    f.bold = true;
    return f;
}

ResultForm::ResultForm(QObject* parent) : report::Report(parent)
{
    page.paper = report::PaperSize::Letter;
    page.orientation = report::Orientation::Portrait;
    page.copies = 1;
    page.duplex = false;
}

// The form owns the rows and dataSet only points at them, so it must be set again whenever rows_
// changes, and before rowsChanged(), whose overrides read through it. The former rows are
// destroyed here, and a pointer got earlier from rows() goes with them.
void ResultForm::setRows(std::unique_ptr<report::MemoryRecords> rows)
{
    rows_ = std::move(rows);
    dataSet = rows_.get();
    rowsChanged();
}

void ResultForm::show()
{
    page.duplex = false;
    preview();
}

// A derived constructor calls this before it asks for printWidth(), since the margins set here
// decide that width.
void ResultForm::setUpMatchReportForm(const QString& objectName, const QString& title, bool printsEmpty)
{
    setObjectName(objectName);
    reportTitle = title;
    printIfEmpty = printsEmpty;
    page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = report::inches(0.5);
}

report::Band& ResultForm::addTitle(bool dated, double height)
{
    report::Band& title = band(report::BandType::Title, height);
    // The width is read once, so margins changed afterwards do not move the caption. Leaving 120
    // free on both sides keeps the caption centred on the page and clear of the date, which is 110
    // wide.
    const double width = page.size().width() - page.leftMargin - page.rightMargin;
    if (dated) {
        report::Element& when = title.addSystemData(QStringLiteral("QRSysData1"), QRectF(0, 2, 110, 14),
                                                    report::SystemKind::DateTime);
        when.font = valueFont();
    }
    report::Element& caption = title.addSystemData(QStringLiteral("QRSysData2"), QRectF(120, 2, width - 240, 16),
                                                   report::SystemKind::ReportTitle);
    caption.font = headFont();
    caption.align = report::Align::Center;
    return title;
}

// Wrapping and stretching are switched together: a growing element needs both, one to break the
// text and the other to make room for the lines. Returning the element lets the call wrap the one
// that adds it.
report::Element& styled(report::Element& element, const report::FontSpec& font, report::Align align, bool grows)
{
    element.font = font;
    element.align = align;
    element.wordWrap = grows;
    element.stretch = grows;
    return element;
}

// A value grows, so a long name or note wraps within its column instead of being cut; a head made
// by addHead() keeps to one line.
report::Element& ResultForm::addValue(report::Band& band, const QString& name, double x, double width,
                                      const QString& field, report::Align align)
{
    return styled(band.addField(name, QRectF(x, 1, width, 12), field), valueFont(), align, true);
}

report::Element& ResultForm::addHead(report::Band& band, const QString& name, double x, double width,
                                     const QString& text, report::Align align)
{
    return styled(band.addLabel(name, QRectF(x, 1, width, 14), text), headFont(), align, false);
}

} // namespace reports
