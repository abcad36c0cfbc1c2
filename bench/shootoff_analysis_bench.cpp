// "Analyze" and "Update" of the shoot-off form on the table of a match (--cards cards, 5,000 unless told:
// a few hundred tied rows with their stages typed): the ranking written into the table and shown in the
// display order, then the results written to the score cards; against the same done directly with
// SQLite: the rows read once and ranked by the direct side itself (the champion of each Kind and event,
// the numbers of each tie in a class), the changed rows updated in one transaction and the table read in
// the display order; then the rows and the cards read once, each group's places worked out and the
// changed cards updated in one transaction. Both sides' rows and cards are compared. Prints the ratio.
#include "FastestRuns.h"
#include "RawSqlite.h"
#include "ShootOffMatch.h"
#include "platform/db/Table.h"
#include "shootoff/work/ShootOffAnalysis.h"
#include "shootoff/work/ShootOffBuild.h"
#include "shootoff/work/ShootOffRows.h"
#include "shootoff/work/ShootOffWriteBack.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

using shootoffbench::exec;
using shootoffbench::readAll;
using shootoff::ShootOffRow;

OpenMatch regional()
{
    OpenMatch m;
    m.setLevel(MatchLevel::Regional);
    m.AwardPlaces = 3;
    m.HasBB = m.HasSB = m.HasFP = m.HasAP = m.HasNSCards = true;
    return m;
}

// The match with its shoot-off table built, stages typed into every row, and the cards the write-back
// changes noted for the direct run.
struct AnalysisMatch : shootoffbench::Match {

    AnalysisMatch()
    {
        shootoff::BuildRequest request{regional(), {high, top, cut}, {}, [] { return true; }, {}};
        shootoff::BuildShootOffTable(*module, request);
        sqlite3* handle = open();
        exec(handle, "UPDATE records SET R1 = rowid % 5, R2 = (rowid * 3) % 7, R3 = rowid % 2");
        sqlite3_close(handle);
        shootoff::RefreshCategoryScores(*module, regional(), {high, top, cut});
    }

