/*
 * Builds the confirmation letters, one per registration with its schedule of slots, and shows them
 * in a preview. previewLetters first runs QuickRepBeforePrint, which fits the letterhead, opens
 * Reg and, for each registration, lets DetailBand1BeforePrint open its slots in sort. Both are
 * flattened into rows_, one row per slot with the registration repeated, and the bands print from
 * rows_ alone, grouped by the running number "Letter". Nothing here gives Reg its SQL, so that and
 * the letter texts must be set before previewLetters. QuickRepAfterPrint closes the queries and
 * drops the rows and the picture.
 */
#include "registration/ConfLetters.h"

#include "data/DateText.h"
#include "data/MatchData.h"
#include "data/RecordFilters.h"
#include "platform/db/Query.h"
#include "registration/MailListRep.h"
#include "registration/work/FilterTexts.h"

#include <QImageReader>

#include <map>

TConfLettersRep* ConfLettersRep = nullptr;

// Creates the report at the first call and hands out the same one afterwards. It has no parent;
// its destructor clears the pointer, so that a later call makes a new one.
TConfLettersRep* confLettersRep()
{
    if (ConfLettersRep == nullptr)
        ConfLettersRep = new TConfLettersRep;
    return ConfLettersRep;
}

namespace {

using report::inches;

const QStringList registrationFields = {"TROVAnumber", "LastName", "FirstName", "Suffix", "Address", "City",
                                        "State",       "Zip",      "Country",   "BQtickA", "BQtickJ", "Rtick"};
// The order matters: entry i is printed under title i at slotColumns[i], so "Kind" stands under
// "Event".
const QStringList slotFields = {"Kind", "Date", "Time", "Relay", "Position"};

const QColor blue(0x00, 0x00, 0xFF);
const QColor red(0xFF, 0x00, 0x00);

// The letterhead's frame at design: 129 by 113 pixels of the designer's 96 per inch.
constexpr double imageWidth = 129 * 72.0 / 96;
constexpr double imageHeight = 113 * 72.0 / 96;
// A Letter page is 8.5 inches wide, and the two margins of half an inch leave 7.5.
constexpr double bodyWidth = inches(7.5);

// Where each schedule column starts, in inches.
const double slotColumns[] = {0.25, 1.5, 3.0, 4.5, 5.75};

} // namespace

