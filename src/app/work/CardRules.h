#pragma once
// The small rules every score-card command shares: the disciplines with their events and classes, the
// class table of an event, the name stored on a card, residency, non-member numbers, the class-change
// rule and the checks a card's values must pass before anything is written.

#include "data/ScoringRules.h"
#include "data/ShooterName.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace db {
class Database;
class DataSet;
} // namespace db

namespace cards {

// One discipline as the score-card dialog offers it.
struct KindRow {
    QString kind;       // "BB", "HS", "SB", "FS", "FP", "AP", "NS"
    QStringList events; // in the order offered; "NS" takes the non-sanctioned names instead
    int columns;        // of the event group
    QString caliber;    // preset of the Caliber box
};

// The Kinds a match offers, in the dialog's order: "BB" and "HS" with Big Bore, "SB" and "FS" with Small
// Bore, "FP", "AP", and "NS" always.
QStringList kindsOffered(bool hasBB, bool hasSB, bool hasFP, bool hasAP);
// The row of a Kind; Small Bore's events depend on Combine. The events of "NS" are the non-empty names.
KindRow kindRow(const QString& kind, bool combine, const std::array<QString, 4>& nsNames);
// The classes offered for a Kind's event, "UNC" last; empty for a non-sanctioned name.
QStringList classesFor(const QString& kind, const QString& event);

// The class table of a card's Kind and event; none for the non-sanctioned Kinds and for an event the Kind
// does not classify (its ClassFired is then kept).
std::optional<scoring::ClassTable> classTableFor(const QString& kind, const QString& event);

// The stored Kind and event of a non-sanctioned card chosen as the n-th listed name (0-based): "N" and the
// position of that name among the four, and the name. Empty when there is no such name.
struct NSChoice {
    QString kind;
    QString event;
};
NSChoice nsChoice(const std::array<QString, 4>& nsNames, int listedIndex);

using shooters::ShooterDisplayName;

// Whether a card whose competitor's home state is homeState counts as in state: in a State match when it
// equals the match's home state after trimming and without regard to case; outside one always.
bool cardInState(bool stateMatch, const QString& matchHomeState, const QString& homeState);

// The non-member number given after highest: "N" and highest + 1.
QString NonMemberNumber(int highest);
// The highest N-number in use in the match folder of database: in "NShooters.DB" and on the cards of
// "ScoreCard.DB" (0 when none). Read through the files' own connections, so inside a transaction that
// holds their write locks it sees every number another workstation has given.
int highestNonMemberNumber(db::Database* database);

// What the class-change rule decides for a card of class cls whose score fired fired.
struct ClassChange {
    bool jumpClass = false;
    bool madeLeg = false;
    QString className;    // the card's class afterwards
    int classNumber = 6;  // ClassToNumber of it
    bool changed = false; // the class moved
};
// Two or more classes above: a jump to one class below the class fired; one above: a leg. A card that
// already jumped (jumped, and its class one below the class fired) keeps its jump.
ClassChange classChange(const QString& fired, const QString& cls, bool jumped);
// The rule on the current card, in edit: JumpClass, MadeLeg and, on a jump, Class and ClassNumber.
void ApplyClassChange(db::DataSet& card);
// The classification of the current card, in edit or insert: ClassFired from the class table of its Kind
// and event on the converted score, then Class := ClassFired for an unclassified card, else the rule.
// Non-sanctioned cards are left alone.
void classifyCard(db::DataSet& card, double roundsFactor);

// The bank counts as the score-card dialog keeps them: a whole number with optional sign, characters that
// stop the text from reading as one removed from where reading fails; an emptied text becomes "0".
int ParseCount(QString& text);

// The values of a new card as the score-card dialog hands them on.
struct CardEntry {
    QString number;
    bool trovaMember = true;
    bool nraMember = false;
    QString kindText; // as offered: "BB" ... "AP", "NS"
    QString event;    // as offered (a name for "NS")
    int eventIndex = -1;
    QString className; // as offered; empty for "NS"
    int classIndex = -1;
    QString lastName, firstName, suffix;
    QString firearm, caliber;
    QString chicken = QStringLiteral("0"), pig = QStringLiteral("0"), turkey = QStringLiteral("0"),
            ram = QStringLiteral("0"), shootOff = QStringLiteral("0");
    bool castBullets = false, reEntry = false, dnf = false, lady = false, junior = false, senior = false;
    QString homeState;

    bool member() const { return trovaMember || nraMember; }
    bool sanctioned() const { return kindText != QLatin1String("NS"); }
};

// The first reason the entry cannot be stored, or an empty text: a Kind, event or (sanctioned) class not
// chosen, a member without a number, a count that is not a whole number from 0 to the targets of a bank,
// a shoot-off that is not a number.
// Then a typed text longer than the field of "ScoreCard.db" that stores it: the number, the firearm with its
// caliber ("Pistol"), the home state. Such a text is refused by name, never cut without a word.
QString entryProblem(const CardEntry& entry, int rounds);
// The refusal of a typed text (what names its box) longer than the column of the program's table file
// fileName that stores it; empty when it fits.
QString textTooLong(const QString& what, const QString& text, const QString& fileName, const char* column);
// The targets of one bank: a quarter of the match's rounds.
int targetsPerBank(int rounds);
// A count or shoot-off text as a number (an empty text is 0); the caller has checked it.
int countValue(const QString& text);
double shootOffValue(const QString& text);

} // namespace cards
