/*
 * Builds a shared registration listing with a title, column headings, a detail row for a record
 * and a band of totals. The constructor lays out the bands once and installs lambdas that read the
 * bound data set, the title and the running sums while the report runs. prepare() must therefore
 * come before a preview: it supplies the rows and the title, and the words in that title decide
 * which columns and totals appear. The sums are zeroed at the start of a run and grow as detail
 * rows print.
 */
#include "registration/RegSummaryRep.h"

#include "data/DateText.h"
#include "platform/db/DataSet.h"
#include "platform/report/DataSetRecords.h"

#include <QLocale>

#include <algorithm>

TRegSummary* RegSummary = nullptr;

// Creates the report on first use. The destructor clears the pointer, so a later call builds a
// fresh report instead of returning a dead one.
TRegSummary* regSummary()
{
    if (RegSummary == nullptr)
        RegSummary = new TRegSummary;
    return RegSummary;
}

namespace {

using report::inches;

constexpr double rowHeight = 14;

// One table drives the headings, the detail cells and the totals, which keeps them aligned. The
// last column ends at 6.75 + 0.75 = 7.5 inches, the width given to the title. The name serves both
// as the field name and as the end of element names such as DetailAmount, which beforePrint looks
// up.
struct Column {
    const char* name;
    const char* title;
    double left, width;
    bool right;
};

// The columns, left to right, in inches.
const Column columns[] = {
    {"TROVAnumber", "TROVA #", 0.0, 0.8, false}, {"LastName", "Name, Last", 0.85, 1.4, false},
    {"FirstName", "First", 2.3, 1.1, false},     {"BQtickA", "Tkts, Adult", 3.45, 0.55, true},
    {"BQtickJ", "Junior", 4.05, 0.5, true},      {"Rtick", "Raffle", 4.6, 0.5, true},
    {"Amount", "Amt", 5.15, 0.8, true},          {"CheckNo", "Check #", 6.0, 0.7, true},
    {"Processed", "Date", 6.75, 0.75, true}};

// Leaves a margin of 1 above and below: with a rowHeight of 14 the cell starts at 1 and is 12
// high.
QRectF cell(const Column& c)
{
    return QRectF(inches(c.left), 1, inches(c.width), rowHeight - 2);
}

} // namespace

// The locale is fixed, so the text does not follow the machine's settings: 1234.5 gives $1,234.50.
QString TRegSummary::money(double amount)
{
    return QStringLiteral("$") + QLocale(QLocale::English, QLocale::UnitedStates).toString(amount, 'f', 2);
}

