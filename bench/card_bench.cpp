// Posting one score card in a match (the member's registry record, the duplicate check under the lock,
// the card, its aggregate record and class) against SQLite doing the same directly: the inserts and the
// check; and the same posting with the Big Bore event lists opened again as the window rebuild does,
// against the inserts, the check and the twelve lists read again; and the posting with high-score awards
// on, where the program rebuilds the High Scores table after every post (whichever way its rebuild goes),
// against the inserts, the check and the table emptied and filled again with one INSERT ... SELECT of the
// lady, senior and junior cards. Prints the three ratios.
#include "CardsMatch.h"
#include "FastestRuns.h"
#include "RawSqlite.h"
#include "app/work/AggScores.h"
#include "app/work/CardRules.h"
#include "app/work/ScoreCardPosting.h"
#include "data/MatchData.h"
#include "data/ScoringRules.h"
#include "data/TableLayouts.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "results/work/HighScores.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

struct Match {
    QTemporaryDir dir;
    // The open match the module refers to: 40 rounds (a converted score is the total), no level.
    OpenMatch settings = [] {
        OpenMatch m = OpenMatch::noMatch();
        m.Rounds = 40;
        return m;
    }();
    std::unique_ptr<TDataModule1> module;
    // The program folder's template, from which the High Scores table is made anew.
    QString templateFolder() const { return QDir(dir.path()).filePath("Template"); }

    Match()
    {
        layouts::writeTemplate(dir.path());
        auto cards = db::detail::TableFile::acquire(QDir(dir.path()).filePath("ScoreCard.db"));
        const char* events[] = {"P", "R", "U", "S", "US", "UAS"};
        const char* classes[] = {"INT", "AAA", "AA", "A", "B", "C"};
        cards->begin();
        for (int i = 0; i < benchsize::cards(); ++i) {
            QVariantList r(int(cards->columns().size()));
            auto set = [&](const char* name, const QVariant& v) { r[cards->columnIndex(name)] = v; };
            const double total = double(i % 40);
            set("TROVAnumber", QString::number(10000 + i / 4));
            set("Kind", i % 3 ? "BB" : "SB");
            set("Event", events[i % 6]);
            set("Class", classes[i % 6]);
            set("ClassNumber", double(i % 6));
            set("Shooter", QStringLiteral("Shooter %1: First (%2)").arg(i % 997).arg(10000 + i / 4));
            set("Total", total);
            set("GrandTotal", total);
            set("TROVAmember", true);
            set("InState", true);
            // Some ladies, seniors and juniors, for the high-score awards.
            set("Lady", i % 7 == 0);
            set("Senior", i % 11 == 0);
            set("Junior", i % 13 == 0);
            cards->insertRow(r);
        }
        cards->commit();
        layouts::writeTemplate(templateFolder());
        module = std::make_unique<TDataModule1>();
        module->setOpenMatch(&settings);
        benchmatch::openMatchFolder(*module, dir.path()); // the cards, the registry, the non-members, the aggregates
    }
};

// Made at first use and dropped at the end of main, while the application still stands: left to the
// statics' destructors at exit, its tables would close after the engine's own statics had gone.
std::unique_ptr<Match>& theMatch()
{
    static std::unique_ptr<Match> m;
    return m;
}

Match& match()
{
    if (!theMatch())
        theMatch() = std::make_unique<Match>();
    return *theMatch();
}

const char* const bigBoreLists[] = {"BBP", "BBPO", "BBU", "BBUO", "BBR", "BBRO",
                                    "BBS", "BBSO", "BBUS", "BBUSO", "BBUAS", "BBUASO"};

// The match settings a card is posted with, on both sides.
const OpenMatch kPostedWith{};

