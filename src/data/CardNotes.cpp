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
        text_ = (text_ + mark).left(NotesWidth);
        return *this;
    }
    Note& operator<<(const char* mark) { return *this << QString::fromLatin1(mark); }
    QString text() const { return text_; }

private:
    QString text_;
};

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

CardMarks readMarks(const std::function<QVariant(const QString& fieldName)>& value)
{
    // The names are made once: the notes are computed for every record read.
    static const QString reEntry = QStringLiteral("ReEntry"), unclassified = QStringLiteral("Unclassified"),
                         classFired = QStringLiteral("ClassFired"), madeLeg = QStringLiteral("MadeLeg"),
                         jumpClass = QStringLiteral("JumpClass"), castBullets = QStringLiteral("CastBullets"),
                         dnf = QStringLiteral("DNF"), nraMember = QStringLiteral("NRAmember"),
                         tied = QStringLiteral("Tied"), champion = QStringLiteral("Champion"),
                         uChamp = QStringLiteral("UChamp"), first = QStringLiteral("First"),
                         uFirst = QStringLiteral("UFirst"), second = QStringLiteral("Second"),
                         uSecond = QStringLiteral("USecond"), third = QStringLiteral("Third"),
                         uThird = QStringLiteral("UThird"), matReportRank = QStringLiteral("MatReportRank"),
                         className = QStringLiteral("Class");
    auto is = [&](const QString& name) { return flag(value(name)); };
    auto text = [&](const QString& name) {
        const QVariant v = value(name);
        return v.isValid() && !v.isNull() ? v.toString() : QString();
    };
    CardMarks card;
    card.reEntry = is(reEntry);
    card.unclassified = is(unclassified);
    card.classFired = text(classFired);
    card.madeLeg = is(madeLeg);
    card.jumpClass = is(jumpClass);
    card.castBullets = is(castBullets);
    card.dnf = is(dnf);
    card.nraMember = is(nraMember);
    card.tied = is(tied);
    card.champion = is(champion);
    card.uChamp = is(uChamp);
    card.first = is(first);
    card.uFirst = is(uFirst);
    card.second = is(second);
    card.uSecond = is(uSecond);
    card.third = is(third);
    card.uThird = is(uThird);
    const QVariant rank = value(matReportRank);
    card.matReportRank = rank.isValid() && !rank.isNull() ? rank.toInt() : 0;
    card.className = text(className);
    return card;
}

QString eventListNote(const CardMarks& card, CastBulletMark castBullets)
{
    Note note;
    if (card.reEntry)
        note << "RE-ENTRY ";
    classMarks(note, card);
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
        if (card.champion || card.uChamp)
            note << "Champ ";
        else if (card.matReportRank < 1)
            note << " ";
        else
            note << " " << QString::number(card.matReportRank) << " ";
        note << card.className << " ";
    }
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
