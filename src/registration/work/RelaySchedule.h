#pragma once
// The relay schedule of a match as the set-up dialog builds it: per day the firing points and the time
// of one relay of each Kind and the first and last relay starts, turned by calc() into relays with
// start times and slot counts, and by commitSchedule() into the empty slots of "Relays.db".

#include <QString>
#include <QStringList>

#include <array>

namespace db {
class Table;
}

namespace relays {

// The sanctioned Kinds, always in this order.
enum Kind { BB, HS, SB, FP, AP, FS };
inline constexpr int KindCount = 6;
inline constexpr int DayCount = 10;
QString kindCode(int kind);

// What the edits of the set-up dialog take.
struct Limits {
    static constexpr int MaxFiringPoints = 20;
    static constexpr int MinMinutesPerRelay = 10;
    static constexpr int MaxMinutesPerRelay = 240;
    static constexpr int MaxStart = 23 * 60 + 59;
};

// The disciplines of the match: BB brings HS, SB brings FS.
struct MatchKinds {
    bool HasBB = false;
    bool HasSB = false;
    bool HasFP = false;
    bool HasAP = false;
    bool has(int kind) const;
};

struct SetupDay {
    QString DateText;   // the locale's short date with a four-digit year
    int FirstStart = 0; // minutes after midnight; 0 also marks a value taken from an earlier day
    int LastStart = 0;
    int Span = 0; // LastStart - FirstStart, set by calc()
    std::array<int, KindCount> FiringPoints{};
    std::array<int, KindCount> MinutesPerRelay{};
    std::array<int, KindCount> RelayCount{}; // results of calc()
    std::array<int, KindCount> Entries{};
    std::array<QStringList, KindCount> StartTimes; // one per relay, HH:MM
};

// What calc() found: the totals, or the reason it refused the schedule.
struct CalcResult {
    int totalRelays = 0; // over the days, the largest relay count of each day
    int maxEntries = 0;  // every slot of every day and Kind
    QString refusal;     // empty when the schedule can be committed
    bool ok() const { return refusal.isEmpty(); }
};

class RelaySchedule {
public:
    RelaySchedule(); // day 1 08:30 to 15:30 at 20 minutes a relay, the other days empty

    std::array<SetupDay, DayCount> SetupDays;
    int CurrentDay = 1; // 1 to DayCount

    SetupDay& day(int d) { return SetupDays.at(d - 1); }
    const SetupDay& day(int d) const { return SetupDays.at(d - 1); }

    // For days 1 to days: a Kind's firing points still 0 take the value shown (-1 for a Kind whose
    // edit is hidden: nothing is taken), the results are cleared and day 1 takes the match's start date.
    void SpreadFiringPoints(int days, const std::array<int, KindCount>& shownFiringPoints,
                            const QString& startDateText);
    // A day's values that are 0 take those of the nearest earlier day that has one (day 1's when none
    // has), held to the edits' limits and stored; then the day is current.
    const SetupDay& ShowSetupDay(int d);
    // Relays, start times, slot counts and dates of days 1 to days from day 1's date. Refuses a day
    // whose last start is before its first and a schedule without any slot.
    CalcResult Calc(int days, const MatchKinds& kinds);

    // The calendar day after a date text, in the same format; empty when the text is no date.
    static QString NextDayText(const QString& dateText);
    // Start times of count relays, HH:MM (hours past 24 keep counting).
    static QStringList MakeRelayTimes(int firstStart, int minutesPerRelay, int count);
    static QString timeText(int minutes);

    // The slots of days 1 to days as Calc computed them.
    int slotCount(int days) const;
};

// Slots of the table that hold a competitor.
int filledSlotCount(db::Table& relays);

// Replaces every row of the slot table by the empty slots of days 1 to days, day by day, Kind by Kind,
// relay and position counting down, all in one transaction: a failure leaves the old table whole.
// The table is left closed. Returns the number of slots written.
int commitSchedule(db::Table& relays, const RelaySchedule& schedule, int days);

} // namespace relays
