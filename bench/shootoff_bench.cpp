// Building the shoot-off table of a match (--cards cards, 5,000 unless told: the category tables
// refreshed, the ties marked, the rows added and pruned, the flags cleared), against the same table built
// directly with SQLite, as a careful programmer would: in one transaction over the cards' file and the
// shoot-off table's, the table emptied, the flags cleared with one UPDATE and the cards read once; the
// category cells, the ties (with the program's own rule function), the tie lists in their orders and the
// award cut of each class made in memory; the rows inserted with one prepared INSERT. Both sides' tables,
// cells and cards are compared. Prints the ratio.
#include "DirectAwards.h"
#include "FastestRuns.h"
#include "RawSqlite.h"
#include "ShootOffMatch.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "shootoff/work/ShootOffBuild.h"

#include <QHash>
#include <QSet>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sqlite3.h>

namespace {

using shootoffbench::Match;
using shootoffbench::exec;

Match& match()
{
    static Match m;
    return m;
}

OpenMatch regionalMatch()
{
    OpenMatch regional;
    regional.setLevel(MatchLevel::Regional);
    regional.AwardPlaces = 3;
    regional.HasBB = regional.HasSB = regional.HasFP = regional.HasAP = regional.HasNSCards = true;
    return regional;
}

void programBuild(Match& m)
{
    shootoff::BuildRequest request{regionalMatch(), {m.high, m.top, m.cut}, {}, [] { return true; }, {}};
    shootoff::BuildShootOffTable(*m.module, request);
}

void EngineBuild(benchmark::State& state)
{
    Match& m = match();
    for (auto _ : state)
        programBuild(m);
}

// The cards' further columns the direct build reads.
const QStringList extraColumns{"Shooter", "Pistol", "GrandTotal"};
enum Extra { Shooter, Pistol, GrandTotal };

struct DirectBuild {
    shootoff::EventCells high{};
    shootoff::ClassCells top{}, cut{};

    // The key a list is ordered by, highest first unless told.
    static bool before(const awards::Card* a, const awards::Card* b, const std::vector<std::pair<double, double>>& keys)
    {
        for (const auto& [x, y] : keys)
            if (x != y)
                return x > y;
        return a->stored < b->stored;
    }

    void cells(std::deque<awards::Card>& cards, const OpenMatch& match)
    {
        std::fill(&high[0][0], &high[0][0] + shootoff::KindSlots * shootoff::EventSlots, quint16(0));
        for (shootoff::ClassCells* c : {&top, &cut})
            std::fill(&(*c)[0][0][0], &(*c)[0][0][0] + shootoff::KindSlots * shootoff::EventSlots * shootoff::ClassSlots, quint16(0));
        std::vector<awards::Card*> order;
        for (awards::Card& card : cards)
            order.push_back(&card);
        std::stable_sort(order.begin(), order.end(), [](const awards::Card* a, const awards::Card* b) {
            return before(a, b, {{a->total, b->total}, {a->ram, b->ram}, {a->turkey, b->turkey}, {a->pig, b->pig},
                                 {a->chicken, b->chicken}});
        });
        QHash<int, int> seen;
        QSet<int> events;
        for (const awards::Card* card : order) {
            if (card->reEntry)
                continue;
            const auto slot = shootoff::categoryOf(match, card->kind, card->event, card->className, card->inState);
            if (!slot)
                continue;
            if (!events.contains(slot->kind * shootoff::EventSlots + slot->event)) {
                events.insert(slot->kind * shootoff::EventSlots + slot->event);
                high[slot->kind][slot->event] = quint16(std::clamp(std::trunc(card->total), 0.0, 65535.0));
            }
            if (slot->cls < 0)
                continue;
            const int position = ++seen[(slot->kind * shootoff::EventSlots + slot->event) * shootoff::ClassSlots + slot->cls];
            if (position == 1)
                top[slot->kind][slot->event][slot->cls] = shootoff::cellTotal(card->total);
            if (position == match.AwardPlaces)
                cut[slot->kind][slot->event][slot->cls] = shootoff::cellTotal(card->total);
        }
    }