// Posts the card of a new member numbered number through the program: the registry record, then the card.
void programPost(Match& m, const QString& number, benchmark::State* state)
{
    m.module->Shooters->append();
    m.module->Shooters->fieldByName("TROVAnumber")->setAsString(number);
    m.module->Shooters->fieldByName("LastName")->setAsString("Smith");
    m.module->Shooters->fieldByName("FirstName")->setAsString("Ada");
    cards::CardEntry e;
    e.number = number;
    e.kindText = "BB";
    e.event = "S";
    e.className = "B";
    e.lastName = "Smith";
    e.firstName = "Ada";
    e.chicken = "8";
    e.pig = "7";
    const cards::PostResult r = cards::postNewScoreCard(*m.module, e, kPostedWith);
    if (r.outcome != cards::PostOutcome::Posted && state)
        state->SkipWithError("not posted");
}

// The columns of the lists' rows the answers compare, in the lists' order.
const char* const listColumns[] = {"TROVAnumber", "Shooter", "Kind", "Event", "ClassNumber", "GrandTotal", "InState"};

// Opens the twelve Big Bore lists again, as the window rebuild does; the rows they hold.
int programLists(Match& m, benchratio::Checksum* sum = nullptr)
{
    int rows = 0;
    for (const char* name : bigBoreLists) {
        db::Query* list = m.module->query(QLatin1String(name));
        list->close();
        list->open();
        rows += list->recordCount();
        if (sum)
            for (list->first(); !list->eof(); list->next())
                for (const char* column : listColumns)
                    benchratio::addValue(*sum, list->fieldByName(QLatin1String(column))->value());
    }
    return rows;
}

// What follows a post on each side: nothing, the lists read again, or the High Scores table rebuilt.
enum class After { Nothing, Lists, HighScores };

// The program's rebuild of the High Scores table, as a post with high-score awards on makes it.
void programHighScores(Match& m)
{
    highscores::buildHighScoresTable(*m.module, m.dir.path(), m.templateFolder());
}

void enginePosting(benchmark::State& state, After after)
{
    Match& m = match();
    static int next = 0;
    for (auto _ : state) {
        programPost(m, QStringLiteral("9%1").arg(next++), &state);
        if (after == After::Lists)
            benchmark::DoNotOptimize(programLists(m));
        else if (after == After::HighScores)
            programHighScores(m);
    }
}
void EnginePostCard(benchmark::State& state) { enginePosting(state, After::Nothing); }
void EnginePostCardAndLists(benchmark::State& state) { enginePosting(state, After::Lists); }
void EnginePostCardHighScores(benchmark::State& state) { enginePosting(state, After::HighScores); }

sqlite3_stmt* prepare(sqlite3* handle, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr);
    return stmt;
}

