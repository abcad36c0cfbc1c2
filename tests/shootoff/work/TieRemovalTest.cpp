// The removal of the ties the reverse animal count settles, over small classes: the cells come from the
// cards, the shoot-off rows are written as given, and the rows left are read back in stored order.
#include "shootoff/work/TieRemoval.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "results/AwardFixture.h"
#include "support/FileLockPeer.h"

namespace {

using namespace awardtest;

// A shoot-off row: its card's name, Kind, event, class, total and counts; out of state when out.
struct RowSpec {
    const char* name;
    const char* kind;
    const char* event;
    const char* cls;
    int total;
    // Counts left out are 0, so two such rows are equal in them.
    int ram = 0, turkey = 0;
    bool out = false;
};

// One class or event with its cards, the shoot-off rows before the removal and the names left
// after it. The size of kept is also the number the removal has to return.
struct RemovalCase {
    const char* title;
    MatchLevel level;
    // The cards set the totals that rows are measured against. They include shooters without a
    // shoot-off row, whose better scores use up places.
    std::vector<CardSpec> cards;
    std::vector<RowSpec> rows;     // in stored order
    std::vector<std::string> kept; // in stored order
};

// Prepares cards and rows, runs the refresh and the removal, and reads the file again to see which
// rows are left.
class Removal : public AwardFixture {
protected:
    // The same cells are handed to RefreshCategoryScores and then to RemoveAnimalCountTies, so the
    // refresh has to come first.
    shootoff::EventCells high{};
    shootoff::ClassCells top{}, cut{};

    // Appends the rows in the order given, which becomes the stored order the results are compared
    // in. Include is left unset here; the removal has to set it on the rows it keeps.
    void writeRows(const std::vector<RowSpec>& rows)
    {
        db::Table& t = *dm->SOffTable;
        t.open();
        for (const RowSpec& r : rows) {
            t.append();
            t.fieldByName("Shooter")->setAsString(r.name);
            t.fieldByName("Kind")->setAsString(r.kind);
            t.fieldByName("Event")->setAsString(r.event);
            t.fieldByName("Class")->setAsString(r.cls);
            // Derived from the class name, so that the number and the text of a row agree.
            t.fieldByName("ClassNumber")->setAsInteger(dm->ClassToNumber(r.cls));
            t.fieldByName("Total")->setAsFloat(r.total);
            // The flag is turned round: a row marked out is stored with InState false.
            t.fieldByName("InState")->setAsBoolean(!r.out);
            t.fieldByName("Ram")->setAsFloat(r.ram);
            t.fieldByName("Turkey")->setAsFloat(r.turkey);
            t.post();
        }
        // Left closed, so the check that the table is active after the removal tests something the
        // removal did.
        t.close();
    }

    // Returns the names still stored, in stored order, and checks on the way that each row left is
    // marked Include.
    std::vector<std::string> left()
    {
        // A table object of its own reads the file, so a filter or position of the data module's
        // table cannot hide a row.
        db::Table t(dm->Database2, "ShootOff.db");
        t.open();
        std::vector<std::string> out;
        for (t.first(); !t.eof(); t.next()) {
            EXPECT_TRUE(t.fieldByName("Include")->asBoolean()) << t.fieldByName("Shooter")->asString().toStdString();
            out.push_back(t.fieldByName("Shooter")->asString().toStdString());
        }
        return out;
    }

