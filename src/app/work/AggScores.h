#pragma once
// The competitor aggregates of "AggScores.db": one record per member and Kind with the member's score in
// each event of the discipline and the gun and two-event aggregates derived from them. Kept card by card
// for members' cards that are not re-entries.

#include <QString>

namespace db {
class DataSet;
class Table;
} // namespace db

// A gun aggregate and the events it counted.
struct GunAggregate {
    int Total = 0;
    bool Valid = false;
    bool UsedS = false, UsedR = false, UsedP = false, UsedU = false, UsedUS = false, UsedUSIS = false;
};

// Standing plus the best two of Revolver, Production and Unlimited; outside an International match the
// Unlimited Standing score stands in for a missing or lower Revolver or Production.
GunAggregate ThreeGunAggregate(int S, int R, int P, int U, int US, bool International);
// As ThreeGunAggregate; the "USIS" score may count instead of Unlimited, at every match level.
GunAggregate APThreeGunAggregate(int S, int R, int P, int U, int US, int USIS, bool International);
// Standing, Revolver, Production and Unlimited; outside an International match Unlimited Standing replaces
// a missing or lower Revolver or Production.
GunAggregate FourGunAggregate(int S, int R, int P, int U, int US, bool International);

// Gun3, Gun4 and StAgg with their validity and used flags of the record in edit, by the Big Bore and Small
// Bore rules; the caller posts.
void RecomputeGunAggregates(db::DataSet& record, bool International);
// Every aggregate of the record in edit by the rules of its Kind: Big Bore and Small Bore as above; Air
// Pistol its own 3-gun aggregate, the 4-gun aggregate and its standing rule; Field Pistol, Half Scale and
// Fifth Scale their two-event aggregate, whose sum is written only when it is valid.
void RecomputeAggregateRecord(db::DataSet& record, const QString& kind, bool International);

// The aggregate column a card's event feeds in a record of its Kind; empty for an event without one.
QString aggregateColumn(const QString& kind, const QString& event);

// A member's card as the aggregates see it.
struct AggregateCard {
    QString number;
    QString kind;
    QString event;
    QString shooter; // the display name, written when the record is made
    bool inState = true;
};

// Each of these brings the member's record of the card's Kind up to date from the member's cards as
// they now stand in the score-card file of the table's database (member cards that are not re-entries):
// the card's event column holds the highest score of the cards that feed it (0 when none remains), and
// every aggregate is recomputed. They open the aggregate table themselves and leave it closed and
// unfiltered.
//
// A new card: the record is made when missing (only for an event with a column) and its residency
// rewritten.
void AddCardToAggregates(db::Table& aggregates, const AggregateCard& card, bool International);
// An edited card; a member without a record is left alone.
void UpdateAggregatesFromCard(db::Table& aggregates, const AggregateCard& card, bool International);
// A deleted card, once it is gone from the score cards; a member without a record is left alone.
void RemoveCardFromAggregates(db::Table& aggregates, const AggregateCard& card, bool International);
