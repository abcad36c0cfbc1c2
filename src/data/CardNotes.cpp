/*
 * Turns the marks of one card into the short notes that the lists show. The readers fill a
 * CardMarks from field values, and each note function then appends marks to a Note in an order of
 * its own, sharing helpers for the class, place and finishing marks. Since Note cuts its text
 * after each append, that order decides which marks survive on a crowded card, and changing it
 * changes what users see.
 */
#include "data/CardNotes.h"

#include <QVariant>

namespace notes {

namespace {

// A note grows mark by mark and is stored after each step, so whatever passes the field's width is
// lost and later marks never appear.
class Note {
public:
    Note& operator<<(const QString& mark)
    {
        // With a width of 20, "RE-ENTRY " takes 9 characters and "NC: " 4, which leaves 7 for the
        // class fired; a class text of 7 or more characters pushes out every later mark.
        text_ = (text_ + mark).left(NotesWidth);
        return *this;
    }
    Note& operator<<(const char* mark) { return *this << QString::fromLatin1(mark); }
    QString text() const { return text_; }

private:
    QString text_;
};

// An unclassified card never shows a leg or a jump, even when those flags are set, while a
// classified one can show both.
void classMarks(Note& note, const CardMarks& card)
{
    if (card.unclassified) {
        note << "NC: " << card.classFired << " ";
    } else {
        if (card.madeLeg)
            note << "ML ";
        if (card.jumpClass)
            note << "JC ";
    }
}

// Only the highest place is shown, whichever of its two flags is set, and the tie mark is
// independent of it: tied, second and third together give "Tied 2nd ".
void localPlaceMarks(Note& note, const CardMarks& card)
{
    if (card.tied)
        note << "Tied ";
    if (card.champion || card.uChamp)
        note << "Champ ";
    else if (card.first || card.uFirst)
        note << "1st ";
    else if (card.second || card.uSecond)
        note << "2nd ";
    else if (card.third || card.uThird)
        note << "3rd ";
}

void finishMarks(Note& note, const CardMarks& card)
{
    if (card.dnf)
        note << "DNF ";
    if (card.nraMember)
        note << "NRA ";
}

bool flag(const QVariant& v) { return v.isValid() && !v.isNull() && v.toBool(); }

} // namespace

// The order of the numbers readNumberedMarks asks for.
enum Mark {
    // Each value is the index of its field's name in markFieldNames(), from ReEntry at 0 to
    // ClassName at 18. Nothing checks that the two agree, so a mark added or moved here must be
    // added or moved there too, or marks are read from the wrong fields.
    ReEntry,
    Unclassified,
    ClassFired,
    MadeLeg,
    JumpClass,
    CastBullets,
    Dnf,
    NraMember,
    Tied,
    Champion,
    UChamp,
    First,
    UFirst,
    Second,
    USecond,
    Third,
    UThird,
    MatReportRank,
    ClassName,
};

const QStringList& markFieldNames()
{
    static const QStringList names{"ReEntry", "Unclassified", "ClassFired", "MadeLeg",       "JumpClass",
                                   "CastBullets", "DNF",      "NRAmember",  "Tied",          "Champion",
                                   "UChamp",  "First",        "UFirst",     "Second",        "USecond",
                                   "Third",   "UThird",       "MatReportRank", "Class"};
    return names;
}

// The accessor is called once for each mark, whatever the other values are, so it must accept
// every number from 0 to 18.
CardMarks readNumberedMarks(const std::function<QVariant(int mark)>& value)
{
    auto is = [&](Mark mark) { return flag(value(mark)); };
    auto text = [&](Mark mark) {
        const QVariant v = value(mark);
        return v.isValid() && !v.isNull() ? v.toString() : QString();
    };
    CardMarks card;
    card.reEntry = is(ReEntry);
    card.unclassified = is(Unclassified);
    card.classFired = text(ClassFired);
    card.madeLeg = is(MadeLeg);
    card.jumpClass = is(JumpClass);
    card.castBullets = is(CastBullets);
    card.dnf = is(Dnf);
    card.nraMember = is(NraMember);
    card.tied = is(Tied);
    card.champion = is(Champion);
    card.uChamp = is(UChamp);
    card.first = is(First);
    card.uFirst = is(UFirst);
    card.second = is(Second);
    card.uSecond = is(USecond);
    card.third = is(Third);
    card.uThird = is(UThird);
    const QVariant rank = value(MatReportRank);
    card.matReportRank = rank.isValid() && !rank.isNull() ? rank.toInt() : 0;
    card.className = text(ClassName);
    return card;
}

CardMarks readMarks(const std::function<QVariant(const QString& fieldName)>& value)
{
    const QStringList& names = markFieldNames();
    return readNumberedMarks([&](int mark) { return value(names[mark]); });
}

QString eventListNote(const CardMarks& card, CastBulletMark castBullets)
{
    Note note;
    if (card.reEntry)
        note << "RE-ENTRY ";
    classMarks(note, card);
    // The mark comes after the class marks and before DNF and NRA, so a long class text can push
    // it out.
    if (castBullets == CastBulletMark::Shown && card.castBullets)
        note << "CB ";
    finishMarks(note, card);
    return note.text();
}

QString leaderNote(const CardMarks& card, bool localMatch)
{
    Note note;
    if (card.reEntry)
        note << "RE-ENTRY ";
    if (localMatch) {
        localPlaceMarks(note, card);
    } else {
        // Outside a Local match the champion flags win over the rank, and the other places and the
        // tie are not shown. Rank 3 in class "AA" gives " 3 AA ", a rank below 1 gives " AA ", and
        // a champion gives "Champ AA ".
        if (card.champion || card.uChamp)
            note << "Champ ";
        else if (card.matReportRank < 1)
            note << " ";
        else
            note << " " << QString::number(card.matReportRank) << " ";
        note << card.className << " ";
    }
    // Added directly and not through finishMarks, because the leader note carries no DNF mark.
    if (card.nraMember)
        note << "NRA ";
    return note.text();
}

QString classChangeNote(const CardMarks& card)
{
    Note note;
    classMarks(note, card);
    finishMarks(note, card);
    return note.text();
}

namespace {

// The re-entry mark comes last here, unlike in the event list, so it is the first to be cut when
// the note is full.
void reportTail(Note& note, const CardMarks& card)
{
    if (card.castBullets)
        note << "CB ";
    classMarks(note, card);
    finishMarks(note, card);
    if (card.reEntry)
        note << "Re-Entry ";
}

} // namespace

QString reportNote(const CardMarks& card, bool localMatch)
{
    Note note;
    if (localMatch) {
        // A Local match shows places and ignores the report rank. Otherwise rank 12 gives "(12) ",
        // and a rank of 0 or less shows nothing in front, even for a champion.
        localPlaceMarks(note, card);
    } else if (card.matReportRank > 0) {
        if (card.champion || card.uChamp)
            note << "(Champ) ";
        else
            note << "(" << QString::number(card.matReportRank) << ") ";
    }
    reportTail(note, card);
    return note.text();
}

QString standingsNote(const CardMarks& card)
{
    Note note;
    reportTail(note, card);
    return note.text();
}

} // namespace notes
