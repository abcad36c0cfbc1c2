/*
 * Prints a two-line block for each competitor: Big Bore scores above, Small Bore scores and the
 * aggregate below, with the name and column heads over them and a rule after. One table gives the
 * head and both fields of each column, and a running x places them, so the aggregate follows the
 * last column shown.
 */
#include "results/reports/IronMAggRep.h"

using report::Align;

TIronMAggReport::TIronMAggReport(QObject* parent) : reports::ResultForm(parent)
{
    setObjectName(QStringLiteral("IronMAggReport"));
    printIfEmpty = true;
    addTitle(true);
    const double width = page.size().width() - page.leftMargin - page.rightMargin;

    // Both groups follow Shooter, so they change together: the first prints the name, the second
    // the column heads and the closing rule.
    report::Group& name = addGroup(QStringLiteral("QRGroup1"), QStringLiteral("Shooter"), 16);
    reports::styled(name.header->addExpression(
                        QStringLiteral("QRLabel9"), QRectF(0, 1, 300, 14),
                        [this] { return reports::FormatReportName(dataSet->text(QStringLiteral("Shooter")), true); }),
                    reports::headFont(), Align::Left, true);
    report::Group& heads = addGroup(QStringLiteral("QRGroup2"), QStringLiteral("Shooter"), 16);

    // The Big Bore line, then the Small Bore line with the aggregate; "US" is designed in but never shown.
    const double columnWidth = 50;
    const double first = 60;
    const struct {
        const char* head;
        const char* bb;
        const char* sb;
    } columns[] = {{"S", "BBstanding", "SBstanding"},
                   {"R", "BBrevolver", "SBrevolver"},
                   {"P", "BBproduction", "SBproduction"},
                   {"U", "BBunlimited", "SBunlimited"},
                   {"US", "BBUS", "SBUS"}};
    // High enough for two lines, at 1 and at 14; whatever belongs to the Small Bore line is moved
    // to 14.
    report::Band& line = detail(28);
    reports::styled(line.addLabel(QStringLiteral("QRLabel10"), QRectF(0, 1, 40, 12), QStringLiteral("BB")),
                    reports::valueFont(), Align::Left, false);
    reports::styled(line.addLabel(QStringLiteral("QRLabel11"), QRectF(0, 14, 40, 12), QStringLiteral("SB")),
                    reports::valueFont(), Align::Left, false);
    int n = 0;
    double x = first;
    for (const auto& c : columns) {
        ++n;
        // The "US" elements are still made, only disabled, so the numbering stays whole.
        const bool shown = QLatin1String(c.head) != QLatin1String("US");
        addHead(*heads.header, QStringLiteral("QRLabel%1").arg(n), x, columnWidth, QString::fromLatin1(c.head))
            .enabled = shown;
        // Odd numbers are Big Bore and even ones Small Bore: "P", the third column, has QRDBText5
        // and QRDBText6. Five columns use up 1 to 10, which leaves 11 for the aggregate.
        addValue(line, QStringLiteral("QRDBText%1").arg(2 * n - 1), x, columnWidth, QString::fromLatin1(c.bb))
            .enabled = shown;
        report::Element& sb = addValue(line, QStringLiteral("QRDBText%1").arg(2 * n), x, columnWidth,
                                       QString::fromLatin1(c.sb));
        sb.rect.moveTop(14);
        sb.enabled = shown;
        // A hidden column takes no room. The shown ones start at 60, 114, 168 and 222, so "US" and
        // the aggregate both get 276.
        if (shown)
            x += columnWidth + 4;
    }
    addHead(*heads.header, QStringLiteral("QRLabel6"), x, 70, QStringLiteral("Aggregate"));
    addValue(line, QStringLiteral("QRDBText11"), x, 70, QStringLiteral("AggScore")).rect.moveTop(14);

    // The footer belongs to the inner group, so the rule comes after each competitor, across the
    // full width between the margins.
    report::Band& rule = addGroupFooter(heads, 6);
    rule.addShape(QStringLiteral("QRShape1"), QRectF(0, 2, width, 1), report::ShapeKind::HorizontalLine);
}
