// The slot book's work without its window: its sorts and status text, the row colours, the slot walks,
// the slot editor's checks, and clearing a slot with its registration.
#include "RegistrationFixture.h"

#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "registration/SlotColors.h"
#include "registration/work/SlotBook.h"
#include "support/FileLockPeer.h"
#include "support/QStringPrint.h"

#include <sqlite3.h>

using namespace regtest;
using slotbook::Sort;

namespace {

// Fixture for tests that need rows in the book. They are written through the module's Relays
// table, while sorts, counts and colours read them back through a query of their own on Database2,
// built from slotbook::bookSql. The lookup and clearing tests work on the Relays table itself.
class SlotBook : public RegistrationTest {
protected:
    // The defaults give a free slot: an empty number is what the tests take for unbooked. Relay
    // and position go in as text because addRow is handed field and value pairs.
    void slot(const char* date, const char* kind, int relay, int position, const char* number = "",
              const char* time = "08:30", const char* last = "")
    {
        addRow(*module().Relays, {{"Date", date}, {"Kind", kind}, {"Relay", QString::number(relay)},
                                  {"Position", QString::number(position)}, {"TROVAnumber", number},
                                  {"Time", time}, {"LastName", last}});
    }
    // Runs the SQL of the sort and collects one field from each row, so a test compares the whole
    // sequence at once. The where text goes into the SQL as it stands, so it brings its own
    // blanks: the default is one blank, a filter reads " where Kind = 'BB' ".
    QStringList order(Sort sort, const char* field = "Date", const QString& where = " ")
    {
        db::Query book(module().Database2);
        book.setSql(slotbook::bookSql(sort, where));
        book.open();
        QStringList out;
        for (book.first(); !book.eof(); book.next())
            out << book.fieldByName(field)->asString();
        return out;
    }
};

TEST_F(SlotBook, SortsListDaysInDayOrder)
{
    // The rows go in with the latest day first and the earliest last, so the stored order cannot
    // pass for a sorted one.
    slot("2004-10-01", "BB", 1, 1, "", "08:30", "Adams");
    slot("2004-09-30", "SB", 2, 1, "7", "09:10", "Baker");
    slot("2004-09-30", "BB", 1, 2, "", "08:30", "Adams");
    slot("2004-05-10", "BB", 1, 1, "", "08:30", "Cole");
    slot("2004-05-09", "HS", 1, 1, "", "08:30", "Cole");
    EXPECT_EQ(order(Sort::Date), QStringList({"2004-05-09", "2004-05-10", "2004-09-30", "2004-09-30", "2004-10-01"}));
    // The two slots of 30 September show the second key: BB at 08:30 comes before SB at 09:10,
    // although SB was stored first.
    EXPECT_EQ(order(Sort::Date, "Kind"), QStringList({"HS", "BB", "BB", "SB", "BB"}));
    EXPECT_EQ(order(Sort::Kind, "Kind"), QStringList({"BB", "BB", "BB", "HS", "SB"}));
    // Within Kind the date decides: the three BB days run from May to October, then HS on 9 May,
    // then SB on 30 September.
    EXPECT_EQ(order(Sort::Kind), QStringList({"2004-05-10", "2004-09-30", "2004-10-01", "2004-05-09", "2004-09-30"}));
    EXPECT_EQ(order(Sort::Name, "LastName"), QStringList({"Adams", "Adams", "Baker", "Cole", "Cole"}));
    // Equal names fall back to the date. Adams was stored with 1 October first, yet 30 September
    // has to lead; Baker's 30 September then follows Adams's 1 October because the name outranks
    // the day.
    EXPECT_EQ(order(Sort::Name), QStringList({"2004-09-30", "2004-10-01", "2004-09-30", "2004-05-09", "2004-05-10"}));
    EXPECT_EQ(order(Sort::Date, "Date", " where Kind = 'BB' "), QStringList({"2004-05-10", "2004-09-30", "2004-10-01"}));
}

TEST(SlotBookTexts, StatusTextAndColourFollowTheFilter)
{
    struct Case {
        Sort sort;
        int rows;
        bool filtered;
        int filled;
        const char* text;
    } cases[] = {
        {Sort::Date, 220, false, 3, "Sorted by Date, Time, Kind, Position    Slots: 220   Filled: 3"},
        {Sort::Name, 5, true, 0, "Sorted by Name, Date, Relay    Slots: 5   (FILTER ON)   Filled: 0"},
        {Sort::Kind, 0, false, 0, "Sorted by Kind, Date, Relay, Position    Slots: 0   Filled: 0"},
    };
    for (const Case& c : cases) {
        // The filter note stands between the number of slots and the filled count, and without a
        // filter the text has no trace of it. No database is needed here, since the counts are
        // passed in.
        EXPECT_EQ(slotbook::statusText(slotbook::sortCaption(c.sort), c.rows, c.filtered, c.filled), c.text);
        EXPECT_EQ(qColorOf(slotbook::statusColor(c.filtered)), c.filtered ? QColor(0, 255, 255) : QColor(255, 255, 0));
    }
    // The numbers after "order by" are column positions in the result of "select *". The sort
    // therefore hangs on the column order of the relays table: a column put in before these would
    // change what the book is sorted by.
    EXPECT_EQ(slotbook::bookSql(Sort::Date, " "), "select * from relays  order by 21 ASC, 20 ASC, 15 ASC, 19 ASC;");
}

TEST_F(SlotBook, CountsTheFilledRowsShownAndKeepsTheCursor)
{
    slot("2004-05-09", "BB", 1, 1, "A1");
    slot("2004-05-09", "BB", 1, 2);
    slot("2004-05-09", "SB", 1, 1, "A2");
    db::Query book(module().Database2);
    book.setSql(slotbook::bookSql(Sort::Date, " "));
    book.open();
    // Moves off the first row, so that a count which walked the rows and stopped at the first or
    // past the last would be caught by the key comparison below.
    book.next();
    const slotbook::SlotKey at = slotbook::keyOf(book);
    EXPECT_EQ(slotbook::countFilled(book), 2);
    EXPECT_EQ(slotbook::keyOf(book), at);
    // With the filter on, one SB row is left and it holds A2, so the count drops from 2 to 1: it
    // covers the rows shown, not the table.
    book.setFilter("Kind = 'SB'");
    book.setFiltered(true);
    EXPECT_EQ(slotbook::countFilled(book), 1);
}

TEST_F(SlotBook, RowColoursBandTheDaysStripeTheRelaysAndShowTheKind)
{
    slot("2004-05-09", "BB", 1, 1);
    slot("2004-05-09", "BB", 2, 1);
    slot("2004-05-10", "FS", 1, 1);
    slot("2004-05-11", "HS", 3, 1);
    slot("2004-05-11", "AP", 4, 1);
    db::Query book(module().Database2);
    book.setSql(slotbook::bookSql(Sort::Date, " "));
    book.open();
    const QColor first(0xEF, 0xEF, 0xFF), second(0xDF, 0xDF, 0xFF), odd(0xB0, 0xF6, 0xB0), even(Qt::white);
    // paintRows gives one entry per row in the order of the query, so the colours depend on the
    // sort as well as on the slots.
    const QList<slotbook::RowPaint> paint = slotbook::paintRows(book);
    ASSERT_EQ(paint.size(), 5);
    // The band changes when the day does, not from row to row: both rows of the 9th share the
    // first colour, the 10th takes the second, and both rows of the 11th are back at the first.
    const QColor dates[] = {first, first, second, first, first};
    // On the 11th the AP slot (relay 4) sorts before the HS slot (relay 3): Kind comes before position.
    const QColor relays[] = {odd, even, odd, even, odd};
    // In row order the kinds are BB, BB, FS, AP, HS. FS has no colour of its own, which shows as
    // an invalid QColor.
    const QColor kinds[] = {QColor(0, 255, 0), QColor(0, 255, 0), QColor(), QColor(0xC0, 0xC0, 0xC0), QColor(0xFF, 0xC6, 0xF0)};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(qColorOf(paint[row].date), dates[row]);
        EXPECT_EQ(qColorOf(paint[row].relay), relays[row]);
        EXPECT_EQ(qColorOf(paint[row].kind), kinds[row]);
    }
    // No row above is SB or FP, so these two colours are asked for directly.
    EXPECT_EQ(qColorOf(slotbook::kindColor("SB")), QColor(255, 255, 0));
    EXPECT_EQ(qColorOf(slotbook::kindColor("FP")), QColor(0, 255, 255));
}

