#include "registration/CardLabelRep.h"

#include "data/DateText.h"
#include "data/ShooterName.h"
#include "platform/db/Query.h"
#include "registration/work/FilterTexts.h"

TCardLabels* CardLabels = nullptr;

using report::inches;

namespace {

QString cut(const db::DataSet& row, const char* field, int length)
{
    return row.fieldByName(QString::fromLatin1(field))->asString().left(length);
}

} // namespace

TCardLabels::TCardLabels(db::Database* database, QObject* parent) : report::Report(parent)
{
    setObjectName("CardLabels");
    CardLabels = this;
    reportTitle = QStringLiteral("Score Card Labels");
    Cards = new db::Query(database, this);
    Cards->setObjectName("Cards");
    Cards->setSql("Select * from Relays order by LastName ASC, FirstName ASC;");
    regfilters::addShownDate(*Cards);
    records_ = std::make_unique<report::DataSetRecords>(*Cards);
    dataSet = records_.get();
    printIfEmpty = true;

    page.paper = report::PaperSize::Custom;
    page.orientation = report::Orientation::Portrait;
    page.columns = 3;
    page.topMargin = inches(0.6);
    page.bottomMargin = inches(0.2);
    page.leftMargin = inches(0.3);
    page.rightMargin = inches(0.3);
    page.paperLength = inches(11);
    page.paperWidth = inches(8.3);
    page.columnSpace = inches(0.38);

    beforePrint = [this] { QuickRepBeforePrint(); };

    report::Band& label = detail(inches(LabelHeight));
    label.name = QStringLiteral("DetailBand1");
    // Empty slots give no label and leave no gap.
    label.beforePrint = [this](report::Band&, bool& print) {
        print = !Cards->fieldByName("TROVAnumber")->asString().trimmed().isEmpty();
    };
    const report::FontSpec font{"Arial", 8};
    const double h = inches(0.17);
    // Every text stays inside its box: the number, the relay, the position, the day, the start time and
    // the line with the postal code are drawn smaller until they fit whole; the name, the street and the
    // city down to a size still read at arm's length, then cut at the box's edge.
    auto fitted = [&](report::Element& e, double minFontSize = 0) -> report::Element& {
        e.font = font;
        e.fit = report::Element::Fit::Shrink;
        e.minFontSize = minFontSize;
        return e;
    };
    auto text = [&](const QString& name, double left, double top, double width, std::function<QString()> value,
                    report::Align align = report::Align::Left, double minFontSize = 0) -> report::Element& {
        report::Element& e = label.addExpression(name, QRectF(inches(left), inches(top), inches(width), h), std::move(value));
        e.align = align;
        return fitted(e, minFontSize);
    };
    const double readable = 6;
    const db::DataSet& row = *Cards;
    const report::FontSpec smallestName{"Arial", readable, true};
    text("QRExpr1", 0, 0.03, 1.25, [&row, smallestName] { return labelName(row, smallestName, inches(1.25)); },
         report::Align::Left, readable)
        .font.bold = true;
    text("QRDBText1", 1.25, 0.03, 0.72, [&row] { return row.fieldByName("TROVAnumber")->asString(); }, report::Align::Right);
    text("QRDBText2", 0, 0.21, 2.3, [&row] { return row.fieldByName("Address")->asString(); }, report::Align::Left, readable);
    text("QRExpr2", 0, 0.40, 2.3, [&row] { return cut(row, "City", 45) + ", " + cut(row, "State", 45); },
         report::Align::Left, readable);
    text("QRExpr3", 0, 0.57, 2.3, [&row] {
        const QString country = row.fieldByName("Country")->asString();
        return country.isEmpty() ? cut(row, "Zip", 10) : country.left(40) + "    " + cut(row, "Zip", 10);
    }); // drawn as small as it takes: the postal code stays whole
    text("QRDBText3", 0, 0.76, 0.3, [&row] { return row.fieldByName("Kind")->asString(); });
    fitted(label.addLabel("QRLabel1", QRectF(inches(0.33), inches(0.76), inches(0.11), h), "R:"));
    text("QRDBText4", 0.44, 0.76, 0.26, [&row] { return row.fieldByName("Relay")->asString(); });
    fitted(label.addLabel("QRLabel2", QRectF(inches(0.75), inches(0.76), inches(0.1), h), "P:"));
    text("QRDBText5", 0.85, 0.76, 0.26, [&row] { return row.fieldByName("Position")->asString(); });
    text("QRDBText6", 1.125, 0.76, 0.6, [this, &row] { return labelDate(row); });
    text("QRDBText7", 1.74, 0.76, 0.24, [&row] { return row.fieldByName("Time")->asString(); }, report::Align::Right);
}

TCardLabels::~TCardLabels()
{
    dataSet = nullptr;
    if (CardLabels == this)
        CardLabels = nullptr;
}

QString TCardLabels::labelName(const db::DataSet& row, const report::FontSpec& smallest, double width)
{
    const QString suffix = QStringLiteral("  ") + cut(row, "Suffix", 5);
    const auto joined = [&suffix](const QString& last, const QString& first) {
        return last + QStringLiteral(", ") + first + suffix;
    };
    const auto [last, first] = shooters::fitNameParts(cut(row, "LastName", 30), cut(row, "FirstName", 30),
                                                      [&](const QString& l, const QString& f) {
                                                          return report::textWidth(smallest, joined(l, f)) <= width;
                                                      });
    return joined(last, first);
}

QString TCardLabels::labelDate(const db::DataSet& row)
{
    // Labels of one day follow each other: the text made last is asked for again and again.
    const QString stored = row.fieldByName("Date")->asString();
    if (stored == lastDate_.first)
        return lastDate_.second;
    // Every label of the sheet takes the same form, the locale's short date with its year in full; one
    // too long for its box is drawn smaller, never written another way.
    const QDate date = parseDateText(stored);
    const QString shown = date.isValid() ? shortDateText(date) : regfilters::shownText(row, "Date");
    lastDate_ = {stored, shown};
    return shown;
}

bool TCardLabels::FilterWildcard(db::DataSet& row) const
{
    return filterAccepts(FilterRuleUsed, FilterValue, regfilters::shownText(row, FilterField));
}

void TCardLabels::QuickRepBeforePrint()
{
    Cards->close();
    const QString where = WherePart.trimmed();
    Cards->setSql("Select * from Relays " + (where.isEmpty() ? QString() : where + ' ') + "order by LastName ASC, FirstName ASC;");
    if (FilterOn) {
        Cards->setFilter(FilterText);
        if (UseWildcard)
            Cards->setOnFilterRecord([this](db::DataSet& row) { return FilterWildcard(row); });
        else
            Cards->setOnFilterRecord({});
        Cards->setFiltered(true);
    } else {
        Cards->setFiltered(false);
        Cards->setFilter({});
        Cards->setOnFilterRecord({});
    }
    Cards->open();
}

void TCardLabels::previewLabels()
{
    struct CloseAfter {
        db::Query* q;
        ~CloseAfter() { q->close(); }
    } closeAfter{Cards};
    previewModal();
}
