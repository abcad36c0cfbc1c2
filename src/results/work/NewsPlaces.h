#pragma once
// The class places of the association's news: per Kind, event and class (and residency, in a State
// match), the best member cards get 1st (2nd in a State match and up, 3rd in a Regional or International
// match), and the cards the director forced into the write-up and the perfect scores are picked. The
// groups each discipline walks are rows of a table; the marking only ever sets flags (ClearAwardFlags
// takes them off again).

#include "results/work/Awards.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDataModule1;

namespace newsplaces {

// What the marking needs of the open match.
struct NewsMatch : OpenMatch {
    bool shootOffTable = false; // "ShootOff.db" exists: equal totals go by SORank
};

// One group: the cards of a Kind, of one event (or a pair shot as one) and one class, re-entries left out;
// in a State match the marking places its in-state and its out-of-state cards apart.
struct Group {
    QString kind;
    QStringList events;
    QString className;
};

// The groups of a driver ("BB", "HS", "SB", "FS", "FP", "AP") in the order it walks them: event by
// event, class by class. Throws db::Error for another name.
QList<Group> groupsOf(const QString& driver, bool combine);

// The drivers the news runs, in its order: the write-ups of Big Bore, Half Scale, Small Bore (with Fifth
// Scale), Field Pistol and Air Pistol.
QStringList newsDrivers();

// A card as the marking reads it, and the flags it sets.
struct NewsCard {
    int stored = 0; // place in the table's stored order
    QString kind, event, className;
    double classNumber = 0, total = 0, soRank = 0, shootOff = 0, ram = 0, turkey = 0, pig = 0, chicken = 0;
    bool member = false, reEntry = false, forced = false;
    bool picked = false, first = false, second = false, third = false;
};

// Marks one group's list, sorted in the news order: the forced and perfect cards picked, and the places
// to the first, second and third member rows the match level gives.
void MarkClassPlaces(const QList<NewsCard*>& sortedList, const NewsMatch& match);

// Sorts a group's cards in the news order (class, total, then SORank or shoot-off hits, then the target
// counts; equal keys keep the stored order).
void sortNewsOrder(QList<NewsCard*>& cards, bool shootOffTable);

// Runs the drivers named, in order, over every card of ScoreCards, posting the changed cards in one
// transaction. ScoreCards ends open, unfiltered, on its first card.
void markDrivers(TDataModule1& module, const NewsMatch& match, const QStringList& drivers);

} // namespace newsplaces