TEST_F(SlotBook, ASlotIsFoundByItsWholeKeyAndClearedWithItsOnlyRegistration)
{
    // The first two slots agree in date, relay, position and number and differ in Kind alone; the
    // third differs from the second in its date. A lookup that left out either part of the key
    // would land on the wrong row.
    slot("2004-05-09", "BB", 3, 5, "A1");
    slot("2004-05-09", "SB", 3, 5, "A1");
    slot("2004-05-10", "SB", 3, 5);
    addRow(*module().Registered, {{"TROVAnumber", "A1"}});
    db::Table& relays = *module().Relays;
    db::Table& registered = *module().Registered;
    // This key joins the date of the third slot with the Kind of the first. Each part exists, but
    // no slot has them together, so the lookup fails and leaves the table at its end.
    EXPECT_FALSE(slotbook::locateSlot(relays, {"2004-05-10", "BB", 3, 5}));
    EXPECT_TRUE(relays.eof());
    ASSERT_TRUE(slotbook::locateSlot(relays, {"2004-05-09", "SB", 3, 5}));
    relays.edit();
    relays.fieldByName("Notes")->setAsString("keep");
    relays.post();
    // clearSlot takes no key: it works on the row under the cursor, so a successful locateSlot has
    // to come first. The row itself stays, with its number emptied and its notes kept.
    slotbook::clearSlot(relays);
    EXPECT_FALSE(slotbook::dropRegistrationIfUnbooked(relays, registered, "A1")); // the BB slot holds A1
    // The slot is found again by its key, so the checks do not depend on where the search for A1
    // left the cursor.
    ASSERT_TRUE(slotbook::locateSlot(relays, {"2004-05-09", "SB", 3, 5}));
    EXPECT_EQ(relays.fieldByName("TROVAnumber")->asString(), "");
    EXPECT_EQ(relays.fieldByName("Notes")->asString(), "keep");
    ASSERT_TRUE(slotbook::locateSlot(relays, {"2004-05-09", "BB", 3, 5}));
    EXPECT_EQ(relays.fieldByName("TROVAnumber")->asString(), "A1");
    slotbook::clearSlot(relays);
    // With the BB slot cleared too, no slot holds A1 any more. Now the registration goes, and the
    // answer turns to true.
    EXPECT_TRUE(slotbook::dropRegistrationIfUnbooked(relays, registered, "A1"));
    EXPECT_EQ(rowCount(registered), 0);
}

