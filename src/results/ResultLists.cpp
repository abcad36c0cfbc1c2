/*
 * Builds the SQL of the result views, loads it into the data module's queries and opens them.
 * openResultLists walks the discipline table, skips what the match or the view leaves out, and
 * asks the view's SQL builder for one list, or for two split by residency. Those builders share
 * selectHead, which limits a list to one Kind and leaves out re-entries. The lists handed back are
 * pointers to the module's own queries, so a later call that uses the same query changes what an
 * earlier result shows.
 */
#include "results/ResultLists.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"

#include <QHash>

namespace awards {

namespace {

QString residencyTerm(Residency residency)
{
    // The term brings its own "and" and closing blank because selectHead puts it directly before
    // "and (reentry = false)". All gives an empty string, which leaves that statement well formed.
    switch (residency) {
    case Residency::InState: return QStringLiteral("and (InState = true) ");
    case Residency::OutOfState: return QStringLiteral("and (InState = false) ");
    case Residency::All: break;
    }
    return {};
}

QString selectHead(const QString& kind, const QString& condition, Residency residency)
{
    return QStringLiteral("select * from ScoreCard where (Kind = %1) and (%2) %3and (reentry = false) ")
        .arg(db::quoted(kind), condition, residencyTerm(residency));
}

ResultDiscipline row(const char* kind, const char* name, const char* tiesCaption, bool inFind,
                     bool (*inMatch)(const OpenMatch&))
{
    // The query names are built from the Kind and must match those in the data module: "AP" gives
    // APLeaders, APLO, APShootOffs and APShoO. Without a tiesCaption the tie names stay empty, and
    // openResultLists takes an empty ties as no tied list.
    ResultDiscipline d;
    d.kind = QString::fromLatin1(kind);
    d.name = QString::fromLatin1(name);
    d.leaders = d.kind + QLatin1String("Leaders");
    d.leadersOut = d.kind + QLatin1String("LO");
    if (tiesCaption) {
        d.ties = d.kind + QLatin1String("ShootOffs");
        d.tiesOut = d.kind + QLatin1String("ShoO");
        d.tiesCaption = QString::fromLatin1(tiesCaption);
    }
    d.inFind = inFind;
    d.inMatch = inMatch;
    return d;
}

void reopen(db::Query* query, const QString& sql)
{
    // The query is run again even when the SQL is unchanged, so cards edited since the last
    // showing are read afresh.
    query->close();
    query->setSql(sql);
    query->open();
}

} // namespace

const QList<ResultDiscipline>& resultDisciplines()
{
    // Static because ResultLists keeps pointers to these entries after openResultLists returns.
    // Fifth Scale follows HasSB and Half Scale follows HasBB, having no match flag of their own
    // here.
    static const QList<ResultDiscipline> table{
        row("AP", "Air Pistol", "AP - ALL TIES", true, [](const OpenMatch& m) { return m.HasAP; }),
        row("FP", "Field Pistol", "Field Pistol - ALL TIES", true, [](const OpenMatch& m) { return m.HasFP; }),
        row("FS", "Fifth Scale", nullptr, false, [](const OpenMatch& m) { return m.HasSB; }),
        row("SB", "Small Bore", "SB - ALL TIES", true, [](const OpenMatch& m) { return m.HasSB; }),
        row("HS", "Half Scale", "HS - ALL TIES", true, [](const OpenMatch& m) { return m.HasBB; }),
        row("BB", "Big Bore", "BB - ALL TIES", true, [](const OpenMatch& m) { return m.HasBB; }),
    };
    return table;
}

QString leadersSql(const QString& kind, Residency residency, bool shootOffTable)
{
    // The shoot-off decides before the animal counts. Of two cards with a total of 30 in one
    // class, SORank 1 stands above SORank 2 even with fewer rams; without the shoot-off table, the
    // higher ShootOff leads. Ranks sort upwards and hits downwards, hence the different
    // directions.
    return selectHead(kind, QStringLiteral("Picked = TRUE"), residency)
           + QStringLiteral("order by Event ASC, ClassNumber ASC, TOTAL DESC, %1, RAM DESC, TURKEY DESC, PIG DESC, "
                            "CHICKEN DESC;")
                 .arg(shootOffTable ? QLatin1String("SORank ASC") : QLatin1String("ShootOff DESC"));
}

QString nsLeadersSql(bool shootOffTable)
{
    // The four N kinds form one list, so selectHead with its single Kind does not serve. The order
    // starts from GrandTotal, not Total. SORank, when used, comes before the animal counts, while
    // ShootOff only settles what those counts leave equal. The inserted text carries its own comma
    // and blank, so leaving it out keeps the order clause valid.
    return QStringLiteral("select * from ScoreCard where ((Kind = 'N1') or (Kind = 'N2') or (Kind = 'N3') or "
                          "(Kind = 'N4')) and (Picked = TRUE) and (reentry = false) order by GrandTotal DESC, %1Ram "
                          "DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC")
        .arg(shootOffTable ? QLatin1String("SORank ASC, ") : QLatin1String());
}

QString tiedSql(const QString& kind, Residency residency)
{
    // Total comes before ClassNumber, unlike in the leaders list, so equal totals of an event
    // stand together across classes: a 38 in class 2 follows a 38 in class 1 before any 37.
    return selectHead(kind, QStringLiteral("Picked = True"), residency)
           + QStringLiteral("order by Event ASC, Total DESC, ClassNumber ASC, Ram DESC, Turkey DESC, Pig DESC, "
                            "Chicken DESC;");
}

QString findSql(const QString& kind, ResultView find, Residency residency)
{
    // Any view but FindSenior and FindJunior ends as Lady, here and in findTitle, so call both
    // with a Find view only. The flag takes the place of the Picked test, so cards that were not
    // picked are listed too.
    const char* flag = find == ResultView::FindSenior ? "Senior" : find == ResultView::FindJunior ? "Junior" : "Lady";
    return selectHead(kind, QStringLiteral("%1 = TRUE").arg(QLatin1String(flag)), residency)
           + QStringLiteral("order by Event ASC, ClassNumber ASC, Total DESC, MatReportRank ASC;");
}

QString findTitle(ResultView find)
{
    return find == ResultView::FindSenior   ? QStringLiteral("SR Competitors")
           : find == ResultView::FindJunior ? QStringLiteral("JR Competitors")
                                            : QStringLiteral("Lady Competitors");
}

QList<ResultLists> openResultLists(TDataModule1& module, const OpenMatch& match, ResultView view, bool shootOffTable)
{
    const bool split = match.level() == MatchLevel::State;
    QList<ResultLists> out;
    for (const ResultDiscipline& d : resultDisciplines()) {
        // Passed over are disciplines not in the match, those without tie queries in the tied
        // view, and those outside Find in the three Find views. Their queries are not touched and
        // keep whatever they held.
        if (!d.inMatch(match) || (view == ResultView::TiedScores && d.ties.isEmpty())
            || (view != ResultView::Leaders && view != ResultView::TiedScores && !d.inFind))
            continue;
        auto sql = [&](Residency residency) {
            switch (view) {
            case ResultView::Leaders: return leadersSql(d.kind, residency, shootOffTable);
            case ResultView::TiedScores: return tiedSql(d.kind, residency);
            default: return findSql(d.kind, view, residency);
            }
        };
        const bool ties = view == ResultView::TiedScores;
        ResultLists lists;
        lists.discipline = &d;
        // Find has no queries of its own and takes over those of the leaders, so a Leaders list
        // and a Find list of one Kind cannot be held at the same time.
        lists.upper = module.query(ties ? d.ties : d.leaders);
        reopen(lists.upper, sql(split ? Residency::InState : Residency::All));
        if (split) {
            lists.lower = module.query(ties ? d.tiesOut : d.leadersOut);
            reopen(lists.lower, sql(Residency::OutOfState));
        }
        // One filled half is enough: a State match with only out-of-state cards still gives an
        // entry, with an empty upper list. Outside a State match lower stays nullptr and must be
        // tested before use.
        if (!lists.upper->isEmpty() || (lists.lower && !lists.lower->isEmpty()))
            out.append(lists);
    }
    return out;
}

db::Query* openNonSanctionedList(TDataModule1& module, const OpenMatch& match, ResultView view)
{
    if (!match.HasNSCards || (view != ResultView::Leaders && view != ResultView::TiedScores))
        return nullptr;
    db::Query* list = module.query(view == ResultView::Leaders ? QStringLiteral("NSLeaders") : QStringLiteral("NSShOffs"));
    list->close();
    // The shoot-off table is looked for at each opening, so the order follows a shoot-off begun or
    // reset since the last one.
    if (view == ResultView::Leaders)
        list->setSql(nsLeadersSql(module.SOffTable->exists()));
    list->open();
    return list->isEmpty() ? nullptr : list;
}

RowColours eventColours(Colourer colourer, const QString& event)
{
    const QColor white(Qt::white), yellow(255, 255, 0), aqua(0, 255, 255), teal(0, 128, 128), green(0, 128, 0),
        lime(0, 255, 0), navy(0, 0, 128), black(0, 0, 0);
    const QColor windowText; // invalid: the window text colour
    using Rules = QHash<QString, RowColours>;
    // Built once, at the first call. Events are matched whole and with regard to case, and a rule
    // counts only for its own colourer: "UHS" is teal under HalfScale but has no rule under
    // Leaders.
    static const QHash<int, Rules> rules{
        {int(Colourer::Leaders),
         {{"P", {yellow, windowText}}, {"R", {aqua, windowText}}, {"S", {white, windowText}}, {"U", {teal, white}},
          {"UAS", {green, white}}, {"US", {lime, windowText}}}},
        {int(Colourer::HalfScale),
         {{"UHS", {teal, white}}, {"UASHS", {green, white}}, {"UHSAS", {green, white}}, {"USHS", {lime, black}}}},
        {int(Colourer::FifthScale), {{"UFS", {teal, white}}, {"UASFS", {green, white}}}},
        {int(Colourer::FieldPistol), {{"P", {yellow, windowText}}, {"PAS", {green, white}}}},
        {int(Colourer::HalfScaleTies), {{"UHS", {teal, white}}, {"UASHS", {navy, white}}, {"UHSAS", {navy, white}}}},
        {int(Colourer::White), {}},
    };
    // Two lookups with fallbacks: a colourer without an entry gives an empty rule set, and an
    // event missing from the set gives white with the invalid font colour.
    return rules.value(int(colourer)).value(event, RowColours{white, windowText});
}

} // namespace awards
