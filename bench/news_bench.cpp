// The news of a match (--cards cards, 5,000 unless told): the class places marked over every group, the picked cards and the
// other lists read, and the composite's pages generated; against the same work written directly with
// SQLite and Qt (see DirectNews), which lays out the very same page text. Prints the ratio.
#include "CardsMatch.h"
#include "DrawnTexts.h"
#include "FastestRuns.h"
#include "RawSqlite.h"
#include "results/MatchReportLists.h"
#include "results/reports/IMRep.h"
#include "results/reports/IMWrupDetail.h"
#include "results/windows/CustomPrev.h"
#include "results/work/NewsPlaces.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <sqlite3.h>
#include <utility>

namespace {

// The shared match, with totals over the whole range, members and forced cards.
benchmatch::CardsMatch& match()
{
    static benchmatch::CardsMatch m([](int i, const benchmatch::CardsMatch::SetField& set) {
        set("Total", i % 41);
        set("Ram", i % 11);
        set("TROVAmember", i % 3 != 0);
        set("ForceReport", i % 97 == 0);
    });
    static const bool closed = (m.module->ScoreCards->close(), true); // the news opens what it reads
    (void)closed;
    return m;
}

// The news through the program: its places marked, its lists read, its pages generated.
report::PageModel programNews(TDataModule1& module, const newsplaces::NewsMatch& settings)
{
    // The module's notes read the match the news is handed, as they read the main window's in the program.
    const OpenMatch& before = module.openMatch();
    module.setOpenMatch(&settings);
    matchreport::ReportInput input;
    input.composite = matchreport::Composite::News;
    matchreport::Content content = matchreport::readMatchReport(module, input, [&] {
        newsplaces::markDrivers(module, settings, newsplaces::newsDrivers());
    });
    TIMReport composite(preview::NewsMode);
    composite.fill(std::move(content), {}, QString());
    report::PageModel pages = composite.QRCompositeReport1.generate();
    module.setOpenMatch(&before);
    return pages;
}

void NewsPlacesAndPages(benchmark::State& state)
{
    size_t pages = 0, lines = 0;
    newsplaces::NewsMatch settings;
    settings.setLevel(MatchLevel::Regional);
    settings.Rounds = 40;
    TDataModule1& module = *match().module; // built before the timing
    for (auto _ : state) {
        // Every run starts from cards whose places are not marked yet (Show > Leaders clears the flags
        // before the news marks them), so that every run posts its marks; the news opens what it reads.
        state.PauseTiming();
        awards::ClearAwardFlags(module);
        module.ScoreCards->close();
        state.ResumeTiming();
        const report::PageModel made = programNews(module, settings);
        pages = made.pages.size();
        lines = 0;
        for (const report::Page& page : made.pages)
            lines += page.items.size();
    }
    // The same figures as the direct side's: the same pages, the same texts and rules on them.
    state.counters["pages"] = double(pages);
    state.counters["lines"] = double(lines);
}

// ---- The same news written directly against SQLite and Qt ----
//
// What a careful programmer writing the command directly would do, step for step what the program's side
// does (only the rules themselves, the group table, the news order and the places, and the printed name
// and shoot-off texts, are the program's own functions, used by both sides):
//  - one write transaction on "ScoreCard.db" around the marking and the reads, as the command holds one;
//  - every card read once with one prepared SELECT of the fields the marking reads, in stored order;
//  - the cards grouped by Kind, event and class in a hash, each group of the news' drivers listed in
//    stored order, sorted in the news order and its places marked;
//  - one prepared UPDATE of the four flags for every card whose flags the marking changed;
//  - the standings list: the picked cards (the news of more than ten cards), the fields its page prints,
//    in the standings order; the five aggregate lists of "AggScores.db", each in its order (and the Iron
//    Man list when "IMAgg.db" exists); then COMMIT;
//  - the pages' text into memory, laid out as the forms lay out: the header page, the comments page and
//    the standings under their Kind headings and column heads, the event and class printed where they
//    change with a rule above a new event, each growing text measured with the same 720 dpi font metrics
//    and wrapped only when it does not fit, and a band that does not fit begun on a new page (a growing
//    one split where its first line fits).
// The aggregate and high-score lists are empty in this match, so they print no pages on either side.
class DirectNews {
public:
    explicit DirectNews(const QString& folder)
        : cards_(benchratio::openRaw(QDir(folder).filePath("ScoreCard.db"))),
          aggregates_(benchratio::openRaw(QDir(folder).filePath("AggScores.db"))),
          ironManFile_(QDir(folder).filePath("IMAgg.db"))
    {
        read_ = prepare(cards_, "SELECT rowid, Kind, Event, Class, ClassNumber, Total, SORank, ShootOff, Ram, Turkey, "
                                "Pig, Chicken, TROVAmember, ReEntry, ForceReport, Picked, First, Second, Third "
                                "FROM records ORDER BY rowid");
        update_ = prepare(cards_, "UPDATE records SET Picked = ?1, First = ?2, Second = ?3, Third = ?4 WHERE rowid = ?5");
        standings_ = prepare(cards_, "SELECT Kind, Event, Class, Shooter, NRAmember, Pistol, Total, ShootOff, Notes "
                                     "FROM records WHERE Picked = 1 ORDER BY Kind, Event, ClassNumber, Total DESC, "
                                     "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, rowid");
        const char* aggregateSql[] = {
            "SELECT * FROM records WHERE Kind <> 'HS' AND Kind <> 'FP' AND Valid3gun = 1 ORDER BY Kind, Gun3 DESC, rowid",
            "SELECT * FROM records WHERE Kind <> 'HS' AND Kind <> 'FP' AND Valid4gun = 1 ORDER BY Kind, Gun4 DESC, rowid",
            "SELECT * FROM records WHERE Kind <> 'HS' AND Kind <> 'FP' AND ValidStanding = 1 ORDER BY Kind, StAgg DESC, "
            "rowid",
            "SELECT * FROM records WHERE Kind = 'HS' AND ValidHS = 1 ORDER BY HSAgg DESC, rowid",
            "SELECT * FROM records WHERE Kind = 'FP' AND ValidFP = 1 ORDER BY FP2Gun DESC, rowid"};
        for (const char* sql : aggregateSql)
            aggregateLists_.push_back(prepare(aggregates_, sql));
    }
    ~DirectNews()
    {
        for (sqlite3_stmt* stmt : {read_, update_, standings_})
            sqlite3_finalize(stmt);
        for (sqlite3_stmt* stmt : aggregateLists_)
            sqlite3_finalize(stmt);
        sqlite3_close(cards_);
        sqlite3_close(aggregates_);
    }