// The same work done with SQLite directly: the member's registry record in its own file, then in one
// transaction the duplicate check, the card, the member's other cards and aggregate row read, and the
// aggregate row made (or brought up to date), then (with lists) the twelve Big Bore lists read again. The
// values are worked out on the way as the program works them out, by its own rules: the class fired by the
// class table on the converted score and the class-change rule, the Standing column as the highest score
// of the member's cards that feed it, the gun aggregates from the row's scores, and the name as the
// program prints names.
struct DirectPost {
    sqlite3* handle = nullptr;
    sqlite3* registry = nullptr;
    sqlite3_stmt *member, *duplicate, *card, *memberCards, *aggregateRow, *makeAggregate, *updateAggregate, *emptyHigh,
        *fillHigh;
    std::vector<sqlite3_stmt*> lists;
    explicit DirectPost(Match& m)
    {
        sqlite3_open(QDir(m.dir.path()).filePath("ScoreCard.db").toUtf8().constData(), &handle);
        sqlite3_open(QDir(m.dir.path()).filePath("Shooters.db").toUtf8().constData(), &registry);
        const QByteArray agg = QDir(m.dir.path()).filePath("AggScores.db").toUtf8();
        sqlite3_exec(handle, ("ATTACH '" + agg + "' AS agg").constData(), nullptr, nullptr, nullptr);
        const QByteArray high = QDir(m.dir.path()).filePath("HighScores.db").toUtf8();
        sqlite3_exec(handle, ("ATTACH '" + high + "' AS high").constData(), nullptr, nullptr, nullptr);
        // The High Scores table: every column of the lady, senior and junior cards, without notes, with
        // no award marked and the converted score as the program's rule gives it.
        sqlite3_create_function(
            handle, "converted", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, const_cast<OpenMatch*>(&m.settings),
            [](sqlite3_context* context, int, sqlite3_value** total) {
                const double factor = static_cast<const OpenMatch*>(sqlite3_user_data(context))->roundsFactor();
                sqlite3_result_double(context, scoring::convertedScore(sqlite3_value_double(total[0]), factor));
            },
            nullptr, nullptr);
        QStringList columns, values;
        for (const auto& column : layouts::scoreCard().columns) {
            columns << QStringLiteral("\"%1\"").arg(column.name);
            if (column.name == QLatin1String("Notes"))
                values << QStringLiteral("NULL");
            else if (column.name == QLatin1String("Picked"))
                values << QStringLiteral("0");
            else if (column.name == QLatin1String("Converted"))
                values << QStringLiteral("converted(coalesce(Total, 0))");
            else
                values << QStringLiteral("\"%1\"").arg(column.name);
        }
        emptyHigh = prepare(handle, "DELETE FROM high.records");
        fillHigh = prepare(handle, QStringLiteral("INSERT INTO high.records (%1, PickedLady, PickedSenior, PickedJunior) "
                                                  "SELECT %2, 0, 0, 0 FROM main.records WHERE coalesce(Lady, 0) <> 0 "
                                                  "OR coalesce(Senior, 0) <> 0 OR coalesce(Junior, 0) <> 0 ORDER BY rowid")
                                       .arg(columns.join(','), values.join(',')));
        member = prepare(registry, "INSERT INTO records (TROVAnumber, LastName, FirstName) VALUES (?, 'Smith', 'Ada')");
        duplicate = prepare(handle, "SELECT * FROM main.records WHERE TROVAnumber = ? AND Kind = 'BB' AND Event = 'S'");
        card = prepare(handle,
                       "INSERT INTO main.records (TROVAnumber, Shooter, Kind, Event, Class, ClassNumber, Chicken, "
                       "Pig, Turkey, Ram, Total, GrandTotal, TROVAmember, NRAmember, InState, ClassFired, "
                       "Unclassified, Pistol, CastBullets, ReEntry, DNF, Lady, Junior, Senior, State, ShootOff, "
                       "MadeLeg, JumpClass) "
                       "VALUES (?1, ?2, 'BB', 'S', ?3, ?4, ?5, ?6, 0, 0, ?7, ?7, 1, 0, 1, ?8, 0, ': ', 0, 0, 0, "
                       "0, 0, 0, NULL, 0, ?9, ?10)");
        memberCards = prepare(handle,
                              "SELECT Event, Total FROM main.records WHERE TROVAnumber = ? AND Kind = 'BB' AND "
                              "coalesce(ReEntry, 0) = 0 AND (coalesce(TROVAmember, 0) <> 0 OR "
                              "coalesce(NRAmember, 0) <> 0)");
        aggregateRow = prepare(handle,
                               "SELECT rowid, Standing, Revolver, Production, Unlimited, US FROM agg.records "
                               "WHERE TROVAnumber = ? AND Kind = 'BB'");
        const char* aggregates = "InState, Standing, Gun3, Valid3gun, UsedS3, UsedR3, UsedP3, UsedU3, UsedUS3, Gun4, "
                                 "Valid4gun, UsedS4, UsedR4, UsedP4, UsedU4, UsedUS4, StAgg, ValidStanding";
        makeAggregate = prepare(handle,
                                QStringLiteral("INSERT INTO agg.records (TROVAnumber, Shooter, Kind, %1) VALUES "
                                               "(?1, ?2, 'BB', 1, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
                                               "?14, ?15, ?16, ?17, ?18, ?19)")
                                    .arg(QLatin1String(aggregates)));
        updateAggregate = prepare(handle,
                                  "UPDATE agg.records SET InState = 1, Standing = ?3, Gun3 = ?4, Valid3gun = ?5, "
                                  "UsedS3 = ?6, UsedR3 = ?7, UsedP3 = ?8, UsedU3 = ?9, UsedUS3 = ?10, Gun4 = ?11, "
                                  "Valid4gun = ?12, UsedS4 = ?13, UsedR4 = ?14, UsedP4 = ?15, UsedU4 = ?16, "
                                  "UsedUS4 = ?17, StAgg = ?18, ValidStanding = ?19 WHERE rowid = ?1");
        for (const char* event : {"P", "U", "R", "S", "US", "UAS"})
            for (int inState = 1; inState >= 0; --inState)
                lists.push_back(prepare(handle, QStringLiteral("SELECT * FROM main.records WHERE Event = '%1' AND Kind = 'BB' "
                                                               "AND coalesce(InState, 0) = %2 ORDER BY coalesce(ClassNumber, 0), "
                                                               "coalesce(GrandTotal, 0) DESC, coalesce(Ram, 0) DESC, "
                                                               "coalesce(Turkey, 0) DESC, coalesce(Pig, 0) DESC, "
                                                               "coalesce(Chicken, 0) DESC, coalesce(ShootOff, 0) DESC, rowid")
                                                    .arg(QLatin1String(event))
                                                    .arg(inState)));
    }
    ~DirectPost()
    {
        for (sqlite3_stmt* stmt : lists)
            sqlite3_finalize(stmt);
        for (sqlite3_stmt* stmt :
             {member, duplicate, card, memberCards, aggregateRow, makeAggregate, updateAggregate, emptyHigh, fillHigh})
            sqlite3_finalize(stmt);
        sqlite3_close(handle);
        sqlite3_close(registry);
    }
    static void bindText(sqlite3_stmt* stmt, int at, const QByteArray& text)
    {
        sqlite3_bind_text(stmt, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    static void run(sqlite3_stmt* stmt)
    {
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    // The card of the entry the program's side posts: Big Bore Standing, class B, 8 and 7.
    bool post(const QByteArray& number)
    {
        const QByteArray shooter = cards::ShooterDisplayName("Smith", "Ada", QString(), QString::fromUtf8(number), false).toUtf8();
        bindText(member, 1, number);
        run(member);
        sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bindText(duplicate, 1, number);
        if (benchratio::readEveryColumn(duplicate) != 0) {
            sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
            return false;
        }
        // The class: fired by the event's class table on the converted score, then the class-change rule.
        const int chicken = 8, pig = 7, total = chicken + pig;
        const QString fired = scoring::classFor(*cards::classTableFor("BB", "S"),
                                                scoring::convertedScore(total, kPostedWith.roundsFactor()));
        const cards::ClassChange change = cards::classChange(fired, "B", false);
        // On purpose, a wrong answer gives the card the wrong number.
        bindText(card, 1, benchsize::wrongAnswer() ? number + "0" : number);
        bindText(card, 2, shooter);
        bindText(card, 3, change.className.toUtf8());
        sqlite3_bind_int(card, 4, change.classNumber);
        sqlite3_bind_int(card, 5, chicken);
        sqlite3_bind_int(card, 6, pig);
        sqlite3_bind_int(card, 7, total);
        bindText(card, 8, fired.toUtf8());
        sqlite3_bind_int(card, 9, change.madeLeg);
        sqlite3_bind_int(card, 10, change.jumpClass);
        run(card);

        // The Standing column: the highest score of the member's cards that feed it, this one included.
        int standing = 0;
        bindText(memberCards, 1, number);
        while (sqlite3_step(memberCards) == SQLITE_ROW)
            if (aggregateColumn(
                    "BB", QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(memberCards, 0)))) ==
                QLatin1String("Standing"))
                standing = std::max(standing, sqlite3_column_int(memberCards, 1));
        sqlite3_reset(memberCards);
        // The member's aggregate row of the Kind, when there is one, and its other scores.
        bindText(aggregateRow, 1, number);
        long long row = 0;
        int R = 0, P = 0, U = 0, US = 0;
        if (sqlite3_step(aggregateRow) == SQLITE_ROW) {
            row = sqlite3_column_int64(aggregateRow, 0);
            R = sqlite3_column_int(aggregateRow, 2);
            P = sqlite3_column_int(aggregateRow, 3);
            U = sqlite3_column_int(aggregateRow, 4);
            US = sqlite3_column_int(aggregateRow, 5);
        }
        sqlite3_reset(aggregateRow);
        const GunAggregate gun3 = ThreeGunAggregate(standing, R, P, U, US, kPostedWith.InternationalMatch);
        const GunAggregate gun4 = FourGunAggregate(standing, R, P, U, US, kPostedWith.InternationalMatch);
        sqlite3_stmt* write = row ? updateAggregate : makeAggregate;
        if (row)
            sqlite3_bind_int64(write, 1, row);
        else
            bindText(write, 1, number);
        bindText(write, 2, shooter);
        int at = 3;
        sqlite3_bind_int(write, at++, standing);
        for (const GunAggregate& g : {gun3, gun4})
            for (int value :
                 {g.Total, int(g.Valid), int(g.UsedS), int(g.UsedR), int(g.UsedP), int(g.UsedU), int(g.UsedUS)})
                sqlite3_bind_int(write, at++, value);
        sqlite3_bind_int(write, at++, standing + US);
        sqlite3_bind_int(write, at++, standing != 0 && US != 0);
        run(write);
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
        return true;
    }
    // The High Scores table emptied and filled again from the cards, in one transaction.
    void rebuildHighScores()
    {
        sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (sqlite3_stmt* stmt : {emptyHigh, fillHigh}) {
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    }
    int readLists(benchratio::Checksum* sum = nullptr)
    {
        int rows = 0;
        for (sqlite3_stmt* list : lists) {
            if (!sum) {
                rows += benchratio::readEveryColumn(list);
                continue;
            }
            while (sqlite3_step(list) == SQLITE_ROW) {
                for (const char* column : listColumns)
                    for (int c = 0; c < sqlite3_column_count(list); ++c)
                        if (qstrcmp(sqlite3_column_name(list, c), column) == 0) {
                            if (sqlite3_column_type(list, c) == SQLITE_NULL)
                                sum->add(QString());
                            else if (sqlite3_column_type(list, c) == SQLITE_TEXT)
                                sum->add(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, c))));
                            else
                                sum->add(sqlite3_column_double(list, c));
                        }
                ++rows;
            }
            sqlite3_reset(list);
        }
        return rows;
    }
};