// The slot table was read before another workstation wrote the file: the walk to a slot and the check for
// a booked number answer for the file as it is now.
class SlotBookBetweenWorkstations : public SlotBook {
protected:
    // The table is opened here, ahead of the other workstation's writes, so that what it has read
    // can be older than the file.
    void SetUp() override
    {
        SlotBook::SetUp();
        relays().open();
    }
    db::Table& relays() { return *module().Relays; }
    // Empties the slot table and fills it again with three slots, read by the open table.
    void freshSlots()
    {
        // Each case may have changed, added or removed slots, so the next one starts from an empty
        // table.
        relays().emptyTable();
        slot("2004-05-09", "BB", 3, 5, "A1");
        slot("2004-05-09", "SB", 3, 5);
        slot("2004-05-10", "SB", 1, 1);
        // The refresh fixes what the open table knows. It has to come before the case's SQL, or
        // the table would not be behind the file.
        relays().refresh();
    }
    QString relaysFile() { return module().Database2->resolve("Relays.db"); }
    void otherWorkstation(const char* sql)
    {
        // An empty text means that the other workstation writes nothing. The ASSERT inside ends
        // just this helper, not the test that called it.
        if (*sql) {
            ASSERT_TRUE(testsupport::FileLockPeer::execute(relaysFile(), sql));
        }
    }
    // The numbers of the file's slots whose notes are the text, read through a connection of its own.
    QStringList numbersNoted(const char* notes)
    {
        // A separate connection shows what has reached the file, whatever the open table still
        // holds in memory.
        sqlite3* raw = nullptr;
        sqlite3_open(relaysFile().toUtf8().constData(), &raw);
        sqlite3_stmt* select = nullptr;
        // coalesce turns a null number into empty text, so a free slot compares equal to ""
        // whichever way it is stored.
        sqlite3_prepare_v2(raw, "SELECT coalesce(TROVAnumber, '') FROM records WHERE Notes = ?", -1, &select, nullptr);
        // SQLITE_STATIC tells SQLite not to copy the text, so notes must stay valid until the
        // statement is finalized.
        sqlite3_bind_text(select, 1, notes, -1, SQLITE_STATIC);
        QStringList numbers;
        while (sqlite3_step(select) == SQLITE_ROW)
            numbers << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(select);
        sqlite3_close(raw);
        return numbers;
    }
};

