/*
 * Lists one competitor's score cards under that competitor's name. The layout is fixed in the
 * constructor, while rowsChanged takes the name from the first row and derives the report title
 * from it. The heading reads the stored name only when it prints, so it follows the latest rows.
 */
#include "results/reports/FindListReport.h"

// Starts null; constructing a form does not set it.
TFindList* FindList = nullptr;

TFindList::TFindList(QObject* parent) : reports::ResultForm(parent)
{
    setObjectName(QStringLiteral("FindList"));
    printIfEmpty = true;
    report::Band& title = band(report::BandType::Title, 22);
    const double width = page.size().width() - page.leftMargin - page.rightMargin;
    addHead(title, QStringLiteral("QRLabel1"), 0, width, QStringLiteral("ScoreCards For:"), report::Align::Center);
    report::Band& head = band(report::BandType::ColumnHeader, 18);
    report::Element& name = head.addExpression(QStringLiteral("QRDBText1"), QRectF(0, 1, width, 14),
                                               [this] { return shooter_; });
    name.font = reports::headFont();
    name.align = report::Align::Center;
    report::Band& line = detail(14);
    const struct {
        const char* field;
        double x, width;
    } columns[] = {{"Kind", 0, 30},  {"Event", 32, 50},   {"Pistol", 84, 150}, {"Chicken", 236, 30},
                   {"Pig", 268, 30}, {"Turkey", 300, 30}, {"Ram", 332, 30},    {"Total", 364, 34}};
    // Starts at 1 because QRDBText1 is the name in the heading; the columns become QRDBText2 to
    // QRDBText9.
    int n = 1;
    for (const auto& c : columns) {
        ++n;
        // Numbers 2 to 4 are Kind, Event and Pistol, set left as text; the banks and the total are
        // set right.
        addValue(line, QStringLiteral("QRDBText%1").arg(n), c.x, c.width, QString::fromLatin1(c.field),
                 n <= 4 ? report::Align::Left : report::Align::Right);
    }
}

void TFindList::rowsChanged()
{
    // The cursor is left on the first row. Without rows the name is empty, and the title is just
    // "ScoreCards For ".
    dataSet->first();
    shooter_ = dataSet->eof() ? QString() : dataSet->text(QStringLiteral("Shooter"));
    // Named for whom it lists ("ScoreCards For Baker Bob"), as its PDF copy and saved report are: the
    // stored name without its number and colon.
    QString name = shooter_;
    // The last " (" is taken, so earlier brackets in a name survive. "Baker: Bob (12)" is cut at
    // index 10 to "Baker: Bob", and then loses its colon.
    if (const qsizetype number = name.lastIndexOf(QStringLiteral(" (")); number > 0)
        name.truncate(number);
    name.remove(QLatin1Char(':'));
    reportTitle = QStringLiteral("ScoreCards For ") + name.simplified();
}