void directPosting(benchmark::State& state, After after)
{
    DirectPost direct(match());
    static int next = 0;
    for (auto _ : state) {
        if (!direct.post(QByteArray("8") + QByteArray::number(next++)))
            state.SkipWithError("duplicate");
        if (after == After::Lists)
            benchmark::DoNotOptimize(direct.readLists());
        else if (after == After::HighScores)
            direct.rebuildHighScores();
    }
}
void SqliteInserts(benchmark::State& state) { directPosting(state, After::Nothing); }
void SqliteInsertsAndLists(benchmark::State& state) { directPosting(state, After::Lists); }
void SqliteInsertsHighScores(benchmark::State& state) { directPosting(state, After::HighScores); }

// What one posting left in the files: the card, its aggregate row and its registry record (every column),
// and the twelve lists after it.
benchratio::Answer posted(const QString& folder, const benchratio::Answer& lists)
{
    benchratio::Answer card = benchratio::answerOfSql(QDir(folder).filePath("ScoreCard.db"),
                                                      "SELECT * FROM records WHERE TROVAnumber = 'C1'");
    const benchratio::Answer aggregate =
        benchratio::answerOfSql(QDir(folder).filePath("AggScores.db"), "SELECT * FROM records WHERE TROVAnumber = 'C1'");
    const benchratio::Answer member =
        benchratio::answerOfSql(QDir(folder).filePath("Shooters.db"), "SELECT * FROM records WHERE TROVAnumber = 'C1'");
    card.more = "aggregate " + aggregate.text() + ", registry " + member.text() + ", lists " + lists.text();
    return card;
}

