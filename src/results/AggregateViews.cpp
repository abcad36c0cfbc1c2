/*
 * Defines the aggregate views as one table of data and opens the lists behind them.
 * openAggregateLists first rebuilds the Iron Man table from the scorecards, then walks the views,
 * gives each one the match has its SQL and keeps those that show a row. The Iron Man view reads
 * the rebuilt table, the other views read AggScores, so the rebuild has to come before the walk.
 * The colour rule of a view is applied cell by cell in aggregateCellPaint, and the Class Changes
 * and Cast Bullets queries are opened with the SQL they already hold.
 */
#include "results/AggregateViews.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Types.h"
#include "platform/ui/BusyCursor.h"

#include <array>

namespace aggregates {

using awards::Residency;

// The text must match exactly, case included: "in" throws just as an unknown word does.
IronManScope ironManScope(const QString& scope)
{
    if (scope == QLatin1String("BOTH"))
        return IronManScope::Both;
    if (scope == QLatin1String("IN"))
        return IronManScope::InState;
    if (scope == QLatin1String("OUT"))
        return IronManScope::OutOfState;
    throw db::Error(QStringLiteral("The Iron Man aggregates cannot be built for \"%1\".").arg(scope));
}

// All leaves the switch and shares the final return, so a value without a case of its own also
// means both residencies.
IronManScope ironManScope(Residency residency)
{
    switch (residency) {
    case Residency::InState: return IronManScope::InState;
    case Residency::OutOfState: return IronManScope::OutOfState;
    case Residency::All: break;
    }
    return IronManScope::Both;
}

// The two kinds stand in their own parentheses so that the residency term limits both of them and
// not just the second. The order by TROVAnumber is a condition of buildIronManAggregates, which
// closes a competitor as soon as the number changes.
QString ironManCardsSql(IronManScope scope)
{
    const QString residency = scope == IronManScope::InState      ? QStringLiteral(" and (InState = True)")
                              : scope == IronManScope::OutOfState ? QStringLiteral(" and (InState = False)")
                                                                  : QString();
    return QStringLiteral("select * from scorecard where ((kind = 'BB') or (kind = 'SB'))%1 order by "
                          "TROVAnumber ASC, Kind ASC;")
        .arg(residency);
}

namespace {

// The eight Iron Man pairs and the field of each.
struct IronManPair {
    const char* kind;
    const char* event;
    const char* field;
};
// The position of a pair here is also its index in Competitor's totals and present. Pairs may
// change places as whole entries, but another number of pairs needs both of those arrays resized
// too.
constexpr std::array<IronManPair, 8> ironManPairs{{{"BB", "S", "BBstanding"},
                                                  {"BB", "R", "BBrevolver"},
                                                  {"BB", "P", "BBproduction"},
                                                  {"BB", "U", "BBunlimited"},
                                                  {"SB", "S", "SBstanding"},
                                                  {"SB", "R", "SBrevolver"},
                                                  {"SB", "P", "SBproduction"},
                                                  {"SB", "U", "SBunlimited"}}};

// The index of the pair, or -1 for a card that counts for none of them. Kind SB with event P gives
// 6; the comparison is case-sensitive.
int pairOf(const QString& kind, const QString& event)
{
    for (size_t i = 0; i < ironManPairs.size(); ++i)
        if (kind == QLatin1String(ironManPairs[i].kind) && event == QLatin1String(ironManPairs[i].event))
            return int(i);
    return -1;
}

// One competitor number's cards as the rebuild gathers them.
struct Competitor {
    QString number;
    QString shooter;
    bool inState = false;
    std::array<double, 8> totals{};
    // Kept apart from the totals so that a card with a total of 0 still counts as shot.
    std::array<bool, 8> present{};
    // One missing pair out of the eight is enough to keep the competitor out of the table.
    bool complete() const
    {
        for (bool p : present)
            if (!p)
                return false;
        return true;
    }
};

// Adds one record to the open table, inside the caller's transaction. AggScore is the sum of the
// eight pair totals alone; BBUS and SBUS are written as 0 and take no part in it.
void post(db::Table& table, const Competitor& c)
{
    table.append();
    table.fieldByName(QStringLiteral("TROVAnumber"))->setAsString(c.number);
    table.fieldByName(QStringLiteral("Shooter"))->setAsString(c.shooter);
    table.fieldByName(QStringLiteral("InState"))->setAsBoolean(c.inState);
    double sum = 0;
    for (size_t i = 0; i < ironManPairs.size(); ++i) {
        table.fieldByName(QLatin1String(ironManPairs[i].field))->setAsFloat(c.totals[i]);
        sum += c.totals[i];
    }
    table.fieldByName(QStringLiteral("BBUS"))->setAsFloat(0);
    table.fieldByName(QStringLiteral("SBUS"))->setAsFloat(0);
    table.fieldByName(QStringLiteral("AggScore"))->setAsFloat(sum);
    table.post();
}

} // namespace

// Replaces the whole content of the Iron Man table with the competitors who have a card for each
// of the eight pairs. Emptying, filling and commit share one transaction, so a failure does not
// leave a half-filled table. The list query is closed before the work and opened again after it,
// on the failing path as far as that succeeds; the error itself goes on to the caller.
void buildIronManAggregates(TDataModule1& dm, IronManScope scope)
{
    ui::BusyCursor busy;
    db::Table& table = *dm.IMAgg;
    dm.IMAqry->close();
    table.close();
    try {
        db::Transaction transaction(dm.Database2);
        table.emptyTable();
        table.open();

        db::Query cards(dm.Database2);
        cards.setSql(ironManCardsSql(scope));
        cards.open();
        const db::Field* number = cards.fieldByName(QStringLiteral("TROVAnumber"));
        const db::Field* shooter = cards.fieldByName(QStringLiteral("Shooter"));
        const db::Field* kind = cards.fieldByName(QStringLiteral("Kind"));
        const db::Field* event = cards.fieldByName(QStringLiteral("Event"));
        const db::Field* total = cards.fieldByName(QStringLiteral("Total"));
        const db::Field* inState = cards.fieldByName(QStringLiteral("InState"));
        const db::Field* reEntry = cards.fieldByName(QStringLiteral("ReEntry"));

        // The cards come ordered by number, so one walk meets each number's cards together.
        Competitor current;
        // True while current holds a number that has not been finished; it makes finish do nothing
        // before the first card.
        bool open = false;
        auto finish = [&] {
            if (open && current.complete())
                post(table, current);
            open = false;
        };
        for (cards.first(); !cards.eof(); cards.next()) {
            const QString n = number->asString();
            // Cards without a number cannot be told apart by competitor, so they are passed over
            // before they can start one.
            if (n.trimmed().isEmpty())
                continue;
            // With cards for 101, 101 and 102, the third one finishes 101 and starts 102. Name and
            // residency come from the first card of the number, even when that card is a re-entry,
            // since re-entries are only passed over further down.
            if (!open || n != current.number) {
                finish();
                current = Competitor{};
                current.number = n;
                current.shooter = shooter->asString();
                current.inState = inState->asBoolean();
                open = true;
            }
            // A re-entry adds no total and fills no pair, so a competitor with nothing but
            // re-entries is started and never posted.
            if (reEntry->asBoolean())
                continue;
            const int pair = pairOf(kind->asString(), event->asString());
            if (pair < 0)
                continue;
            // Assigned, not added: of two cards for the same pair, the one met later in the walk
            // stands.
            current.totals[size_t(pair)] = total->asFloat();
            current.present[size_t(pair)] = true;
        }
        // No change of number follows the last competitor, so it has to be finished here, before
        // the commit.
        finish();
        cards.close();
        transaction.commit();
    } catch (...) {
        // The previous table is back; its list shows it again where it can.
        try {
            // The transaction object was local to the try block and is already gone when this
            // handler runs, so the table is opened outside it.
            table.open();
            dm.IMAqry->open();
        } catch (...) {
        }
        // An error while reopening is swallowed above, so that the caller gets the one that
        // stopped the rebuild.
        throw;
    }
    // Opened only after the commit, so the list is read from the finished table.
    dm.IMAqry->open();
}

// Chooses the colour of one cell from the view's rule and the current row's flags, which rowFlag
// looks up by field name. Field names are compared without regard to case. Grid means the rule has
// no colour for the cell, which is not the same as White.
CellPaint aggregateCellPaint(AggColouring colouring, const QString& field,
                             const std::function<bool(const QString& flag)>& rowFlag)
{
    auto is = [&field](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // Builds the name of the flag that tells whether the column's score was used: Revolver with
    // suffix 4 gives UsedR4. A column without such a flag, Shooter for one, gives an empty name.
    auto usedFlag = [&](const char* suffix) -> QString {
        static const std::array<std::pair<const char*, const char*>, 5> columns{{{"Standing", "UsedS"},
                                                                              {"Revolver", "UsedR"},
                                                                              {"Production", "UsedP"},
                                                                              {"Unlimited", "UsedU"},
                                                                              {"US", "UsedUS"}}};
        for (const auto& [column, flag] : columns)
            if (is(column))
                return QLatin1String(flag) + QLatin1String(suffix);
        return {};
    };
    switch (colouring) {
    case AggColouring::White:
        return CellPaint::White;
    case AggColouring::Used3:
    case AggColouring::Used3USIS:
    case AggColouring::Used4: {
        QString flag = usedFlag(colouring == AggColouring::Used4 ? "4" : "3");
        // This flag has no 3 or 4 at its end, so it cannot come from the table above.
        if (flag.isEmpty() && colouring == AggColouring::Used3USIS && is("APUSIS"))
            flag = QStringLiteral("UsedUSIS");
        // The empty name is tested first, so rowFlag is never asked for a flag that does not
        // exist.
        return !flag.isEmpty() && rowFlag(flag) ? CellPaint::Lime : CellPaint::Grid;
    }
    // Standing is lime in each row, and UsedUSIS decides which of US and APUSIS joins it: exactly
    // one of the two is lime, the other stays Grid. The remaining columns are White.
    case AggColouring::APStanding:
        if (is("Standing"))
            return CellPaint::Lime;
        if (is("US"))
            return rowFlag(QStringLiteral("UsedUSIS")) ? CellPaint::Grid : CellPaint::Lime;
        if (is("APUSIS"))
            return rowFlag(QStringLiteral("UsedUSIS")) ? CellPaint::Lime : CellPaint::Grid;
        return CellPaint::White;
    }
    return CellPaint::Grid;
}

namespace {

// These tests are stored in the views as plain function pointers, so they can look at nothing but
// the match handed to them.
bool always(const OpenMatch&) { return true; }
bool hasAP(const OpenMatch& m) { return m.HasAP; }
bool hasFP(const OpenMatch& m) { return m.HasFP; }
bool hasSB(const OpenMatch& m) { return m.HasSB; }
bool hasBB(const OpenMatch& m) { return m.HasBB; }

AggregateColumn col(const char* field, const char* title = nullptr)
{
    AggregateColumn c;
    c.field = QString::fromLatin1(field);
    c.title = title ? QString::fromLatin1(title) : QString();
    return c;
}

// The aggregate's field name differs from view to view (Gun3, Gun4) while its title stays Agg. The
// USIS column, when wanted, goes between US and the aggregate.
QList<AggregateColumn> gunColumns(const char* aggregate, bool usis)
{
    QList<AggregateColumn> c{col("Shooter"),   col("Standing", "S"),  col("Revolver", "R"),
                             col("Production", "P"), col("Unlimited", "U"), col("US")};
    if (usis)
        c << col("APUSIS", "USIS");
    c << col(aggregate, "Agg");
    return c;
}

QList<AggregateColumn> standingColumns(bool usis)
{
    QList<AggregateColumn> c{col("Shooter"), col("Standing", "S"), col("US")};
    if (usis)
        c << col("APUSIS", "USIS");
    c << col("StAgg", "Agg");
    return c;
}

// The two US columns are in the list but hidden; the rebuild writes 0 into their fields.
// Production is the one column here with a lowerTitle of its own.
QList<AggregateColumn> ironManColumns()
{
    AggregateColumn production = col("BBproduction", "BB- P");
    production.lowerTitle = QStringLiteral("BB - P");
    AggregateColumn bbUS = col("BBUS", "BB - US");
    bbUS.visible = false;
    AggregateColumn sbUS = col("SBUS", "SB - US");
    sbUS.visible = false;
    AggregateColumn shooter = col("Shooter");
    shooter.width = 260;
    return {shooter,
            col("BBstanding", "BB - S"),
            col("BBrevolver", "BB - R"),
            production,
            col("BBunlimited", "BB - U"),
            bbUS,
            col("SBstanding", "SB - S"),
            col("SBrevolver", "SB - R"),
            col("SBproduction", "SB - P"),
            col("SBunlimited", "SB - U"),
            sbUS,
            col("AggScore", "Agg")};
}

// Nine texts of the same type stand in a row here, so the compiler does not notice two of them
// swapped; check the order against this list when adding a view.
AggregateView view(const char* className, const char* formName, const char* caption, const char* titleBar,
                   const char* kind, const char* validFlag, const char* orderField, const char* upper,
                   const char* lower, bool lowerOwnSql, QList<AggregateColumn> columns, AggColouring colouring,
                   bool (*inMatch)(const OpenMatch&))
{
    AggregateView v;
    v.className = QString::fromLatin1(className);
    v.formName = QString::fromLatin1(formName);
    v.caption = QString::fromLatin1(caption);
    v.titleBar = QString::fromLatin1(titleBar);
    v.kind = QString::fromLatin1(kind);
    v.validFlag = QString::fromLatin1(validFlag);
    v.orderField = QString::fromLatin1(orderField);
    v.upper = QString::fromLatin1(upper);
    v.lower = QString::fromLatin1(lower);
    v.lowerOwnSql = lowerOwnSql;
    v.columns = std::move(columns);
    v.colouring = colouring;
    v.inMatch = inMatch;
    return v;
}

// An empty sql keeps the text the query already has and just runs it again. The query is closed
// first, so that opening it reads the records anew.
void reopen(db::Query* query, const QString& sql)
{
    query->close();
    if (!sql.isEmpty())
        query->setSql(sql);
    query->open();
}

} // namespace

// Built on the first call and kept for the whole run, which lets openAggregateLists hand out
// pointers to its elements.
const QList<AggregateView>& aggregateViews()
{
    using C = AggColouring;
    // The order here is the order in which the lists are returned. An empty kind marks the Iron
    // Man view, which has its own table. The Fifth Scale view goes by the match's HasSB and the
    // Half Scale view by its HasBB.
    static const QList<AggregateView> views{
        view("TIMAgg", "IMAggForm", "Iron Man Aggregates", "Iron Man Aggregates", "", "", "AggScore", "QIMAgg",
             "QIMAgO", false, ironManColumns(), C::White, always),
        view("TAPStandAgg", "APStandAggForm", "AP Standing Aggregates", "Air Pistol Standing Aggregates", "AP",
             "ValidStanding", "StAgg", "APStAgg", "APStAgO", false, standingColumns(true), C::APStanding, hasAP),
        view("TAP4Agg", "APAgg4Form", "Air Pistol 4 gun Aggregates", "Air Pistol 4 gun Aggregates", "AP",
             "Valid4Gun", "Gun4", "APAg4gun", "APAg4O", false, gunColumns("Gun4", false), C::Used4, hasAP),
        view("TAPAggs", "APAggForm", "Air Pistol 3 gun Aggregates", "Air Pistol 3 gun Aggregates", "AP",
             "Valid3Gun", "Gun3", "APAg3gun", "APAg3O", false, gunColumns("Gun3", true), C::Used3USIS, hasAP),
        view("TFPAgg", "FPAggForm", "Field Pistol Aggregates", "Field Pistol Aggregates", "FP", "ValidFP",
             "FP2gun", "FPAgg", "FPAgO", false, {col("Shooter"), col("FPP", "P"), col("FPAS", "PAS"), col("FP2gun", "Agg")},
             C::White, hasFP),
        view("TFSAgg", "FSAggForm", "FSAgg", "Fifth Scale Aggregates", "FS", "ValidUFS", "UFAgg", "FSAggs",
             "FSAggsO", false, {col("Shooter"), col("UFS"), col("UFSAS", "UASFS"), col("UFAgg", "Agg")}, C::White,
             hasSB),
        view("TSBStandAgg", "SBStandAggForm", "SB Standing Aggregates", "Small Bore Standing Aggregates", "SB",
             "ValidStanding", "StAgg", "SBStAgg", "SBStAgO", false, standingColumns(false), C::White, hasSB),
        view("TSB4Agg", "SBAgg4Form", "Small Bore 4 gun Aggregates", "Small Bore 4 gun Aggregates", "SB",
             "Valid4Gun", "Gun4", "SBAg4gun", "SBAg4O", false, gunColumns("Gun4", false), C::Used4, hasSB),
        view("TSBAgg", "SBAggForm", "Small Bore 3 gun Aggregates", "Small Bore 3 gun Aggregates", "SB",
             "Valid3Gun", "Gun3", "SBAg3gun", "SBAg3O", false, gunColumns("Gun3", false), C::Used3, hasSB),
        view("THSAgg", "HSAggForm", "Half Scale Aggregates", "Half Scale Aggregates", "HS", "ValidHS", "HSAgg",
             "HSAggs", "HSAggsO", true, {col("Shooter"), col("UHS"), col("UHSAS", "UASHS"), col("HsAgg", "Agg")},
             C::White, hasBB),
        view("TBBStandAgg", "BBStandAggForm", "BB Standing Aggregates", "Big Bore Standing Aggregates", "BB",
             "ValidStanding", "StAgg", "BBStAgg", "BBStAgO", true, standingColumns(false), C::White, hasBB),
        view("TBB4Agg", "BBAgg4Form", "Big Bore 4 gun Aggregates", "Big Bore 4 gun Aggregates", "BB", "Valid4Gun",
             "Gun4", "BBAg4gun", "BBAg4O", true, gunColumns("Gun4", false), C::Used4, hasBB),
        view("TBBAggs", "BBAggForm", "Big Bore 3 gun Aggregates", "Big Bore 3 gun Aggregates", "BB", "Valid3Gun",
             "Gun3", "BBAg3gun", "BBAg3O", true, gunColumns("Gun3", false), C::Used3, hasBB),
    };
    return views;
}

// For the TBB4Agg view and in-state competitors this selects Kind BB with Valid4Gun and InState
// true, highest Gun4 first. The flag and the order field go in as bare field names, so both must
// be set; the Iron Man view has no flag and must not be passed here.
QString aggregateSql(const AggregateView& view, Residency residency)
{
    const QString term = residency == Residency::InState      ? QStringLiteral(" and (InState = true)")
                         : residency == Residency::OutOfState ? QStringLiteral(" and (InState = false)")
                                                              : QString();
    return QStringLiteral("select * from AggScores where (Kind = %1) and (%2 = TRUE)%3 order by %4 DESC;")
        .arg(db::quoted(view.kind), view.validFlag, term, view.orderField);
}

QList<AggregateLists> openAggregateLists(TDataModule1& dm, const OpenMatch& match)
{
    // In a state match the upper list holds the in-state competitors and the lower one the others;
    // at other levels the upper list holds everybody and there is no lower one.
    const bool split = match.level() == MatchLevel::State;
    // Built for both residencies even when the lists are split, because the queries below do the
    // splitting.
    buildIronManAggregates(dm, IronManScope::Both);
    QList<AggregateLists> out;
    // A view stays when either list has a row, so a state match with only out-of-state competitors
    // still shows it, with an empty upper list. The lower query is null when the match is not
    // split.
    auto keep = [&](const AggregateView& v, db::Query* upper, db::Query* lower) {
        if (!upper->isEmpty() || (lower && !lower->isEmpty()))
            out.append({&v, upper, lower});
    };
    for (const AggregateView& v : aggregateViews()) {
        if (!v.inMatch(match))
            continue;
        db::Query* upper = dm.query(v.upper);
        db::Query* lower = split ? dm.query(v.lower) : nullptr;
        if (v.kind.isEmpty()) {
            // Nobody completed all eight pairs, so the view is left out without opening its
            // queries.
            if (dm.IMAgg->isEmpty())
                continue;
            reopen(upper, split ? QStringLiteral("select * from IMAgg where (InState = true) order by AggScore DESC;")
                                : QStringLiteral("select * from IMAgg order by AggScore DESC;"));
            if (lower)
                reopen(lower, QStringLiteral("select * from IMAgg where (InState = false) order by AggScore DESC;"));
        } else {
            reopen(upper, aggregateSql(v, split ? Residency::InState : Residency::All));
            // A view with lowerOwnSql (the Half Scale and the three Big Bore ones) passes an empty
            // text, so its lower query runs with the SQL it already holds.
            if (lower)
                reopen(lower, v.lowerOwnSql ? QString() : aggregateSql(v, Residency::OutOfState));
        }
        keep(v, upper, lower);
    }
    return out;
}

db::Query* openClassChanges(TDataModule1& dm)
{
    // The empty text keeps the query's own SQL; it is closed and opened again so that the cards
    // are read as they are now.
    reopen(dm.Clchange, {});
    return dm.Clchange;
}

db::Query* openCastBullets(TDataModule1& dm)
{
    reopen(dm.CastB, {});
    return dm.CastB;
}

// Shooter and Pistol are widened below by their positions 4 and 5, so a column inserted before
// them means changing those indexes too.
QList<AggregateColumn> classChangeColumns(int rounds)
{
    QList<AggregateColumn> c;
    for (const auto& [field, title] : std::initializer_list<std::pair<const char*, const char*>>{
             {"TROVAnumber", "TROVA #"}, {"Kind", nullptr}, {"Event", nullptr}, {"Class", nullptr},
             {"Shooter", nullptr}, {"Pistol", nullptr}, {"Total", nullptr}, {"Notes", nullptr}}) {
        AggregateColumn column = col(field, title);
        column.width = 64;
        c << column;
    }
    // The long names need more than the narrow columns.
    c[4].width = 0;
    c[5].width = 0;
    AggregateColumn converted = col("Converted");
    converted.width = 74;
    // The column is in the list either way and only hidden: 40 rounds hide it, 80 show it.
    converted.visible = rounds > 40;
    c << converted;
    return c;
}

} // namespace aggregates
