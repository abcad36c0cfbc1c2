// The score-card labels of --cards booked slots (5,000 unless told) rendered to PDF, against drawing the
// same texts at the same places with QPdfWriter directly (each distinct text shaped once and its glyph runs
// kept, a page's glyphs drawn together: benchdraw::GlyphTexts); and the slot book's counts over the same slots,
// read through the query engine, against grouped SQLite queries (the counts and the Iron Man count). Both
// sides run the same number of times in turn, and the fastest run of each is compared.
#include "FastestRuns.h"
#include "Ratio.h"
#include "DrawnTexts.h"
#include "GuiBenchMain.h"
#include "RelaysFile.h"
#include "data/DateText.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/report/Export.h"
#include "registration/CardLabelRep.h"
#include "registration/TrophyCountRep.h"

#include <QDate>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <utility>

namespace {

const char* const kinds[] = {"BB", "SB", "AP", "HS"};
const char* const events[] = {"P", "R", "S", "U"};
const char* const classes[] = {"INT", "AAA", "AA", "A", "B", "C"};

// A folder whose "Relays.db" holds --cards booked slots.
struct BookedSlots : benchslots::RelaysFile {
    BookedSlots()
    {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO records (\"TROVAnumber\", \"LastName\", \"FirstName\", \"Address\", \"City\", "
                           "\"State\", \"Zip\", \"Kind\", \"Event\", \"Class\", \"Relay\", \"Position\", \"Time\", \"Date\") "
                           "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &insert, nullptr);
        for (int n = 0; n < benchsize::cards(); ++n) {
            const QByteArray number = QByteArray::number(10000 + n / 4);
            const QByteArray last = "Last" + QByteArray::number((n * 7919) % 1250);
            const QByteArray date = QDate(2004, 5, 14).addDays(n % 3).toString(Qt::ISODate).toUtf8();
            const QByteArray texts[] = {number, last, "First", "1 Main Street", "Springfield", "OH", "45000",
                                        kinds[n % 4], events[(n / 4) % 4], classes[n % 6]};
            for (int i = 0; i < 10; ++i)
                sqlite3_bind_text(insert, i + 1, texts[i].constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 11, 1 + n % 25);
            sqlite3_bind_int(insert, 12, 1 + n % 10);
            sqlite3_bind_text(insert, 13, "08:30", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 14, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        commit();
    }
};

BookedSlots& data()
{
    static BookedSlots d;
    return d;
}

// The same labels drawn straight onto a PDF: 30 a page, the texts of each label at their places.
void drawDirect(sqlite3* raw, const QString& path, std::vector<benchdraw::Drawn>* recording = nullptr)
{
    QPdfWriter writer(path);
    writer.setResolution(720);
    writer.setPageSize(QPageSize(QSizeF(8.3, 11), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    QFont plain("Arial");
    plain.setPointSizeF(8);
    QFont bold = plain;
    bold.setBold(true);
    const double s = 10; // points to device units
    benchdraw::Recorder draw(s);
    draw.recording = recording;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT \"LastName\", \"FirstName\", \"TROVAnumber\", \"Address\", \"City\", \"State\", \"Zip\", "
                       "\"Kind\", \"Relay\", \"Position\", \"Date\", \"Time\" FROM records ORDER BY \"LastName\", \"FirstName\"",
                       -1, &select, nullptr);
    auto text = [&](int column) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, column))); };
    // The platform's short date with its year in full, as every label of the sheet shows it; labels of
    // one day follow each other, so the last one is kept.
    std::pair<QString, QString> lastDate;
    auto date = [&](const QString& stored) {
        if (stored == lastDate.first)
            return lastDate.second;
        lastDate = {stored, shortDateForms(QDate::fromString(stored, Qt::ISODate)).front()};
        return lastDate.second;
    };
    int onPage = 0;
    bool skip = benchsize::wrongAnswer(); // on purpose, a wrong answer leaves the first label out
    while (sqlite3_step(select) == SQLITE_ROW) {
        if (std::exchange(skip, false))
            continue;
        if (onPage == 30) {
            draw.flush(p);
            writer.newPage();
            ++draw.page;
            onPage = 0;
        }
        const double x = (0.3 + (onPage / 10) * 2.6925) * 72 * s;
        const double y = (0.6 + (onPage % 10)) * 72 * s;
        const double h = 0.17 * 72 * s;
        auto at = [&](double left, double top, double width, const QString& t, Qt::Alignment a = Qt::AlignLeft) {
            draw.draw(p, QRectF(x + left * 72 * s, y + top * 72 * s, width * 72 * s, h), int(a | Qt::AlignVCenter), t);
        };
        p.setFont(bold);
        at(0, 0.03, 1.25, text(0) + ", " + text(1) + "  ");
        p.setFont(plain);
        at(1.25, 0.03, 0.72, text(2), Qt::AlignRight);
        at(0, 0.21, 2.3, text(3));
        at(0, 0.40, 2.3, text(4) + ", " + text(5));
        at(0, 0.57, 2.3, text(6));
        at(0, 0.76, 0.3, text(7));
        at(0.33, 0.76, 0.11, "R:");
        at(0.44, 0.76, 0.26, text(8));
        at(0.75, 0.76, 0.1, "P:");
        at(0.85, 0.76, 0.26, text(9));
        at(1.125, 0.76, 0.6, date(text(10)));
        at(1.74, 0.76, 0.24, text(11), Qt::AlignRight);
        ++onPage;
    }
    draw.flush(p);
    sqlite3_finalize(select);
}

void BM_CardLabelsToPdf(benchmark::State& state)
{
    QTemporaryDir out;
    db::Session session("Bench");
    db::Database database(&session, "Scores");
    database.setParams({"Path=" + data().dir.path()});
    database.open();
    TCardLabels labels(&database);
    report::PageModel m;
    // Both sides in turn, three rounds, the side that goes first changing every round.
    benchratio::recordInTurn(
        state, "Score-card labels to PDF", 3, 3,
        [&] {
            m = labels.generate();
            labels.Cards->close();
            report::writePdf(out.filePath("labels.pdf"), m);
        },
        [&] { drawDirect(data().raw, out.filePath("direct.pdf")); });
    std::vector<benchdraw::Drawn> drawn;
    drawDirect(data().raw, out.filePath("direct.pdf"), &drawn);
    const long long directPages = drawn.empty() ? 0 : drawn.back().page + 1;
    benchratio::answers("Score-card labels to PDF", benchdraw::answerOf(m), benchdraw::answerOf(std::move(drawn), directPages));
    state.counters["pages"] = m.pageCount();
}
BENCHMARK(BM_CardLabelsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The counts: every Kind, event and class's count, and the Iron Man count.
struct Counts {
    std::map<QString, int> byKey;
    int ironMan = 0;
};

// The counts the page shows: each row's Kind and event, for its classes.
benchratio::Answer answerOf(const std::map<QString, int>& byKey, int ironMan)
{
    benchratio::Checksum sum;
    long long booked = 0;
    for (const trophycount::CountRow& row : trophycount::countRows())
        for (int c = 0; c < row.classes; ++c) {
            const auto at = byKey.find(trophycount::Counts::key(row.kind, row.event, trophycount::classOrder().at(c)));
            const int n = at == byKey.end() ? 0 : at->second;
            sum.add(n);
            booked += n;
        }
    return benchratio::answerOf(booked, sum, "Iron Man " + std::to_string(ironMan));
}

// On purpose, a wrong answer leaves the first slot out of the counts.
int groupedCounts(sqlite3* raw, Counts* counts = nullptr)
{
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(
        raw,
        benchsize::wrongAnswer()
            ? "SELECT \"Kind\", \"Event\", \"Class\", COUNT(*) FROM records WHERE rowid > 1 GROUP BY \"Kind\", "
              "\"Event\", \"Class\""
            : "SELECT \"Kind\", \"Event\", \"Class\", COUNT(*) FROM records GROUP BY \"Kind\", \"Event\", \"Class\"",
        -1, &select, nullptr);
    int total = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
        total += sqlite3_column_int(select, 3);
        auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c))); };
        if (counts)
            counts->byKey[trophycount::Counts::key(text(0), text(1), text(2))] = sqlite3_column_int(select, 3);
    }
    sqlite3_finalize(select);
    // The Iron Man count: competitors holding exactly one slot of each of the eight Big Bore and Small Bore
    // events, as the program tallies them on the same walk.
    sqlite3_prepare_v2(raw,
                       "SELECT COUNT(*) FROM (SELECT \"TROVAnumber\" FROM records WHERE coalesce(\"TROVAnumber\", '') <> '' "
                       "AND \"Kind\" IN ('BB', 'SB') AND \"Event\" IN ('S', 'P', 'R', 'U') GROUP BY \"TROVAnumber\" "
                       "HAVING COUNT(*) = 8 AND COUNT(DISTINCT \"Kind\" || ' ' || \"Event\") = 8)",
                       -1, &select, nullptr);
    if (sqlite3_step(select) == SQLITE_ROW) {
        total += sqlite3_column_int(select, 0);
        if (counts)
            counts->ironMan = sqlite3_column_int(select, 0);
    }
    sqlite3_finalize(select);
    return total;
}

void BM_Counts(benchmark::State& state)
{
    db::Session session("Bench");
    db::Database database(&session, "Scores");
    database.setParams({"Path=" + data().dir.path()});
    database.open();
    db::Query query(&database);
    trophycount::Counts counted;
    Counts directCounts;
    // Both sides in turn, each side's counts those of its timed runs.
    benchratio::recordInTurn(
        state, "The slot book's counts", 3, 20,
        [&] {
            query.close();
            query.setSql("select * from relays");
            query.open();
            counted = trophycount::countSlots(query);
            query.close();
        },
        [&] {
            directCounts = Counts();
            benchmark::DoNotOptimize(groupedCounts(data().raw, &directCounts));
        });
    benchratio::answers("The slot book's counts", answerOf(counted.byKey, counted.ironMan),
                        answerOf(directCounts.byKey, directCounts.ironMan));
    state.counters["ironMan"] = counted.ironMan;
}
BENCHMARK(BM_Counts)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return benchgui::run(argc, argv, "slots");
}
