/*
 * Tallies booked slots by kind, event and class, and lays out and fills a one-page summary of
 * them. countRows() and classOrder() drive everything: the constructor makes a label for each of
 * their cells, countSlots() keeps the tallies of the same cells, and setCounts() writes them into
 * the labels. A row added to the table therefore reaches the layout, the tally and the output
 * together. The constructor only places "000", so setCounts() must run before the numbers mean
 * anything.
 */
#include "registration/TrophyCountRep.h"

#include "platform/db/DataSet.h"

#include <array>

TTrophyCount* TrophyCount = nullptr;

namespace trophycount {

// Built once, on first use. Rows of one kind must stay together, because the constructor starts a
// new group whenever the kind changes.
const std::vector<CountRow>& countRows()
{
    static const std::vector<CountRow> rows = [] {
        std::vector<CountRow> out;
        const CountRow standard[] = {{"", "P", 6}, {"", "R", 6}, {"", "S", 5}, {"", "U", 6}, {"", "US", 5}};
        for (const char* kind : {"BB", "SB", "AP"}) {
            // Each row is taken by value, so the kind can be filled in without touching the shared
            // pattern.
            for (CountRow r : standard) {
                r.kind = kind;
                out.push_back(r);
            }
            if (QLatin1String(kind) == QLatin1String("AP"))
                out.push_back({kind, "USIS", 5});
            out.push_back({kind, "UAS", 3});
        }
        for (const char* kind : {"HS", "FS"}) {
            out.push_back({kind, "U", 6});
            out.push_back({kind, "UAS", 3});
        }
        out.push_back({"FP", "P", 5});
        out.push_back({"FP", "PAS", 5});
        return out;
    }();
    return rows;
}

// A row shows the first classes of this list: 5 gives INT to B, 3 gives INT, AAA and AA.
// Reordering it changes which classes the shorter rows count.
const QStringList& classOrder()
{
    static const QStringList classes{"INT", "AAA", "AA", "A", "B", "C"};
    return classes;
}

const QStringList& kindOrder()
{
    static const QStringList kinds{"BB", "SB", "AP", "HS", "FS", "FP"};
    return kinds;
}

// The control character keeps the parts apart: without it, event "U" with class "SA" and event
// "US" with class "A" would give the same key.
QString Counts::key(const QString& kind, const QString& event, const QString& cls)
{
    return kind + QChar('\x1f') + event + QChar('\x1f') + cls;
}

int Counts::count(const QString& kind, const QString& event, const QString& cls) const
{
    // A lookup with find() adds no entry, and a combination that was never tallied reads as 0.
    const auto it = byKey.find(key(kind, event, cls));
    return it == byKey.end() ? 0 : it->second;
}

Counts countSlots(db::DataSet& rows)
{
    // The eight slots of the Iron Man set, by Kind and event, per competitor number.
    static const QStringList ironKinds{"BB", "SB"};
    static const QStringList ironEvents{"S", "P", "R", "U"};
    std::map<QString, std::array<int, 8>> ironMen;

    Counts counts;
    db::Field* kindField = rows.fieldByName("Kind");
    db::Field* eventField = rows.fieldByName("Event");
    db::Field* classField = rows.fieldByName("Class");
    db::Field* numberField = rows.fieldByName("TROVAnumber");
    for (rows.first(); !rows.eof(); rows.next()) {
        const QString kind = kindField->asString();
        const QString event = eventField->asString();
        ++counts.byKey[Counts::key(kind, event, classField->asString())];
        const QString number = numberField->asString();
        const int k = ironKinds.indexOf(kind);
        const int e = ironEvents.indexOf(event);
        // Rows without a number, or with another kind or event, have no part in the Iron Man set.
        if (!number.isEmpty() && k >= 0 && e >= 0) {
            auto [it, added] = ironMen.try_emplace(number);
            if (added)
                it->second.fill(0);
            // Kind picks the half and event the place in it: SB with "R" is 1 * 4 + 2 = 6.
            ++it->second[size_t(k * 4 + e)];
        }
    }
    // Only the rows of the page are counts; the rest (free slots, other classes) were tallied on the way.
    std::map<QString, int> shown;
    for (const CountRow& row : countRows())
        for (int c = 0; c < row.classes; ++c) {
            const QString k = Counts::key(row.kind, row.event, classOrder().at(c));
            // Read from the full tally into a separate map, so cells without bookings get an
            // explicit 0.
            shown[k] = counts.count(row.kind, row.event, classOrder().at(c));
        }
    counts.byKey = std::move(shown);
    for (const auto& [number, set] : ironMen) {
        bool whole = true;
        // A slot booked twice spoils the set just as a missing one does.
        for (int n : set)
            whole = whole && n == 1;
        counts.ironMan += whole ? 1 : 0;
    }
    return counts;
}

} // namespace trophycount