    // The shoot-off table's file, with the cards' attached as "cards".
    sqlite3* open() const
    {
        sqlite3* handle = nullptr;
        sqlite3_open_v2(shootOffs.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        exec(handle, ("ATTACH DATABASE '" + cards.toStdString() + "' AS cards").c_str());
        return handle;
    }

    // Rows and cards back to what the build left, so that every run writes them again.
    void reset()
    {
        module->ScoreCards->close();
        module->SOffTable->close();
        sqlite3* handle = open();
        exec(handle, "UPDATE records SET Rank = 0, Champion = 0, Include = NULL");
        exec(handle, "UPDATE cards.records SET SORank = 0, ShootOff = NULL, UChamp = 0, UFirst = 0, USecond = 0, "
                     "UThird = 0");
        sqlite3_close(handle);
    }
};

AnalysisMatch& match()
{
    static AnalysisMatch m;
    return m;
}

void programAnalyzeAndUpdate(AnalysisMatch& m)
{
    shootoff::AnalyzeShootOffs(*m.module, regional(), m.high, {});
    shootoff::WriteShootOffResults(*m.module, regional());
}

void EngineAnalyzeAndUpdate(benchmark::State& state)
{
    AnalysisMatch& m = match();
    for (auto _ : state) {
        state.PauseTiming();
        m.reset();
        state.ResumeTiming();
        programAnalyzeAndUpdate(m);
    }
}

// ---- The same done directly ----

const char* kRowColumns = "SELECT rowid, TROVAnumber, Kind, Event, Class, Shooter, InState, Total, R1, R2, R3, R4, R5, R6, R7, "
                          "R8, R9, R10, Ram, Turkey, Pig, Chicken, Rank, Champion, Include FROM records ORDER BY rowid";

QString textOf(sqlite3_stmt* stmt, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
}

// The shoot-off rows in stored order; blank marks noted in blanks (row places whose Rank, Champion or
// Include is blank, which are written all the same).
std::vector<ShootOffRow> readRows(sqlite3* handle, std::vector<bool>* blanks = nullptr)
{
    std::vector<ShootOffRow> rows;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, kRowColumns, -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ShootOffRow& r = rows.emplace_back();
        r.rowid = sqlite3_column_int64(stmt, 0);
        r.stored = int(rows.size()) - 1;
        r.trovaNumber = textOf(stmt, 1);
        r.kind = textOf(stmt, 2);
        r.event = textOf(stmt, 3);
        r.cls = textOf(stmt, 4);
        r.shooter = textOf(stmt, 5);
        r.inState = sqlite3_column_int(stmt, 6) != 0;
        r.total = sqlite3_column_double(stmt, 7);
        for (int i = 0; i < 10; ++i)
            r.stages[size_t(i)] = sqlite3_column_double(stmt, 8 + i);
        for (int i = 0; i < 4; ++i)
            r.counts[size_t(i)] = sqlite3_column_double(stmt, 18 + i);
        r.rank = sqlite3_column_double(stmt, 22);
        r.champion = sqlite3_column_int(stmt, 23) != 0;
        r.include = sqlite3_column_int(stmt, 24) != 0;
        if (blanks)
            blanks->push_back(sqlite3_column_type(stmt, 22) == SQLITE_NULL || sqlite3_column_type(stmt, 23) == SQLITE_NULL ||
                              sqlite3_column_type(stmt, 24) == SQLITE_NULL);
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The ranking order: whole Total, R1 to R10, Ram, Turkey, Pig and Chicken from the highest down, then
// stored order.
bool ranksFirst(const ShootOffRow* a, const ShootOffRow* b)
{
    if (a->wholeTotal() != b->wholeTotal())
        return a->wholeTotal() > b->wholeTotal();
    if (a->stages != b->stages)
        return a->stages > b->stages;
    if (a->counts != b->counts)
        return a->counts > b->counts;
    return a->stored < b->stored;
}

struct AnalysisEvent {
    const char* event;
    int classes;
    QStringList classEvents;
};

// The Kinds and events the analysis ranks, with the classes of each (Half Scale "UASHS" classes also take
// "UHSAS").
const std::vector<std::pair<QString, std::vector<AnalysisEvent>>>& analysisKinds()
{
    static const std::vector<std::pair<QString, std::vector<AnalysisEvent>>> kinds = [] {
        const std::vector<AnalysisEvent> gun{{"P", 6, {"P"}}, {"R", 6, {"R"}}, {"U", 6, {"U"}},
                                             {"S", 5, {"S"}}, {"US", 5, {"US"}}, {"UAS", 3, {"UAS"}}};
        return std::vector<std::pair<QString, std::vector<AnalysisEvent>>>{
            {"BB", gun},
            {"HS", {{"UHS", 6, {"UHS"}}, {"UASHS", 3, {"UHSAS", "UASHS"}}}},
            {"SB", gun},
            {"FS", {{"UFS", 6, {"UFS"}}, {"UASFS", 3, {"UASFS"}}}},
            {"AP", {{"P", 6, {"P"}}, {"R", 6, {"R"}}, {"U", 6, {"U"}}, {"S", 5, {"S"}}, {"US", 5, {"US"}}, {"USIS", 5, {"USIS"}}, {"UAS", 3, {"UAS"}}}},
            {"FP", {{"P", 5, {"P"}}, {"PAS", 5, {"PAS"}}}}};
    }();
    return kinds;
}

// The event's top total of the award-eligible cards: its category cell, or (for an event without one)
// read from the cards once.
struct Tops {
    sqlite3* handle;
    const shootoff::EventCells& cells;
    QHash<QString, int> fromCards;
    bool read = false;
    int top(const QString& kind, const QString& event, bool inState)
    {
        if (const auto slot = shootoff::categoryOf(regional(), kind, event, QString(), inState))
            return cells[slot->kind][slot->event];
        if (!read) {
            read = true;
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(handle, "SELECT Kind, Event, Total FROM cards.records WHERE coalesce(ReEntry, 0) = 0", -1, &stmt,
                               nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const QString k = textOf(stmt, 0) + '|' + textOf(stmt, 1);
                const int whole = int(std::trunc(sqlite3_column_double(stmt, 2)));
                fromCards[k] = std::max(fromCards.value(k, whole), whole);
            }
            sqlite3_finalize(stmt);
        }
        return fromCards.value(kind + '|' + event, -1);
    }
};

void analyzeDirect(sqlite3* handle, const shootoff::EventCells& high)
{
    exec(handle, "BEGIN IMMEDIATE");
    std::vector<bool> blanks;
    const std::vector<ShootOffRow> before = readRows(handle, &blanks);
    std::vector<ShootOffRow> rows = before;
    for (ShootOffRow& row : rows) {
        row.rank = 0;
        row.champion = false;
        row.include = true;
    }
    Tops tops{handle, high, {}};
    const OpenMatch match = regional();
    for (const auto& [kind, events] : analysisKinds()) {
        for (const AnalysisEvent& event : events) {
            std::vector<ShootOffRow*> eventRows;
            for (ShootOffRow& row : rows)
                if (row.kind == kind && row.event == QLatin1String(event.event))
                    eventRows.push_back(&row);
            if (!eventRows.empty()) {
                ShootOffRow* best = *std::min_element(eventRows.begin(), eventRows.end(), ranksFirst);
                if (best->wholeTotal() == tops.top(best->kind, best->event, best->inState)) {
                    best->rank = 1;
                    best->champion = true;
                }
            }
            for (int c = 0; c < event.classes; ++c) {
                std::map<int, std::vector<ShootOffRow*>> byTotal;
                for (ShootOffRow& row : rows)
                    if (row.kind == kind && event.classEvents.contains(row.event) &&
                        row.cls == shootoff::classNames().at(c))
                        byTotal[row.wholeTotal()].push_back(&row);
                for (auto& [total, group] : byTotal) {
                    if (group.size() < 2)
                        continue;
                    std::sort(group.begin(), group.end(), ranksFirst);
                    for (size_t i = 0; i < group.size(); ++i)
                        group[i]->rank = double(i + 1);
                }
            }
        }
    }
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(handle, "UPDATE records SET Rank = ?, Champion = ?, Include = ? WHERE rowid = ?", -1, &update, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const ShootOffRow& r = rows[i];
        const ShootOffRow& old = before[i];
        if (r.rank == old.rank && r.champion == old.champion && r.include == old.include && !blanks[i])
            continue;
        sqlite3_bind_double(update, 1, r.rank);
        sqlite3_bind_int(update, 2, r.champion ? 1 : 0);
        sqlite3_bind_int(update, 3, r.include ? 1 : 0);
        sqlite3_bind_int64(update, 4, r.rowid);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    exec(handle, "COMMIT");
    readAll(handle, "SELECT * FROM records ORDER BY Kind, Event, Total DESC, coalesce(ClassNumber, 0), R1 DESC, R2 DESC, "
                    "R3 DESC, R4 DESC, R5 DESC, R6 DESC, R7 DESC, R8 DESC, R9 DESC, R10 DESC, Rank, Ram DESC, Turkey DESC, "
                    "Pig DESC, Chicken DESC, rowid");
}

// A card as the write-back reads it, and what it writes.
struct DirectCard {
    qint64 rowid = 0;
    int stored = 0;
    QString number, kind, event, cls;
    double total = 0;
    std::array<double, 4> counts{};
    bool reEntry = false;
    std::array<double, 7> before{}, after{}; // SORank, MatReportRank, ShootOff, UChamp, UFirst, USecond, UThird
    const ShootOffRow* row = nullptr;
    int place = 0;
    int whole() const { return int(std::trunc(total)); }
};

void updateDirect(sqlite3* handle)
{
    exec(handle, "BEGIN IMMEDIATE");
    const std::vector<ShootOffRow> rows = readRows(handle);
    std::vector<DirectCard> cards;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle,
                       "SELECT rowid, TROVAnumber, Kind, Event, Class, Total, Ram, Turkey, Pig, Chicken, ReEntry, SORank, "
                       "MatReportRank, ShootOff, UChamp, UFirst, USecond, UThird FROM cards.records ORDER BY rowid",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        DirectCard& c = cards.emplace_back();
        c.rowid = sqlite3_column_int64(stmt, 0);
        c.stored = int(cards.size()) - 1;
        c.number = textOf(stmt, 1);
        c.kind = textOf(stmt, 2);
        c.event = textOf(stmt, 3);
        c.cls = textOf(stmt, 4);
        c.total = sqlite3_column_double(stmt, 5);
        for (int i = 0; i < 4; ++i)
            c.counts[size_t(i)] = sqlite3_column_double(stmt, 6 + i);
        c.reEntry = sqlite3_column_int(stmt, 10) != 0;
        for (int i = 0; i < 7; ++i)
            c.before[size_t(i)] = sqlite3_column_double(stmt, 11 + i);
        c.after = c.before;
        c.after[0] = 0;
        std::fill(c.after.begin() + 3, c.after.end(), 0.0);
    }
    sqlite3_finalize(stmt);
    auto key = [](const QString& kind, const QString& event, const QString& cls, int whole) {
        return kind + '|' + event + '|' + cls + '|' + QString::number(whole);
    };
    QHash<QString, std::vector<DirectCard*>> byGroup, byCompetitor;
    QHash<QString, std::vector<int>> eligible;
    for (DirectCard& c : cards) {
        byGroup[key(c.kind, c.event, c.cls, c.whole())].push_back(&c);
        byCompetitor[key(c.number, c.kind, QString(), c.whole())].push_back(&c);
        if (!c.reEntry)
            eligible[c.kind + '|' + c.event + '|' + c.cls].push_back(c.whole());
    }
    QStringList order, nsTies;
    QHash<QString, std::vector<const ShootOffRow*>> groups;
    for (const ShootOffRow& row : rows) {
        if (shootoff::isNSKind(row.kind)) {
            DirectCard* found = nullptr;
            for (DirectCard* c : byCompetitor.value(key(row.trovaNumber, row.kind, QString(), row.wholeTotal())))
                if (!found || (found->reEntry && !c->reEntry))
                    found = c;
            if (found) {
                found->after[2] = row.stageSum();
                const QString tie = key(QString(), row.kind, QString(), row.wholeTotal());
                if (!nsTies.contains(tie))
                    nsTies.append(tie);
            }
            continue;
        }
        const QString k = key(row.kind, row.event, row.cls, row.wholeTotal());
        if (!groups.contains(k))
            order.append(k);
        groups[k].push_back(&row);
    }
    for (const QString& k : order) {
        std::vector<DirectCard*> group = byGroup.value(k);
        for (const ShootOffRow* row : groups.value(k)) {
            DirectCard* found = nullptr;
            for (DirectCard* c : group)
                if (!c->row && c->number == row->trovaNumber && (!found || (found->reEntry && !c->reEntry)))
                    found = c;
            if (found)
                found->row = row;
        }
        std::sort(group.begin(), group.end(), [](const DirectCard* a, const DirectCard* b) {
            return a->counts != b->counts ? a->counts > b->counts : a->stored < b->stored;
        });
        const auto first = std::find_if(group.begin(), group.end(), [](const DirectCard* c) { return c->row; });
        if (first == group.end())
            continue;
        const int start = int(first - group.begin()) + 1;
        std::vector<DirectCard*> shot, others;
        for (DirectCard* c : group)
            (c->row ? shot : others).push_back(c);
        auto rankKey = [](const ShootOffRow& r) { return std::lround(r.rank) > 0 ? std::lround(r.rank) : LONG_MAX; };
        std::stable_sort(shot.begin(), shot.end(), [&](const DirectCard* a, const DirectCard* b) {
            return rankKey(*a->row) < rankKey(*b->row);
        });
        for (size_t j = 0; j < shot.size(); ++j)
            shot[j]->place = start + int(j);
        int place = 1;
        for (DirectCard* c : others) {
            if (place == start)
                place += int(shot.size());
            c->place = place++;
        }
        std::sort(group.begin(), group.end(), [](const DirectCard* a, const DirectCard* b) { return a->place < b->place; });
        int ahead = 0;
        for (DirectCard* c : group) {
            c->after[0] = c->place;
            c->after[1] = 0;
            if (c->row)
                c->after[2] = c->row->stageSum();
            if (c->row && c->row->champion) {
                c->after[3] = 1; // a Regional match: the champion's card is UChamp
            } else if (!c->reEntry && c->cls != QLatin1String("UNC")) {
                const std::vector<int>& totals = eligible[c->kind + '|' + c->event + '|' + c->cls];
                const int classPlace =
                    1 + int(std::count_if(totals.begin(), totals.end(), [&](int t) { return t > c->whole(); })) + ahead;
                c->after[4] = classPlace == 1;
                c->after[5] = classPlace == 2;
                c->after[6] = classPlace == 3;
            }
            if (!c->reEntry)
                ++ahead;
        }
    }
    // A non-sanctioned tie: every card of the Kind at that total placed by its counts, then its shoot-off
    // score (a Regional match).
    QHash<QString, std::vector<DirectCard*>> byKindTotal;
    for (DirectCard& c : cards)
        byKindTotal[key(QString(), c.kind, QString(), c.whole())].push_back(&c);
    for (const QString& tie : nsTies) {
        std::vector<DirectCard*> tied = byKindTotal.value(tie);
        std::stable_sort(tied.begin(), tied.end(), [](const DirectCard* a, const DirectCard* b) {
            return a->counts != b->counts ? a->counts > b->counts : a->after[2] > b->after[2];
        });
        for (size_t i = 0; i < tied.size(); ++i) {
            tied[i]->after[0] = double(i + 1);
            tied[i]->after[1] = 0;
        }
    }
    // On purpose, a wrong answer gives the first card a shoot-off place one down: there are cards at every
    // size, where a small match may have no tied row.
    if (benchsize::wrongAnswer() && !cards.empty())
        cards.front().after[0] += 1;
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(handle,
                       "UPDATE cards.records SET SORank = ?, MatReportRank = ?, ShootOff = ?, UChamp = ?, UFirst = ?, "
                       "USecond = ?, UThird = ? WHERE rowid = ?",
                       -1, &update, nullptr);
    for (const DirectCard& c : cards) {
        if (c.after == c.before)
            continue;
        for (int i = 0; i < 7; ++i)
            sqlite3_bind_double(update, i + 1, c.after[size_t(i)]);
        sqlite3_bind_int64(update, 8, c.rowid);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    exec(handle, "COMMIT");
}

void SqliteAnalyzeAndUpdate(benchmark::State& state)
{
    AnalysisMatch& m = match();
    for (auto _ : state) {
        state.PauseTiming();
        m.reset();
        sqlite3* handle = m.open();
        state.ResumeTiming();
        analyzeDirect(handle, m.high);
        updateDirect(handle);
        state.PauseTiming();
        sqlite3_close(handle);
        state.ResumeTiming();
    }
}

// The rows' ranks and the cards' results as the files hold them.
benchratio::Answer results(AnalysisMatch& m)
{
    benchratio::Answer rows = benchratio::answerOfSql(m.shootOffs, "SELECT rowid, coalesce(Rank, 0), coalesce(Champion, 0), "
                                                                   "coalesce(Include, 0) FROM records ORDER BY rowid");
    rows.more = "cards " + benchratio::answerOfSql(m.cards, "SELECT rowid, coalesce(SORank, 0), coalesce(MatReportRank, 0), "
                                                            "coalesce(ShootOff, 0), coalesce(UChamp, 0), coalesce(UFirst, 0), "
                                                            "coalesce(USecond, 0), coalesce(UThird, 0) FROM records ORDER BY rowid")
                               .text();
    return rows;
}

// Both sides once more from the same rows and cards.
void checkAnswers()
{
    AnalysisMatch& m = match();
    m.reset();
    programAnalyzeAndUpdate(m);
    const benchratio::Answer program = results(m);
    m.reset();
    sqlite3* handle = m.open();
    analyzeDirect(handle, m.high);
    updateDirect(handle);
    sqlite3_close(handle);
    benchratio::answers("Shoot-off Analyze and Update", program, results(m));
}

using benchratio::fastest;

BENCHMARK(EngineAnalyzeAndUpdate)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(SqliteAnalyzeAndUpdate)->Iterations(3)->Apply(benchratio::sameRepetitions);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "EngineAnalyzeAndUpdate", "SqliteAnalyzeAndUpdate", "Shoot-off Analyze and Update", 3,
                           checkAnswers, [] { match(); });
}