    // Takes the flags off every card, as the program's side starts each run.
    void clearFlags()
    {
        sqlite3_exec(cards_, "UPDATE records SET Picked = 0, Champion = 0, First = 0, Second = 0, Third = 0, Tied = 0, "
                             "MatReportRank = 0", nullptr, nullptr, nullptr);
    }

    // The news; returns its pages, each a list of the texts (an empty text: a rule) in place.
    struct Item {
        QRectF rect;
        QString text;
    };
    using Pages = std::vector<std::vector<Item>>;
    Pages run(const newsplaces::NewsMatch& match, int& aggregateRows)
    {
        sqlite3_exec(cards_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::deque<newsplaces::NewsCard> cards;
        std::vector<qint64> rowids;
        std::vector<std::array<bool, 4>> before;
        QHash<QString, QList<newsplaces::NewsCard*>> byGroup;
        auto key = [](const QString& k, const QString& e, const QString& c) { return k + QChar(1) + e + QChar(1) + c; };
        while (sqlite3_step(read_) == SQLITE_ROW) {
            newsplaces::NewsCard& c = cards.emplace_back();
            c.stored = int(cards.size()) - 1;
            rowids.push_back(sqlite3_column_int64(read_, 0));
            c.kind = text(read_, 1);
            c.event = text(read_, 2);
            c.className = text(read_, 3);
            double* numbers[] = {&c.classNumber, &c.total, &c.soRank, &c.shootOff, &c.ram, &c.turkey, &c.pig, &c.chicken};
            for (int i = 0; i < 8; ++i)
                *numbers[i] = sqlite3_column_double(read_, 4 + i);
            bool* flags[] = {&c.member, &c.reEntry, &c.forced, &c.picked, &c.first, &c.second, &c.third};
            for (int i = 0; i < 7; ++i)
                *flags[i] = sqlite3_column_int(read_, 12 + i) != 0;
            before.push_back({c.picked, c.first, c.second, c.third});
            if (!c.reEntry)
                byGroup[key(c.kind, c.event, c.className)].append(&c);
        }
        sqlite3_reset(read_);
        for (const QString& driver : newsplaces::newsDrivers())
            for (const newsplaces::Group& group : newsplaces::groupsOf(driver, match.Combine)) {
                QList<newsplaces::NewsCard*> list;
                for (const QString& e : group.events)
                    list += byGroup.value(key(group.kind, e, group.className));
                if (list.isEmpty())
                    continue;
                std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->stored < b->stored; });
                newsplaces::sortNewsOrder(list, match.shootOffTable);
                newsplaces::MarkClassPlaces(list, match);
            }
        bool skip = benchsize::wrongAnswer(); // on purpose, a wrong answer leaves the first marked card unwritten
        for (size_t i = 0; i < cards.size(); ++i) {
            const newsplaces::NewsCard& c = cards[i];
            const std::array<bool, 4> now{c.picked, c.first, c.second, c.third};
            if (now == before[i] || std::exchange(skip, false))
                continue;
            for (int f = 0; f < 4; ++f)
                sqlite3_bind_int(update_, f + 1, now[size_t(f)] ? 1 : 0);
            sqlite3_bind_int64(update_, 5, rowids[i]);
            sqlite3_step(update_);
            sqlite3_reset(update_);
        }

