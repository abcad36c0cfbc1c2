/*
 * Builds the aggregate forms from one static table. The constructor finds the row for its kind,
 * sets up a Kind group or a plain column header, then walks the row's columns to add a head and a
 * value for each. The predicates kept in the table are not run at that point: they are called
 * while printing, on the form's current row, to decide where a "*" goes. The air pistol column is
 * blanked at print time too, its value and its head by separate handlers.
 */
#include "results/reports/AggregateReport.h"

#include <algorithm>
#include <cmath>

using report::Align;
using report::RecordSource;

namespace reports {

namespace {

// The field name is copied into a QString, so the predicate does not depend on the pointer passed
// in. With when = false the test is turned round: the Standing form marks "US" by flag("UsedUSIS",
// false) and "USIS" by flag("UsedUSIS"), so at most one of the two gets the star on a row.
std::function<bool(const RecordSource&)> flag(const char* field, bool when = true)
{
    const QString name = QString::fromLatin1(field);
    return [name, when](const RecordSource& rows) { return rows.value(name).toBool() == when; };
}

// For a score that counts on every row; an empty value still gets no star, as the print handler
// tests for that itself.
std::function<bool(const RecordSource&)> always()
{
    return [](const RecordSource&) { return true; };
}

AggregateColumn column(const char* field, const char* head, std::function<bool(const RecordSource&)> used = {},
                       bool airPistolOnly = false)
{
    return {QString::fromLatin1(field), QString::fromLatin1(head), std::move(used), airPistolOnly};
}

} // namespace

const QList<AggregateReportRow>& aggregateReports()
{
    // Built at the first call and kept until the program ends, so references to its rows stay
    // valid. The constructor counts on finding a row for its kind, so a new AggregateKind needs
    // one here.
    static const QList<AggregateReportRow> table{
        {AggregateKind::ThreeGun,
         "AggReport",
         true,
         {column("Standing", "S", flag("UsedS3")), column("Revolver", "R", flag("UsedR3")),
          column("Production", "P", flag("UsedP3")), column("Unlimited", "U", flag("UsedU3")),
          column("US", "US", flag("UsedUS3")), column("APUSIS", "USIS", flag("UsedUSIS"), true),
          column("Gun3", "Aggregate")}},
        {AggregateKind::FourGun,
         "Agg4Report",
         true,
         {column("Standing", "S", flag("UsedS4")), column("Revolver", "R", flag("UsedR4")),
          column("Production", "P", flag("UsedP4")), column("Unlimited", "U", flag("UsedU4")),
          column("US", "US", flag("UsedUS4")), column("Gun4", "Aggregate")}},
        {AggregateKind::Standing,
         "STAggReport",
         true,
         {column("Standing", "S", always()), column("US", "US", flag("UsedUSIS", false)),
          column("APUSIS", "USIS", flag("UsedUSIS"), true), column("StAgg", "Aggregate")}},
        {AggregateKind::HalfScale,
         "HSAggsRpt",
         false,
         {column("UHS", "UHS"), column("UHSAS", "UASHS"), column("HsAgg", "Aggregate")}},
        {AggregateKind::FifthScale,
         "FSAggsRpt",
         false,
         {column("UFS", "UFS"), column("UFSAS", "UASFS"), column("UFAgg", "Aggregate")}},
        {AggregateKind::FieldPistol,
         "FPAggsRpt",
         false,
         {column("FPP", "Production"), column("FPAS", "PAS"), column("FP2gun", "Aggregate")}},
    };
    return table;
}

} // namespace reports

namespace {

bool airPistol(const RecordSource& rows)
{
    return rows.text(QStringLiteral("Kind")) == QLatin1String("AP");
}

} // namespace

TAggregateForm::TAggregateForm(AggregateKind kind, QObject* parent) : reports::ResultForm(parent), kind_(kind)
{
    const reports::AggregateReportRow* row = nullptr;
    for (const reports::AggregateReportRow& r : reports::aggregateReports())
        if (r.kind == kind)
            row = &r;
    setObjectName(row->objectName);
    printIfEmpty = true;
    addTitle(true);

    report::Band* heads = nullptr;
    if (row->kindGroup) {
        report::Group& group = addGroup(QStringLiteral("KindGroup"), QStringLiteral("Kind"), 34);
        addValue(*group.header, QStringLiteral("KindText"), 0, 200, QStringLiteral("Kind"), Align::Left)
            .font = reports::headFont();
        heads = group.header;
        if (kind != AggregateKind::Standing)
            addGroupFooter(group, 1);
    } else {
        heads = &band(report::BandType::ColumnHeader, 18);
    }
    // The Kind group's header has the Kind text above the heads, so they start 17 down; the plain
    // header is 18 high and holds the heads alone.
    const double top = row->kindGroup ? 17 : 1;

    report::Band& line = detail(14);
    reports::styled(line.addExpression(
                        QStringLiteral("NameText"), QRectF(0, 1, 200, 12),
                        [this] { return reports::FormatReportName(dataSet->text(QStringLiteral("Shooter")), true); }),
                    reports::valueFont(), Align::Left, true);
    // A form of many columns narrows them to fit the page, but never below its head: a bold
    // "Aggregate" in a narrow column would run into the head before it.
    const double narrowest = row->columns.size() > 4 ? 40 : 70;
    double x = 210;
    int n = 0;
    for (const reports::AggregateColumn& c : row->columns) {
        ++n;
        // A head 51.3 wide is rounded up to 52 and gets 2 more: 54 in the seven-column form, but
        // 70 in a form of three or four columns, where the minimum is larger.
        const double width = std::max(narrowest, std::ceil(report::textWidth(reports::headFont(), c.head)) + 2);
        report::Element& head = addHead(*heads, QStringLiteral("QRLabelHead%1").arg(n), x, width, c.head);
        head.rect.moveTop(top);
        report::Element& value = addValue(line, QStringLiteral("QRDBText%1").arg(n), x, width, c.field);
        const reports::AggregateColumn column = c;
        // The air pistol test comes first, so a blanked score gets no star. A column without a
        // predicate, such as the aggregate, is left as it is. A score of 78 under "S" in the
        // three-gun form prints as "78*" when UsedS3 is true.
        value.onPrint = [this, column](QString& text) {
            if (column.airPistolOnly && !airPistol(*dataSet))
                text.clear();
            else if (column.used && column.used(*dataSet) && !text.isEmpty())
                text += QLatin1Char('*');
        };
        if (c.airPistolOnly) {
            report::Element* airHead = &head;
            const QString headText = c.head;
            // The header has one such handler, and a second assignment would replace it, so a form
            // can have only one airPistolOnly column. The text is set both ways because the same
            // band prints again for later Kinds: a head cleared for one Kind has to come back for
            // "AP".
            heads->beforePrint = [this, airHead, headText](report::Band&, bool&) {
                airHead->text = airPistol(*dataSet) ? headText : QString();
            };
        }
        x += width + 4;
    }
}
