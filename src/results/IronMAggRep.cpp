/*
 * Lays out the Iron Man report once, in the constructor: a name line and a line of column heads
 * for each shooter, a detail band with a BB and an SB line, and a closing rule. Fields are bound
 * by name to the report's data set, so one record supplies all eight scores and the aggregate.
 * Heads and scores share the same column positions.
 */
#include "results/IronMAggRep.h"

using report::Align;

namespace {
// Score column i starts at 60 + i * 44, so the four start at 60, 104, 148 and 192 and end at 236,
// clear of the aggregate at 250.
constexpr double kindX = 24, firstScoreX = 60, scoreW = 44, aggX = 250, aggW = 70;
} // namespace

TIronMAggReport::TIronMAggReport(QObject* parent) : reports::ResultForm(parent)
{
    setObjectName(QStringLiteral("IronMAggReport"));
    reportTitle = QStringLiteral("Iron Man Aggregates");
    printIfEmpty = false;
    addTitle(true);
    report::Group& name = addGroup(QStringLiteral("ShooterGroup"), QStringLiteral("Shooter"), 16);
    // The name is an expression, not a bound field, because it passes through FormatReportName;
    // dataSet is read when the expression is evaluated, not while the layout is built.
    reports::styled(name.header->addExpression(QStringLiteral("QRLabel9"), QRectF(0, 1, 300, 14),
                                               [this] {
                                                   return reports::FormatReportName(
                                                       dataSet->text(QStringLiteral("Shooter")), true);
                                               }),
                    reports::headFont(), Align::Left, false);
    // A second group on the same Shooter expression, so the column heads change together with the
    // name line.
    report::Group& heads = addGroup(QStringLiteral("HeadGroup"), QStringLiteral("Shooter"), 16);
    int n = 0;
    for (const char* head : {"S", "R", "P", "U"}) {
        addHead(*heads.header, QStringLiteral("ScoreHead%1").arg(n + 1), firstScoreX + n * scoreW, scoreW,
                QString::fromLatin1(head));
        ++n;
    }
    addHead(*heads.header, QStringLiteral("AggHead"), aggX, aggW, QStringLiteral("Aggregate"));
    report::Band& rule = addGroupFooter(name, 4);
    rule.addShape(QStringLiteral("QRShape1"), QRectF(0, 1, printWidth(), 2), report::ShapeKind::HorizontalLine);

    report::Band& line = detail(28);
    // Each row's fields must stay in the order of the heads S, R, P, U: only the index ties a
    // score to its head.
    const struct {
        const char* kind;
        const char* fields[4];
    } lines[] = {{"BB", {"BBstanding", "BBrevolver", "BBproduction", "BBunlimited"}},
                 {"SB", {"SBstanding", "SBrevolver", "SBproduction", "SBunlimited"}}};
    for (int l = 0; l < 2; ++l) {
        // The lines start at 1 and 15 and are 12 high, so the second ends at 27, inside the 28
        // high band.
        const double y = 1 + l * 14;
        reports::styled(line.addLabel(QStringLiteral("Kind%1").arg(l + 1), QRectF(kindX, y, 30, 12),
                                      QString::fromLatin1(lines[l].kind)),
                        reports::valueFont(), Align::Left, false);
        for (int i = 0; i < 4; ++i)
            reports::styled(line.addField(QString::fromLatin1(lines[l].fields[i]),
                                          QRectF(firstScoreX + i * scoreW, y, scoreW, 12),
                                          QString::fromLatin1(lines[l].fields[i])),
                            reports::valueFont(), Align::Right, false);
    }
    // The 15 is the top of the second line (1 + 1 * 14) and has to follow it if the line spacing
    // changes.
    reports::styled(line.addField(QStringLiteral("AggScore"), QRectF(aggX, 15, aggW, 12), QStringLiteral("AggScore")),
                    reports::valueFont(), Align::Right, false);
}
