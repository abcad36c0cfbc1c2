/*
 * Rebuilds the shoot-off table of a match from its score cards. BuildShootOffTable confirms, makes
 * the table usable, locks and empties it, then has the category scores refreshed and the ties
 * marked before addRows runs the tie queries. RowWriter turns each card found into a row, and
 * after each Kind's batch prune deletes the rows that fall below the cuts AwardCuts worked out
 * from the cards. The rows are finally stored in reverse. SOffTable is shared by all these steps,
 * so its open state and filter must be left as the next step expects: open and unfiltered while
 * rows are added.
 */
#include "shootoff/ShootOffBuild.h"

#include "data/FmxUtils.h"
#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Types.h"
#include "results/TieMarking.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace shootoff {

namespace {

// Sort orders picked by a number counted from 1 in the Kind's build rules; tieQueryText subtracts
// 1, so inserting an entry anywhere but at the end renumbers the later ones.
const QString endings[] = {
    QStringLiteral("Event ASC, ClassNumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;"),
    QStringLiteral("Event ASC, Total DESC, ClassNumber ASC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;"),
    QStringLiteral("Event ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;"),
};

void copyTemplate(const QString& templateFolder, const QString& matchFolder)
{
    for (const char* file : {"ShootOff.db", "ShootOff.val"})
        CopyFileIntoFolder(QDir(templateFolder).filePath(QString::fromLatin1(file)), matchFolder);
}

// Whether the file in the match folder is a shoot-off table of this program's layout.
bool usableTable(db::Table& table)
{
    if (!table.exists())
        return false;
    // Opening is the test: a missing column or a foreign file means the table must be replaced.
    // Any other error, such as db::BusyError, passes through to BuildShootOffTable, which answers
    // InUse.
    try {
        table.open();
        table.close();
        return true;
    } catch (const db::MissingColumnError&) {
    } catch (const db::ForeignFileError&) {
    }
    table.close();
    return false;
}

// Appends score cards to the shoot-off table. Fields are looked up by name for every row, so no
// field pointer is held while prune closes and reopens the table between batches.
class RowWriter {
public:
    explicit RowWriter(db::Table& table) : table_(table) {}

    // One row for the card under the query's cursor.
    void add(db::DataSet& card, bool sanctioned)
    {
        table_.append();
        auto copy = [&](const char* field) {
            table_.fieldByName(QString::fromLatin1(field))->setValue(card.fieldByName(QString::fromLatin1(field))->value());
        };
        auto number = [&](const char* field) { return card.fieldByName(QString::fromLatin1(field))->asFloat(); };
        copy("TROVAnumber");
        copy("Kind");
        // Rows from the NS query are added with sanctioned false: their event, class and animal
        // counts are not set here.
        if (sanctioned) {
            copy("Event");
            table_.fieldByName(QStringLiteral("ClassNumber"))->setAsFloat(number("ClassNumber"));
            copy("Class");
        }
        copy("Shooter");
        copy("Pistol");
        table_.fieldByName(QStringLiteral("InState"))->setAsBoolean(card.fieldByName(QStringLiteral("InState"))->asBoolean());
        // Stored as a whole number; under the default rounding mode a half goes to the even
        // neighbour, so 30.5 becomes 30 and 31.5 becomes 32.
        table_.fieldByName(QStringLiteral("Total"))->setAsFloat(std::nearbyint(number("Total")));
        // The card's ShootOff value goes into the first stage column, R1.
        table_.fieldByName(QStringLiteral("R1"))->setAsFloat(number("ShootOff"));
        if (sanctioned)
            for (const char* bank : {"Chicken", "Pig", "Turkey", "Ram"})
                table_.fieldByName(QString::fromLatin1(bank))->setAsFloat(number(bank));
        table_.fieldByName(QStringLiteral("Rank"))->setAsFloat(0);
        table_.fieldByName(QStringLiteral("Champion"))->setAsBoolean(false);
        table_.post();
    }

