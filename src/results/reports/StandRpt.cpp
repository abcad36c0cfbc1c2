/*
 * Lays out score cards in three nested groups, Kind, Event and Class, with the column heads in the
 * class header and one detail line per card. The constructor builds the bands once; the hooks and
 * expressions in them read dataSet only while printing, so the rows can be set later and replaced.
 * setRows() leads to rowsChanged(), which notes the classes that need the CO heading before their
 * headers print. EntryCount is raised by each detail line and shown and cleared by the Kind
 * footer.
 */
#include "results/reports/StandRpt.h"

using report::Align;
using report::BandType;

namespace {

// The columns of a line, left to right: x and width in points.
struct Column {
    const char* field;
    const char* head;
    double x, width;
};
// The heads and the detail values both take their places from this table, so they stay aligned.
// Each column begins 2 points after the one before it ends: C covers 232 to 254 and P starts at
// 256. The last ends at 378, just before coX, so a wider column means moving those to its right as
// well.
const Column scoreColumns[] = {
    {"Chicken", "C", 232, 22}, {"Pig", "P", 256, 22},   {"Turkey", "T", 280, 22},
    {"Ram", "R", 304, 22},     {"Total", "T", 328, 26}, {"ShootOff", "SO", 356, 22},
};
constexpr double nameX = 24, nameW = 120, pistolX = 146, pistolW = 84, coX = 380, coW = 26, notesX = 410, notesW = 90,
                 stateX = 502, stateW = 38;

// Compares the texts, not the numbers. The heading and the detail line share this test, so a class
// with a converted score on a line also has the heading over it.
bool convertedDiffers(const report::RecordSource& rows)
{
    return rows.text(QStringLiteral("Converted")) != rows.text(QStringLiteral("Total"));
}

} // namespace