        // The news of more than ten cards lists the picked ones; this match has more.
        std::vector<Row> rows;
        while (sqlite3_step(standings_) == SQLITE_ROW) {
            Row& r = rows.emplace_back();
            r.kind = text(standings_, 0);
            r.event = text(standings_, 1);
            r.className = text(standings_, 2);
            r.name = reports::FormatReportName(text(standings_, 3));
            if (sqlite3_column_int(standings_, 4) != 0)
                r.name += QStringLiteral(" (NRA)");
            r.pistol = text(standings_, 5);
            r.total = number(standings_, 6);
            r.shootOff = reports::shootOffText(number(standings_, 7));
            r.notes = text(standings_, 8);
        }
        sqlite3_reset(standings_);
        aggregateRows = 0;
        for (sqlite3_stmt* list : aggregateLists_)
            aggregateRows += benchratio::readEveryColumn(list);
        if (QFileInfo::exists(ironManFile_)) {
            sqlite3* ironMan = benchratio::openRaw(ironManFile_);
            sqlite3_stmt* stmt = prepare(ironMan, "SELECT * FROM records ORDER BY AggScore DESC, rowid");
            aggregateRows += benchratio::readEveryColumn(stmt);
            sqlite3_finalize(stmt);
            sqlite3_close(ironMan);
        }
        sqlite3_exec(cards_, "COMMIT", nullptr, nullptr, nullptr);
        return layOut(rows);
    }

private:
    struct Row {
        QString kind, event, className, name, pistol, total, shootOff, notes;
    };

