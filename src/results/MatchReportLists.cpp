/*
 * Builds the content of a match report by copying query results into records in memory, so that
 * printing needs no open query. The reader first decides whether the report is limited to picked
 * cards, then hands the award work two steps, marking and reading, which must run in that order
 * because the standings statement selects on the mark. Standings and aggregates go through the
 * data module's shared queries, the high-score winners through a query of their own. The text
 * reader at the end stands apart and touches no database.
 */
#include "results/MatchReportLists.h"

#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"
#include "results/reports/AggregateReport.h"
#include "results/reports/ReportCommon.h"
#include "results/work/Awards.h"
#include "results/work/HighScores.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace matchreport {

// With 10 cards the news still lists everyone; with 11 it lists the picked cards, unless the match
// is International.
bool picksOnly(Composite composite, int cardCount, bool international)
{
    return composite == Composite::News && cardCount > 10 && !international;
}

// For a State match with a shoot-off table the order runs ClassNumber, InState DESC, total DESC,
// SORank ASC, Ram DESC. InState DESC puts true before false, so in-state cards lead their class.
// Ranks sort upwards because 1 is best, shoot-off hits downwards because more is better.
QString standingsSql(bool pickedOnly, bool shootOffTable, bool stateMatch)
{
    return QStringLiteral("select * from ScoreCard %1order by Kind ASC, Event ASC, ClassNumber ASC, %2total DESC, %3, "
                          "Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;")
        .arg(pickedOnly ? QLatin1String("where (Picked = True) ") : QLatin1String(),
             stateMatch ? QLatin1String("InState DESC, ") : QLatin1String(),
             shootOffTable ? QLatin1String("SORank ASC") : QLatin1String("ShootOff DESC"));
}

namespace {

// The aggregate lists of the match reports: every residency together.
const struct {
    AggregateKind kind;
    // Name under which the data module holds the query; the statement below replaces whatever that
    // query had.
    const char* query;
    const char* sql;
    const char* title;
} aggregateTable[] = {
    {AggregateKind::ThreeGun, "BBAg3gun",
     "select * from AggScores where (Kind <> 'HS') and (Kind <> 'FP') and (Valid3gun = true) order by Kind ASC, Gun3 DESC;",
     "3 Gun Aggregates"},
    {AggregateKind::FourGun, "BBAg4gun",
     "select * from AggScores where (Kind <> 'HS') and (Kind <> 'FP') and (Valid4gun = true) order by Kind ASC, Gun4 DESC;",
     "4 Gun Aggregates"},
    {AggregateKind::Standing, "BBStAgg",
     "select * from AggScores where (Kind <> 'HS') and (Kind <> 'FP') and (ValidStanding = true) order by Kind ASC, "
     "StAgg DESC;",
     "Standing Aggregates"},
    {AggregateKind::HalfScale, "HSAggs",
     "select * from AggScores where (Kind = 'HS') and (ValidHS = TRUE) order by HSAgg DESC;", "Half Scale Aggregates"},
    {AggregateKind::FieldPistol, "FPAgg",
     "select * from AggScores where (Kind = 'FP') and (ValidFP = true) order by FP2Gun DESC;",
     "Field Pistol Aggregates"},
};

// Turns an empty list into null, so that the report can test the pointer alone. The argument
// itself must not be null.
std::unique_ptr<report::MemoryRecords> orNull(std::unique_ptr<report::MemoryRecords> rows)
{
    return rows->recordCount() > 0 ? std::move(rows) : nullptr;
}

} // namespace

Content readMatchReport(TDataModule1& module, const ReportInput& input, const std::function<void()>& markPlaces)
{
    Content content;
    db::Table& cards = *module.ScoreCards;
    // The table has to be open before its record count can decide between all cards and picked
    // ones.
    if (!cards.active())
        cards.open();
    content.pickedOnly = picksOnly(input.composite, cards.recordCount(), input.match.InternationalMatch);
    auto read = [&] {
        content.standings = reports::readRows(*module.query(QStringLiteral("RLead")),
                                              standingsSql(content.pickedOnly, input.shootOffTable,
                                                           input.match.level() == MatchLevel::State));
        // The aggregate lists are all read from one file: each query stays open until the last is read,
        // so that the file is opened once for them all.
        std::vector<db::Query*> aggregateQueries;
        // Closes the aggregate queries on every way out of the lambda: at its end, at the early
        // returns of the high-score part and when a read throws.
        struct CloseAll {
            std::vector<db::Query*>& queries;
            ~CloseAll()
            {
                for (db::Query* q : queries)
                    q->close();
            }
        } closeAll{aggregateQueries};
        for (const auto& a : aggregateTable) {
            db::Query& q = *module.query(QString::fromLatin1(a.query));
            q.close();
            q.setSql(QString::fromLatin1(a.sql));
            q.open();
            aggregateQueries.push_back(&q);
            // The rows are copied because the query is closed when the lambda ends, while the
            // content lives on with the report.
            auto rows = reports::copyRows(q);
            if (rows->recordCount() > 0)
                content.aggregates.push_back({int(a.kind), QString::fromLatin1(a.title), std::move(rows)});
        }
        if (module.IMAgg->exists())
            content.ironMan = orNull(reports::readRows(*module.IMAqry,
                                                       QStringLiteral("select * from IMAgg order by AggScore DESC;")));
        db::Table& high = *module.HighScore;
        // Returning here leaves lady, senior and junior null, which is how the content says there
        // are no winners.
        if (!input.match.HighScoreAwards || !high.exists())
            return;
        if (!high.active())
            high.open();
        if (high.recordCount() == 0)
            return;
        // The order must match highscores::awardLists(), since the same index picks the award and
        // the place its rows go to.
        std::unique_ptr<report::MemoryRecords>* lists[] = {&content.lady, &content.senior, &content.junior};
        for (int i = 0; i < 3; ++i) {
            const highscores::AwardList& award = highscores::awardLists()[i];
            // A query of its own: the High Scores window that Show > Leaders left keeps its lists.
            db::Query q(module.Database2);
            *lists[i] = orNull(reports::readRows(
                q, highscores::winnersSql(award, QStringLiteral(" order by Kind, Event ASC, ClassNumber ASC, Total DESC, "
                                                                "ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken "
                                                                "DESC, SORank ASC;"))));
        }
    };
    // Marking comes before reading, or the picked list would miss the new places. An empty
    // markPlaces is allowed: the picked cards are then those already flagged. KeepFlags leaves the
    // marks on the cards afterwards.
    awards::RunResultCommand(
        module,
        [&] {
            if (content.pickedOnly && markPlaces)
                markPlaces();
        },
        read, awards::AfterReading::KeepFlags);
    return content;
}

QStringList readTextLines(const QString& folder, const QString& fileName)
{
    const QString path = db::resolvePath(folder, fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw db::Error(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path)));
    // An empty file gives an empty list, not an error.
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

} // namespace matchreport
