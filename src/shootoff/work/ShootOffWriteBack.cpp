#include "shootoff/work/ShootOffWriteBack.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "shootoff/work/CategoryScores.h"
#include "shootoff/work/ShootOffRows.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>

namespace shootoff {

namespace {

// What the write-back sets on a card.
struct CardResult {
    int soRank = 0, matReportRank = 0;
    double shootOff = 0;
    bool uChamp = false, uFirst = false, uSecond = false, uThird = false;
    bool operator==(const CardResult&) const = default;
};

struct Card {
    int stored = 0;
    QString trovaNumber, kind, event, cls;
    double total = 0;
    std::array<double, 4> counts{}; // Ram, Turkey, Pig, Chicken
    bool inState = false, reEntry = false;
    CardResult before, after;
    const ShootOffRow* row = nullptr; // the row it shot off with
    int place = 0;
    int wholeTotal() const { return int(std::trunc(total)); }
};

struct CardFields {
    db::Field *trova, *kind, *event, *cls, *total, *inState, *reEntry, *soRank, *matReportRank, *shootOff;
    db::Field *uChamp, *uFirst, *uSecond, *uThird;
    std::array<db::Field*, 4> counts;
    explicit CardFields(db::DataSet& d)
    {
        auto f = [&](const char* name) { return d.fieldByName(QString::fromLatin1(name)); };
        trova = f("TROVAnumber");
        kind = f("Kind");
        event = f("Event");
        cls = f("Class");
        total = f("Total");
        inState = f("InState");
        reEntry = f("ReEntry");
        soRank = f("SORank");
        matReportRank = f("MatReportRank");
        shootOff = f("ShootOff");
        uChamp = f("UChamp");
        uFirst = f("UFirst");
        uSecond = f("USecond");
        uThird = f("UThird");
        counts = {f("Ram"), f("Turkey"), f("Pig"), f("Chicken")};
    }
    CardResult read() const
    {
        return {soRank->asInteger(), matReportRank->asInteger(), shootOff->asFloat(), uChamp->asBoolean(),
                uFirst->asBoolean(), uSecond->asBoolean(),       uThird->asBoolean()};
    }
    void write(const CardResult& r) const
    {
        soRank->setAsInteger(r.soRank);
        matReportRank->setAsInteger(r.matReportRank);
        shootOff->setAsFloat(r.shootOff);
        uChamp->setAsBoolean(r.uChamp);
        uFirst->setAsBoolean(r.uFirst);
        uSecond->setAsBoolean(r.uSecond);
        uThird->setAsBoolean(r.uThird);
    }
};

QString groupKey(const QString& kind, const QString& event, const QString& cls, int whole)
{
    return QStringList{kind, event, cls, QString::number(whole)}.join(QLatin1Char('|'));
}

// Reverse animal count, then stored order.
bool countsBefore(const Card* a, const Card* b)
{
    if (a->counts != b->counts)
        return a->counts > b->counts;
    return a->stored < b->stored;
}

// A row's place in the Rank order: rows without a rank come after the ranked ones.
int rankKey(const ShootOffRow& row)
{
    const long rank = std::lround(row.rank);
    return rank > 0 ? int(rank) : INT_MAX;
}

class WriteBack {
public:
    WriteBack(TDataModule1& module, const OpenMatch& match) : module_(module), match_(match)
    {
        db::Table& t = *module.ScoreCards;
        // The cards as ScoreCards read them: a card changed since by another workstation is refused.
        if (!t.active() || t.filtered()) {
            t.close();
            t.setOnFilterRecord({});
            t.setFilter(QString());
            t.setFiltered(false);
            t.open();
        }
        const CardFields f(t);
        for (t.first(); !t.eof(); t.next()) {
            Card card;
            card.stored = int(cards_.size());
            card.trovaNumber = f.trova->asString();
            card.kind = f.kind->asString();
            card.event = f.event->asString();
            card.cls = f.cls->asString();
            card.total = f.total->asFloat();
            for (size_t c = 0; c < card.counts.size(); ++c)
                card.counts[c] = f.counts[c]->asFloat();
            card.inState = f.inState->asBoolean();
            card.reEntry = f.reEntry->asBoolean();
            card.before = f.read();
            card.after = card.before;
            card.after.soRank = 0;
            card.after.uChamp = card.after.uFirst = card.after.uSecond = card.after.uThird = false;
            cards_.push_back(std::move(card));
        }
        for (Card& card : cards_) {
            byGroup_[groupKey(card.kind, card.event, card.cls, card.wholeTotal())].push_back(&card);
            if (!card.reEntry)
                eligibleTotals_[classKey(card)].push_back(card.wholeTotal());
        }
    }

