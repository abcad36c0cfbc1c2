/*
 * Turns per-day set-up values into relays, start times and slot counts, then writes these as empty
 * rows of a slot table. Calc first has ShowSetupDay fill the gaps of each day in use from earlier
 * days, then derives counts, times and dates into the same SetupDay objects. slotCount and
 * commitSchedule only read those stored results, so Calc has to succeed before either is of use.
 * Days are numbered from 1, and a day number outside 1 to DayCount makes the array access throw.
 */
#include "registration/work/RelaySchedule.h"

#include "data/DateText.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace relays {

QString kindCode(int kind)
{
    // In the order of the Kind enum, which serves as the index; kind must lie in 0 to KindCount -
    // 1, as nothing checks it here. commitSchedule stores these codes in the table.
    static const char* const codes[KindCount] = {"BB", "HS", "SB", "FP", "AP", "FS"};
    return QString::fromLatin1(codes[kind]);
}

bool MatchKinds::has(int kind) const
{
    switch (kind) {
    case BB:
    case HS: return HasBB;
    case SB:
    case FS: return HasSB;
    case FP: return HasFP;
    case AP: return HasAP;
    default: return false;
    }
}

RelaySchedule::RelaySchedule()
{
    // Day 1 needs real values because the other days fall back on it: 510 to 930 minutes, a span
    // of 420.
    SetupDay& first = day(1);
    first.FirstStart = 8 * 60 + 30;
    first.LastStart = 15 * 60 + 30;
    first.Span = first.LastStart - first.FirstStart;
    first.MinutesPerRelay.fill(20);
}

void RelaySchedule::SpreadFiringPoints(int days, const std::array<int, KindCount>& shownFiringPoints,
                                       const QString& startDateText)
{
    for (int d = 1; d <= days; ++d) {
        SetupDay& setup = day(d);
        for (int k = 0; k < KindCount; ++k) {
            // Only a 0 is replaced, so firing points already set for a day survive another call.
            if (shownFiringPoints[k] >= 0 && setup.FiringPoints[k] == 0)
                setup.FiringPoints[k] = shownFiringPoints[k];
            setup.RelayCount[k] = 0;
            setup.Entries[k] = 0;
        }
        setup.DateText.clear();
    }
    day(1).DateText = startDateText;
}

namespace {

// The value a day shows for a field it has not been given: the nearest earlier day's, else day 1's.
template <typename Get>
int inherited(const RelaySchedule& schedule, int d, Get get)
{
    // Day 1 is left to the fallback below, so for day 2 the loop does not run. For day 5 with
    // values on days 1 and 3 only, day 4 is passed over and day 3's is returned.
    for (int earlier = d - 1; earlier >= 2; --earlier)
        if (get(schedule.day(earlier)) != 0)
            return get(schedule.day(earlier));
    return get(schedule.day(1));
}

} // namespace

// The filled values are stored, not just shown: a later change to day 1 no longer reaches a day
// that has already taken its values. Day 1 is returned as it stands, without clamping or a new
// Span.
const SetupDay& RelaySchedule::ShowSetupDay(int d)
{
    CurrentDay = d;
    SetupDay& setup = day(d);
    if (d == 1)
        return setup;
    for (int k = 0; k < KindCount; ++k)
        if (setup.FiringPoints[k] == 0)
            setup.FiringPoints[k] = std::clamp(
                inherited(*this, d, [k](const SetupDay& s) { return s.FiringPoints[k]; }), 0, Limits::MaxFiringPoints);
    if (setup.FirstStart == 0)
        setup.FirstStart = std::clamp(inherited(*this, d, [](const SetupDay& s) { return s.FirstStart; }), 0,
                                      Limits::MaxStart);
    if (setup.LastStart == 0)
        setup.LastStart = std::clamp(inherited(*this, d, [](const SetupDay& s) { return s.LastStart; }), 0,
                                     Limits::MaxStart);
    // The lower limit here is 10, not 0, so a day after the first ends up with a usable relay time
    // even when no earlier day has one.
    for (int k = 0; k < KindCount; ++k)
        if (setup.MinutesPerRelay[k] == 0)
            setup.MinutesPerRelay[k] = std::clamp(
                inherited(*this, d, [k](const SetupDay& s) { return s.MinutesPerRelay[k]; }),
                Limits::MinMinutesPerRelay, Limits::MaxMinutesPerRelay);
    setup.Span = setup.LastStart - setup.FirstStart;
    return setup;
}

