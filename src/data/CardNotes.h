#pragma once
// The short text of marks that the lists show beside a card's counts: re-entry, unclassified with the
// class fired, leg made, class jumped, cast bullets, did not finish, NRA member, and in the leader and
// report lists the place or report rank. Pure functions over the marks of one card.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace notes {

// The width of the Notes field: a note keeps its first 20 characters.
constexpr int NotesWidth = 20;

// The card's own fields that the notes read; a blank flag reads false, a blank rank 0.
struct CardMarks {
    bool reEntry = false;
    bool unclassified = false;
    QString classFired;
    bool madeLeg = false;
    bool jumpClass = false;
    bool castBullets = false;
    bool dnf = false;
    bool nraMember = false;
    bool tied = false;
    bool champion = false;
    bool uChamp = false;
    bool first = false;
    bool uFirst = false;
    bool second = false;
    bool uSecond = false;
    bool third = false;
    bool uThird = false;
    int matReportRank = 0;
    QString className; // the card's Class
};

// Reads the marks of a card through an accessor that gives a field's value by its name (an invalid
// QVariant for a blank or for a field the data set does not have).
CardMarks readMarks(const std::function<QVariant(const QString& fieldName)>& value);

// The same through an accessor that gives the value of a field by its number in markFieldNames(), for a
// reader that finds the fields once and reads many cards.
const QStringList& markFieldNames();
CardMarks readNumberedMarks(const std::function<QVariant(int mark)>& value);

// The event-list note; the Big Bore, Half Scale and Field Pistol lists show the cast-bullet mark, the
// Small Bore, Air Pistol and Fifth Scale lists do not.
enum class CastBulletMark { Shown, Hidden };
QString eventListNote(const CardMarks& card, CastBulletMark castBullets);

// The leader note: place marks in a Local match, champion or report rank and class otherwise.
QString leaderNote(const CardMarks& card, bool localMatch);

// The class-change and cast-bullet lists' note.
QString classChangeNote(const CardMarks& card);

// The note of the printed leaders.
QString reportNote(const CardMarks& card, bool localMatch);

// The note of the printed standings.
QString standingsNote(const CardMarks& card);

} // namespace notes
