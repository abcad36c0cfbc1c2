/*
 * Prints the standings with the event and class shown only where they change. Before each line the
 * detail band's handler compares the row with LastEvent and LastClass and puts what is to be shown
 * in eventText_ and classText_, which the two expressions then read. The form and the Kind header
 * both reset the remembered values, so a new run or a new Kind starts by printing both. Two
 * helpers here, for the shoot-off text and the printed name, are shared through the header.
 */
#include "results/reports/IMWrupDetail.h"

using report::Align;

namespace reports {

QString shootOffText(const QString& stored)
{
    // Only an empty text or exactly "0" counts as no shoot-off: "12" gives "+ 12", and even "00"
    // gives "+ 00".
    if (stored.isEmpty() || stored == QLatin1String("0"))
        return {};
    return QStringLiteral("+ ") + stored;
}

QString nameWithNra(const report::RecordSource& row)
{
    QString name = FormatReportName(row.text(QStringLiteral("Shooter")));
    if (row.value(QStringLiteral("NRAmember")).toBool())
        name += QStringLiteral(" (NRA)");
    return name;
}

} // namespace reports

namespace {
// Heads and values use the same figures, so a column is moved in one place. Each starts a little
// after the one before ends: the name runs from 98 to 248 and the pistol starts at 250. The last,
// notes, ends at 540.
constexpr double eventX = 0, eventW = 40, dashX = 44, dashW = 14, classX = 60, classW = 34, nameX = 98, nameW = 150,
                 pistolX = 250, pistolW = 110, totalX = 362, totalW = 34, soX = 400, soW = 40, notesX = 444,
                 notesW = 96;
} // namespace

TIMWDetail::TIMWDetail(QObject* parent) : reports::ResultForm(parent)
{
    setUpMatchReportForm(QStringLiteral("IMWDetail"), QStringLiteral("Match Standings"), true);
    // Without this a second generation would start with the last event of the first, and could
    // leave its opening event or class blank.
    beforePrint = [this] {
        LastEvent.clear();
        LastClass.clear();
    };

    report::Group& kind = addGroup(QStringLiteral("KindGroup"), QStringLiteral("Kind"), 18);
    report::FontSpec kindFont = reports::headFont();
    kindFont.underline = true;
    addValue(*kind.header, QStringLiteral("QRDBText4"), 0, 200, QStringLiteral("Kind"), Align::Left).font = kindFont;
    // An empty LastEvent also tells the detail handler that no event came before under this Kind,
    // which keeps the rule off its first line.
    kind.header->beforePrint = [this](report::Band&, bool&) {
        LastEvent.clear();
        LastClass.clear();
    };

    // The grouping function is empty, so no field of the rows is named for this group to follow.
    report::Group& heads = addGroup(QStringLiteral("HeadGroup"), std::function<QString()>(), 16);
    addHead(*heads.header, QStringLiteral("QRLabel3"), classX, classW, QStringLiteral("Class"), Align::Left);
    addHead(*heads.header, QStringLiteral("QRLabel4"), nameX, nameW, QStringLiteral("Name"), Align::Left);
    addHead(*heads.header, QStringLiteral("QRLabel5"), pistolX, pistolW, QStringLiteral("Gun/Caliber"), Align::Left);
    addHead(*heads.header, QStringLiteral("QRLabel7"), totalX, totalW, QStringLiteral("Score"));
    addHead(*heads.header, QStringLiteral("QRLabel8"), notesX, notesW, QStringLiteral("Notes"), Align::Left);
    addGroupFooter(heads, 9).name = QStringLiteral("KindFooter");

    DetailBand = &detail(14);
    report::Band& line = *DetailBand;
    // Where the event changes it prints, with a rule above when an event of this Kind came before.
    line.beforePrint = [this](report::Band& band, bool&) {
        const QString event = dataSet->text(QStringLiteral("Event"));
        const QString cls = dataSet->text(QStringLiteral("Class"));
        // The band is reused for every row, so the rule and the texts of the row before must be
        // taken back first.
        band.frameTop = false;
        eventText_.clear();
        if (event != LastEvent) {
            band.frameTop = !LastEvent.isEmpty();
            eventText_ = event;
            LastEvent = event;
            // Forces the class to print again under a new event, even when it is the same as on
            // the line above.
            LastClass.clear();
        }
        classText_.clear();
        if (cls != LastClass) {
            classText_ = cls;
            LastClass = cls;
        }
    };
    // The texts are called while printing, after this constructor has returned; they capture only
    // the form, while the helper's own references are used just during construction.
    auto expression = [&](const char* name, double x, double w, std::function<QString()> text, Align align) {
        reports::styled(line.addExpression(QString::fromLatin1(name), QRectF(x, 1, w, 12), std::move(text)),
                        reports::valueFont(), align, false);
    };
    expression(
        "QRDBText1", eventX, eventW, [this] { return eventText_; }, Align::Right);
    // A non-sanctioned event's name is longer than the column: it goes over lines between its words, and
    // a word still too wide is drawn smaller, then cut at its end.
    report::Element& eventText = *line.element(QStringLiteral("QRDBText1"));
    eventText.wordWrap = eventText.stretch = true;
    eventText.fit = report::Element::Fit::Shrink;
    eventText.minFontSize = 6;
    reports::styled(line.addLabel(QStringLiteral("QRLabel1"), QRectF(dashX, 1, dashW, 12), QStringLiteral("--")),
                    reports::valueFont(), Align::Center, false);
    expression(
        "QRDBText2", classX, classW, [this] { return classText_; }, Align::Left);
    reports::styled(line.addExpression(QStringLiteral("QRLabel59"), QRectF(nameX, 1, nameW, 12),
                                       [this] { return reports::nameWithNra(*dataSet); }),
                    reports::valueFont(), Align::Left, true);
    addValue(line, QStringLiteral("QRDBText5"), pistolX, pistolW, QStringLiteral("Pistol"), Align::Left);
    addValue(line, QStringLiteral("QRDBText6"), totalX, totalW, QStringLiteral("Total"));
    expression(
        "QRDBText3", soX, soW, [this] { return reports::shootOffText(dataSet->text(QStringLiteral("ShootOff"))); },
        Align::Left);
    addValue(line, QStringLiteral("QRDBText7"), notesX, notesW, QStringLiteral("Notes"), Align::Left);
}
