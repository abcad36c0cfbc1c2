#include "shootoff/work/ShootOffAnalysis.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "shootoff/work/ShootOffRows.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace shootoff {

namespace {

// The disciplines the analysis walks, in its order, with their events and the classes of each. The
// class steps of an event may take the rows of more than one event code (Half Scale "UASHS" also
// takes "UHSAS"); its champion step takes only the event's own code.
struct AnalysisEvent {
    QString event;
    int classes = 0; // the first classes of INT ... C
    QStringList classEvents;
};

struct AnalysisKind {
    QString kind;
    bool (*inMatch)(const OpenMatch&) = nullptr;
    QList<AnalysisEvent> events;
};

QList<AnalysisEvent> events(std::initializer_list<std::pair<const char*, int>> list)
{
    QList<AnalysisEvent> out;
    for (const auto& [event, classes] : list)
        out.append({QString::fromLatin1(event), classes, {QString::fromLatin1(event)}});
    return out;
}

const QList<AnalysisKind>& analysisKinds()
{
    static const QList<AnalysisKind> table = [] {
        const auto bb = [](const OpenMatch& m) { return m.HasBB; };
        const auto sb = [](const OpenMatch& m) { return m.HasSB; };
        const auto gun = events({{"P", 6}, {"R", 6}, {"U", 6}, {"S", 5}, {"US", 5}, {"UAS", 3}});
        QList<AnalysisEvent> hs = events({{"UHS", 6}, {"UASHS", 3}});
        hs[1].classEvents = QStringList{QStringLiteral("UHSAS"), QStringLiteral("UASHS")};
        return QList<AnalysisKind>{
            {QStringLiteral("BB"), bb, gun},
            {QStringLiteral("HS"), bb, hs},
            {QStringLiteral("SB"), sb, gun},
            {QStringLiteral("FS"), sb, events({{"UFS", 6}, {"UASFS", 3}})},
            {QStringLiteral("AP"), [](const OpenMatch& m) { return m.HasAP; },
             events({{"P", 6}, {"R", 6}, {"U", 6}, {"S", 5}, {"US", 5}, {"USIS", 5}, {"UAS", 3}})},
            {QStringLiteral("FP"), [](const OpenMatch& m) { return m.HasFP; }, events({{"P", 5}, {"PAS", 5}})},
        };
    }();
    return table;
}

using Pass = std::vector<ShootOffRow*>; // rows in stored order

// The ranking order: whole Total, R1 to R10, then Ram, Turkey, Pig and Chicken, each from the highest
// down; rows equal in all of them keep their stored order.
bool ranksBefore(const ShootOffRow* a, const ShootOffRow* b)
{
    if (a->wholeTotal() != b->wholeTotal())
        return a->wholeTotal() > b->wholeTotal();
    if (a->stages != b->stages)
        return a->stages > b->stages;
    if (a->counts != b->counts)
        return a->counts > b->counts;
    return a->stored < b->stored;
}

// The tie group's numbers 1, 2, ... in the ranking order; a lone row is never numbered.
void NumberTieGroup(Pass group)
{
    if (group.size() < 2)
        return;
    std::sort(group.begin(), group.end(), ranksBefore);
    for (size_t i = 0; i < group.size(); ++i)
        group[i]->rank = double(i + 1);
}

// The next whole Total above current present in the pass; none above the highest.
std::optional<int> FindNextHigherValue(const Pass& pass, int current)
{
    std::optional<int> next;
    for (const ShootOffRow* row : pass)
        if (row->wholeTotal() > current && (!next || row->wholeTotal() < *next))
            next = row->wholeTotal();
    return next;
}

// Every tie group of a class pass, each whole Total once, from the lowest up.
void RankTieGroups(const Pass& pass)
{
    if (pass.size() < 2)
        return;
    std::optional<int> value = FindNextHigherValue(pass, INT_MIN);
    while (value) {
        Pass group;
        for (ShootOffRow* row : pass)
            if (row->wholeTotal() == *value)
                group.push_back(row);
        NumberTieGroup(group);
        value = FindNextHigherValue(pass, *value);
    }
}

// The high score of an event's award-eligible cards per residency half: the category cell where the
// event has one, else read from the cards (once, when first needed).
class EventTops {
public:
    EventTops(TDataModule1& module, const OpenMatch& match, const EventCells& cells)
        : module_(module),
          match_(match),
          cells_(cells)
    {}

    int top(const QString& kind, const QString& event, bool inState)
    {
        if (const auto slot = categoryOf(match_, kind, event, QString(), inState))
            return cells_[slot->kind][slot->event];
        if (!read_)
            readCards();
        return fromCards_.value(key(kind, event, inState), -1);
    }

private:
    QString key(const QString& kind, const QString& event, bool inState) const
    {
        return kind + QLatin1Char('|') + event + QLatin1Char('|')
               + QLatin1Char(isState(match_) && !inState ? '1' : '0');
    }