    void apply(const std::vector<ShootOffRow>& rows)
    {
        QStringList order; // groups in the stored order of their first row
        QHash<QString, std::vector<const ShootOffRow*>> groups;
        QStringList nsTies; // the non-sanctioned ties a card shot off in, by Kind and whole total
        for (const ShootOffRow& row : rows) {
            if (isNSKind(row.kind)) {
                const QString tie = nsKey({}, row.kind, row.wholeTotal());
                if (writeNS(row) && !nsTies.contains(tie))
                    nsTies.append(tie);
                continue;
            }
            const QString key = groupKey(row.kind, row.event, row.cls, row.wholeTotal());
            if (!groups.contains(key))
                order.append(key);
            groups[key].push_back(&row);
        }
        for (const QString& key : order)
            writeGroup(byGroup_.value(key), groups.value(key));
        for (const QString& tie : nsTies)
            placeNS(byKindTotal_.value(tie));
    }

    void write()
    {
        db::Table& t = *module_.ScoreCards;
        db::Transaction transaction(module_.Database2);
        const CardFields f(t);
        size_t i = 0;
        for (t.first(); !t.eof() && i < cards_.size(); t.next(), ++i) {
            const Card& card = cards_[i];
            if (card.after == card.before)
                continue;
            t.edit();
            f.write(card.after);
            t.post();
        }
        transaction.commit();
        t.first();
    }

private:
    QString classKey(const Card& card) const
    {
        const bool out = isState(match_) && !card.inState;
        return QStringList{card.kind, card.event, card.cls, out ? QStringLiteral("1") : QStringLiteral("0")}.join(
            QLatin1Char('|'));
    }

    static QString nsKey(const QString& number, const QString& kind, int whole)
    {
        return number + QChar(0x1f) + kind + QChar(0x1f) + QString::number(whole);
    }

    // The card a non-sanctioned row shot off for takes its shoot-off score.
    Card* writeNS(const ShootOffRow& row)
    {
        // The cards by competitor, Kind and whole total, in stored order, made at the first row: a match
        // has thousands of cards and a shoot-off of the non-sanctioned events may have hundreds of rows.
        if (byCompetitor_.isEmpty())
            for (Card& card : cards_) {
                byCompetitor_[nsKey(card.trovaNumber, card.kind, card.wholeTotal())].push_back(&card);
                byKindTotal_[nsKey({}, card.kind, card.wholeTotal())].push_back(&card);
            }
        Card* found = nullptr;
        for (Card* card : byCompetitor_.value(nsKey(row.trovaNumber, row.kind, row.wholeTotal())))
            if (!found || (found->reEntry && !card->reEntry))
                found = card;
        if (found)
            found->after.shootOff = row.stageSum();
        return found;
    }

    // A tie of a non-sanctioned event: every card of its Kind at that whole total takes its place in the
    // order its award list puts them in (outside a Local match the four counts, then the shoot-off
    // score; in a Local match the shoot-off score first), so that every list that breaks ties by SORank
    // names the winner of the shoot-off first, as the award picking does. cards: in stored order.
    void placeNS(std::vector<Card*> cards)
    {
        const bool local = match_.level() == MatchLevel::Local;
        std::stable_sort(cards.begin(), cards.end(), [local](const Card* a, const Card* b) {
            if (local && a->after.shootOff != b->after.shootOff)
                return a->after.shootOff > b->after.shootOff;
            if (a->counts != b->counts)
                return a->counts > b->counts;
            return a->after.shootOff > b->after.shootOff;
        });
        for (size_t i = 0; i < cards.size(); ++i) {
            cards[i]->after.soRank = int(i) + 1;
            cards[i]->after.matReportRank = 0;
        }
    }

