#include "shootoff/work/ShootOffBuild.h"

#include "data/FmxUtils.h"
#include "data/MatchData.h"
#include "platform/db/Expr.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Types.h"
#include "results/work/TieMarking.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace shootoff {

namespace {

const QString endings[] = {
    QStringLiteral(
        "Event ASC, ClassNumber ASC, Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;"),
    QStringLiteral(
        "Event ASC, Total DESC, ClassNumber ASC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;"),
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

// A row of the table as the card under a cursor gives it, kept until the rows are written.
struct PendingRow {
    QVariant trovaNumber, kind, event, cls, shooter, pistol;
    double classNumber = 0, total = 0, shootOff = 0;
    std::array<double, 4> banks{}; // Chicken, Pig, Turkey, Ram
    bool inState = false, sanctioned = false;
    const CategoryKind* of = nullptr; // the Kind whose award cut prunes it; none for an NS row
    std::optional<bool> residency;    // the cards its cut is taken among: in-state, out-of-state or all
};

const char* const banks[] = {"Chicken", "Pig", "Turkey", "Ram"};

// The fields a row is made of, looked up once: a build reads and writes them for thousands of rows.
struct RowFields {
    db::Field *trovaNumber, *kind, *event, *classNumber, *cls, *shooter, *pistol, *inState, *total;
    std::array<db::Field*, 4> banks;
    explicit RowFields(db::DataSet& d)
    {
        auto f = [&](const char* name) { return d.fieldByName(QString::fromLatin1(name)); };
        trovaNumber = f("TROVAnumber");
        kind = f("Kind");
        event = f("Event");
        classNumber = f("ClassNumber");
        cls = f("Class");
        shooter = f("Shooter");
        pistol = f("Pistol");
        inState = f("InState");
        total = f("Total");
        for (size_t b = 0; b < 4; ++b)
            this->banks[b] = f(::shootoff::banks[b]);
    }
};

// The values of the row for the card under the cursor of the fields' data set.
PendingRow rowOf(const RowFields& card, db::Field* shootOff)
{
    PendingRow row;
    row.sanctioned = true;
    row.trovaNumber = card.trovaNumber->value();
    row.kind = card.kind->value();
    row.event = card.event->value();
    row.classNumber = card.classNumber->asFloat();
    row.cls = card.cls->value();
    for (size_t b = 0; b < 4; ++b)
        row.banks[b] = card.banks[b]->asFloat();
    row.shooter = card.shooter->value();
    row.pistol = card.pistol->value();
    row.inState = card.inState->asBoolean();
    row.total = card.total->asFloat();
    row.shootOff = shootOff->asFloat();
    return row;
}

// The award cut of every class, from the cards the tie marking read: the build prunes each Kind's rows
// by event, and reading the cards again for every event and Kind cost more than the rest of the build.
class AwardCuts {
public:
    AwardCuts(const std::deque<awards::Card>& cards, const MatchSettings& match) : match_(match)
    {
        for (const awards::Card& card : cards) {
            if (card.reEntry || !classNames().contains(card.className))
                continue;
            totals_[key(card.kind, card.inState, card.event, card.className)].append(card.total);
        }
        for (QList<double>& list : totals_)
            std::sort(list.begin(), list.end(), std::greater<double>());
    }

    // The whole total in place AwardPlaces of the match (1 when 0) among the class's cards of the Kind,
    // residency (both when residency is empty) and event, when the class holds more of them than AwardPlaces.
    std::optional<long> cut(const QString& kind, std::optional<bool> inState, const QString& event,
                            const QString& cls) const
    {
        // Asked for every row: each class's cut is worked out once.
        const QString at = key(kind, inState ? *inState : true, event, cls)
                           + (inState ? QString() : QStringLiteral("*"));
        if (const auto known = cuts_.constFind(at); known != cuts_.constEnd())
            return *known;
        QList<double> all;
        for (bool in : {true, false})
            if (!inState || *inState == in)
                all += totals_.value(key(kind, in, event, cls));
        if (!inState)
            std::sort(all.begin(), all.end(), std::greater<double>());
        const int places = match_.AwardPlaces;
        const std::optional<long> cut = all.size() <= places
                                            ? std::nullopt
                                            : std::optional<long>(long(std::trunc(all.at(std::max(1, places) - 1))));
        cuts_.insert(at, cut);
        return cut;
    }

private:
    static QString key(const QString& kind, bool inState, const QString& event, const QString& cls)
    {
        return kind + QChar(1) + (inState ? QLatin1Char('1') : QLatin1Char('0')) + QChar(1) + event + QChar(1) + cls;
    }
    const MatchSettings& match_;
    QHash<QString, QList<double>> totals_;
    mutable QHash<QString, std::optional<long>> cuts_;
};

// Writes the rows the other way round, the row added last stored first, which the score form and the
// tie walks read. A row of a prune event whose whole Total, as the table would hold it, lies below the
// award cut of its class among the cards of its Kind and residency is left out, as PruneToAwardPlaces
// deletes it once its Kind's rows are in: each row is judged on its own values, so leaving it out before
// it is written keeps the same rows and order without reading the table back for every Kind. It is
// judged before the record is begun: most rows of a large match are pruned, and beginning and cancelling
// a record for each cost more than the rows kept.
void writeRows(db::Table& table, const std::vector<PendingRow>& rows, const AwardCuts& cuts)
{
    const RowFields to(table);
    auto f = [&](const char* name) { return table.fieldByName(QString::fromLatin1(name)); };
    db::Field *r1 = f("R1"), *rank = f("Rank"), *champion = f("Champion");
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // Only a sanctioned row has a Kind to prune it by, and its Event and Class are the card's.
        if (row->of) {
            const QString event = to.event->textOnceSet(row->event);
            if (row->of->build.pruneList.contains(event)) {
                const std::optional<long> cut = cuts.cut(row->of->name, row->residency, event,
                                                         to.cls->textOnceSet(row->cls));
                if (cut && long(std::trunc(to.total->floatOnceSet(std::nearbyint(row->total)))) < *cut)
                    continue;
            }
        }
        table.append();
        to.trovaNumber->setValue(row->trovaNumber);
        to.kind->setValue(row->kind);
        if (row->sanctioned) {
            to.event->setValue(row->event);
            to.classNumber->setAsFloat(row->classNumber);
            to.cls->setValue(row->cls);
        }
        to.shooter->setValue(row->shooter);
        to.pistol->setValue(row->pistol);
        to.inState->setAsBoolean(row->inState);
        to.total->setAsFloat(std::nearbyint(row->total));
        r1->setAsFloat(row->shootOff);
        if (row->sanctioned)
            for (size_t b = 0; b < 4; ++b)
                to.banks[b]->setAsFloat(row->banks[b]);
        rank->setAsFloat(0);
        champion->setAsBoolean(false);
        table.post();
    }
}

// The picked cards as the tie queries would read them from the file once the marks were written:
// every tie query selects Picked cards alone, and the tie marking cleared every flag and then set
// Picked on exactly these. The engine's own statement, condition and sort run over them in memory, so
// the marks need not be written only to be read back and cleared again.
class TiedCards {
public:
    // ScoreCards as the tie marking left it: open, unfiltered, holding the cards it read.
    TiedCards(db::Table& scoreCards, const awards::MatchCards& marked)
    {
        std::vector<db::Field*> fields;
        for (int i = 0; i < scoreCards.fieldCount(); ++i)
            if (db::Field* f = scoreCards.field(i); !f->calculated()) {
                fields.push_back(f);
                columns_.append({f->fieldName(), f->dataType(), f->size()});
            }
        const int picked = scoreCards.fieldByName(QStringLiteral("Picked"))->index();
        const RowFields row(scoreCards);
        db::Field* shootOff = scoreCards.fieldByName(QStringLiteral("ShootOff"));
        std::vector<const awards::Card*> cards;
        for (const awards::Card& card : marked.cards())
            if (card.awards.picked)
                cards.push_back(&card);
        // The file's stored order, which a query keeps among equal keys.
        std::sort(cards.begin(), cards.end(),
                  [](const awards::Card* a, const awards::Card* b) { return a->rowid < b->rowid; });
        records_.reserve(cards.size());
        kinds_.reserve(cards.size());
        rows_.reserve(cards.size());
        for (const awards::Card* card : cards) {
            scoreCards.gotoBookmark({card->rowid, true});
            QVariantList values;
            values.reserve(qsizetype(fields.size()));
            for (db::Field* f : fields)
                values.append(f->index() == picked ? QVariant(true) : f->value());
            records_.push_back(std::move(values));
            kinds_.push_back(card->kind);
            rows_.push_back(rowOf(row, shootOff));
        }
        scoreCards.first();
    }

