#include "registration/MailListRep.h"

#include "data/MatchData.h"
#include "data/ShooterName.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/DataSetRecords.h"
#include "registration/RpageSetup.h"

#include <algorithm>
#include <memory>
#include <vector>

TMailList* MailList = nullptr;

TMailList* mailList()
{
    if (MailList == nullptr)
        MailList = new TMailList;
    return MailList;
}

namespace mailing {

namespace {

QString text(const db::DataSet& row, const char* name)
{
    return row.fieldByName(QString::fromLatin1(name))->asString();
}

} // namespace

QStringList addressLines(const QString& address)
{
    QStringList lines = QString(address).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines;
}

QStringList labelLines(const db::DataSet& row, int countryCut)
{
    const QString country = text(row, "Country");
    const QString zip = text(row, "Zip").left(10);
    QStringList address = addressLines(text(row, "Address"));
    if (address.size() > 2)
        address = QStringList{address.first(), address.mid(1).join(QStringLiteral(", "))};
    if (address.isEmpty())
        address << QString();
    return QStringList{text(row, "FirstName").left(30) + QLatin1Char(' ') + text(row, "LastName").left(40) +
                       QLatin1Char(' ') + text(row, "Suffix").left(4)}
           + address
           + QStringList{text(row, "City").left(30) + QStringLiteral(", ") + text(row, "State").left(20),
                         country.isEmpty() ? zip : country.left(countryCut) + QStringLiteral("  ") + zip};
}

bool cardNamesEntry(const QString& cardNumber, const QString& cardShooter, const QString& number,
                    const QString& lastName, const QString& firstName, const QString& suffix)
{
    if (!number.isEmpty() && cardNumber.compare(number, Qt::CaseInsensitive) == 0)
        return true;
    if (lastName.isEmpty() || firstName.isEmpty())
        return false;
    // A card posted for these names holds the text built from them and its number (a long name cut to
    // keep the number whole).
    for (const bool nra : {false, true})
        if (cardShooter.compare(shooters::ShooterDisplayName(lastName, firstName, suffix, cardNumber, nra),
                                Qt::CaseInsensitive) == 0)
            return true;
    // The name part of a card's Shooter text; what follows it is the number in parentheses, or nothing
    // where the text was cut to the column.
    const QString name = suffix.isEmpty() ? lastName + QStringLiteral(": ") + firstName
                                          : lastName + QStringLiteral(", ") + suffix + QStringLiteral(": ") + firstName;
    if (!cardShooter.startsWith(name, Qt::CaseInsensitive))
        return false;
    return cardShooter.size() == name.size() || cardShooter.at(name.size()) == QLatin1Char(' ');
}

void addLabelLines(report::Band& band, const std::function<QStringList()>& lines)
{
    static const double designTops[] = {0.0625, 0.28125, 0.5, 0.7083};
    constexpr int mostLines = 5;
    constexpr double lineBox = 13;
    auto shown = std::make_shared<QStringList>();
    std::vector<report::Element*> elements;
    for (int i = 0; i < mostLines; ++i) {
        report::Element& e = band.addExpression(QStringLiteral("QRLabelLine%1").arg(i + 1),
                                                QRectF(0, report::inches(designTops[std::min(i, 3)]),
                                                       report::inches(2.625), lineBox),
                                                [shown, i] { return shown->value(i); });
        e.font = {QStringLiteral("Arial"), 10};
        // A long line is drawn smaller, down to a size still read at arm's length, then cut at the label's
        // edge: it never runs onto the next sticker. The last line, with the postal code, stays whole.
        e.fit = report::Element::Fit::Shrink;
        elements.push_back(&e);
    }
    // Each label's lines once, before its texts are asked for: four at their design distances, five (an
    // address of two lines) closer together, the postal code's line always the last one.
    band.beforePrint = [previous = band.beforePrint, lines, shown, elements](report::Band& b, bool& print) {
        if (previous)
            previous(b, print);
        if (!print)
            return;
        *shown = lines();
        const int count = int(std::clamp<qsizetype>(shown->size(), 4, qsizetype(mostLines)));
        // Five lines a line's height apart, the block centred on the label.
        const double line = report::lineHeight(elements.front()->font);
        const double first = std::max(0.0, (report::inches(1) - count * line) / 2);
        for (int i = 0; i < mostLines; ++i) {
            report::Element& e = *elements[size_t(i)];
            e.rect.moveTop(count == 4 ? report::inches(designTops[std::min(i, 3)]) : first + i * line);
            e.minFontSize = i < count - 1 ? 7 : 0;
        }
    };
}

void setLabelDesignPage(report::PageSetup& page)
{
    page.paper = report::PaperSize::Letter;
    page.orientation = report::Orientation::Portrait;
    page.columns = 3;
    page.columnSpace = 0;
    page.topMargin = report::inches(0.5);
    page.bottomMargin = report::inches(0.5);
    page.leftMargin = report::inches(0.5);
    page.rightMargin = report::inches(0.1);
}

bool runLabelPageSetup(report::Report& labels)
{
    return labelpage::run(labels, 2.625);
}

} // namespace mailing

TMailList::TMailList(QObject* parent) : report::Report(parent)
{
    setObjectName("MailList");
    mailing::setLabelDesignPage(page);
    printIfEmpty = true;
    AMail = new db::Query(DataModule1->Database1, this);
    AMail->setObjectName("AMail");
    AMail->setSql(QStringLiteral("Select * from MailingList order by LastName;"));
    records_ = std::make_unique<report::DataSetRecords>(*AMail);
    dataSet = records_.get();

    report::Band& label = detail(report::inches(1));
    label.name = QStringLiteral("QRBand3");
    label.beforePrint = [this](report::Band& band, bool& print) { QRBand3BeforePrint(band, print); };
    mailing::addLabelLines(label, [this] { return mailing::labelLines(*AMail, 40); });
    beforePrint = [this] { QuickRepBeforePrint(); };
}

TMailList::~TMailList()
{
    if (MailList == this)
        MailList = nullptr;
}

void TMailList::QuickRepBeforePrint()
{
    if (!AMail->active())
        AMail->open();
}

void TMailList::QuickRepAfterPrint()
{
    AMail->close();
}

void TMailList::QRBand3BeforePrint(report::Band&, bool& printBand)
{
    printBand = true;
    if (!CurrentMatchOnly)
        return;
    db::Table& cards = *DataModule1->ScoreCards;
    const auto field = [this](const char* name) { return AMail->fieldByName(QString::fromLatin1(name))->asString(); };
    const QString number = field("TROVAnumber"), last = field("LastName"), first = field("FirstName"),
                  suffix = field("Suffix");
    for (cards.first(); !cards.eof(); cards.next())
        if (mailing::cardNamesEntry(cards.fieldByName(QStringLiteral("TROVAnumber"))->asString(),
                                    cards.fieldByName(QStringLiteral("Shooter"))->asString(), number, last, first, suffix))
            return;
    printBand = false;
}

void TMailList::previewLabels()
{
    struct CloseAfter {
        TMailList* report;
        ~CloseAfter() { report->QuickRepAfterPrint(); }
    } closeAfter{this};
    preview();
}