using report::inches;

TTrophyCount::TTrophyCount(QObject* parent) : report::Report(parent)
{
    setObjectName("TrophyCount");
    reportTitle = QStringLiteral("Discipline Count Summary");
    page.paper = report::PaperSize::Letter;
    page.orientation = report::Orientation::Portrait;
    page.columns = 1;
    page.topMargin = page.bottomMargin = page.leftMargin = page.rightMargin = inches(0.5);
    printIfEmpty = true;

    // Letter paper is 11 inches high, and the two margins leave 10, so this band fits on one page.
    report::Band& title = band(report::BandType::Title, inches(9.76));
    title.name = QStringLiteral("TitleBand1");
    report::FontSpec titleFont{"Arial", 10, true};
    report::FontSpec kindFont{"Arial", 10};
    report::FontSpec rowFont{"Arial", 9};
    auto& heading = title.addLabel("QRLabel1", QRectF(0, 0, inches(7.5), inches(0.25)), reportTitle);
    heading.font = titleFont;
    heading.align = report::Align::Center;

    const double rowStep = inches(0.25);
    const double rowHeight = inches(0.2);
    // The next free height, moved down by each row and each rule. The 25 rows and 6 rules bring it
    // to 0.5 + 25 * 0.25 + 6 * 0.15 = 7.65 inches for the Iron Man line, well inside the band.
    double y = inches(0.5);
    auto rule = [&](const QString& name) {
        auto& line = title.addShape(name, QRectF(0, y + inches(0.04), inches(6.25), 0), report::ShapeKind::HorizontalLine);
        line.penWidth = 2;
        y += inches(0.15);
    };
    QString lastKind;
    for (const trophycount::CountRow& row : trophycount::countRows()) {
        if (row.kind != lastKind) {
            // The first kind has no group above it to be separated from.
            if (!lastKind.isEmpty())
                rule("Rule" + row.kind);
            auto& code = title.addLabel("Kind" + row.kind, QRectF(0, y, inches(0.45), rowHeight), row.kind);
            code.font = kindFont;
            lastKind = row.kind;
        }
        auto& caption = title.addLabel("Event" + row.kind + row.event, QRectF(inches(0.5), y, inches(0.6), rowHeight), row.event);
        caption.font = rowFont;
        for (int c = 0; c < row.classes; ++c) {
            const QString cls = trophycount::classOrder().at(c);
            // The sixth class starts at 1.25 + 0.75 * 5 = 5 inches and its count ends at 5.5,
            // short of the rule's end at 6.25.
            const double x = inches(1.25 + 0.75 * c);
            // The count right after its class, and the widest gap before the next class, so each number
            // reads with the class on its left.
            auto& name = title.addLabel("Class" + row.kind + row.event + cls, QRectF(x, y, inches(0.3), rowHeight), cls);
            name.font = rowFont;
            auto& count = title.addLabel(countLabel(row.kind, row.event, cls), QRectF(x + inches(0.25), y, inches(0.25), rowHeight),
                                         QStringLiteral("000"));
            count.font = rowFont;
            count.align = report::Align::Right;
        }
        y += rowStep;
    }
    rule("RuleIronMan");
    auto& iron = title.addLabel("IronManLabel", QRectF(0, y, inches(1), rowHeight), QStringLiteral("Iron Man"));
    iron.font = kindFont;
    auto& ironCount = title.addLabel("IronMan", QRectF(inches(1), y, inches(0.5), rowHeight), QStringLiteral("000"));
    ironCount.font = kindFont;
}

// Kind BB, event "US" and class "A" give "CountBBUS_A". The constructor and setCounts() both take
// the name from here, so the labels are found again.
QString TTrophyCount::countLabel(const QString& kind, const QString& event, const QString& cls)
{
    return "Count" + kind + event + '_' + cls;
}

// The result of element() is used unchecked, so this loop must visit only cells the constructor
// made; both walk the same rows and classes.
void TTrophyCount::setCounts(const trophycount::Counts& counts)
{
    for (const trophycount::CountRow& row : trophycount::countRows())
        for (int c = 0; c < row.classes; ++c) {
            const QString cls = trophycount::classOrder().at(c);
            element(countLabel(row.kind, row.event, cls))->text = QString::number(counts.count(row.kind, row.event, cls));
        }
    element("IronMan")->text = QString::number(counts.ironMan);
}