    // Runs every case on a fresh match, with the calls in the order they depend on each other.
    void checkRemovals(const std::vector<RemovalCase>& cases)
    {
        for (const RemovalCase& c : cases) {
            SCOPED_TRACE(c.title);
            start({c.level, true, 1, 1, 3}, c.cards);
            writeRows(c.rows);
            const OpenMatch m = matchOf(c.level);
            // Takes the scores from the cards just written; the removal judges the rows by them.
            shootoff::RefreshCategoryScores(*dm, m, {high, top, cut});
            // The result is the number of rows kept, not of rows removed.
            EXPECT_EQ(shootoff::RemoveAnimalCountTies(*dm, m, {high, top, cut}), int(c.kept.size()));
            EXPECT_EQ(left(), c.kept);
            EXPECT_TRUE(dm->SOffTable->active());
            EXPECT_FALSE(dm->SOffTable->filtered());
        }
    }
};

// A row stays if its tie still has to be shot off. The level matters below the event top: with Ram
// 9 against 10 the same two rows at 38 stay at Regional and go at Local, where the counts settle
// them. A tie at the event's top stays even with different counts.
TEST_F(Removal, TheRowsThatStillDecideATitleOrAnAward)
{
    // T at 40 holds the event's top, so A and B at 38 tie for the top of their class and nothing
    // more.
    const std::vector<CardSpec> belowTop{
        {"T", "BB", "P", "INT", 40}, {"A", "BB", "P", "A", 38}, {"B", "BB", "P", "A", 38}};
    // Three places count. After 40 and 39 one is left: Ram 10 gives it to 38a alone and all the
    // 38s go, but if 38a and 38b are equal both stay. After 40 alone, R takes second by Ram 10,
    // and P and Q, equal at Ram 9, stay for third. A re-entry at 39 must not change that: if it
    // took second, R would be third and P and Q would be gone.
    checkRemovals({
        {"an event-top tie with different counts",
         MatchLevel::Local,
         {{"A", "BB", "P", "AAA", 40}, {"B", "BB", "P", "AA", 40}, {"C", "BB", "P", "A", 30}},
         {{"B", "BB", "P", "AA", 40, 9}, {"A", "BB", "P", "AAA", 40, 10}},
         {"B", "A"}},
        {"a class-top tie below the event top: Regional kept",
         MatchLevel::Regional,
         belowTop,
         {{"B", "BB", "P", "A", 38, 9}, {"A", "BB", "P", "A", 38, 10}},
         {"B", "A"}},
        {"a class-top tie below the event top: Local, counts differing, gone",
         MatchLevel::Local,
         belowTop,
         {{"B", "BB", "P", "A", 38, 9}, {"A", "BB", "P", "A", 38, 10}},
         {}},
        {"a class-top tie below the event top: Local, equal counts, kept",
         MatchLevel::Local,
         belowTop,
         {{"B", "BB", "P", "A", 38, 9, 2}, {"A", "BB", "P", "A", 38, 9, 2}},
         {"B", "A"}},
        {"40, 39, 38a (Ram 10), 38b, 38c (Ram 9, counts differing): all 38s gone",
         MatchLevel::Regional,
         {{"P", "SB", "U", "B", 40},
          {"Q", "SB", "U", "B", 39},
          {"a", "SB", "U", "B", 38},
          {"b", "SB", "U", "B", 38},
          {"c", "SB", "U", "B", 38}},
         {{"c", "SB", "U", "B", 38, 9, 1}, {"b", "SB", "U", "B", 38, 9, 2}, {"a", "SB", "U", "B", 38, 10}},
         {}},
        {"40, 39, 38a = 38b, 38c lower: 38a and 38b kept",
         MatchLevel::Regional,
         {{"P", "SB", "U", "B", 40},
          {"Q", "SB", "U", "B", 39},
          {"a", "SB", "U", "B", 38},
          {"b", "SB", "U", "B", 38},
          {"c", "SB", "U", "B", 38}},
         {{"c", "SB", "U", "B", 38, 9}, {"b", "SB", "U", "B", 38, 10, 3}, {"a", "SB", "U", "B", 38, 10, 3}},
         {"b", "a"}},
        {"40, 38R (Ram 10), 38P = 38Q (Ram 9): P and Q kept",
         MatchLevel::Local,
         {{"T", "AP", "US", "C", 40},
          {"R", "AP", "US", "C", 38},
          {"P", "AP", "US", "C", 38},
          {"Q", "AP", "US", "C", 38}},
         {{"Q", "AP", "US", "C", 38, 9}, {"P", "AP", "US", "C", 38, 9}, {"R", "AP", "US", "C", 38, 10}},
         {"Q", "P"}},
        {"a re-entry above the cut takes no place",
         MatchLevel::Local,
         {{"T", "AP", "US", "C", 40},
          {"X", "AP", "US", "C", 39, "re"},
          {"R", "AP", "US", "C", 38},
          {"P", "AP", "US", "C", 38},
          {"Q", "AP", "US", "C", 38}},
         {{"Q", "AP", "US", "C", 38, 9}, {"P", "AP", "US", "C", 38, 9}, {"R", "AP", "US", "C", 38, 10}},
         {"Q", "P"}},
        {"two equal rows stored apart: kept",
         MatchLevel::Local,
         {{"T", "FP", "P", "A", 40}, {"X", "FP", "P", "B", 30}, {"Z", "FP", "P", "B", 30}, {"Y", "FP", "P", "C", 25}},
         {{"X", "FP", "P", "B", 30, 5}, {"Y", "FP", "P", "C", 25, 5}, {"Z", "FP", "P", "B", 30, 5}},
         {"X", "Z"}},
        {"a Regional class-top row with InState false: kept",
         MatchLevel::Regional,
         {{"T", "HS", "UHS", "AAA", 40}, {"A", "HS", "UHS", "B", 36, "out"}, {"B", "HS", "UHS", "B", 36, "out"}},
         {{"B", "HS", "UHS", "B", 36, 4, 0, true}, {"A", "HS", "UHS", "B", 36, 5, 0, true}},
         {"B", "A"}},
        {"State match: equal counts in the two residencies are no tie",
         MatchLevel::State,
         {{"T", "BB", "S", "A", 40},
          {"U", "BB", "S", "A", 40, "out"},
          {"V", "BB", "S", "A", 39},
          {"W", "BB", "S", "A", 39, "out"},
          {"A", "BB", "S", "A", 30},
          {"B", "BB", "S", "A", 30, "out"}},
         {{"B", "BB", "S", "A", 30, 4, 0, true}, {"A", "BB", "S", "A", 30, 4}},
         {}},
        {"NS rows kept; SB PA kept only by equal counts; AP R at its event's top kept",
         MatchLevel::Local,
         {{"N", "N1", "", "", 20},
          {"M", "N1", "", "", 18},
          {"r", "SB", "PA", "A", 30},
          {"s", "SB", "PA", "A", 30},
          {"t", "SB", "PA", "A", 30},
          {"a", "AP", "R", "A", 30},
          {"b", "AP", "R", "A", 30}},
         {{"N", "N1", "", "", 20},
          {"M", "N1", "", "", 18},
          {"r", "SB", "PA", "A", 30, 3},
          {"s", "SB", "PA", "A", 30, 3},
          {"t", "SB", "PA", "A", 30, 4},
          {"a", "AP", "R", "A", 30, 3},
          {"b", "AP", "R", "A", 30, 4}},
         {"N", "M", "r", "s", "a", "b"}},
        {"an empty table", MatchLevel::Local, {{"A", "BB", "P", "A", 40}}, {}, {}},
    });
}

// If the file is locked by another process, the removal must throw and leave both the rows and
// their marks alone.
TEST_F(Removal, AFailedWriteLeavesTheTableAsItWas)
{
    start({MatchLevel::Local, true, 1, 1, 3},
          {{"T", "BB", "P", "A", 40}, {"A", "BB", "P", "B", 30}, {"B", "BB", "P", "B", 30}});
    // A and B differ in Ram below T's 40, which a Local removal would settle by deleting them, so
    // there is something to write.
    writeRows({{"B", "BB", "P", "B", 30, 1}, {"A", "BB", "P", "B", 30, 2}, {"T", "BB", "P", "A", 40}});
    const OpenMatch m = matchOf(MatchLevel::Local);
    // Done before the lock is taken, so that the failure comes from the removal.
    shootoff::RefreshCategoryScores(*dm, m, {high, top, cut});
    // The timeout is shared by the whole program, so it is kept here and put back below for the
    // tests that follow.
    const int timeout = db::busyTimeout();
    // A short wait lets the locked write fail soon instead of holding up the test.
    db::setBusyTimeout(100);
    {
        // Holds the file until the end of this block, so the lock is gone when the table is read
        // below.
        testsupport::FileLockPeer peer(dm->Database2->resolve("ShootOff.db"));
        // Without the lock the removal would succeed and the test would prove nothing.
        ASSERT_TRUE(peer.holding());
        EXPECT_THROW(shootoff::RemoveAnimalCountTies(*dm, m, {high, top, cut}), db::Error);
    }
    db::setBusyTimeout(timeout);
    db::Table t(dm->Database2, "ShootOff.db");
    t.open();
    EXPECT_EQ(t.recordCount(), 3);
    // The rows were written without Include, so a mark found here would be the trace of a
    // half-finished removal.
    for (t.first(); !t.eof(); t.next())
        EXPECT_FALSE(t.fieldByName("Include")->asBoolean());
}

} // namespace