TRegSummary::TRegSummary(QObject* parent) : report::Report(parent)
{
    setObjectName("RegSummary");
    page.paper = report::PaperSize::Letter;
    page.orientation = report::Orientation::Portrait;
    page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = inches(0.5);
    const report::FontSpec body{QStringLiteral("Arial"), 9};

    report::Band& title = band(report::BandType::Title, 24);
    report::Element& heading = title.addExpression("QRLabel1", QRectF(0, 2, inches(7.5), 18), [this] { return reportTitle; });
    heading.font = {QStringLiteral("Arial"), 10, true};
    heading.align = report::Align::Center;

    // A title too wide for its column takes two lines ("Tkts," over "Adult"): the band holds two whole lines.
    const report::FontSpec titleFont{QStringLiteral("Arial"), 9, true};
    // The first term is 14 * 2 - 4 = 24, so the band is at least 28 high; a font with taller lines
    // raises both heights.
    const double titleHeight = std::max(rowHeight * 2 - 4, 2 * report::lineHeight(titleFont) + 0.5);
    report::Band& header = band(report::BandType::ColumnHeader, titleHeight + 4);
    header.addShape("HeaderColour", QRectF(0, 0, inches(7.5), titleHeight + 4), report::ShapeKind::Rectangle).fill =
        QColor(0xFF, 0xFF, 0x00);
    for (const Column& c : columns) {
        report::Element& label = header.addLabel(QStringLiteral("Title") + c.name, QRectF(inches(c.left), 2, inches(c.width), titleHeight), c.title);
        label.font = titleFont;
        label.wordWrap = true;
        label.align = c.right ? report::Align::Right : report::Align::Left;
    }

    report::Band& detailBand = detail(rowHeight);
    // The background of a zero amount, drawn under its text.
    report::Element& zero = detailBand.addShape("ZeroAmount", cell(columns[6]), report::ShapeKind::Rectangle);
    zero.fill = QColor(0xF0, 0xFB, 0xFF);
    zero.color = QColor(0xF0, 0xFB, 0xFF);
    for (const Column& c : columns) {
        report::Element& e = detailBand.addExpression(QStringLiteral("Detail") + c.name, cell(c), [this, name = QString::fromLatin1(c.name)] {
            const db::Field* f = registrations_->findField(name);
            // Tested before the null check, so a card payment shows "Credit" even when its CheckNo
            // is null.
            if (name == QLatin1String("CheckNo") && registrations_->fieldByName(QStringLiteral("Ccard"))->asBoolean())
                return QStringLiteral("Credit");
            if (f == nullptr || f->isNull())
                return QString();
            if (name == QLatin1String("Amount"))
                return money(f->asFloat());
            if (name == QLatin1String("Processed"))
                return shortDateText(f->asDate());
            return f->asString();
        });
        e.font = body;
        e.align = c.right ? report::Align::Right : report::Align::Left;
    }
    // Adds the row to the sums, then sets which cells show. The elements are reused for the next
    // row, so their flags are written both ways; one that was only switched off would stay off.
    detailBand.beforePrint = [this](report::Band& b, bool&) {
        const db::Field* amount = registrations_->fieldByName(QStringLiteral("Amount"));
        b.element("ZeroAmount")->enabled = !amount->isNull() && amount->asFloat() == 0.0;
        BanquetAdults += registrations_->fieldByName(QStringLiteral("BQtickA"))->asInteger();
        BanquetJuniors += registrations_->fieldByName(QStringLiteral("BQtickJ"))->asInteger();
        Raffles += registrations_->fieldByName(QStringLiteral("Rtick"))->asInteger();
        AmountSum += amount->asFloat();
        // The ticket summaries show only their tickets.
        const bool tickets = reportTitle.contains(QLatin1String("Ticket"));
        // Outside ticket summaries ZeroAmount is left alone, because its flag was just set from
        // this row's amount and must not be forced on.
        for (const char* money : {"DetailAmount", "DetailCheckNo", "DetailProcessed", "ZeroAmount"})
            if (tickets)
                b.element(QString::fromLatin1(money))->enabled = false;
            else if (qstrcmp(money, "ZeroAmount") != 0)
                b.element(QString::fromLatin1(money))->enabled = true;
        b.element("DetailRtick")->enabled = !(tickets && reportTitle.contains(QLatin1String("Banquet")));
        // The title "Reg Summary, Filtered for: Raffle Tickets" holds both words, so the two
        // banquet columns go and the raffle column stays.
        const bool raffleOnly = tickets && reportTitle.contains(QLatin1String("Raffle"));
        b.element("DetailBQtickA")->enabled = !raffleOnly;
        b.element("DetailBQtickJ")->enabled = !raffleOnly;
    };

    report::Band& summary = band(report::BandType::Summary, rowHeight + 4);
    summary.addShape("TotalsColour", QRectF(0, 0, inches(7.5), rowHeight + 4), report::ShapeKind::Rectangle).fill =
        QColor(0xC0, 0xDC, 0xC0);
    const auto total = [&summary, body](const char* name, const Column& c, std::function<QString()> text) {
        report::Element& e = summary.addExpression(name, cell(c).translated(0, 2), std::move(text));
        e.font = {body.family, body.size, true};
        e.align = c.right ? report::Align::Right : report::Align::Left;
    };
    // The indexes follow the order of the columns table, as does columns[6] for ZeroAmount; moving
    // a column there means changing them here.
    total("TotalsLabel", columns[0], [] { return QStringLiteral("TOTALS"); });
    total("People", columns[1], [this] { return QStringLiteral("%1 (People)").arg(registrations_->recordCount()); });
    total("TotalAdults", columns[3], [this] { return QString::number(BanquetAdults); });
    total("TotalJuniors", columns[4], [this] { return QString::number(BanquetJuniors); });
    total("TotalRaffles", columns[5], [this] { return QString::number(Raffles); });
    total("TotalAmount", columns[6], [this] { return money(AmountSum); });
    summary.beforePrint = [this](report::Band&, bool& print) { print = !reportTitle.contains(QLatin1String("Ticket")); };

    // Without this reset a second run of the shared report would add its rows to the sums of the
    // first.
    beforePrint = [this] {
        BanquetAdults = BanquetJuniors = Raffles = 0;
        AmountSum = 0;
    };
}

TRegSummary::~TRegSummary()
{
    if (RegSummary == this)
        RegSummary = nullptr;
}

// Keeps only a pointer to the data set, so the caller must keep it alive while the report runs.
// dataSet must be set again here, since replacing records_ destroys the object it pointed to.
void TRegSummary::prepare(db::DataSet& registrations, const QString& title)
{
    registrations_ = &registrations;
    records_ = std::make_unique<report::DataSetRecords>(registrations);
    dataSet = records_.get();
    reportTitle = title;
}