    static sqlite3_stmt* prepare(sqlite3* db, const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        return stmt;
    }
    static QString text(sqlite3_stmt* stmt, int c)
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
    }
    // A number as the pages print it: whole numbers without decimals, a blank as nothing.
    static QString number(sqlite3_stmt* stmt, int c)
    {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
            return {};
        const double d = sqlite3_column_double(stmt, c);
        return std::floor(d) == d && std::abs(d) < 1e15 ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
    }

    // Letter paper with half an inch of margin, in points.
    static constexpr double top = 36, bottom = 792 - 36, left = 36, width = 612 - 72;

    struct Font {
        QFontMetricsF metrics;
        double lineHeight;
        Font(double size, bool bold, bool underline, const QImage& device) : metrics(makeFont(size, bold, underline), &device)
        {
            lineHeight = metrics.height() * 72.0 / device.logicalDpiY();
        }
        static QFont makeFont(double size, bool bold, bool underline)
        {
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(size);
            f.setBold(bold);
            f.setUnderline(underline);
            return f;
        }
        // The text's lines in a column w points wide: one when it fits, else broken between words.
        QStringList wrap(const QString& text, double w, double dpi) const
        {
            auto fits = [&](const QString& t) { return metrics.horizontalAdvance(t) * 72.0 / dpi <= w; };
            if (text.isEmpty())
                return {};
            if (fits(text))
                return {text};
            QStringList lines;
            QString line;
            for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                if (line.isEmpty() || fits(candidate)) {
                    line = candidate;
                } else {
                    lines << line;
                    line = word;
                }
            }
            lines << line;
            return lines;
        }
    };

    // One text of a band: at x, w wide, one line from the band's top + 1; a growing one holds every line.
    struct Text {
        double x, w;
        QStringList lines;
        double lineHeight;
        bool grows;
    };

    struct Layout {
        Pages pages;
        double y = top;
        void newPage()
        {
            pages.emplace_back();
            y = top;
        }
        void put(const Text& t, int from, int count, double at)
        {
            for (int i = 0; i < count; ++i)
                pages.back().push_back({QRectF(left + t.x, at + i * t.lineHeight, t.w, t.lineHeight), t.lines[from + i]});
        }
        // A band of height, its texts 1 point below its top; a growing text that does not fit goes on
        // on the next page from where it broke off.
        void band(double height, const std::vector<Text>& texts, bool ruleAbove = false)
        {
            std::vector<int> printed(texts.size(), 0);
            bool firstPart = true;
            for (;;) {
                double needed = firstPart ? height : 0, firstLine = 1e9, fixedBottom = 0;
                bool growing = false;
                const double offset = firstPart ? 1 : 0;
                for (size_t i = 0; i < texts.size(); ++i) {
                    const Text& t = texts[i];
                    if (t.grows && int(t.lines.size()) > printed[i]) {
                        growing = true;
                        needed = std::max(needed, offset + (t.lines.size() - printed[i]) * t.lineHeight);
                        firstLine = std::min(firstLine, offset + t.lineHeight);
                    } else if (firstPart && !t.grows) {
                        fixedBottom = std::max(fixedBottom, 13.0);
                    }
                }
                const double available = bottom - y;
                const bool atTop = y <= top + 0.01;
                const bool whole = needed <= available + 0.01 || (atTop && !growing);
                if (whole || (growing && available >= std::max(firstLine, fixedBottom)) || atTop) {
                    if (firstPart && ruleAbove)
                        pages.back().push_back({QRectF(left, y, width, 0), QString()});
                    for (size_t i = 0; i < texts.size(); ++i) {
                        const Text& t = texts[i];
                        if (!t.grows) {
                            if (firstPart && !t.lines.isEmpty())
                                put(t, 0, 1, y + 1);
                            continue;
                        }
                        int count = int(t.lines.size()) - printed[i];
                        if (!whole && !atTop)
                            count = std::clamp(int(std::floor((available - offset) / t.lineHeight + 0.01)), 0, count);
                        put(t, printed[i], count, y + offset);
                        printed[i] += count;
                    }
                    if (whole || atTop) {
                        y += needed;
                        return;
                    }
                    firstPart = false;
                }
                newPage();
            }
        }
    };

    Pages layOut(const std::vector<Row>& rows) const
    {
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(28346); // 720 dpi
        device.setDotsPerMeterY(28346);
        const double dpi = device.logicalDpiY();
        const Font value(9, false, false, device), head(10, true, false, device), kindHead(10, true, true, device);
        Layout out;

        // The header page: the club, its city and state, the director, the date (none given here).
        out.newPage();
        const QString header[] = {QString(), QStringLiteral(", "), QStringLiteral(", Match Director"), QString()};
        for (int i = 0; i < 4; ++i)
            if (!header[i].isEmpty())
                out.pages.back().push_back({QRectF(left, top + 2 + 16 * i, width, head.lineHeight), header[i]});
        // The comments page: the director gave none.
        out.newPage();

        out.newPage();
        auto fixed = [](double x, double w, const QString& text, const Font& font) {
            return Text{x, w, text.isEmpty() ? QStringList() : QStringList{text}, font.lineHeight, false};
        };
        auto growing = [&](double x, double w, const QString& text, const Font& font) {
            return Text{x, w, font.wrap(text, w, dpi), font.lineHeight, true};
        };
        const std::vector<Text> heads = {fixed(60, 34, QStringLiteral("Class"), head), fixed(98, 150, QStringLiteral("Name"), head),
                                         fixed(250, 110, QStringLiteral("Gun/Caliber"), head),
                                         fixed(362, 34, QStringLiteral("Score"), head), fixed(444, 96, QStringLiteral("Notes"), head)};
        QString lastKind, lastEvent, lastClass;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            if (i == 0 || r.kind != lastKind) {
                if (i > 0)
                    out.band(9, {});
                out.band(18, {growing(0, 200, r.kind, kindHead)});
                out.band(16, heads);
                lastKind = r.kind;
                lastEvent.clear();
                lastClass.clear();
            }
            const bool newEvent = r.event != lastEvent;
            const bool rule = newEvent && !lastEvent.isEmpty();
            if (newEvent) {
                lastEvent = r.event;
                lastClass.clear();
            }
            const bool newClass = r.className != lastClass;
            lastClass = r.className;
            out.band(14,
                     {fixed(0, 40, newEvent ? r.event : QString(), value), fixed(44, 14, QStringLiteral("--"), value),
                      fixed(60, 34, newClass ? r.className : QString(), value), growing(98, 150, r.name, value),
                      growing(250, 110, r.pistol, value), growing(362, 34, r.total, value),
                      fixed(400, 40, r.shootOff, value), growing(444, 96, r.notes, value)},
                     rule);
        }
        if (!rows.empty())
            out.band(9, {});
        return std::move(out.pages);
    }

    sqlite3* cards_;
    sqlite3* aggregates_;
    QString ironManFile_;
    sqlite3_stmt *read_ = nullptr, *update_ = nullptr, *standings_ = nullptr;
    std::vector<sqlite3_stmt*> aggregateLists_;
};