void removePosted(const QString& folder)
{
    for (const char* file : {"ScoreCard.db", "AggScores.db", "Shooters.db"}) {
        sqlite3* raw = benchratio::openRaw(QDir(folder).filePath(file));
        sqlite3_exec(raw, "DELETE FROM records WHERE TROVAnumber = 'C1'", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
}

// Both sides once more, each posting the same new member's card: what each wrote and the lists after it.
void checkAnswers()
{
    Match& m = match();
    programPost(m, "C1", nullptr);
    benchratio::Checksum programSum;
    const int programRows = programLists(m, &programSum);
    const benchratio::Answer program = posted(m.dir.path(), benchratio::answerOf(programRows, programSum));
    removePosted(m.dir.path());
    benchratio::Answer direct;
    {
        DirectPost side(m);
        side.post("C1");
        benchratio::Checksum directSum;
        const int directRows = side.readLists(&directSum);
        direct = posted(m.dir.path(), benchratio::answerOf(directRows, directSum));
    }
    removePosted(m.dir.path());
    benchratio::answers("Posting one card", program, direct);
    benchratio::answers("Posting one card with its twelve lists", program, direct);

    // With high-score awards on: the card posted as above, then the High Scores table as each side left it.
    const char* highRows = "SELECT * FROM records ORDER BY rowid";
    const QString highFile = QDir(m.dir.path()).filePath("HighScores.db");
    programPost(m, "C1", nullptr);
    programHighScores(m);
    benchratio::Answer programHigh = posted(m.dir.path(), {});
    programHigh.more += ", high scores " + benchratio::answerOfSql(highFile, highRows).text();
    removePosted(m.dir.path());
    benchratio::Answer directHigh;
    {
        DirectPost side(m);
        side.post("C1");
        side.rebuildHighScores();
        directHigh = posted(m.dir.path(), {});
    }
    directHigh.more += ", high scores " + benchratio::answerOfSql(highFile, highRows).text();
    removePosted(m.dir.path());
    benchratio::answers("Posting one card with high-score awards on", programHigh, directHigh);
}

BENCHMARK(EnginePostCard)->Iterations(20)->Apply(benchratio::sameRepetitions);
BENCHMARK(SqliteInserts)->Iterations(20)->Apply(benchratio::sameRepetitions);
BENCHMARK(EnginePostCardAndLists)->Iterations(20)->Apply(benchratio::sameRepetitions);
BENCHMARK(SqliteInsertsAndLists)->Iterations(20)->Apply(benchratio::sameRepetitions);
BENCHMARK(EnginePostCardHighScores)->Iterations(20)->Apply(benchratio::sameRepetitions);
BENCHMARK(SqliteInsertsHighScores)->Iterations(20)->Apply(benchratio::sameRepetitions);

} // namespace

int main(int argc, char** argv)
{
    benchsize::start(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    match(); // built before any case is timed
    benchratio::Fastest runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    runs.pair("EnginePostCard", "SqliteInserts", "Posting one card", 3);
    runs.pair("EnginePostCardAndLists", "SqliteInsertsAndLists", "Posting one card with its twelve lists", 3);
    runs.pair("EnginePostCardHighScores", "SqliteInsertsHighScores", "Posting one card with high-score awards on", 3);
    checkAnswers();
    theMatch().reset();
    benchmark::Shutdown();
    return benchratio::finish();
}