    // The rows of the cards that the query selects, in its order. Every tie query names the Kinds it
    // selects (kinds): the cards of other Kinds are passed over before its condition is evaluated.
    void select(const QString& sql, const QStringList& kinds, bool sanctioned, const CategoryKind* kind,
                std::optional<bool> residency, std::vector<PendingRow>& rows) const
    {
        const db::SelectStatement statement = db::SelectStatement::parse(sql);
        const db::Condition where = statement.where(columns_);
        std::vector<int> matched;
        for (size_t i = 0; i < records_.size(); ++i)
            if (kinds.contains(kinds_[i]) && where.matches(records_[i]))
                matched.push_back(int(i));
        const std::vector<int> order = db::sortedOrder(
            int(matched.size()), [&](int i) -> const QVariantList& { return records_[size_t(matched[size_t(i)])]; },
            statement.order(columns_));
        for (int i : order) {
            rows.push_back(rows_[size_t(matched[size_t(i)])]);
            rows.back().sanctioned = sanctioned;
            rows.back().of = kind;
            rows.back().residency = residency;
        }
    }

    // How many picked cards there are: no query selects more rows.
    size_t size() const { return rows_.size(); }

private:
    QList<db::ColumnDef> columns_;
    std::vector<QVariantList> records_;
    std::vector<QString> kinds_; // each card's Kind
    std::vector<PendingRow> rows_;
};

// The rows in the order of the tie queries: the NS cards, then each Kind's, in a State match its
// out-of-state cards before its in-state ones.
std::vector<PendingRow> tiedRows(const TiedCards& cards, const OpenMatch& match, const QString& nsSql)
{
    std::vector<PendingRow> rows;
    rows.reserve(cards.size()); // each card is in one query at most
    if (match.HasNSCards) {
        static const QStringList ns{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"),
                                    QStringLiteral("N4")};
        cards.select(nsSql, ns, false, nullptr, std::nullopt, rows);
    }
    const bool state = isState(match);
    for (const QString& name : buildOrder()) {
        const CategoryKind& kind = categoryKind(name);
        if (!kind.inMatch(match))
            continue;
        if (state)
            cards.select(tieQueryText(kind, 2), {kind.name}, true, &kind, false, rows);
        cards.select(tieQueryText(kind, state ? 0 : 1), {kind.name}, true, &kind,
                     state ? std::optional<bool>(true) : std::nullopt, rows);
    }
    return rows;
}

} // namespace

