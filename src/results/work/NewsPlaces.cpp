#include "results/work/NewsPlaces.h"

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Types.h"

#include <QHash>

#include <algorithm>
#include <deque>

namespace newsplaces {

namespace {

const QStringList sixClasses = {"INT", "AAA", "AA", "A", "B", "C"};
const QStringList fiveClasses = {"INT", "AAA", "AA", "A", "B"};
const QStringList threeClasses = {"INT", "AAA", "AA"};

// A driver's events by the classes they walk; an entry of two codes is a pair shot as one event.
struct DriverRow {
    const char* name;
    QList<QStringList> six, five, three;
};

QList<DriverRow> driverTable(bool combine)
{
    const QStringList smallBoreProduction = combine ? QStringList{"P"} : QStringList{"PSS", "PA"};
    return {
        {"BB", {{"P"}, {"U"}, {"R"}}, {{"S"}, {"US"}}, {{"UAS"}}},
        {"HS", {{"UHS"}}, {}, {{"UHSAS", "UASHS"}}},
        {"SB", {smallBoreProduction, {"U"}, {"R"}}, {{"S"}, {"US"}}, {{"UAS"}}},
        {"FS", {{"UFS"}}, {}, {{"UASFS"}}},
        {"FP", {}, {{"P"}, {"PAS"}}, {}},
        {"AP", {{"P"}, {"U"}, {"R"}}, {{"S"}, {"US"}, {"USIS"}}, {{"UAS"}}},
    };
}

// A group's cards are found by their Kind, event and class, and in a State match by their residency:
// the in-state and the out-of-state cards of a class are placed apart, as the award picking gives each
// its own champion and report ranks.
struct GroupKey {
    QString kind, event, className;
    bool inState = false; // always false outside a State match
    bool operator==(const GroupKey&) const = default;
};

size_t qHash(const GroupKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.kind, key.event, key.className, key.inState);
}

// Which places a level gives: Local 1st, State 1st and 2nd, Regional and International all three.
int placesOf(MatchLevel level)
{
    switch (level) {
    case MatchLevel::Local: return 1;
    case MatchLevel::State: return 2;
    case MatchLevel::Regional:
    case MatchLevel::International: break;
    }
    return 3;
}

} // namespace

QList<Group> groupsOf(const QString& driver, bool combine)
{
    for (const DriverRow& row : driverTable(combine)) {
        if (driver != QLatin1String(row.name))
            continue;
        QList<Group> groups;
        const QString kind = QString::fromLatin1(row.name);
        const std::pair<const QList<QStringList>*, const QStringList*> parts[] = {
            {&row.six, &sixClasses}, {&row.five, &fiveClasses}, {&row.three, &threeClasses}};
        for (const auto& [events, classes] : parts)
            for (const QStringList& event : *events)
                for (const QString& cls : *classes)
                    groups.append({kind, event, cls});
        return groups;
    }
    throw db::Error(QStringLiteral("There are no news class places for %1.").arg(driver));
}

QStringList newsDrivers()
{
    return {"BB", "HS", "SB", "FS", "FP", "AP"};
}

void sortNewsOrder(QList<NewsCard*>& cards, bool shootOffTable)
{
    std::stable_sort(cards.begin(), cards.end(), [shootOffTable](const NewsCard* a, const NewsCard* b) {
        if (a->classNumber != b->classNumber)
            return a->classNumber < b->classNumber;
        if (a->total != b->total)
            return a->total > b->total;
        if (shootOffTable) {
            if (a->soRank != b->soRank)
                return a->soRank < b->soRank;
        } else if (a->shootOff != b->shootOff) {
            return a->shootOff > b->shootOff;
        }
        for (auto count : {&NewsCard::ram, &NewsCard::turkey, &NewsCard::pig, &NewsCard::chicken})
            if (a->*count != b->*count)
                return a->*count > b->*count;
        return false;
    });
}

void MarkClassPlaces(const QList<NewsCard*>& sortedList, const NewsMatch& match)
{
    for (NewsCard* card : sortedList)
        if (card->forced || (match.Rounds > 0 && card->total == double(match.Rounds)))
            card->picked = true;
    // The places go down the member rows in list order, each to that row's own card, whatever was picked
    // before; a non-member row is passed over.
    bool NewsCard::*place[] = {&NewsCard::first, &NewsCard::second, &NewsCard::third};
    const int places = placesOf(match.level());
    int given = 0;
    for (NewsCard* card : sortedList) {
        if (given == places)
            break;
        if (!card->member || card->reEntry)
            continue;
        card->*place[given++] = true;
        card->picked = true;
    }
}