    void addAll(db::DataSet& cards, bool sanctioned)
    {
        for (cards.first(); !cards.eof(); cards.next())
            add(cards, sanctioned);
    }

private:
    db::Table& table_;
};

// The award cut of every class, from one walk over the score cards: the build prunes each Kind's rows by
// event, and reading the cards again for every event and Kind cost more than the rest of the build.
class AwardCuts {
public:
    // The cards as ScoreCards holds them: the tie marking leaves it open, unfiltered, on its first card.
    AwardCuts(TDataModule1& module) : places_(module.AwardPlaces)
    {
        db::Table& cards = *module.ScoreCards;
        if (!cards.active())
            cards.open();
        db::Field* kind = cards.fieldByName(QStringLiteral("Kind"));
        db::Field* event = cards.fieldByName(QStringLiteral("Event"));
        db::Field* cls = cards.fieldByName(QStringLiteral("Class"));
        db::Field* total = cards.fieldByName(QStringLiteral("Total"));
        db::Field* reEntry = cards.fieldByName(QStringLiteral("ReEntry"));
        db::Field* inState = cards.fieldByName(QStringLiteral("InState"));
        for (cards.first(); !cards.eof(); cards.next()) {
            // Re-entries and cards of a class outside classNames() do not count towards the
            // places, so they cannot raise a cut.
            if (reEntry->asBoolean() || !classNames().contains(cls->asString()))
                continue;
            totals_[key(kind->asString(), inState->asBoolean(), event->asString(), cls->asString())].append(total->asFloat());
        }
        cards.first();
        // cut() picks by position, so each list must run from the highest total down.
        for (QList<double>& list : totals_)
            std::sort(list.begin(), list.end(), std::greater<double>());
    }

    // The whole total in place AwardPlaces (1 when 0) among the class's cards of the Kind, residency (both
    // when residency is empty) and event, when the class holds more of them than AwardPlaces.
    std::optional<long> cut(const QString& kind, std::optional<bool> inState, const QString& event, const QString& cls) const
    {
        QList<double> all;
        for (bool in : {true, false})
            if (!inState || *inState == in)
                all += totals_.value(key(kind, in, event, cls));
        // Each residency's list is sorted on its own; joined, they need sorting again.
        if (!inState)
            std::sort(all.begin(), all.end(), std::greater<double>());
        // With no more cards than places nobody is cut, and prune keeps the class's rows.
        if (all.size() <= places_)
            return std::nullopt;
        // With 3 places and totals 40, 39, 37, 36 the cut is 37: index 2 of the sorted list. With
        // 0 places the index is 0, the top total.
        return long(std::trunc(all.at(std::max(1, places_) - 1)));
    }

private:
    static QString key(const QString& kind, bool inState, const QString& event, const QString& cls)
    {
        // The separator keeps neighbouring parts apart: without it "A" with "BC" and "AB" with "C"
        // would give the same key.
        return kind + QChar(1) + (inState ? QLatin1Char('1') : QLatin1Char('0')) + QChar(1) + event + QChar(1) + cls;
    }
    int places_;
    // Totals of the counted cards by Kind, residency, event and class, highest first once the
    // constructor is done.
    QHash<QString, QList<double>> totals_;
};

// Deletes the rows of the Kind's view (base: the Kind and residency) of its prune events whose whole Total
// is below the award cut of their class, as PruneToAwardPlaces does event by event.
void prune(TDataModule1& module, const CategoryKind& kind, const QString& base, std::optional<bool> inState,
           const AwardCuts& cuts)
{
    db::Table& t = *module.SOffTable;
    t.close();
    // The filter confines the deletions to the batch just added; rows of other Kinds, or of the
    // other residency in a state match, are out of reach.
    t.setFilter(base);
    t.setFiltered(true);
    t.open();
    db::Field* rowEvent = t.fieldByName(QStringLiteral("Event"));
    db::Field* rowClass = t.fieldByName(QStringLiteral("Class"));
    db::Field* rowTotal = t.fieldByName(QStringLiteral("Total"));
    db::Transaction transaction(module.Database2);
    t.first();
    while (!t.eof()) {
        const QString event = rowEvent->asString();
        const std::optional<long> cut = kind.build.pruneList.contains(event)
                                            ? cuts.cut(kind.name, inState, event, rowClass->asString())
                                            : std::nullopt;
        // Rows level with the cut stay, so a tie for the last place survives: with a cut of 37, a
        // row of 37 is kept and one of 36 goes. The loop steps on only when nothing was removed,
        // as the removal itself brings up the following row.
        if (cut && long(std::trunc(rowTotal->asFloat())) < *cut)
            t.remove();
        else
            t.next();
    }
    transaction.commit();
    t.close();
    // The table is handed back open and without a filter, for the next batch and for
    // reverseStoredOrder, which must see every row.
    t.setFilter(QString());
    t.setFiltered(false);
    t.open();
}

// The rows are added in the order of the tie queries; they are stored the other way round, the row
// added last first, which the score form and the tie walks read.
void reverseStoredOrder(db::Table& t)
{
    // All rows are held in memory before the table is emptied; rows A, B, C are then appended as
    // C, B, A.
    std::vector<QVariantList> rows;
    for (t.first(); !t.eof(); t.next()) {
        QVariantList values;
        for (int i = 0; i < t.fieldCount(); ++i)
            values.append(t.field(i)->value());
        rows.push_back(std::move(values));
    }
    t.emptyTable();
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        t.append();
        for (int i = 0; i < t.fieldCount(); ++i)
            t.field(i)->setValue(row->at(i));
        t.post();
    }
}

