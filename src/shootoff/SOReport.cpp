/*
 * Lays out the shoot-off sheet and hands it its rows. The constructor sets up the page, a two-line
 * heading band and a two-line detail band, with positions given in pixels and turned into points.
 * Only six values are bound to fields; the stages, rank and champion get headings alone.
 * setTable() then supplies the rows and can be called again for another selection.
 */
#include "shootoff/SOReport.h"

#include "platform/db/DataSet.h"

TSOReport* SOReport = nullptr;

namespace {

// The sheet is laid out in screen pixels (1/96 inch); the engine works in points.
constexpr double px(double pixels) { return pixels * 0.75; }

// Two lines to a band: the first near its top, the second below it.
constexpr double FirstLine = 3, SecondLine = 24, LineHeight = 17;

} // namespace

TSOReport::TSOReport(QObject* parent) : reports::ResultForm(parent)
{
    setObjectName(QStringLiteral("SOReport"));
    reportTitle = QStringLiteral("Shoot Offs");
    page.orientation = report::Orientation::Landscape;
    page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = report::inches(0.5);
    // A table without rows still gives a sheet with its headings.
    printIfEmpty = true;
    // Computed from the page size and margins, so it has to follow the lines that set them.
    const double width = page.size().width() - page.leftMargin - page.rightMargin;

    // Only the preview and the print job show the title.
    report::Band& title = addTitle(false);
    title.enabled = false;

    // At 0.75 points to a pixel the band is 33.75 points high.
    report::Band& head = band(report::BandType::ColumnHeader, px(45));
    head.frameBottom = true;
    auto label = [&head](const QString& name, double x, double line, const QString& text,
                         report::Align align = report::Align::Left, double w = 80) {
        report::Element& e = head.addLabel(name, QRectF(px(x), px(line), px(w), px(LineHeight)), text);
        e.font = reports::headFont();
        e.align = align;
    };
    int n = 0;
    auto next = [&n] { return QStringLiteral("QRLabel%1").arg(++n); };
    label(next(), 3, FirstLine, QStringLiteral("Competitor"), report::Align::Left, 240);
    label(next(), 264, FirstLine, QStringLiteral("Pistol"), report::Align::Left, 240);
    label(next(), 520, FirstLine, QStringLiteral("Stages"));
    label(next(), 24, SecondLine, QStringLiteral("Kind"), report::Align::Left, 50);
    label(next(), 76, SecondLine, QStringLiteral("Event"), report::Align::Left, 50);
    label(next(), 128, SecondLine, QStringLiteral("Class"), report::Align::Left, 54);
    label(next(), 184, SecondLine, QStringLiteral("Score Fired"), report::Align::Left, 100);
    // Stage 1 starts at pixel 344 and stage 10 at 749, ending at 789, clear of the rank at 840.
    // Each label is 40 wide in a step of 45.
    for (int stage = 1; stage <= 10; ++stage)
        label(next(), 344 + 45 * (stage - 1), SecondLine, QString::number(stage), report::Align::Left, 40);
    label(next(), 840, SecondLine, QStringLiteral("rank"), report::Align::Left, 50);
    // Right-aligned, so the text ends at pixel 956.
    label(next(), 956 - 60, SecondLine, QStringLiteral("Champ"), report::Align::Right, 60);

    report::Band& row = detail(px(48));
    row.frameBottom = true;
    // Both positions are points already, so unlike the other x values they do not go through px().
    for (double x : {0.0, width})
        row.addShape(x == 0 ? QStringLiteral("QRShape1") : QStringLiteral("QRShape2"), QRectF(x, 0, 0, px(48)),
                     report::ShapeKind::VerticalLine);
    const struct {
        const char* field;
        double x, line, width;
    } fields[] = {{"Shooter", 3, FirstLine, 255}, {"Pistol", 264, FirstLine, 255}, {"Kind", 24, SecondLine, 50},
                  {"Event", 76, SecondLine, 50},  {"Class", 128, SecondLine, 54},  {"Total", 200, SecondLine, 60}};
    n = 0;
    for (const auto& f : fields) {
        report::Element& e = row.addField(QStringLiteral("QRDBText%1").arg(++n),
                                          QRectF(px(f.x), px(f.line), px(f.width), px(LineHeight)),
                                          QString::fromLatin1(f.field));
        e.font = reports::valueFont();
    }
}

void TSOReport::setTable(db::DataSet& table)
{
    // Copying the rows moves the cursor, so its place is noted first and gone back to only if the
    // bookmark still holds.
    const db::Bookmark at = table.bookmark();
    setRows(reports::copyRows(table));
    if (table.bookmarkValid(at))
        table.gotoBookmark(at);
}