    void readCards()
    {
        read_ = true;
        forEachEligibleCard(module_, [&](const EligibleCard& card) {
            const QString k = key(card.kind, card.event, card.inState);
            const int whole = int(std::trunc(card.total));
            fromCards_[k] = std::max(fromCards_.value(k, whole), whole);
        });
    }

    TDataModule1& module_;
    const OpenMatch& match_;
    const EventCells& cells_;
    bool read_ = false;
    QHash<QString, int> fromCards_;
};

// The champion step of one Kind, event and residency: the best row, when it stands at the event's top.
void pickChampion(const Pass& rows, EventTops& tops)
{
    if (rows.empty())
        return;
    ShootOffRow* best = *std::min_element(rows.begin(), rows.end(), ranksBefore);
    if (best->wholeTotal() != tops.top(best->kind, best->event, best->inState))
        return;
    best->rank = 1;
    best->champion = true;
}

// Writes Rank, Champion and Include of the rows that changed, walking the table in stored order.
void writeRows(db::Table& table, const std::vector<ShootOffRow>& rows, const std::vector<ShootOffRow>& before)
{
    db::Transaction transaction(table.database());
    db::Field* rank = table.fieldByName(QStringLiteral("Rank"));
    db::Field* champion = table.fieldByName(QStringLiteral("Champion"));
    db::Field* include = table.fieldByName(QStringLiteral("Include"));
    size_t i = 0;
    for (table.first(); !table.eof() && i < rows.size(); table.next(), ++i) {
        const ShootOffRow& row = rows[i];
        const ShootOffRow& old = before[i];
        // A blank Rank or Champion reads as 0 or false but is written all the same.
        if (row.rank == old.rank && row.champion == old.champion && row.include == old.include && !rank->isNull()
            && !champion->isNull() && !include->isNull())
            continue;
        table.edit();
        rank->setAsFloat(row.rank);
        champion->setAsBoolean(row.champion);
        include->setAsBoolean(row.include);
        table.post();
    }
    transaction.commit();
}

} // namespace

QString rankingOrderSql()
{
    return QStringLiteral(
        "Select * from shootoff order by Total DESC, R1 DESC, R2 DESC, R3 DESC, R4 DESC, R5 DESC, "
        "R6 DESC, R7 DESC, R8 DESC, R9 DESC, R10 DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC");
}

QString displayOrderSql()
{
    return QStringLiteral("Select * from shootoff order by Kind ASC, Event ASC, Total DESC, ClassNumber ASC, R1 DESC, "
                          "R2 DESC, R3 DESC, R4 DESC, R5 DESC, R6 DESC, R7 DESC, R8 DESC, R9 DESC, R10 DESC, Rank ASC, "
                          "Ram DESC, Turkey DESC, Pig DESC, Chicken DESC");
}

void applyShootOffFilter(db::DataSet& dataSet, const QString& text)
{
    dataSet.close();
    dataSet.setOnFilterRecord({});
    dataSet.setFilter(text);
    dataSet.setFiltered(!text.isEmpty());
    dataSet.open();
}

void AnalyzeShootOffs(TDataModule1& module, const OpenMatch& match, const EventCells& eventHigh, const QString& filter)
{
    db::Table& table = *module.SOffTable;
    const std::vector<ShootOffRow> before = readShootOffRows(table);
    std::vector<ShootOffRow> rows = before;
    for (ShootOffRow& row : rows) {
        row.rank = 0;
        row.champion = false;
        row.include = true;
    }
    EventTops tops(module, match, eventHigh);
    const QList<int> halves = shootoff::halves(match);
    auto inHalf = [&](const ShootOffRow& row, int half) { return !isState(match) || row.inState == (half == 0); };
    for (const AnalysisKind& kind : analysisKinds()) {
        if (!kind.inMatch(match))
            continue;
        for (const AnalysisEvent& event : kind.events) {
            for (int half : halves) {
                Pass eventRows;
                for (ShootOffRow& row : rows)
                    if (row.kind == kind.kind && row.event == event.event && inHalf(row, half))
                        eventRows.push_back(&row);
                pickChampion(eventRows, tops);
            }
            for (int c = 0; c < event.classes; ++c)
                for (int half : halves) {
                    Pass pass;
                    for (ShootOffRow& row : rows)
                        if (row.kind == kind.kind && event.classEvents.contains(row.event)
                            && row.cls == classNames().at(c) && inHalf(row, half))
                            pass.push_back(&row);
                    RankTieGroups(pass);
                }
        }
    }
    writeRows(table, rows, before);

    db::Query& sorted = *module.SortQ;
    sorted.close();
    sorted.setSql(displayOrderSql());
    applyShootOffFilter(sorted, filter);
    applyShootOffFilter(table, filter);
}

} // namespace shootoff