// Fills the open, empty table. Because the order is reversed afterwards, what is added first ends
// up last: the NS rows close the table, and within a Kind the out-of-state rows follow the
// in-state ones.
void addRows(TDataModule1& module, const OpenMatch& match)
{
    db::Table& table = *module.SOffTable;
    RowWriter writer(table);
    if (match.HasNSCards) {
        db::Query& ns = *module.NSShOffs;
        ns.close();
        ns.open();
        writer.addAll(ns, false);
    }
    const bool state = isState(match);
    // Built once for all Kinds, after the tie marking, since it walks ScoreCards in the state the
    // marking leaves it.
    const AwardCuts cuts(module);
    for (const QString& name : buildOrder()) {
        const CategoryKind& kind = categoryKind(name);
        if (!kind.inMatch(match))
            continue;
        db::Query& first = *module.query(kind.build.query);
        db::Query& second = *module.query(kind.build.outQuery);
        first.close();
        second.close();
        // A state match splits each Kind into in-state (0) and out-of-state (2) queries, each
        // pruned against its own residency's cut; otherwise one query (1) takes all cards and the
        // cut joins both residencies.
        first.setSql(tieQueryText(kind, state ? 0 : 1));
        first.open();
        const QString kindTerm = QStringLiteral("(Kind = %1)").arg(db::quoted(kind.name));
        if (state) {
            second.setSql(tieQueryText(kind, 2));
            second.open();
            if (!second.isEmpty()) {
                writer.addAll(second, true);
                prune(module, kind, kindTerm + QStringLiteral(" and (InState = False)"), false, cuts);
            }
        }
        if (!first.isEmpty()) {
            writer.addAll(first, true);
            prune(module, kind, state ? kindTerm + QStringLiteral(" and (InState = True)") : kindTerm,
                  state ? std::optional<bool>(true) : std::nullopt, cuts);
        }
    }
}

} // namespace

// Expects which as 0 for in-state, 1 for all, 2 for out-of-state; it selects both the residency
// term and the Kind's ending. With which 2 and an outEnding of 3, the text gets "InState = false"
// and endings[2].
QString tieQueryText(const CategoryKind& kind, int which)
{
    static const QString residency[] = {QStringLiteral(" and (InState = true)"), QString(),
                                        QStringLiteral(" and (InState = false)")};
    const int ending = which == 0 ? kind.build.inStateEnding : which == 1 ? kind.build.allEnding : kind.build.outEnding;
    return QStringLiteral("select * from ScoreCard where (Kind = %1) and (Picked = True)%2 and (reentry = false) order by ")
               .arg(db::quoted(kind.name), residency[which]) +
           endings[ending - 1];
}

BuildOutcome BuildShootOffTable(TDataModule1& module, const BuildRequest& request)
{
    db::Table& table = *module.SOffTable;
    // An existing table is replaced only on a yes; a request without a confirmClear callback
    // counts as a no.
    if (table.exists() && !(request.confirmClear && request.confirmClear()))
        return BuildOutcome::Cancelled;
    table.close();
    table.setFilter(QString());
    table.setFiltered(false);

    bool built = false;
    try {
        if (!usableTable(table)) {
            copyTemplate(request.templateFolder, module.Database2->folder());
            built = true;
        }
    } catch (const db::BusyError&) {
        return BuildOutcome::InUse;
    }
    // Leaves the table closed and unfiltered on every way out, exceptions included. Being declared
    // before the transaction, it is destroyed after it.
    struct CloseTable {
        db::Table& t;
        ~CloseTable()
        {
            t.close();
            t.setFilter(QString());
            t.setFiltered(false);
        }
    } closeAtEnd{table};

    db::Transaction transaction(module.Database2);
    try {
        // The lock comes before the first deletion, so a table in use elsewhere keeps its rows.
        table.lockForWrite();
    } catch (const db::BusyError&) {
        return BuildOutcome::InUse;
    }
    table.emptyTable();
    RefreshCategoryScores(module, request.match, request.cells);
    // Must precede addRows: the tie queries select on Picked, and AwardCuts relies on the
    // marking's state of ScoreCards. The award flags are cleared only once the rows are in.
    awards::MarkTiedScores(module, request.match, request.applyNSNames);
    table.open();
    addRows(module, request.match);
    reverseStoredOrder(table);
    awards::ClearAwardFlags(module);
    table.close();
    transaction.commit();
    return built ? BuildOutcome::Built : BuildOutcome::Refilled;
}

} // namespace shootoff