CalcResult RelaySchedule::Calc(int days, const MatchKinds& kinds)
{
    // Clears all ten days, not just those in use, so that a shorter match keeps no results from a
    // longer one. Day 1's date stays, being the input.
    for (int d = 1; d <= DayCount; ++d) {
        SetupDay& setup = day(d);
        setup.RelayCount.fill(0);
        setup.Entries.fill(0);
        for (QStringList& times : setup.StartTimes)
            times.clear();
        if (d >= 2)
            setup.DateText.clear();
    }
    for (int d = 1; d <= days; ++d)
        ShowSetupDay(d);
    // ShowSetupDay has moved CurrentDay along to the last day.
    CurrentDay = 1;

    CalcResult result;
    const QDate start = parseDateText(day(1).DateText);
    if (!start.isValid()) {
        result.refusal = QStringLiteral("'%1' is not a valid date.").arg(day(1).DateText);
        return result;
    }
    // Rewritten in the standard short form, from which the following days' dates are derived.
    day(1).DateText = shortDateText(start);
    for (int d = 1; d <= days; ++d) {
        SetupDay& setup = day(d);
        // Needed for day 1 as well, whose Span ShowSetupDay leaves alone. A span of 0 is accepted
        // and gives one relay.
        setup.Span = setup.LastStart - setup.FirstStart;
        if (setup.Span < 0) {
            result.refusal = QStringLiteral("Day %1: the last relay start is before the first.").arg(d);
            return result;
        }
        // Builds on the day before, so the days must be worked through in ascending order.
        if (d >= 2)
            setup.DateText = NextDayText(day(d - 1).DateText);
        int largest = 0;
        for (int k = 0; k < KindCount; ++k) {
            // Keeps the division below from dividing by zero, since day 1's minutes are not
            // clamped.
            const int minutes = std::max(setup.MinutesPerRelay[k], 1);
            // The added 1 is the relay at the first start itself. A span of 420 at 20 minutes
            // gives 22 relays, the last at 15:30; at 50 minutes it gives 9, the last at 15:10.
            setup.RelayCount[k] = kinds.has(k) ? setup.Span / minutes + 1 : 0;
            setup.Entries[k] = setup.FiringPoints[k] * setup.RelayCount[k];
            setup.StartTimes[k] = MakeRelayTimes(setup.FirstStart, minutes, setup.RelayCount[k]);
            largest = std::max(largest, setup.RelayCount[k]);
            result.maxEntries += setup.Entries[k];
        }
        // Relays of different Kinds are not added up: a day with 22 of one and 9 of another counts
        // 22.
        result.totalRelays += largest;
    }
    if (result.maxEntries == 0)
        result.refusal = QStringLiteral("This schedule has no slots.");
    return result;
}

QString RelaySchedule::NextDayText(const QString& dateText)
{
    const QDate date = parseDateText(dateText);
    return date.isValid() ? shortDateText(date.addDays(1)) : QString();
}

// Pads both parts to two digits: 510 gives "08:30", 1500 gives "25:00".
QString RelaySchedule::timeText(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QStringList RelaySchedule::MakeRelayTimes(int firstStart, int minutesPerRelay, int count)
{
    QStringList times;
    times.reserve(count);
    for (int i = 0; i < count; ++i)
        times << timeText(firstStart + i * minutesPerRelay);
    return times;
}

int RelaySchedule::slotCount(int days) const
{
    int total = 0;
    for (int d = 1; d <= days; ++d)
        for (int entries : day(d).Entries)
            total += entries;
    return total;
}

// Leaves the table open or closed as it was found, but an open one is left positioned at its end.
int filledSlotCount(db::Table& relays)
{
    const bool wasOpen = relays.active();
    if (!wasOpen)
        relays.open();
    int filled = 0;
    db::Field* number = relays.fieldByName(QStringLiteral("TROVAnumber"));
    // A number made up only of blanks counts as an empty slot.
    for (relays.first(); !relays.eof(); relays.next())
        if (!number->asString().trimmed().isEmpty())
            ++filled;
    if (!wasOpen)
        relays.close();
    return filled;
}

int commitSchedule(db::Table& relays, const RelaySchedule& schedule, int days)
{
    // Declared before the transaction and so destroyed after it: the table is closed only once the
    // transaction has ended, on an exception too.
    struct Closer {
        db::Table& table;
        ~Closer() { table.close(); }
    } closer{relays};

    db::Transaction transaction(relays.database());
    relays.emptyTable();
    if (!relays.active())
        relays.open();
    db::Field* date = relays.fieldByName(QStringLiteral("Date"));
    db::Field* kind = relays.fieldByName(QStringLiteral("Kind"));
    db::Field* time = relays.fieldByName(QStringLiteral("Time"));
    db::Field* relay = relays.fieldByName(QStringLiteral("Relay"));
    db::Field* position = relays.fieldByName(QStringLiteral("Position"));
    int written = 0;
    for (int d = 1; d <= days; ++d) {
        const SetupDay& setup = schedule.day(d);
        // A first start of 00:00 marks the end of the schedule: that day and the days after it get no slot.
        if (setup.FirstStart == 0)
            break;
        // Stored as ISO text, so that ordering by the column is day order.
        const QString isoDate = parseDateText(setup.DateText).toString(Qt::ISODate);
        for (int k = 0; k < KindCount; ++k) {
            const QString code = kindCode(k);
            // Bounded by the list of times as well, so that at(r - 1) below stays within it.
            const int relayCount = std::min<int>(setup.RelayCount[k], int(setup.StartTimes[k].size()));
            for (int r = relayCount; r >= 1; --r) {
                for (int p = setup.FiringPoints[k]; p >= 1; --p) {
                    relays.append();
                    date->setAsString(isoDate);
                    kind->setAsString(code);
                    time->setAsString(setup.StartTimes[k].at(r - 1));
                    relay->setAsInteger(r);
                    position->setAsInteger(p);
                    relays.post();
                    ++written;
                }
            }
        }
    }
    transaction.commit();
    return written;
}

} // namespace relays