TEST_F(SlotBookBetweenWorkstations, ASlotIsFoundAsTheFileHoldsItNow)
{
    // The key most cases look for: the second slot of freshSlots, which starts without a number.
    const slotbook::SlotKey sb35{"2004-05-09", "SB", 3, 5};
    struct Case {
        const char* what;
        const char* sql; // the other workstation's write, after the table was read
        slotbook::SlotKey key;
        bool found;
        const char* number; // of the slot found
    } cases[] = {
        {"unchanged", "", sb35, true, ""},
        {"booked there", "UPDATE records SET TROVAnumber = 'Z9' WHERE Kind = 'SB' AND Date = '2004-05-09'", sb35, true, "Z9"},
        {"moved away", "UPDATE records SET Position = 6 WHERE Kind = 'SB' AND Date = '2004-05-09'", sb35, false, ""},
        {"moved there", "UPDATE records SET Relay = 2, Position = 2, TROVAnumber = 'M1' WHERE Date = '2004-05-10'",
         {"2004-05-10", "SB", 2, 2}, true, "M1"},
        {"added", "INSERT INTO records (Date, Kind, Relay, Position, TROVAnumber) VALUES ('2004-05-11', 'BB', 1, 1, 'N1')",
         {"2004-05-11", "BB", 1, 1}, true, "N1"},
        // Two slots of one key: the first in stored order, as a walk over the whole table finds it.
        {"added twice", "INSERT INTO records (Date, Kind, Relay, Position, TROVAnumber) VALUES ('2004-05-09', 'SB', 3, 5, 'D2')",
         sb35, true, ""},
        {"removed", "DELETE FROM records WHERE Kind = 'SB' AND Date = '2004-05-09'", sb35, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order makes the case: the table reads the three slots, the file changes behind it,
        // and then the lookup runs.
        freshSlots();
        otherWorkstation(c.sql);
        ASSERT_EQ(slotbook::locateSlot(relays(), c.key), c.found);
        // A miss leaves the table at its end, so there is no record to compare or edit.
        if (!c.found) {
            EXPECT_TRUE(relays().eof());
            continue;
        }
        EXPECT_EQ(slotbook::keyOf(relays()), c.key);
        EXPECT_EQ(relays().fieldByName("TROVAnumber")->asString(), c.number);
        // The slot found takes an edit: the record under the cursor is the file's.
        relays().edit();
        relays().fieldByName("Notes")->setAsString("seen");
        relays().post();
        // One number in the list means that exactly one row took the note. For "added twice" it is
        // "" and not D2, so the earlier row was edited; for "booked there" it is Z9, so posting
        // the note did not put the old empty number back.
        EXPECT_EQ(numbersNoted("seen"), QStringList{c.number});
    }
}

TEST_F(SlotBookBetweenWorkstations, ARegistrationIsDroppedOnlyWhenNoSlotOfTheFileHoldsItsNumber)
{
    // Gives A1 to the slot of 10 May as well, which freshSlots leaves free. From then on two slots
    // of the file hold the number.
    const char* bookedElsewhere = "UPDATE records SET TROVAnumber = 'A1' WHERE Date = '2004-05-10'";
    struct Case {
        const char* what;
        const char* sqlBefore; // the other workstation's write, after the table was read
        const char* sqlAfter;  // its write while the slot is being cleared (an entry dialog is open that long)
        bool dropped;
    } cases[] = {
        {"no other slot", "", "", true},
        {"booked in another slot", bookedElsewhere, "", false},
        {"booked in another slot while clearing", "", bookedElsewhere, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshSlots();
        db::Table& registered = *module().Registered;
        // A case that keeps its registration opens this table at its end, so it is closed before
        // the next row is added.
        if (registered.active())
            registered.close();
        addRow(registered, {{"TROVAnumber", "A1"}});
        otherWorkstation(c.sqlBefore);
        ASSERT_TRUE(slotbook::locateSlot(relays(), {"2004-05-09", "BB", 3, 5}));
        // This write falls between finding the slot and clearing it. The check for other holders
        // has to see it, although the walk to the slot took place earlier.
        otherWorkstation(c.sqlAfter);
        slotbook::clearSlot(relays());
        EXPECT_EQ(slotbook::dropRegistrationIfUnbooked(relays(), registered, "A1"), c.dropped);
        EXPECT_EQ(rowCount(registered), c.dropped ? 0 : 1);
        // A kept registration is removed here, so the next case again starts with one row and the
        // count of 0 or 1 stays exact.
        if (!c.dropped) {
            registered.open();
            registered.emptyTable();
        }
    }
}

TEST(SlotEditor, RefusesWhatIsNoSlot)
{
    // The cases write dates as month/day/year, so the test sets a US default locale instead of
    // relying on the machine's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Takes the place of the search for another slot: one key is taken, all others are free. Its
    // date is in ISO form, so the case with "5/9/2004" is refused as a duplicate only if
    // slotRefusal turns the typed date into "2004-05-09" before asking.
    const auto takenBB = [](const slotbook::SlotKey& key) {
        return key == slotbook::SlotKey{"2004-05-09", "BB", 1, 1};
    };
    struct Case {
        const char* kind;
        int relay, position;
        const char* date;
        const char* time;
        // Empty means that the slot is accepted. Each refused case has a single thing wrong, so
        // the table does not settle which message wins when there are several.
        const char* refusal;
    } cases[] = {
        {"BB", 2, 1, "5/9/2004", "08:30", ""},
        {"FS", 1, 1, "5/9/2004", "08:30", ""},
        {"N1", 1, 1, "5/9/2004", "08:30", "Kind must be BB, HS, SB, FP, AP or FS."},
        {"BB", 0, 1, "5/9/2004", "08:30", "Relay and position start at 1."},
        {"BB", 1, -2, "5/9/2004", "08:30", "Relay and position start at 1."},
        {"BB", 1, 2, "5/32/2004", "08:30", "That is not a date."},
        {"BB", 1, 2, "5/9/2004", "8:30", "Time must be HH:MM."},
        {"BB", 1, 2, "5/9/2004", "24:00", "Time must be HH:MM."},
        {"BB", 1, 1, "5/9/2004", "08:30", "Another slot has this date, Kind, relay and position."},
        {"SB", 1, 1, "5/9/2004", "08:30", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + QString(" %1 %2 ").arg(c.relay).arg(c.position).toStdString() + c.date + " " + c.time);
        EXPECT_EQ(slotbook::slotRefusal(c.kind, c.relay, c.position, c.date, c.time, takenBB), c.refusal);
    }
    // The default locale belongs to the whole process, so it is set back for the tests that
    // follow. EXPECT failures do not leave the loop early, so this line is still reached.
    QLocale::setDefault(QLocale::c());
}

} // namespace
