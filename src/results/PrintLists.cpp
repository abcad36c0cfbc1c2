/*
 * Runs the statements behind the print commands and copies each result into records in memory,
 * paired with a title where a command prints several lists. The data module's named queries are
 * used again from one list to the next, so a result has to be copied before the next read. The
 * award flags on the cards are shared state: the leaders set and then clear them, the ties set and
 * keep them, and the standings, class-change and cast-bullet lists clear them before reading.
 * Aggregates are driven by a table of statements, and the competitor search filters the cards in
 * code through a query of its own.
 */
#include "results/PrintLists.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"
#include "results/AggregateViews.h"
#include "results/ResultLists.h"
#include "results/UndecidedChampions.h"
#include "results/reports/AggregateReport.h"
#include "results/reports/ReportCommon.h"
#include "results/work/HighScores.h"
#include "results/work/TieMarking.h"

namespace printing {

namespace {

using awards::Residency;

using reports::readRows;

// The passes of a per-Kind report: all cards, or in-state then out-of-state in a State match.
QList<Residency> passes(const OpenMatch& match)
{
    // The order here is the print order: the in-state lists come out before the out-of-state ones.
    if (match.level() == MatchLevel::State)
        return {Residency::InState, Residency::OutOfState};
    return {Residency::All};
}

// Residency::All gives no suffix. The wording comes from the caller because the capitals differ
// between reports.
QString residencySuffix(Residency residency, const char* in, const char* out)
{
    switch (residency) {
    case Residency::InState: return QString::fromLatin1(in);
    case Residency::OutOfState: return QString::fromLatin1(out);
    case Residency::All: break;
    }
    return {};
}

// Goes at the front of a where clause and ends in "and ", so another condition has to follow it.
// Residency::All adds nothing.
QString residencyTerm(Residency residency)
{
    switch (residency) {
    case Residency::InState: return QStringLiteral("(InState = true) and ");
    case Residency::OutOfState: return QStringLiteral("(InState = false) and ");
    case Residency::All: break;
    }
    return {};
}

// Drops an empty list, so that no page is printed for a kind without cards. The rows must not be
// null.
void keep(PrintLists& lists, QString title, std::unique_ptr<report::MemoryRecords> rows)
{
    if (rows->recordCount() > 0)
        lists.push_back({std::move(title), std::move(rows)});
}

// One kind's cards, class by class. For an in-state pass the Kind condition is preceded by
// (InState = true); with a shoot-off table equal totals then go by SOrank, without one by ShootOff
// hits.
QString standingsSql(const QString& kind, Residency residency, bool shootOffTable)
{
    // The out-of-state list breaks equal totals on the shoot-off hits whether or not "ShootOff.db" exists.
    const bool bySORank = shootOffTable && residency != Residency::OutOfState;
    return QStringLiteral("select * from ScoreCard where %1(Kind = %2) order by Kind ASC, Event ASC, Classnumber ASC, "
                          "Total DESC, %3, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;")
        .arg(residencyTerm(residency), db::quoted(kind),
             bySORank ? QLatin1String("SOrank ASC") : QLatin1String("ShootOff DESC"));
}

// Covers all kinds in one list. Total comes before ClassNumber here, the reverse of the standings,
// so equal totals within an event stand next to each other even when the classes differ.
QString tiedScoresSql(Residency residency, bool shootOffTable)
{
    // Re-entries carry class-tie marks but never print as ties. Equal totals follow the shoot-off places
    // while "ShootOff.db" exists, as the standings do, the out-of-state list the shoot-off hits.
    const bool bySORank = shootOffTable && residency != Residency::OutOfState;
    return QStringLiteral("select * from ScoreCard where (Picked = TRUE) and %1(ReEntry = false) order by Kind ASC, "
                          "Event ASC, Total DESC, %2, ClassNumber ASC, Ram DESC, Turkey DESC, Pig DESC, "
                          "Chicken DESC;")
        .arg(residencyTerm(residency), bySORank ? QLatin1String("SORank ASC") : QLatin1String("ShootOff DESC"));
}

} // namespace

// Returns ten entries whatever was shot in the match; kinds without cards drop out later, when
// their lists turn out empty.
QList<KindTitle> printKinds(const OpenMatch& match)
{
    QList<KindTitle> kinds;
    for (const char* kind : {"BB", "HS", "SB", "FS", "FP", "AP"})
        kinds.append({QString::fromLatin1(kind), QString::fromLatin1(kind)});
    // Kind N1 takes NSNames[0] and N4 takes NSNames[3]. The configured name becomes the title's
    // prefix, while the kind stays the value searched for.
    for (int i = 0; i < 4; ++i)
        kinds.append({QStringLiteral("N%1").arg(i + 1), match.NSNames[size_t(i)]});
    return kinds;
}

// Picks the leaders, reads a list for each kind and residency, and leaves the cards without flags.
// All lists go through RLead, each copied before the next statement replaces it.
PrintLists leadersLists(TDataModule1& module, const OpenMatch& match, bool shootOffTable)
{
    PrintLists lists;
    db::Query& lead = *module.query(QStringLiteral("RLead"));
    auto read = [&] {
        // A State match goes through all kinds in state and then through all of them again out of
        // state, so BB can appear twice with different suffixes.
        for (Residency residency : passes(match))
            for (const KindTitle& k : printKinds(match))
                keep(lists,
                     k.prefix + QStringLiteral(" - Match Leaders")
                         + residencySuffix(residency, " (In State)", " (Out of State)"),
                     readRows(lead, awards::leadersSql(k.kind, residency, shootOffTable)));
    };
    // ClearAfterReading clears the flags when both steps succeed; the catch does it when picking
    // or reading fails, and then passes the error on.
    try {
        awards::RunResultCommand(
            module, [&] { awards::showUndecidedChampions(awards::PickLeaders(module, match)); }, read,
            awards::AfterReading::ClearAfterReading);
    } catch (...) {
        lead.close();
        awards::ClearAwardFlags(module); // the flags end cleared on every way out
        throw;
    }
    return lists;
}

PrintLists standingsLists(TDataModule1& module, const OpenMatch& match, bool shootOffTable)
{
    // Flags left by an earlier view or report would otherwise be read along with the cards.
    awards::ClearAwardFlags(module);
    PrintLists lists;
    db::Query& stand = *module.query(QStringLiteral("Stand"));
    // These values go to readRows with each statement, for the printed rows; nothing here writes
    // them to the cards.
    const QHash<QString, QVariant> manualFlagsOff{
        {QStringLiteral("UChamp"), false}, {QStringLiteral("UFirst"), false},
        {QStringLiteral("USecond"), false}, {QStringLiteral("UThird"), false}};
    for (Residency residency : passes(match))
        for (const KindTitle& k : printKinds(match))
            keep(lists,
                 k.prefix + QStringLiteral(" - Standings")
                     + residencySuffix(residency, " (In State)", " (Out of State)"),
                 readRows(stand, standingsSql(k.kind, residency, shootOffTable), manualFlagsOff));
    return lists;
}

// Reads the winners for printing, then sets the three queries up again for the High Scores view.
// The caller gets copies, so changing the statements afterwards does not touch the printed lists.
PrintLists highScoreLists(TDataModule1& module, const HighScoreTitles& titles)
{
    const QString order = QStringLiteral(" order by TOTAL DESC, Shootoff DESC, RAM DESC, TURKEY DESC, PIG DESC, "
                                         "CHICKEN DESC;");
    PrintLists lists;
    // The pickers leave the three lists narrowed to the last event they looked at: every read here and
    // the view's lists afterwards go unfiltered.
    for (const char* name : {"HiLady", "HiSenior", "HiJunior"}) {
        db::Query& q = *module.query(QString::fromLatin1(name));
        q.close();
        q.setFilter({});
        q.setFiltered(false);
    }
    // Each award's winners by the award's own mark, read through HiLady.
    db::Query& lady = *module.query(QStringLiteral("HiLady"));
    // Lady, senior, junior: the same order as highscores::awardLists(), because one index picks
    // both the title and the award.
    const QString* titleOf[] = {&titles.lady, &titles.senior, &titles.junior};
    for (int i = 0; i < 3; ++i)
        keep(lists, *titleOf[i], readRows(lady, highscores::winnersSql(highscores::awardLists()[i], order)));
    // After the reads above HiLady still holds the junior award's statement. Each query gets its
    // own statement by flag here and is left open, so HiLady lists ladies again.
    const struct {
        const char* query;
        const char* flag;
    } views[] = {{"HiLady", "Lady"}, {"HiSenior", "Senior"}, {"HiJunior", "Junior"}};
    for (const auto& v : views) {
        db::Query& q = *module.query(QString::fromLatin1(v.query));
        q.close();
        q.setSql(QStringLiteral("select * from highscores where (%1 = TRUE)").arg(QLatin1String(v.flag)) + order);
        q.open();
    }
    return lists;
}

// Marks the ties and reads them as the two steps of one command, one list for each residency with
// all kinds together. applyNSNames is handed on to the marking, which compares the non-sanctioned
// events by their names. KeepFlags leaves the tie marks on the cards.
PrintLists tiedLists(TDataModule1& module, const OpenMatch& match, const std::function<void()>& applyNSNames,
                     bool shootOffTable)
{
    PrintLists lists;
    db::Query& stand = *module.query(QStringLiteral("Stand"));
    awards::RunResultCommand(
        module, [&] { awards::MarkTiedScores(module, match, applyNSNames); },
        [&] {
            for (Residency residency : passes(match))
                keep(lists, QStringLiteral("TIES - ALL") + residencySuffix(residency, " (In State)", " (out of state)"),
                     readRows(stand, tiedScoresSql(residency, shootOffTable)));
        },
        awards::AfterReading::KeepFlags);
    return lists;
}

// A card is listed when at least one of the three flags is set, and once even if several are.
// Ordering by shooter keeps one person's cards together. An empty result comes back as records
// without rows, not as null.
std::unique_ptr<report::MemoryRecords> classChangeRows(TDataModule1& module)
{
    awards::ClearAwardFlags(module);
    return readRows(*module.query(QStringLiteral("Stand")),
                     QStringLiteral("select * from ScoreCard where (Unclassified = true) or (MadeLeg = true) or "
                                    "(JumpClass = true) order by Shooter, Kind;"));
}

// Equal totals go by the shoot-off hits here, with no switch to SORank when a shoot-off table
// exists. As with the class changes, an empty result is not null.
std::unique_ptr<report::MemoryRecords> castBulletRows(TDataModule1& module)
{
    awards::ClearAwardFlags(module);
    return readRows(*module.query(QStringLiteral("Stand")),
                     QStringLiteral("select * from ScoreCard where (CastBullets = true) order by Kind ASC, Event ASC, "
                                    "ClassNumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, "
                                    "Chicken DESC;"));
}

namespace {

// The aggregate forms of Print > Aggregate in the composite's order, with their statements.
struct AggregateStatement {
    AggregateKind kind;
    // Name of the data module's query that carries the statement.
    const char* query;
    // Conditions joined by "and", without the word where, so that a residency condition can be
    // appended at the end.
    const char* where;
    const char* order;
    const char* title;
    // Whether the form belongs to the match at all; a form that does not is never queried.
    bool (*inMatch)(const OpenMatch&);
};

// Built on the first call and kept. The order of the entries is the order the lists are printed
// in. The first three forms apply to any match, the others depend on what the match has.
const std::vector<AggregateStatement>& aggregateStatements()
{
    static const std::vector<AggregateStatement> forms{
        {AggregateKind::ThreeGun, "BBAg3gun", "(Kind <> 'HS') and (Kind <> 'FP') and (Kind <> 'FS') and (Valid3gun = true)",
         "Kind ASC, Gun3 DESC", "3 Gun Aggregates", [](const OpenMatch&) { return true; }},
        {AggregateKind::FourGun, "BBAg4gun", "(Kind <> 'HS') and (Kind <> 'FP') and (Kind <> 'FS') and (Valid4gun = true)",
         "Kind ASC, Gun4 DESC", "4 Gun Aggregates", [](const OpenMatch&) { return true; }},
        {AggregateKind::Standing, "BBStAgg",
         "(Kind <> 'HS') and (Kind <> 'FP') and (Kind <> 'FS') and (ValidStanding = true)", "Kind ASC, StAgg DESC",
         "Standing Aggregates", [](const OpenMatch&) { return true; }},
        {AggregateKind::HalfScale, "HSAggs", "(Kind = 'HS') and (ValidHS = true)", "Kind ASC, HSAgg DESC",
         "Half Scale Aggregates", [](const OpenMatch& m) { return m.HasBB; }},
        {AggregateKind::FifthScale, "FSAggs", "(Kind = 'FS') and (ValidUFS = true)", "Kind ASC, UFAgg DESC",
         "Fifth Scale Aggregates", [](const OpenMatch& m) { return m.HasSB; }},
        {AggregateKind::FieldPistol, "FPAgg", "(Kind = 'FP') and (ValidFP = true)", "FP2Gun DESC",
         "Field Pistol Aggregates", [](const OpenMatch& m) { return m.HasFP; }},
    };
    return forms;
}

const AggregateStatement& statementOf(AggregateKind kind)
{
    for (const AggregateStatement& s : aggregateStatements())
        if (s.kind == kind)
            return s;
    // A kind without an entry gets the first one, 3 Gun, instead of an error, so a new aggregate
    // kind needs its entry in the table before it is used.
    return aggregateStatements().front();
}

} // namespace

// FieldPistol in state gives: where (Kind = 'FP') and (ValidFP = true) and (InState = true) order
// by FP2Gun DESC. Residency::All leaves the middle part empty.
QString aggregateSql(AggregateKind kind, Residency residency)
{
    const AggregateStatement& f = statementOf(kind);
    const QString residencyClause = residency == Residency::InState    ? QStringLiteral(" and (InState = true)")
                                    : residency == Residency::OutOfState ? QStringLiteral(" and (InState = false)")
                                                                         : QString();
    return QStringLiteral("select * from AggScores where %1%2 order by %3;")
        .arg(QLatin1String(f.where), residencyClause, QLatin1String(f.order));
}

bool aggregateInMatch(AggregateKind kind, const OpenMatch& match)
{
    return statementOf(kind).inMatch(match);
}

QString aggregateTitle(AggregateKind kind)
{
    return QString::fromLatin1(statementOf(kind).title);
}

// Reads one residency, chosen by the caller; unlike the standings it does not go through both
// passes of a State match itself. Forms outside the match and lists without rows are left out.
std::vector<AggregateList> aggregateLists(TDataModule1& module, const OpenMatch& match, Residency residency)
{
    std::vector<AggregateList> lists;
    for (const AggregateStatement& f : aggregateStatements()) {
        if (!f.inMatch(match))
            continue;
        // The first three keep their capitals out of state; the others are titled in small letters there.
        const bool bigTitle = f.kind == AggregateKind::ThreeGun || f.kind == AggregateKind::FourGun;
        const QString title = QString::fromLatin1(f.title)
                              + residencySuffix(residency, " (In State)", bigTitle ? " (Out of State)" : " (out of state)");
        auto rows = readRows(*module.query(QString::fromLatin1(f.query)), aggregateSql(f.kind, residency));
        // The kind travels with the rows, because dropped lists mean that a position in the result
        // does not tell which form prints it.
        if (rows->recordCount() > 0)
            lists.push_back({int(f.kind), {title, std::move(rows)}});
    }
    return lists;
}

// Rebuilds the Iron Man table for one residency and copies it out. The next call builds it anew,
// so the rows have to be copied before that. Without aggregates the title is still returned and
// rows stays null.
PrintList ironManList(TDataModule1& module, Residency residency)
{
    aggregates::buildIronManAggregates(module, aggregates::ironManScope(residency));
    PrintList list{QStringLiteral("Iron Man Aggregates") + residencySuffix(residency, " (In State)", " (Out of State)"),
                   nullptr};
    // No statement is set and nothing is opened here: buildIronManAggregates has to leave IMAgg
    // and IMAqry open on the new rows.
    if (!module.IMAgg->isEmpty())
        list.rows = reports::copyRows(*module.IMAqry);
    module.IMAqry->close();
    module.IMAgg->close();
    return list;
}

namespace {

// One asterisk anywhere empties the whole box: "Smi*" counts as nothing typed, not as "Smi".
QString withoutWildcard(const QString& box)
{
    return box.contains(QLatin1Char('*')) ? QString() : box;
}

} // namespace

// "Smith" and "J*" give "Smith: ", since the wildcard empties the first name.
QString competitorFilter(QString last, QString first)
{
    return withoutWildcard(last) + QStringLiteral(": ") + withoutWildcard(first);
}

// Compares what was typed with a stored name of the form "Last: First", ignoring case. Without a
// first name the last name may be a beginning, so "Smi" finds "Smith: John", and two empty boxes
// find everyone. With a first name the last name must be complete, because the colon follows it:
// "Smith" and "J" find "Smith: John", "Smi" and "J" do not.
bool isCompetitor(const QString& stored, QString last, QString first)
{
    last = withoutWildcard(last);
    first = withoutWildcard(first);
    const int colon = stored.indexOf(QLatin1Char(':'));
    // A stored name without a colon counts as a last name only.
    const QString storedLast = colon < 0 ? stored : stored.left(colon);
    if (first.isEmpty())
        return storedLast.startsWith(last, Qt::CaseInsensitive);
    const QString typed = last + QStringLiteral(": ") + first;
    if (stored.startsWith(typed, Qt::CaseInsensitive))
        return true;
    // Second try for names with a suffix: "Smith, Jr.: John" is compared as "Smith: John", so the
    // suffix need not be typed. Without a comma there is nothing to leave out and the first answer
    // stands.
    const int comma = storedLast.indexOf(QLatin1Char(','));
    if (colon < 0 || comma < 0)
        return false;
    // Trimming the first name makes sure exactly one space follows the colon, as in the typed
    // text.
    const QString withoutSuffix = storedLast.left(comma) + QStringLiteral(": ") + stored.mid(colon + 1).trimmed();
    return withoutSuffix.startsWith(typed, Qt::CaseInsensitive);
}

FoundCards findCompetitor(TDataModule1& module, const QString& last, const QString& first)
{
    // A query of its own: the score-card windows keep their cursor, and what was typed never reaches a
    // statement.
    db::Query cards(module.Database2);
    cards.setSql(QStringLiteral("select * from ScoreCard"));
    cards.open();
    // The function refers to last and first instead of copying them, which holds because the query
    // ends with this method.
    cards.setOnFilterRecord([&](db::DataSet& ds) {
        return isCompetitor(ds.fieldByName(QStringLiteral("Shooter"))->asString(), last, first);
    });
    cards.setFiltered(true);
    FoundCards found;
    found.rows = reports::copyRows(cards);
    QString name;
    // Walks the filtered cards again to see whether they belong to one person. Names are compared
    // exactly, so "Smith: John" and "Smith, Jr.: John", both found by the same typing, count as
    // two competitors. When no card matches, oneCompetitor keeps its default.
    for (cards.first(); !cards.eof(); cards.next()) {
        const QString shooter = cards.fieldByName(QStringLiteral("Shooter"))->asString();
        if (name.isNull())
            name = shooter;
        else if (shooter != name)
            found.oneCompetitor = false;
    }
    return found;
}

} // namespace printing