QString tieQueryText(const CategoryKind& kind, int which)
{
    static const QString residency[] = {QStringLiteral(" and (InState = true)"), QString(),
                                        QStringLiteral(" and (InState = false)")};
    const int ending = which == 0 ? kind.build.inStateEnding : which == 1 ? kind.build.allEnding : kind.build.outEnding;
    return QStringLiteral(
               "select * from ScoreCard where (Kind = %1) and (Picked = True)%2 and (reentry = false) order by ")
               .arg(db::quoted(kind.name), residency[which])
           + endings[ending - 1];
}

BuildOutcome BuildShootOffTable(TDataModule1& module, const BuildRequest& request)
{
    db::Table& table = *module.SOffTable;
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
        table.lockForWrite();
    } catch (const db::BusyError&) {
        return BuildOutcome::InUse;
    }
    table.emptyTable();
    // The tie marking's cards, read once after the flags are cleared, also give the category cells, the
    // award cuts and the tie queries' rows. The marks stay in memory: the build ends with every flag
    // cleared, so writing them only to read them back and clear them again changed nothing but the time.
    std::optional<awards::MatchCards> cards;
    try {
        cards.emplace(awards::MarkTiedCards(module, request.match, request.applyNSNames));
    } catch (...) {
        // A build that stops here leaves the cells refreshed from the file, as it always has.
        try {
            RefreshCategoryScores(module, request.match, request.cells);
        } catch (const std::exception&) {
        }
        throw;
    }
    RefreshCategoryScores(request.match, request.cells, cards->cards());
    const AwardCuts cuts(cards->cards(), request.match);
    const TiedCards tied(*module.ScoreCards, *cards);
    table.open();
    writeRows(table, tiedRows(tied, request.match, module.NSShOffs->sql()), cuts);
    awards::ClearAwardFlags(module);
    table.close();
    transaction.commit();
    return built ? BuildOutcome::Built : BuildOutcome::Refilled;
}

} // namespace shootoff
