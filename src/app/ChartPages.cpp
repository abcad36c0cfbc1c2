/*
 * Turns the scoring rules into chart tables and paints such tables as page images. The page
 * builders fill a ChartPage by asking the scoring functions for each value, so the charts follow
 * the rules without limits of their own. drawChartPage() knows nothing of scoring: it fits
 * whatever title, columns, rows and footer it gets into a page at the requested resolution.
 * Nothing is shared between calls.
 */
#include "app/ChartPages.h"

#include "data/ScoringRules.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <map>

namespace {

// A 60-round match brings its totals to the 40-round scale by this factor.
constexpr double sixtyRoundsFactor = 2.0 / 3.0;
// Converted scores never pass the 40 targets of the 40-round scale.
constexpr int highestConverted = 40;

// These serve both as column heads and as the names compared with the result of classFor(), so the
// spelling must match it exactly. A name that no score yields shows as "-".
const char* const classNames[] = {"C", "B", "A", "AA", "AAA", "INT"};

struct TableName {
    scoring::ClassTable table;
    const char* name;
};
const TableName tableNames[] = {
    {scoring::ClassTable::PR, "Production and Revolver"},
    {scoring::ClassTable::U, "Unlimited"},
    {scoring::ClassTable::S, "Standing"},
    {scoring::ClassTable::US, "Unlimited Standing"},
    {scoring::ClassTable::FPP, "Field Pistol Production"},
    {scoring::ClassTable::UAS, "Unlimited Any Sight"},
};

// "BB, AP: P, R; SB: P, R, PA, PSS": the events of one table, Kinds with the same events named together.
QString eventsOf(scoring::ClassTable table)
{
    // The list keeps the kinds in the order of the rules; the map alone would sort them by name.
    QStringList kinds;
    std::map<QString, QStringList> events;
    for (const scoring::EventClassTable& row : scoring::eventClassTables()) {
        if (row.table != table)
            continue;
        const QString kind = QString::fromLatin1(row.kind);
        if (!kinds.contains(kind))
            kinds << kind;
        events[kind] << QString::fromLatin1(row.event);
    }
    QStringList parts;
    QStringList done;
    for (const QString& kind : kinds) {
        if (done.contains(kind))
            continue;
        // Collects every kind with an equal event list, this one included. If BB and AP both have
        // P, R and SB has more, BB takes AP along, AP is then skipped as done, and SB gets its own
        // part. The lists compare in order, so the same events in another order stay apart.
        QStringList same;
        for (const QString& other : kinds)
            if (events[other] == events[kind])
                same << other;
        done << same;
        parts << same.join(QStringLiteral(", ")) + QStringLiteral(": ") + events[kind].join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral("; "));
}

// Finds a class's limits by trying every score from 0 to 40 and keeping the first and last that
// match. If 10 to 14 give the class the result is "10-14"; if only 40 does, it is "40". This
// relies on the scores of a class being consecutive, as a gap would not show.
QString rangeOf(scoring::ClassTable table, const QString& className)
{
    int low = -1;
    int high = -1;
    for (int v = 0; v <= highestConverted; ++v) {
        if (scoring::classFor(table, v) != className)
            continue;
        if (low < 0)
            low = v;
        high = v;
    }
    if (low < 0)
        return QStringLiteral("-");
    return low == high ? QString::number(low) : QStringLiteral("%1-%2").arg(low).arg(high);
}

} // namespace

// Both ends are included, and a first total above the last gives a page without rows. By the rule
// in the subtitle, 31 becomes 20 (two thirds is 20.67) and 60 becomes 40.
ChartPage conversionChartPage(int firstTotal, int lastTotal)
{
    ChartPage page;
    page.title = QStringLiteral("60/40 Conversion Chart");
    page.subtitle = QStringLiteral("60-round totals %1 to %2 on the 40-round scale: two thirds, rounded down")
                        .arg(firstTotal)
                        .arg(lastTotal);
    page.columns = {QStringLiteral("60-Round Total"), QStringLiteral("40-Round Score")};
    for (int total = firstTotal; total <= lastTotal; ++total)
        page.rows << QStringList{QString::number(total),
                                 QString::number(int(scoring::convertedScore(total, sixtyRoundsFactor)))};
    return page;
}

ChartPage conversionChartLeft()
{
    return conversionChartPage(0, 30);
}

ChartPage conversionChartRight()
{
    return conversionChartPage(31, 60);
}

ChartPage classChartPage()
{
    ChartPage page;
    page.title = QStringLiteral("Classification Chart");
    page.subtitle = QStringLiteral("Converted scores (40-round scale) of each class");
    page.columns = {QStringLiteral("Class table"), QStringLiteral("Events")};
    for (const char* name : classNames)
        page.columns << QString::fromLatin1(name);
    // Cells find their column by position, so each row adds name, events and ranges in the same
    // order as the heads above.
    for (const TableName& t : tableNames) {
        QStringList row{QString::fromLatin1(t.name), eventsOf(t.table)};
        for (const char* name : classNames)
            row << rangeOf(t.table, QString::fromLatin1(name));
        page.rows << row;
    }
    page.footer = QStringLiteral("BB Big Bore, SB Small Bore, AP Air Pistol, HS Half Scale, FS Fifth Scale, FP Field "
                                 "Pistol. A score equal to a limit belongs to the lower class.");
    return page;
}