TStandingsForm::TStandingsForm(bool leaders, QObject* parent) : reports::ResultForm(parent)
{
    setObjectName(leaders ? QStringLiteral("LeadersReport") : QStringLiteral("StandReport"));
    printIfEmpty = false;
    addTitle(true);
    // The same form can be printed again, so the count must not start with lines left from an
    // earlier run.
    beforePrint = [this] { EntryCount = 0; };

    report::Group& kind = addGroup(QStringLiteral("KindGroup"), QStringLiteral("Kind"), 18);
    addValue(*kind.header, QStringLiteral("KindText"), 0, 200, QStringLiteral("Kind"), Align::Left)
        .font = reports::headFont();
    QRBand4 = &addGroupFooter(kind, 18);
    QRBand4->name = QStringLiteral("QRBand4");
    QRBand4->frameBottom = true;
    QRLabel9 = &addHead(*QRBand4, QStringLiteral("QRLabel9"), nameX, 60, QStringLiteral("Entries:"), Align::Left);
    QRLabel10 = &addHead(*QRBand4, QStringLiteral("QRLabel10"), nameX + 62, 60, QString(), Align::Left);
    // The count is put into the label just before the footer prints and cleared just after, so
    // each Kind counts its own lines: 12 cards followed by 7 print as 12 and 7, not 12 and 19.
    QRBand4->beforePrint = [this](report::Band&, bool&) { QRLabel10->text = QString::number(EntryCount); };
    QRBand4->afterPrint = [this](report::Band&) { EntryCount = 0; };

    report::Group& event = addGroup(QStringLiteral("EventGroup"), QStringLiteral("Event"), 16);
    addValue(*event.header, QStringLiteral("EventText"), 12, 200, QStringLiteral("Event"), Align::Left)
        .font = reports::headFont();
    if (leaders)
        addGroupFooter(event, 1);
    else
        event.header->frameTop = true;

    report::Group& cls = addGroup(QStringLiteral("ClassGroup"), QStringLiteral("Class"), 32);
    report::Band& heads = *cls.header;
    addValue(heads, QStringLiteral("ClassText"), nameX, 200, QStringLiteral("Class"), Align::Left)
        .font = reports::headFont();
    // addHead() places a head at the top of its band, where the class name stands; moving it to 16
    // puts it on the second line of the 32 high header.
    auto head = [&](const QString& name, double x, double w, const QString& text, Align align = Align::Center) {
        report::Element& e = addHead(heads, name, x, w, text, align);
        e.rect.moveTop(16);
        return &e;
    };
    int n = 0;
    for (const Column& c : scoreColumns)
        head(QStringLiteral("ScoreHead%1").arg(++n), c.x, c.width, QString::fromLatin1(c.head));
    coHead_ = head(QStringLiteral("COHead"), coX, coW, QStringLiteral("CO"));
    head(QStringLiteral("NotesHead"), notesX, notesW, QStringLiteral("Notes"), Align::Left);
    QRLabel8 = head(QStringLiteral("QRLabel8"), stateX, stateW, QStringLiteral("State"), Align::Right);
    // Decided afresh for each class header, from the row that is current when it prints.
    heads.beforePrint = [this](report::Band&, bool&) { coHead_->enabled = convertedClasses_.contains(classKey()); };

    report::Band& line = detail(14);
    reports::styled(
        line.addExpression(QStringLiteral("QRLabel12"), QRectF(nameX, 1, nameW, 12),
                           [this] { return reports::FormatReportName(dataSet->text(QStringLiteral("Shooter"))); }),
        reports::valueFont(), Align::Left, true);
    addValue(line, QStringLiteral("QRDBText1"), pistolX, pistolW, QStringLiteral("Pistol"), Align::Left);
    // QRDBText1 is the pistol, so the score fields are numbered from QRDBText2 up to QRDBText7.
    n = 1;
    for (const Column& c : scoreColumns)
        addValue(line, QStringLiteral("QRDBText%1").arg(++n), c.x, c.width, QString::fromLatin1(c.field));
    // A converted score equal to the total prints as blank, so the column shows only the cards
    // where it matters.
    reports::styled(line.addExpression(QStringLiteral("ConvertedText"), QRectF(coX, 1, coW, 12),
                                       [this] {
                                           return convertedDiffers(*dataSet)
                                                      ? dataSet->text(QStringLiteral("Converted"))
                                                      : QString();
                                       }),
                    reports::valueFont(), Align::Right, false);
    addValue(line, QStringLiteral("NotesText"), notesX, notesW, QStringLiteral("Notes"), Align::Left);
    QRDBText13 = &addValue(line, QStringLiteral("QRDBText13"), stateX, stateW, QStringLiteral("State"));
    line.afterPrint = [this](report::Band&) { ++EntryCount; };

    report::Band& footer = band(BandType::PageFooter, 16);
    footer
        .addSystemData(QStringLiteral("QRSysData3"), QRectF(0, 2, 120, 12), report::SystemKind::PageNumber,
                       QStringLiteral("Page: "))
        .font = reports::valueFont();
}

// The labels and the band are switched together; the lines are counted either way.
void TStandingsForm::setKindFooter(bool on)
{
    QRLabel9->enabled = on;
    QRLabel10->enabled = on;
    QRBand4->enabled = on;
}

void TStandingsForm::setShowState(bool on)
{
    QRLabel8->enabled = on;
    QRDBText13->enabled = on;
}

// All three group fields are needed, because the same class name can occur under several events
// and Kinds. The line breaks keep the parts apart: "A" with "BC" would otherwise give the same key
// as "AB" with "C".
QString TStandingsForm::classKey() const
{
    return dataSet->text(QStringLiteral("Kind")) + QLatin1Char('\n') + dataSet->text(QStringLiteral("Event"))
           + QLatin1Char('\n') + dataSet->text(QStringLiteral("Class"));
}

// A class header prints before its cards, so whether one of them has a differing converted score
// must be found out beforehand by going through all the rows. The set is emptied first to drop the
// classes of the former rows, and the cursor goes back to the first row at the end.
void TStandingsForm::rowsChanged()
{
    convertedClasses_.clear();
    for (dataSet->first(); !dataSet->eof(); dataSet->next())
        if (convertedDiffers(*dataSet))
            convertedClasses_.insert(classKey());
    dataSet->first();
}