void SqliteDoesTheNews(benchmark::State& state)
{
    newsplaces::NewsMatch settings;
    settings.setLevel(MatchLevel::Regional);
    settings.Rounds = 40;
    match().module->ScoreCards->close(); // the program's side holds the file no longer
    DirectNews news(match().dir.path());
    size_t pages = 0, lines = 0;
    int aggregateRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        news.clearFlags();
        state.ResumeTiming();
        const DirectNews::Pages made = news.run(settings, aggregateRows);
        pages = made.size();
        lines = 0;
        for (const auto& page : made)
            lines += page.size();
    }
    if (aggregateRows > 0)
        state.SkipWithError("the direct side lays out no aggregate pages; this match must have none");
    state.counters["pages"] = double(pages);
    state.counters["lines"] = double(lines);
}

// The marks the news left on the cards.
std::string marks()
{
    return "marks " + benchratio::answerOfSql(match().file(), "SELECT rowid, coalesce(Picked, 0), coalesce(First, 0), "
                                                             "coalesce(Second, 0), coalesce(Third, 0) FROM records ORDER BY rowid")
                          .text();
}

// Both sides once more from unmarked cards: the texts of their pages at their places, and the marks.
void checkAnswers()
{
    newsplaces::NewsMatch settings;
    settings.setLevel(MatchLevel::Regional);
    settings.Rounds = 40;
    TDataModule1& module = *match().module;
    awards::ClearAwardFlags(module);
    module.ScoreCards->close();
    benchratio::Answer program = benchdraw::answerOf(programNews(module, settings));
    module.ScoreCards->close();
    program.more += ", " + marks();
    DirectNews news(match().dir.path());
    news.clearFlags();
    int aggregateRows = 0;
    const DirectNews::Pages made = news.run(settings, aggregateRows);
    std::vector<benchdraw::Drawn> drawn;
    for (size_t p = 0; p < made.size(); ++p)
        for (const auto& item : made[p])
            if (!item.text.isEmpty())
                drawn.push_back({static_cast<long long>(p), benchdraw::place(item.rect.left()),
                                 benchdraw::place(item.rect.top()), item.text});
    benchratio::Answer direct = benchdraw::answerOf(std::move(drawn), static_cast<long long>(made.size()));
    direct.more += ", " + marks();
    benchratio::answers("News (places and pages)", program, direct);
}

BENCHMARK(NewsPlacesAndPages)->Iterations(5)->Apply(benchratio::sameRepetitions);
BENCHMARK(SqliteDoesTheNews)->Iterations(5)->Apply(benchratio::sameRepetitions);


} // namespace

int main(int argc, char** argv)
{
    benchsize::start(argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    match(); // built before any case is timed
    benchratio::Fastest runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair("NewsPlacesAndPages", "SqliteDoesTheNews", "News (places and pages)", 3);
    checkAnswers();
    benchmark::Shutdown();
    return benchratio::finish();
}