// Lays the page out from both ends: title and subtitle push the top down, the footer pushes the
// bottom up, and the table gets what lies between. At 150 dots per inch the image is 1125 by 1485
// pixels, at 100 it is 750 by 990.
QImage drawChartPage(const ChartPage& page, int dotsPerInch)
{
    const int width = int(7.5 * dotsPerInch);
    const int height = int(9.9 * dotsPerInch);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A point is 1/72 inch, so 18 points are 37.5 pixels at 150 dots per inch, cut to 37 where an
    // int is needed.
    const auto points = [dotsPerInch](double pt) { return pt * dotsPerInch / 72.0; };
    const auto font = [&](double pt, bool bold) {
        QFont f(QStringLiteral("DejaVu Sans"));
        // A pixel size ties the text to the requested resolution and not to the screen's; Qt needs
        // it above zero.
        f.setPixelSize(std::max(1, int(points(pt))));
        f.setBold(bold);
        return f;
    };
    const int margin = int(points(18));
    QRect area(margin, margin, width - 2 * margin, height - 2 * margin);

    p.setFont(font(20, true));
    const int titleHeight = int(points(30));
    p.drawText(QRect(area.left(), area.top(), area.width(), titleHeight), Qt::AlignCenter, page.title);
    int top = area.top() + titleHeight;
    if (!page.subtitle.isEmpty()) {
        p.setFont(font(10, false));
        const int h = int(points(18));
        p.drawText(QRect(area.left(), top, area.width(), h), Qt::AlignCenter, page.subtitle);
        top += h;
    }
    top += int(points(8));
    int bottom = area.bottom();
    if (!page.footer.isEmpty()) {
        p.setFont(font(8, false));
        const int h = int(points(36));
        p.drawText(QRect(area.left(), bottom - h, area.width(), h), Qt::AlignCenter | Qt::TextWordWrap, page.footer);
        bottom -= h + int(points(6));
    }

    const int blocks = std::max(1, page.blocks);
    // Rounds up so that no row is lost: 31 rows in 2 blocks give 16 per block, with 15 in the
    // second.
    const int rowsPerBlock = int((page.rows.size() + blocks - 1) / blocks);
    const int lines = rowsPerBlock + 1; // the column heads
    // The 40-point cap keeps a short table from being stretched over the page. The left conversion
    // page at 100 dots per inch has 862 pixels for 32 lines, which gives rows of 26.
    const int rowHeight = std::min(int(points(40)), (bottom - top) / std::max(1, lines));
    const int gap = int(points(12));
    const int blockWidth = (area.width() - (blocks - 1) * gap) / blocks;
    // A wide table gives its text columns (those of long texts) more room than its number columns.
    QList<int> weights;
    for (int c = 0; c < page.columns.size(); ++c) {
        int longest = int(page.columns[c].size());
        for (const QStringList& row : page.rows)
            longest = std::max(longest, int(row.value(c).size()));
        // The weight is the longest text of the column, held between 6 and 24. "Production and
        // Revolver" weighs 23, while a class column with "10-14" is raised to 6 and stays wide
        // enough to read.
        weights << std::clamp(longest, 6, 24);
    }
    int weightSum = 0;
    for (int w : weights)
        weightSum += w;

    // Text takes 45 percent of the row height, at most 10 points: a row of 26 pixels at 100 dots
    // per inch is 18.7 points high and gets text of about 8.4.
    const double textPoints = std::min(10.0, rowHeight * 72.0 / dotsPerInch * 0.45);
    for (int b = 0; b < blocks; ++b) {
        const int left = area.left() + b * (blockWidth + gap);
        QList<int> xs{left};
        for (int c = 0; c < page.columns.size(); ++c)
            xs << xs.last() + blockWidth * weights[c] / std::max(1, weightSum);
        // The integer divisions above can lose a few pixels, so the last edge is set exactly to
        // meet the ends of the horizontal lines.
        xs.last() = left + blockWidth;
        const int first = b * rowsPerBlock;
        // The last blocks may run short or empty. With 5 rows in 4 blocks of 2, the fourth would
        // start at row 6, so its count is held at 0 and only its head is drawn.
        const int count = std::max(0, std::min(rowsPerBlock, int(page.rows.size()) - first));
        const int tableBottom = top + (count + 1) * rowHeight;
        p.fillRect(QRect(left, top, blockWidth, rowHeight), QColor(225, 225, 225));
        p.setPen(QPen(Qt::black, std::max(1.0, points(0.75))));
        for (int r = 0; r <= count + 1; ++r)
            p.drawLine(left, top + r * rowHeight, left + blockWidth, top + r * rowHeight);
        for (int x : xs)
            p.drawLine(x, top, x, tableBottom);
        const int pad = int(points(3));
        for (int c = 0; c < page.columns.size(); ++c) {
            const QRect head(xs[c] + pad, top, xs[c + 1] - xs[c] - 2 * pad, rowHeight);
            p.setFont(font(textPoints, true));
            p.drawText(head, Qt::AlignCenter | Qt::TextWordWrap, page.columns[c]);
            p.setFont(font(textPoints, false));
            for (int r = 0; r < count; ++r) {
                const QRect cell(xs[c] + pad, top + (r + 1) * rowHeight, xs[c + 1] - xs[c] - 2 * pad, rowHeight);
                p.drawText(cell, Qt::AlignCenter | Qt::TextWordWrap, page.rows[first + r].value(c));
            }
        }
    }
    return image;
}