// Lays out the bands once; whatever differs between letters is an expression or a beforePrint hook
// that reads rows_ while printing. DataModule1 must exist already, since both queries are made on
// its Database2.
TConfLettersRep::TConfLettersRep(QObject* parent) : report::Report(parent)
{
    setObjectName("ConfLettersRep");
    page.paper = report::PaperSize::Letter;
    page.orientation = report::Orientation::Portrait;
    page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = inches(0.5);
    LetterTitle = QStringLiteral("Match Title");
    FooterText = QStringLiteral("Thank you for your support...  good luck and good shooting at ");
    SignatureText = QStringLiteral("TROVA Headquarters staff");
    Reg = new db::Query(DataModule1->Database2, this);
    Reg->setObjectName("Reg");
    sort = new db::Query(DataModule1->Database2, this);
    sort->setObjectName("sort");
    // The sort keys are column positions in Relays, 21 before 20, so adding or moving columns in
    // that table changes the order of the slots.
    sort->setSql(QStringLiteral("select * from Relays order by 21 ASC, 20 ASC;"));
    dataSet = &rows_;
    printIfEmpty = false;

    // Past the last row it gives an empty text, so an expression evaluated there prints nothing.
    const auto value = [this](const QString& name) { return rows_.eof() ? QString() : rows_.text(name); };

    report::Band& header = band(report::BandType::ColumnHeader, imageHeight + 12);
    report::Element& image = header.addImage("QRImage1", QRectF(0, 0, imageWidth, imageHeight), QImage());
    // The picture is stretched to fill its frame, so QuickRepBeforePrint has to give the frame the
    // picture's proportions.
    image.stretchImage = true;
    report::Element& title = header.addExpression("QRLabel1", QRectF(0, 18, bodyWidth, 20), [this] { return LetterTitle; });
    title.font = {QStringLiteral("Arial"), 14, true, true};
    title.align = report::Align::Center;
    title.color = blue;
    report::Element& heading = header.addLabel("QRLabel2", QRectF(0, 48, bodyWidth, 18),
                                               QStringLiteral("Competitor Information and Schedule Confirmation"));
    heading.font = {QStringLiteral("Arial"), 12, false, false, true};
    heading.align = report::Align::Center;
    heading.color = blue;

    // One registration: each starts a new page, between thick rules.
    report::Group& registration = addGroup("DetailBand1", [value] { return value("Letter"); }, 112);
    report::Band& detailBand = *registration.header;
    detailBand.newPage = true;
    detailBand.addShape("QRShape1", QRectF(0, 0, bodyWidth, 4), report::ShapeKind::HorizontalLine).penWidth = 3;
    detailBand.addShape("QRShape2", QRectF(0, 106, bodyWidth, 4), report::ShapeKind::HorizontalLine).penWidth = 3;
    const auto text = [&detailBand](const char* name, QRectF rect, std::function<QString()> expression) -> report::Element& {
        report::Element& e = detailBand.addExpression(QString::fromLatin1(name), rect, std::move(expression));
        e.font = {QStringLiteral("Arial"), 10};
        return e;
    };
    constexpr double indent = inches(1.25);
    text("QRDBText1", QRectF(0, 10, indent, 14), [value] { return value("TROVAnumber"); });
    text("QRExpr1", QRectF(indent, 10, bodyWidth - indent, 14), [value] {
        QStringList parts{value("FirstName"), value("LastName"), value("Suffix")};
        // Empty parts are dropped before joining, so a competitor without a suffix gets no
        // trailing blank.
        parts.removeAll(QString());
        return parts.join(QLatin1Char(' '));
    });
    text("QRDBText2", QRectF(indent, 24, bodyWidth - indent, 14),
         [value] { return mailing::addressLines(value("Address")).join(QLatin1Char('\n')); });
    text("QRExpr2", QRectF(indent, 38, bodyWidth - indent, 14),
         [value] { return value("City") + QStringLiteral(", ") + value("State") + QStringLiteral("     ") + value("Zip"); });
    text("QRDBText3", QRectF(indent, 52, bodyWidth - indent, 14), [value] { return value("Country"); });
    double x = indent;
    const std::pair<const char*, const char*> tickets[] = {
        {"Banquet Tickets, Adult:", "BQtickA"}, {"Junior:", "BQtickJ"}, {"Raffle Tickets:", "Rtick"}};
    for (const auto& [label, field] : tickets) {
        const QString caption = QString::fromLatin1(label);
        // The caption is measured so that its count follows directly; x then moves on by 48, the
        // 40 of the count and a gap of 8.
        const double width = report::textWidth({QStringLiteral("Arial"), 10}, caption) + 4;
        text(qPrintable(QStringLiteral("Label") + QString::fromLatin1(field)), QRectF(x, 76, width, 14), [caption] { return caption; });
        x += width;
        report::Element& count = text(qPrintable(QStringLiteral("Count") + QString::fromLatin1(field)), QRectF(x, 76, 40, 14),
                                      [value, name = QString::fromLatin1(field)] { return value(name); });
        count.color = red;
        x += 48;
    }

    // An address of several lines takes a line each: what stands below it moves down, the band grows.
    std::map<QString, double> below; // the design tops of what stands below the address
    for (const auto& e : detailBand.elements())
        if (e->rect.top() > 24)
            below[e->name] = e->rect.top();
    const double designHeight = detailBand.height;
    // The band is used again for each letter, so positions are worked out from the design values;
    // moving from the current ones would add up from letter to letter. An address of three lines
    // gives a shift of 28: the height goes from 112 to 140, the city line from 38 to 66 and the
    // lower rule from 106 to 134.
    detailBand.beforePrint = [value, below, designHeight](report::Band& b, bool&) {
        const int extra = std::max(0, int(mailing::addressLines(value("Address")).size()) - 1);
        const double shift = extra * 14.0;
        b.height = designHeight + shift;
        b.element(QStringLiteral("QRDBText2"))->rect.setHeight(14 + shift);
        for (const auto& e : b.elements())
            if (const auto at = below.find(e->name); at != below.end())
                e->rect.moveTop(at->second + shift);
    };

    // The schedule's titles, also over a competitor without slots.
    report::Group& schedule = addGroup("QRGroup1", [value] { return value("Letter"); }, 20);
    schedule.header->addShape("QRShape3", QRectF(0, 2, bodyWidth, 16), report::ShapeKind::Rectangle).fill = QColor(0x00, 0xFF, 0xFF);
    const char* const titles[] = {"Event", "Date", "Time", "Relay", "Position"};
    for (int i = 0; i < 5; ++i) {
        report::Element& t = schedule.header->addLabel(QStringLiteral("Title%1").arg(titles[i]),
                                                       QRectF(inches(slotColumns[i]), 3, inches(1.2), 14),
                                                       QString::fromLatin1(titles[i]));
        t.font = {QStringLiteral("Arial"), 10, true};
        t.color = blue;
    }

    report::Band& slotBand = detail(15);
    slotBand.name = QStringLiteral("QRSubDetail1");
    for (int i = 0; i < 5; ++i) {
        report::Element& e = slotBand.addExpression(QStringLiteral("Slot%1").arg(slotFields[i]),
                                                 QRectF(inches(slotColumns[i]), 1, inches(1.2), 13),
                                                 [value, name = QStringLiteral("Slot") + slotFields[i]] { return value(name); });
        e.font = {QStringLiteral("Arial"), 10};
    }
    // A registration without slots still has one row in rows_, with empty slot fields; its letter
    // appears, but no slot line is printed.
    slotBand.beforePrint = [value](report::Band&, bool& print) { print = !value("SlotKind").isEmpty() || !value("SlotDate").isEmpty(); };

    report::Band& footer = band(report::BandType::PageFooter, 36);
    for (auto [name, top, member] : {std::tuple{"QRLabel3", 2.0, &TConfLettersRep::FooterText},
                                     std::tuple{"QRLabel4", 18.0, &TConfLettersRep::SignatureText}}) {
        // The expression holds a pointer to the member, not its text, so a FooterText or
        // SignatureText set after construction is the one printed.
        report::Element& e = footer.addExpression(QString::fromLatin1(name), QRectF(0, top, bodyWidth, 14),
                                                  [this, member = member] { return this->*member; });
        e.align = report::Align::Center;
        e.color = blue;
    }
}

