/*
 * Lays out a high list: a header per Kind with the column heads, and a line per winner. The three
 * lists share this constructor and pass it only their object name and title, so a layout change
 * here reaches all of them.
 */
#include "results/reports/IMLrep.h"

#include "results/reports/IMWrupDetail.h"

using report::Align;

THighListForm::THighListForm(const QString& objectName, const QString& title, QObject* parent)
    : reports::ResultForm(parent)
{
    setUpMatchReportForm(objectName, title, false);
    addTitle(true);
    report::Group& kind = addGroup(QStringLiteral("KindGroup"), QStringLiteral("Kind"), 32);
    addValue(*kind.header, QStringLiteral("QRDBText1"), 0, 120, QStringLiteral("Kind"), Align::Left)
        .font = reports::headFont();
    // The Kind text fills the upper half of the 32-high header, so the heads are moved down to 16.
    // The event column has no head.
    for (auto [name, x, w, text, align] : {std::tuple{"QRLabel1", 60.0, 40.0, "Class", Align::Left},
                                           std::tuple{"QRLabel2", 104.0, 180.0, "Name", Align::Left},
                                           std::tuple{"QRLabel3", 290.0, 40.0, "Score", Align::Right}})
        addHead(*kind.header, QString::fromLatin1(name), x, w, QString::fromLatin1(text), align).rect.moveTop(16);
    report::Band& line = detail(14);
    // Set right so that the event ends at 54, just before the class at 60.
    addValue(line, QStringLiteral("QRDBText2"), 0, 54, QStringLiteral("Event"), Align::Right);
    addValue(line, QStringLiteral("QRDBText3"), 60, 40, QStringLiteral("Class"), Align::Left);
    // The name is worked out as the line prints, from the current row, by the same function as in
    // the standings list, so a winner reads alike in both.
    QRLabel4 = &reports::styled(line.addExpression(QStringLiteral("QRLabel4"), QRectF(104, 1, 180, 12),
                                                   [this] { return reports::nameWithNra(*dataSet); }),
                                reports::valueFont(), Align::Left, true);
    addValue(line, QStringLiteral("QRDBText4"), 290, 40, QStringLiteral("Total"));
}