    // The tie list of a Kind in the order of its ending (1: by class, then total; 2 and 3: by total).
    static void sortTies(awards::CardList& list, int ending)
    {
        std::stable_sort(list.begin(), list.end(), [ending](const awards::Card* a, const awards::Card* b) {
            if (a->event != b->event)
                return a->event.compare(b->event, Qt::CaseInsensitive) < 0 ||
                       (a->event.compare(b->event, Qt::CaseInsensitive) == 0 && a->event < b->event);
            std::vector<std::pair<double, double>> keys;
            if (ending == 1)
                keys.push_back({-a->classNumber, -b->classNumber});
            keys.push_back({a->total, b->total});
            if (ending == 2)
                keys.push_back({-a->classNumber, -b->classNumber});
            for (auto k : {std::pair{a->shootOff, b->shootOff}, {a->ram, b->ram}, {a->turkey, b->turkey}, {a->pig, b->pig},
                           {a->chicken, b->chicken}})
                keys.push_back(k);
            return before(a, b, keys);
        });
    }

    // The rows of a Kind's list whose event is in the prune list and whose whole total is below the award
    // cut of its class among the cards of the Kind (and list) in that event: taken out.
    void prune(QList<awards::Card*>& rows, const awards::CardList& ofKind, const shootoff::CategoryKind& kind,
               const OpenMatch& match)
    {
        QSet<QString> present;
        for (const awards::Card* row : rows)
            present.insert(row->event);
        for (const QString& event : kind.build.pruneList) {
            if (!present.contains(event))
                continue;
            awards::CardList cards;
            for (awards::Card* card : ofKind)
                if (card->event == event)
                    cards.append(card);
            std::stable_sort(cards.begin(), cards.end(), [](const awards::Card* a, const awards::Card* b) {
                return before(a, b, {{-a->classNumber, -b->classNumber}, {a->total, b->total}, {a->ram, b->ram},
                                     {a->turkey, b->turkey}, {a->pig, b->pig}, {a->chicken, b->chicken}});
            });
            QHash<QString, QList<long>> totals;
            for (const awards::Card* card : cards)
                if (benchawards::classNames.contains(card->className))
                    totals[card->className].append(long(std::trunc(card->total)));
            const int places = std::max(1, match.AwardPlaces);
            QHash<QString, long> cutOf;
            for (auto it = totals.cbegin(); it != totals.cend(); ++it)
                if (it->size() > match.AwardPlaces)
                    cutOf.insert(it.key(), it->at(places - 1));
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [&](const awards::Card* row) {
                                          const auto at = cutOf.constFind(row->className);
                                          return row->event == event && at != cutOf.constEnd() &&
                                                 long(std::trunc(row->total)) < *at;
                                      }),
                       rows.end());
        }
    }

    void run(sqlite3* handle, const OpenMatch& match)
    {
        benchawards::DirectCards cards(handle, extraColumns);
        exec(handle, "DELETE FROM so.records");
        cells(cards.cards(), match);
        benchawards::markTiesDirect(cards, match);
        // The rows in the order the tie lists give them: the non-sanctioned ones, then each Kind's.
        QList<std::pair<awards::Card*, bool>> rows; // with whether it is sanctioned
        if (match.HasNSCards) {
            awards::CardList ns;
            for (awards::Card& card : cards.cards())
                if (QStringList{"N1", "N2", "N3", "N4"}.contains(card.kind) && card.awards.picked && !card.reEntry)
                    ns.append(&card);
            std::stable_sort(ns.begin(), ns.end(), [&](const awards::Card* a, const awards::Card* b) {
                const double ga = cards.extra(size_t(a->stored))[GrandTotal].toDouble();
                const double gb = cards.extra(size_t(b->stored))[GrandTotal].toDouble();
                return before(a, b, {{ga, gb}, {a->ram, b->ram}, {a->turkey, b->turkey}, {a->pig, b->pig},
                                     {a->chicken, b->chicken}});
            });
            for (awards::Card* card : ns)
                rows.append({card, false});
        }
        for (const QString& name : shootoff::buildOrder()) {
            const shootoff::CategoryKind& kind = shootoff::categoryKind(name);
            if (!kind.inMatch(match))
                continue;
            const awards::CardList ofKind = cards.ofKind(name);
            awards::CardList ties;
            for (awards::Card* card : ofKind)
                if (card->awards.picked)
                    ties.append(card);
            if (ties.isEmpty())
                continue;
            sortTies(ties, kind.build.allEnding);
            QList<awards::Card*> kept(ties.begin(), ties.end());
            prune(kept, ofKind, kind, match);
            for (awards::Card* card : kept)
                rows.append({card, true});
        }
        // On purpose, a wrong answer leaves the first card's Tied flag set: every match has that card, while a
        // small one may have no tied row to get wrong.
        if (benchsize::wrongAnswer())
            exec(handle, "UPDATE records SET Tied = 1 WHERE rowid = (SELECT min(rowid) FROM records)");
        // Stored the other way round: the row added last first.
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(handle,
                           "INSERT INTO so.records (TROVAnumber, Kind, Event, ClassNumber, Class, Shooter, Pistol, InState, "
                           "Total, R1, Chicken, Pig, Turkey, Ram, Rank, Champion) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, 0, 0)",
                           -1, &insert, nullptr);
        auto bindText = [&](int at, const QString& text) {
            if (text.isNull()) {
                sqlite3_bind_null(insert, at);
                return;
            }
            const QByteArray bytes = text.toUtf8();
            sqlite3_bind_text(insert, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        };
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const awards::Card& card = *it->first;
            const bool sanctioned = it->second;
            const QVariantList& extra = cards.extra(size_t(card.stored));
            for (int i = 1; i <= 14; ++i)
                sqlite3_bind_null(insert, i);
            bindText(1, card.trovaNumber);
            bindText(2, card.kind);
            if (sanctioned) {
                bindText(3, card.event);
                sqlite3_bind_double(insert, 4, card.classNumber);
                bindText(5, card.className);
                sqlite3_bind_double(insert, 11, card.chicken);
                sqlite3_bind_double(insert, 12, card.pig);
                sqlite3_bind_double(insert, 13, card.turkey);
                sqlite3_bind_double(insert, 14, card.ram);
            }
            bindText(6, extra[Shooter].isNull() ? QString() : extra[Shooter].toString());
            bindText(7, extra[Pistol].isNull() ? QString() : extra[Pistol].toString());
            sqlite3_bind_int(insert, 8, card.inState ? 1 : 0);
            sqlite3_bind_double(insert, 9, std::nearbyint(card.total));
            sqlite3_bind_double(insert, 10, card.shootOff);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        exec(handle, "COMMIT");
    }
};