TConfLettersRep::~TConfLettersRep()
{
    if (ConfLettersRep == this)
        ConfLettersRep = nullptr;
}

bool TConfLettersRep::FilterWildcard(db::DataSet& row) const
{
    return filterAccepts(FilterRule::Wildcard, FilterValue, regfilters::shownText(row, FilterField));
}

// Opens sort with the slots of the registration Reg stands on, so Reg must be open and on a row.
// The query is closed first and reopened under the new filter.
void TConfLettersRep::DetailBand1BeforePrint()
{
    sort->close();
    sort->setFilter(QStringLiteral("TROVAnumber = ") + db::quoted(Reg->fieldByName(QStringLiteral("TROVAnumber"))->asString()));
    sort->setFiltered(true);
    sort->open();
}

void TConfLettersRep::QuickRepBeforePrint()
{
    report::Element& image = *element(QStringLiteral("QRImage1"));
    // The report object is reused, so the picture and frame of an earlier run are put back to the
    // design first.
    image.image = QImage();
    image.rect.setSize(QSizeF(imageWidth, imageHeight));
    if (!PicturePath.isEmpty()) {
        QImageReader reader(PicturePath);
        const QImage picture = reader.read();
        // A picture that cannot be loaded, or has no height, leaves the letters without one.
        if (!picture.isNull() && picture.height() > 0) {
            image.image = picture;
            // Keeps the height of 113 pixels and derives the width: a picture of 400 by 200 gives
            // 226 pixels, or 169.5 points. One of 1000 by 100 gives 847.5 points, more than the
            // 540 of the body, and is reduced to 540 by 54.
            const int pixels = int(113.0 * picture.width() / picture.height());
            image.rect.setWidth(pixels * 72.0 / 96);
            // Never wider than the letter: a wider one is made smaller, its proportions kept.
            if (image.rect.width() > bodyWidth)
                image.rect.setSize(QSizeF(bodyWidth, imageHeight * bodyWidth / image.rect.width()));
        }
    }
    // The title and the heading stand beside the picture when it leaves them room, else below it.
    report::Element& title = *element(QStringLiteral("QRLabel1"));
    report::Element& heading = *element(QStringLiteral("QRLabel2"));
    // The left edge of the wider of the two centred lines, which is the first the picture would
    // touch.
    const double textLeft = std::min((bodyWidth - report::textWidth(title.font, LetterTitle)) / 2,
                                     (bodyWidth - report::textWidth(heading.font, heading.text)) / 2);
    // If the wider line measures 300 points, textLeft is 120 and the picture may reach 114. The
    // design frame of 96.75 fits; one of 169.5 does not, and the title then moves to 90.75, below
    // the picture.
    const bool beside = image.image.isNull() || image.rect.right() + 6 <= textLeft;
    const double titleTop = beside ? 18 : image.rect.bottom() + 6;
    title.rect.moveTop(titleTop);
    heading.rect.moveTop(titleTop + 30);
    // The header grows with a heading that moved down: with its top at 120.75 the height is 150.75
    // instead of 96.75.
    band(report::BandType::ColumnHeader, 0).height = std::max(imageHeight + 12, heading.rect.bottom() + 12);
    Reg->close();
    Reg->open();
    // The title names the preview, a saved copy and the PDF copy: one letter is its competitor's, a run of
    // several letters is the report's.
    if (Reg->isEmpty())
        reportTitle.clear();
    else if (Reg->recordCount() > 1)
        reportTitle = QStringLiteral("Confirmation Letters");
    else
        reportTitle = Reg->fieldByName(QStringLiteral("LastName"))->asString() + QLatin1Char(' ') +
                      Reg->fieldByName(QStringLiteral("FirstName"))->asString();
    // Rows are filled by position, so this order, registration fields, "Letter", then slot fields,
    // must match the order in which the loops below append values.
    QStringList fields = registrationFields;
    fields << QStringLiteral("Letter");
    for (const QString& f : slotFields)
        fields << QStringLiteral("Slot") + f;
    rows_ = report::MemoryRecords(fields, {});
    int letter = 0;
    for (Reg->first(); !Reg->eof(); Reg->next()) {
        QVariantList registration;
        for (const QString& f : registrationFields)
            registration << Reg->fieldByName(f)->value();
        // The running number is the group key, so two neighbouring registrations with equal data
        // still get separate letters.
        registration << ++letter;
        DetailBand1BeforePrint();
        bool any = false;
        for (sort->first(); !sort->eof(); sort->next()) {
            QVariantList row = registration;
            for (const QString& f : slotFields) {
                const db::Field* field = sort->fieldByName(f);
                // Dates are brought into the one short form whatever way they are stored; the
                // other slot fields keep their values.
                row << (f == QLatin1String("Date") ? QVariant(shortDateText(parseDateText(field->asString()))) : field->value());
            }
            rows_.addRow(row);
            any = true;
        }
        // Without this row of five empty slot values a competitor with no slots would get no
        // letter.
        if (!any) {
            for (int i = 0; i < slotFields.size(); ++i)
                registration << QVariant();
            rows_.addRow(registration);
        }
    }
}

void TConfLettersRep::QuickRepAfterPrint()
{
    element(QStringLiteral("QRImage1"))->image = QImage();
    Reg->close();
    sort->close();
    // Only the contents are replaced; dataSet goes on pointing at the same rows_ member for the
    // next run.
    rows_ = report::MemoryRecords();
}

void TConfLettersRep::previewLetters()
{
    // The guard stands before QuickRepBeforePrint, so the clean-up also runs when opening the
    // queries or the preview throws.
    struct AfterPrint {
        TConfLettersRep* report;
        ~AfterPrint() { report->QuickRepAfterPrint(); }
    } afterPrint{this};
    // Has to finish before preview, since the report takes its records from the rows_ filled here.
    QuickRepBeforePrint();
    preview();
}
