/*
 * Runs the statements behind the Quick Print lists and copies their results into rows of text, so
 * that a list no longer depends on its query once it is returned. A statement is put together from
 * a where part, a residency term and an order, goes through readSql, and the filled rows come back
 * under a title. Leaders and ties select on the cards' Picked flag, so their flags have to be set
 * before the reading; RunResultCommand gets the two steps as separate functions. Aggregates come
 * from RAggs and the Iron Man table instead of the score cards.
 */
#include "results/QuickPrint.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Records.h"
#include "results/AggregateViews.h"
#include "results/PrintLists.h"
#include "results/UndecidedChampions.h"
#include "results/reports/AggregateReport.h"
#include "results/work/TieMarking.h"

namespace quickprint {

namespace {

// The score lists read only the fields they print; the aggregate lists read every field, for their
// scores, aggregates and "used" flags are not score-card fields.
TextRows readSql(db::Query& query, const QString& sql, const QStringList& fields = scoreListFields())
{
    // The same query serves several lists in turn, so it is closed before it takes a new statement
    // and again once the rows are copied out.
    query.close();
    query.setSql(sql);
    query.open();
    TextRows rows = readRows(query, fields);
    query.close();
    return rows;
}

// Equal totals by the shoot-off hits, or by the shoot-off place (tieKey "SORank ASC").
QString scoreOrderBy(QLatin1String tieKey)
{
    // The text begins with a blank and ends the statement, so it can be appended straight after
    // the table name or a where clause, but nothing may follow it. The tie key comes right after
    // Total: of two cards of one class with 38 each, "ShootOff DESC" puts 5 shoot-off hits before
    // 3, and the animal counts decide only if those are equal too.
    return QStringLiteral(" order by Kind ASC, Event ASC, ClassNumber ASC, Total DESC, %1, Ram DESC, Turkey DESC, "
                          "Pig DESC, Chicken DESC;")
        .arg(tieKey);
}
const QString scoreOrder = scoreOrderBy(QLatin1String("ShootOff DESC"));
// Unlike scoreOrder, equal totals go by MatReportRank first, and the shoot-off hits count only
// between cards of the same rank.
const QString leadersOrder = QStringLiteral(
    " order by Kind ASC, Event ASC, ClassNumber ASC, Total DESC, MatReportRank ASC, ShootOff DESC, Ram DESC, Turkey "
    "DESC, Pig DESC, Chicken DESC;");

// While "ShootOff.db" exists a list follows the shoot-off places, as the standings windows do; the
// out-of-state list keeps the shoot-off hits (scoreOrder), as Print > Standings' out-of-state pass does.
QString equalTotalsOrder(TDataModule1& module)
{
    // The table is looked for on each call, not once at start-up, so the order follows whether it
    // exists when the list is read.
    return module.SOffTable->exists() ? scoreOrderBy(QLatin1String("SORank ASC")) : scoreOrder;
}

// One list per residency: all cards, or in-state then out-of-state in a State match.
struct Pass {
    const char* term;  // the where clause's residency term, joined to the others with "and"
    const char* title; // the title's residency suffix
};

// outOfStateOrder, when given, orders the out-of-state list in place of order.
TextLists readPasses(db::Query& query, bool stateMatch, const QString& where, const QString& order,
                     const QString& title, const char* inSuffix, const char* outSuffix,
                     const QString& outOfStateOrder = {})
{
    // Outside a State match the single pass has an empty term and suffix, so the cards are not
    // split and the title stays bare.
    const std::vector<Pass> passes = stateMatch
                                         ? std::vector<Pass>{{"(InState = true)", inSuffix}, {"(InState = false)", outSuffix}}
                                         : std::vector<Pass>{{"", ""}};
    TextLists lists;
    for (const Pass& pass : passes) {
        // The first pass is told by its address, which works only because the loop variable is a
        // reference; a copy would have another address and make the in-state list count as
        // out-of-state.
        const bool outOfState = &pass != &passes.front();
        QStringList terms;
        if (!where.isEmpty())
            terms << where;
        if (*pass.term)
            terms << QString::fromLatin1(pass.term);
        // With the where text "(Picked = TRUE)" the first pass of a State match asks for "select *
        // from ScoreCard where (Picked = TRUE) and (InState = true)" plus the order. With neither
        // term the word "where" is left out as well.
        const QString sql = QStringLiteral("select * from ScoreCard")
                            + (terms.isEmpty() ? QString() : QStringLiteral(" where ") + terms.join(" and ")) +
                            (outOfState && !outOfStateOrder.isEmpty() ? outOfStateOrder : order);
        TextRows rows = readSql(query, sql);
        if (!rows.empty())
            lists.push_back({title + QString::fromLatin1(pass.title), std::move(rows)});
    }
    return lists;
}

} // namespace

// Passes no condition of its own, so placed and unplaced cards are both read and only the
// residency term can narrow a list.
TextLists standingsLists(TDataModule1& module, bool stateMatch)
{
    return readPasses(*module.query(QStringLiteral("Stand")), stateMatch, {}, equalTotalsOrder(module),
                      QStringLiteral("Standings"), " (In State)", " (Out of State)", scoreOrder);
}

TextLists leadersLists(TDataModule1& module, const OpenMatch& match)
{
    // Declared outside the command because the reading step fills it by reference and it is
    // returned only after the command has ended.
    TextLists lists;
    db::Query& lead = *module.query(QStringLiteral("RLead"));
    const bool state = match.level() == MatchLevel::State;
    try {
        // The leaders are picked in the first step since the second reads only cards whose Picked
        // flag is set. What PickLeaders returns goes straight to showUndecidedChampions, before
        // the lists are read.
        awards::RunResultCommand(
            module, [&] { awards::showUndecidedChampions(awards::PickLeaders(module, match)); },
            [&] {
                lists = readPasses(lead, state, QStringLiteral("(Picked = TRUE)"), leadersOrder,
                                   QStringLiteral("Match Leaders"), " (In State)", " (Out of State)");
            },
            awards::AfterReading::ClearAfterReading);
    } catch (...) {
        // A failed read can leave the query open, as readSql closes it only after a full read. It
        // is closed before the flags are changed, and the error is then passed on to the caller.
        lead.close();
        awards::ClearAwardFlags(module); // the flags end cleared on every way out
        throw;
    }
    return lists;
}

// Turns the records that the Print menu's reader gives back into text rows, so both menus share
// one selection of winners and differ only in the titles passed in.
TextLists highScoreLists(TDataModule1& module)
{
    TextLists lists;
    for (printing::PrintList& list : printing::highScoreLists(
             module, {QStringLiteral("High Lady"), QStringLiteral("High Senior"), QStringLiteral("High Junior")})) {
        report::MemoryRecords& records = *list.rows;
        // One name list serves all rows of a list. Names are stored in lower case, and the number
        // beside each is the place of its text, so the texts below must be added in the same field
        // order.
        auto columns = std::make_shared<TextRow::Columns>();
        for (qsizetype i = 0; i < records.fields().size(); ++i)
            columns->insert(records.fields()[i].toLower(), i);
        TextRows rows;
        for (records.first(); !records.eof(); records.next()) {
            QStringList texts;
            for (const QString& field : records.fields())
                texts << report::printedText(records.value(field));
            rows.emplace_back(columns, std::move(texts));
        }
        lists.push_back({list.title, std::move(rows)});
    }
    return lists;
}

TextLists tiedLists(TDataModule1& module, const OpenMatch& match, const std::function<void()>& applyNSNames)
{
    TextLists lists;
    db::Query& stand = *module.query(QStringLiteral("Stand"));
    const bool state = match.level() == MatchLevel::State;
    // The order is settled before the command starts, so marking the ties has no part in the
    // choice.
    const QString order = equalTotalsOrder(module);
    awards::RunResultCommand(
        module,
        [&] {
            // Flags left from an earlier command go first: the reading selects on Picked and could
            // not tell an old leader from a tie.
            awards::ClearAwardFlags(module);
            awards::MarkTiedScores(module, match, applyNSNames);
        },
        [&] {
            // Re-entries carry class-tie marks but never print as ties; equal totals in the standings' order.
            lists = readPasses(stand, state, QStringLiteral("(Picked = TRUE) and (ReEntry = false)"), order,
                               QStringLiteral("Tied Scores"), " (in State)", " (out of state)", scoreOrder);
        },
        awards::AfterReading::KeepFlags);
    return lists;
}

TextRows classChangeRows(TDataModule1& module)
{
    awards::ClearAwardFlags(module);
    // One of the three marks is enough, and a card with several still appears once. The order is
    // by shooter, so one person's cards stand together instead of being grouped by class.
    return readSql(*module.query(QStringLiteral("Stand")),
                   QStringLiteral("select * from ScoreCard where (Unclassified = true) or (MadeLeg = true) or "
                                  "(JumpClass = true) order by Shooter, Kind;"));
}

TextRows castBulletRows(TDataModule1& module)
{
    awards::ClearAwardFlags(module);
    // Uses the fixed shoot-off hits order even while the shoot-off table exists, unlike standings
    // and ties.
    return readSql(*module.query(QStringLiteral("Stand")),
                   QStringLiteral("select * from ScoreCard where (CastBullets = true)") + scoreOrder);
}

std::vector<AggregateTextList> aggregateLists(TDataModule1& module, const OpenMatch& match)
{
    using awards::Residency;
    const bool split = match.level() == MatchLevel::State;
    std::vector<AggregateTextList> out;
    // The wording is handed in by the caller because Iron Man titles write "(Out of State)" where
    // the other forms write "(out of state)".
    auto suffix = [split](Residency residency, const char* in, const char* outOfState) {
        return !split ? QString() : QString::fromLatin1(residency == Residency::InState ? in : outOfState);
    };
    // A form the match does not print is dropped before its statement is run, and one without rows
    // after it, so the calls below can name the forms without checking.
    auto add = [&](AggregateKind kind, AggregateList list, Residency residency) {
        if (!printing::aggregateInMatch(kind, match))
            return;
        TextRows rows = readSql(*module.RAggs, printing::aggregateSql(kind, residency), {});
        if (!rows.empty())
            out.push_back({list, printing::aggregateTitle(kind) + suffix(residency, " (In State)", " (out of state)"),
                           std::move(rows)});
    };
    const QList<Residency> passes = split ? QList<Residency>{Residency::InState, Residency::OutOfState}
                                          : QList<Residency>{Residency::All};
    for (Residency residency : passes) {
        add(AggregateKind::ThreeGun, AggregateList::ThreeGun, residency);
        add(AggregateKind::FourGun, AggregateList::FourGun, residency);
        add(AggregateKind::Standing, AggregateList::Standing, residency);
        add(AggregateKind::HalfScale, AggregateList::HalfScale, residency);
        add(AggregateKind::FifthScale, AggregateList::FifthScale, residency);
        if (match.HasSB) {
            // The table holds one pass's competitors at a time, so it is rebuilt in each pass,
            // before the test for emptiness and the read. Nothing here opens IMAqry, and readRows
            // gives no rows for a closed query.
            aggregates::buildIronManAggregates(module, aggregates::ironManScope(residency));
            if (!module.IMAgg->isEmpty())
                out.push_back({AggregateList::IronMan,
                               QStringLiteral("Iron Man Aggregates") + suffix(residency, " (In State)", " (Out of State)"),
                               readRows(*module.IMAqry)});
        }
    }
    // A loop of its own keeps both Field Pistol lists behind everything else; inside the loop
    // above, the in-state one would land before the out-of-state 3 gun list.
    for (Residency residency : passes)
        add(AggregateKind::FieldPistol, AggregateList::FieldPistol, residency);
    module.RAggs->close();
    return out;
}

} // namespace quickprint
