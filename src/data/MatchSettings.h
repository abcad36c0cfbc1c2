#pragma once
// What every subsystem reads of the open match and of the club: the settings of "match.ini", the club
// and match director of the club settings file, and the one value the award, tie, shoot-off and news
// work is handed. The main window fills them when a match opens; nothing here reads a file.

#include <QDate>
#include <QList>
#include <QString>

#include <array>

// The level of a match, best known first: the first of International, Regional and State that is set,
// else Local, as the status line reads it.
enum class MatchLevel { Local, State, Regional, International };

// The factor that scales a score of a match of rounds to the 40 rounds of the class tables: 40 rounds 1,
// 60 rounds 2/3, any other 1/2.
inline double roundsFactorFor(int rounds)
{
    if (rounds == 40)
        return 1.0;
    if (rounds == 60)
        return 2.0 / 3.0;
    return 0.5;
}

// The settings of one match as "match.ini" holds them in its section "Format", with the values a match
// has where the file says nothing. The main window holds them as its own members (through OpenMatch),
// read once when a match opens; every command is handed them as one value.
struct MatchSettings {
    bool LocalMatch = true;
    bool StateMatch = false;
    bool RegionalMatch = false;
    bool InternationalMatch = false;
    QString HomeState = QStringLiteral(" ");
    bool HasBB = false;
    bool HasSB = false;
    bool HasFP = false;
    bool HasAP = false;
    bool Combine = false;
    bool HighScoreAwards = false;
    int Rounds = 40;
    int SecondPlaceMin = 0;
    int ThirdPlaceMin = 0;
    int AwardPlaces = 0;
    QDate CurrentMatchDate;
    // The text of a "Date" that read as no date (the date then is today's).
    QString unreadableDate;
    // A key whose text is none of its values (a "Rounds", "Second", "Third" or "Awards" out of range, a
    // logical that is neither "True" nor "False"): the key, its text, what it may be, and what is used
    // instead.
    struct RefusedValue {
        QString key, text, allowed, used;
    };
    QList<RefusedValue> refusedValues;

    // While no match is open: no level, no discipline, no home state, no rounds, no date.
    static MatchSettings noMatch()
    {
        MatchSettings s;
        s.LocalMatch = false;
        s.HomeState.clear();
        s.Rounds = 0;
        return s;
    }

    double roundsFactor() const { return roundsFactorFor(Rounds); }

    MatchLevel level() const
    {
        return InternationalMatch ? MatchLevel::International
               : RegionalMatch    ? MatchLevel::Regional
               : StateMatch       ? MatchLevel::State
                                  : MatchLevel::Local;
    }
    // Sets the one level flag of the given level and clears the others.
    void setLevel(MatchLevel level)
    {
        LocalMatch = level == MatchLevel::Local;
        StateMatch = level == MatchLevel::State;
        RegionalMatch = level == MatchLevel::Regional;
        InternationalMatch = level == MatchLevel::International;
    }
};

// The open match as the result work reads it: its settings, and beside them what does not come from
// "match.ini": whether the cards hold a non-sanctioned event, and the club's names of the events N1 to N4.
struct OpenMatch : MatchSettings {
    bool HasNSCards = false;
    std::array<QString, 4> NSNames; // the display names of the events N1 to N4

    // While no match is open: the settings of MatchSettings::noMatch(), no NS cards, no NS names.
    static OpenMatch noMatch()
    {
        OpenMatch m;
        static_cast<MatchSettings&>(m) = MatchSettings::noMatch();
        return m;
    }
};

// The club and its match director, as the club settings file holds them and the recap shows them.
struct ClubDetails {
    QString ClubName, ClubCity, ClubState;
    QString DirectorName, DirectorAddress, DirectorCity, DirectorState, DirectorZip, DirectorNumber;
    QString DirectorDayAC, DirectorDayPhone, DirectorEveAC, DirectorEvePhone, DirectorEMail;
    bool operator==(const ClubDetails&) const = default;
};