    void writeGroup(const std::vector<Card*>& cards, const std::vector<const ShootOffRow*>& rows)
    {
        // Each row to its competitor's card: an award-eligible one first, one row per card.
        for (const ShootOffRow* row : rows) {
            Card* found = nullptr;
            for (Card* card : cards)
                if (!card->row && card->trovaNumber == row->trovaNumber
                    && (!found || (found->reEntry && !card->reEntry)))
                    found = card;
            if (found)
                found->row = row;
        }
        for (int half : halves(match_)) {
            std::vector<Card*> residency;
            for (Card* card : cards)
                if (!isState(match_) || card->inState == (half == 0))
                    residency.push_back(card);
            placeResidency(residency);
        }
    }

    void placeResidency(std::vector<Card*> cards)
    {
        std::sort(cards.begin(), cards.end(), countsBefore);
        const auto first = std::find_if(cards.begin(), cards.end(), [](const Card* c) { return c->row; });
        if (first == cards.end())
            return; // no shoot-off in this residency
        const int start = int(first - cards.begin()) + 1;
        std::vector<Card*> shot, others;
        for (Card* card : cards)
            (card->row ? shot : others).push_back(card);
        std::stable_sort(shot.begin(), shot.end(),
                         [](const Card* a, const Card* b) { return rankKey(*a->row) < rankKey(*b->row); });
        for (size_t j = 0; j < shot.size(); ++j)
            shot[j]->place = start + int(j);
        int place = 1;
        for (Card* card : others) {
            if (place == start)
                place += int(shot.size());
            card->place = place++;
        }
        std::sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) { return a->place < b->place; });
        int eligibleAhead = 0;
        for (Card* card : cards) {
            CardResult& r = card->after;
            r.soRank = card->place;
            r.matReportRank = 0;
            if (card->row)
                r.shootOff = card->row->stageSum();
            if (card->row && card->row->champion) {
                const bool local = match_.level() == MatchLevel::Local;
                r.uChamp = !local;
                r.uFirst = local;
            } else if (!card->reEntry && card->cls != QLatin1String("UNC")) {
                const int classPlace = 1 + higherEligible(*card) + eligibleAhead;
                r.uFirst = classPlace == 1;
                r.uSecond = classPlace == 2;
                r.uThird = classPlace == 3;
            }
            if (!card->reEntry)
                ++eligibleAhead;
        }
    }

    int higherEligible(const Card& card) const
    {
        const auto totals = eligibleTotals_.constFind(classKey(card));
        if (totals == eligibleTotals_.constEnd())
            return 0;
        return int(std::count_if(totals->begin(), totals->end(), [&](int t) { return t > card.wholeTotal(); }));
    }

    TDataModule1& module_;
    const OpenMatch& match_;
    std::vector<Card> cards_;
    QHash<QString, std::vector<Card*>> byGroup_;
    QHash<QString, std::vector<Card*>> byCompetitor_; // for the non-sanctioned rows: see writeNS
    QHash<QString, std::vector<Card*>> byKindTotal_;  // their ties' cards, in stored order: see placeNS
    QHash<QString, std::vector<int>> eligibleTotals_;
};

void closeUnfiltered(db::DataSet& dataSet)
{
    dataSet.close();
    dataSet.setOnFilterRecord({});
    dataSet.setFilter(QString());
    dataSet.setFiltered(false);
}

} // namespace

void WriteShootOffResults(TDataModule1& module, const OpenMatch& match)
{
    closeUnfiltered(*module.SortQ);
    closeUnfiltered(*module.SOQry);
    const std::vector<ShootOffRow> rows = readShootOffRows(*module.SOffTable);
    WriteBack writeBack(module, match);
    writeBack.apply(rows);
    writeBack.write();
}

} // namespace shootoff