void markDrivers(TDataModule1& module, const NewsMatch& match, const QStringList& drivers)
{
    db::Table& table = *module.ScoreCards;
    // Every card, whatever the filter. As for the award picking, an open table that shows every card is
    // walked as it stands; one filtered (or holding an edit not posted) is read again unfiltered.
    if (table.active() && (table.filtered() || table.state() != db::DataSetState::Browse))
        table.close();
    table.setFilter(QString());
    table.setFiltered(false);
    if (!table.active())
        table.open();
    auto f = [&](const char* name) { return table.fieldByName(QString::fromLatin1(name)); };
    db::Field *kind = f("Kind"), *event = f("Event"), *cls = f("Class"), *classNumber = f("ClassNumber");
    db::Field *total = f("Total"), *soRank = f("SORank"), *shootOff = f("ShootOff"), *ram = f("Ram");
    db::Field *turkey = f("Turkey"), *pig = f("Pig"), *chicken = f("Chicken"), *member = f("TROVAmember");
    db::Field *reEntry = f("ReEntry"), *forced = f("ForceReport"), *picked = f("Picked"), *first = f("First");
    db::Field *second = f("Second"), *third = f("Third"), *inState = f("InState");

    // The flags a card had when read: only the cards whose flags the marking changes are posted.
    struct Flags {
        bool picked, first, second, third;
        bool operator==(const Flags&) const = default;
    };
    auto flagsOf = [](const NewsCard& c) { return Flags{c.picked, c.first, c.second, c.third}; };
    // The groups the drivers walk, each with its cards in stored order. A card of no group (a re-entry,
    // another Kind, an event or class no driver walks) is never marked: nothing more of it is read.
    QList<Group> walked;
    for (const QString& driver : drivers)
        walked += groupsOf(driver, match.Combine);
    const bool state = match.level() == MatchLevel::State;
    const QList<bool> residencies = state ? QList<bool>{true, false} : QList<bool>{false};
    QHash<GroupKey, QList<NewsCard*>> byGroup;
    for (const Group& group : walked)
        for (const QString& e : group.events)
            for (bool inState : residencies)
                byGroup.insert({group.kind, e, group.className, inState}, {});
    std::deque<NewsCard> cards;
    std::vector<Flags> before;
    for (table.first(); !table.eof(); table.next()) {
        NewsCard& c = cards.emplace_back();
        c.stored = int(cards.size()) - 1;
        before.push_back(flagsOf(c));
        c.reEntry = reEntry->asBoolean();
        if (c.reEntry)
            continue;
        c.kind = kind->asString();
        c.event = event->asString();
        c.className = cls->asString();
        const auto group = byGroup.find({c.kind, c.event, c.className, state && inState->asBoolean()});
        if (group == byGroup.end())
            continue;
        c.classNumber = classNumber->asFloat();
        c.total = total->asFloat();
        c.soRank = soRank->asFloat();
        c.shootOff = shootOff->asFloat();
        c.ram = ram->asFloat();
        c.turkey = turkey->asFloat();
        c.pig = pig->asFloat();
        c.chicken = chicken->asFloat();
        c.member = member->asBoolean();
        c.forced = forced->asBoolean();
        c.picked = picked->asBoolean();
        c.first = first->asBoolean();
        c.second = second->asBoolean();
        c.third = third->asBoolean();
        before.back() = flagsOf(c);
        group->append(&c);
    }

    for (const Group& group : walked)
        for (bool inState : residencies) {
            QList<NewsCard*> list;
            for (const QString& e : group.events)
                list += byGroup.value({group.kind, e, group.className, inState});
            if (list.isEmpty())
                continue;
            // A pair's cards keep the table's order among themselves before the sort.
            std::sort(list.begin(), list.end(),
                      [](const NewsCard* a, const NewsCard* b) { return a->stored < b->stored; });
            sortNewsOrder(list, match.shootOffTable);
            MarkClassPlaces(list, match);
        }

    db::Transaction transaction(module.Database2);
    size_t i = 0;
    for (table.first(); !table.eof(); table.next(), ++i) {
        const NewsCard& now = cards[i];
        if (flagsOf(now) == before[i])
            continue;
        table.edit();
        picked->setAsBoolean(now.picked);
        first->setAsBoolean(now.first);
        second->setAsBoolean(now.second);
        third->setAsBoolean(now.third);
        table.post();
    }
    transaction.commit();
    table.first();
}

} // namespace newsplaces
