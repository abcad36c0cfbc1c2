/*
 * Lays out the class changes list from a local column table, one head and one value per entry. The
 * "CO" pair is remembered during that walk so that setConverted can switch it on or off later,
 * before the form is printed.
 */
#include "results/reports/ClassChangeReport.h"

using report::Align;

TClChangeReportForm::TClChangeReportForm(QObject* parent) : reports::ResultForm(parent)
{
    setObjectName(QStringLiteral("ClChangeReportForm"));
    reportTitle = QStringLiteral("Class Changes");
    printIfEmpty = false;
    addTitle(false);
    report::Band& heads = band(report::BandType::ColumnHeader, 18);
    heads.frameBottom = true;
    report::Band& line = detail(14);
    const struct {
        const char* head;
        const char* field;
        double x, width;
        Align align;
    } columns[] = {
        {"Shooter", "Shooter", 0, 170, Align::Left}, {"Kind", "Kind", 172, 34, Align::Left},
        {"Event", "Event", 208, 44, Align::Left},    {"Class", "Class", 254, 40, Align::Left},
        {"Score", "Total", 296, 36, Align::Right},   {"CO", "Converted", 334, 36, Align::Right},
        {"Notes", "Notes", 376, 164, Align::Left},
    };
    int n = 0;
    // The running number names the elements, so moving an entry renames those after it. "CO" is
    // the sixth, which agrees with the member names QRLabel6 and QRDBText6.
    for (const auto& c : columns) {
        ++n;
        report::Element& head = addHead(heads, QStringLiteral("QRLabel%1").arg(n), c.x, c.width,
                                        QString::fromLatin1(c.head), c.align);
        report::Element& value = addValue(line, QStringLiteral("QRDBText%1").arg(n), c.x, c.width,
                                          QString::fromLatin1(c.field), c.align);
        // Found by its head text, not its position: if the head is renamed here, both pointers
        // stay null and setConverted fails.
        if (QLatin1String(c.head) == QLatin1String("CO")) {
            QRLabel6 = &head;
            QRDBText6 = &value;
        }
    }
}

void TClChangeReportForm::setConverted(bool on)
{
    // Positions are fixed, so switching the column off leaves its space from 334 to 370 blank and
    // Notes stays at 376.
    QRLabel6->enabled = on;
    QRDBText6->enabled = on;
}