sqlite3* openDirect(Match& m)
{
    sqlite3* handle = benchratio::openRaw(m.cards);
    exec(handle, ("ATTACH DATABASE '" + m.shootOffs.toStdString() + "' AS so").c_str());
    return handle;
}

void SqliteBuild(benchmark::State& state)
{
    Match& m = match();
    sqlite3* handle = openDirect(m);
    DirectBuild build;
    for (auto _ : state)
        build.run(handle, regionalMatch());
    sqlite3_close(handle);
}

// The table, the cells and the cards' flags after a build.
benchratio::Answer built(const Match& m, const shootoff::EventCells& high, const shootoff::ClassCells& top,
                         const shootoff::ClassCells& cut)
{
    benchratio::Answer rows = benchratio::answerOfSql(m.shootOffs, "SELECT * FROM records ORDER BY rowid");
    benchratio::Checksum cells;
    for (int k = 0; k < shootoff::KindSlots; ++k)
        for (int e = 0; e < shootoff::EventSlots; ++e) {
            cells.add(int(high[k][e]));
            for (int c = 0; c < shootoff::ClassSlots; ++c) {
                cells.add(int(top[k][e][c]));
                cells.add(int(cut[k][e][c]));
            }
        }
    const benchratio::Answer flags = benchratio::answerOfSql(
        m.cards, "SELECT rowid, coalesce(Picked, 0), coalesce(Champion, 0), coalesce(First, 0), coalesce(Second, 0), "
                 "coalesce(Third, 0), coalesce(Tied, 0), coalesce(MatReportRank, 0) FROM records ORDER BY rowid");
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(cells.value()));
    rows.more = std::string("cells ") + text + ", cards " + flags.text();
    return rows;
}

// Both sides once more from the same cards: the table each built, its cells and the cards' flags after it.
void checkAnswers()
{
    Match& m = match();
    programBuild(m);
    const benchratio::Answer program = built(m, m.high, m.top, m.cut);
    sqlite3* handle = openDirect(m);
    DirectBuild build;
    build.run(handle, regionalMatch());
    sqlite3_close(handle);
    benchratio::answers("Shoot-off table build", program, built(m, build.high, build.top, build.cut));
}

using benchratio::fastest;

BENCHMARK(EngineBuild)->Iterations(3)->Apply(benchratio::sameRepetitions);
BENCHMARK(SqliteBuild)->Iterations(3)->Apply(benchratio::sameRepetitions);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::run(argc, argv, "EngineBuild", "SqliteBuild", "Shoot-off table build", 3, checkAnswers, [] { match(); });
}
