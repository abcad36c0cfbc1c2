// "Counts" of the slot book: the one-page count of slots per Kind, event and class, and the Iron Man count.
#include "SlotBookFixture.h"

#include "platform/db/Query.h"
#include "platform/report/ReportPrinter.h"
#include "registration/TrophyCountRep.h"
#include "registration/work/SlotBook.h"
#include "support/QStringPrint.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace regtest;

namespace {

// The page read back: "Kind event class" → count, and "Iron Man".
using PageCounts = std::map<QString, int>;

// Turns the text of the page into a map, one line at a time. The Kind is printed on the first line
// of its block, so it is remembered for the event lines below it: "BB", "P", "INT", "0", "AAA",
// "2" gives "BB P INT" = 0 and "BB P AAA" = 2.
PageCounts readCounts(const report::PageModel& model)
{
    EXPECT_EQ(model.pageCount(), 1);
    PageCounts out;
    QString kind;
    const QStringList kinds{"BB", "SB", "AP", "HS", "FS", "FP"};
    for (const auto& line : report::textLines(model.page(0))) {
        QStringList texts;
        for (const report::TextItem* t : line)
            texts << t->text;
        if (texts.value(0) == "Discipline Count Summary")
            continue;
        if (texts.value(0) == "Iron Man") {
            out["Iron Man"] = texts.value(1).toInt();
            continue;
        }
        int at = 0;
        // Only a line that starts with a Kind moves past it; on the others the first text is
        // already the event.
        if (kinds.contains(texts.value(0)))
            kind = texts.value(at++);
        const QString event = texts.value(at++);
        // After the event come pairs of class and count. The condition asks for a complete pair,
        // so a single text at the end is not read as one.
        for (; at + 1 < texts.size(); at += 2) {
            bool ok = false;
            const int n = texts.value(at + 1).toInt(&ok);
            EXPECT_TRUE(ok) << texts.join(' ').toStdString();
            out[kind + ' ' + event + ' ' + texts.value(at)] = n;
        }
    }
    return out;
}

// Every count of the page, all 0 but the given ones.
PageCounts expectedCounts(std::map<QString, int> booked, int ironMan)
{
    // Kind: the events with the number of classes counted.
    const std::pair<const char*, std::vector<std::pair<const char*, int>>> rows[] = {
        {"BB", {{"P", 6}, {"R", 6}, {"S", 5}, {"U", 6}, {"US", 5}, {"UAS", 3}}},
        {"SB", {{"P", 6}, {"R", 6}, {"S", 5}, {"U", 6}, {"US", 5}, {"UAS", 3}}},
        {"AP", {{"P", 6}, {"R", 6}, {"S", 5}, {"U", 6}, {"US", 5}, {"USIS", 5}, {"UAS", 3}}},
        {"HS", {{"U", 6}, {"UAS", 3}}},
        {"FS", {{"U", 6}, {"UAS", 3}}},
        {"FP", {{"P", 5}, {"PAS", 5}}},
    };
    // An event with n classes counts the first n of these: 6 takes them all, 5 stops at B and 3
    // stops at AA.
    const QStringList classes{"INT", "AAA", "AA", "A", "B", "C"};
    PageCounts out;
    for (const auto& [kind, events] : rows)
        for (const auto& [event, n] : events)
            for (int c = 0; c < n; ++c) {
                const QString key = QString("%1 %2 %3").arg(kind, event, classes[c]);
                // A key is crossed off once it is used. The map was passed by value, so the
                // caller's stays whole.
                out[key] = booked.count(key) ? booked[key] : 0;
                booked.erase(key);
            }
    // What is left names a count the page does not have, which would be a mistake in the test
    // itself. The text after << is evaluated only on failure, so begin() is not read from an empty
    // map.
    EXPECT_TRUE(booked.empty()) << "not a count of the page: " << booked.begin()->first.toStdString();
    out["Iron Man"] = ironMan;
    return out;
}

class Counts : public SlotBookTest {
protected:
    // Presses "Counts" and reads the page it previews.
    PageCounts press()
    {
        // The recorder must exist before the handler runs, as it is what catches the preview.
        report::PreviewRecorder previews;
        book->BitBtn8Click();
        EXPECT_EQ(previews.previews.size(), 1u);
        // EXPECT goes on after a failure, and ASSERT cannot be used in a function that returns a
        // value. The early return keeps the lines below from reading an empty list.
        if (previews.previews.empty())
            return {};
        EXPECT_EQ(previews.previews[0].title, "Discipline Count Summary");
        return readCounts(previews.previews[0].pages);
    }
};

TEST_F(Counts, NoBookingsCountsZeroEverywhereAndThePageStillPrints)
{
    setSlots({{"2004-05-14", "BB", 1, 1}, {"2004-05-14", "SB", 1, 1}});
    openBook();
    const PageCounts page = press();
    // BB and SB have 31 counts each, AP 36, HS and FS 9 each and FP 10. That makes 126, and Iron
    // Man is the 127th.
    EXPECT_EQ(page.size(), 127u);
    EXPECT_EQ(page, expectedCounts({}, 0));
}

TEST_F(Counts, CountsBookedSlotsByKindEventAndClassExactly)
{
    setSlots({
        {"2004-05-14", "HS", 1, 1, "10", "Ames", "A", "U", "C"},
        {"2004-05-14", "BB", 1, 2, "11", "Bell", "B", "USIS", "INT"}, // no such row for Big Bore
        {"2004-05-14", "BB", 1, 3, "12", "Cole", "C", "P", "UNC"},    // no such class
        {"2004-05-14", "BB", 1, 4},                                   // free
        {"2004-05-15", "BB", 2, 1, "13", "Dunn", "D", "P", "A"},
        {"2004-05-15", "BB", 2, 2, "13", "Dunn", "D", "P", "A"},      // the same booking twice counts twice
        {"2004-05-15", "FS", 2, 1, "14", "Eads", "E", "UAS", "AA"},
        {"2004-05-15", "AP", 2, 1, "15", "Fay", "F", "USIS", "B"},
        {"2004-05-15", "FP", 2, 1, "16", "Gil", "G", "PAS", "C"},     // Field Pistol counts INT to B only
        {"2004-05-15", "SB", 2, 1, "17", "Hay", "H", "p", "A"},       // events compare exactly
    });
    openBook();
    // Ten slots, nine of them booked, five counted. The booking made twice gives the 2, and the
    // four without a matching row or class appear nowhere: expectedCounts puts 0 in all other
    // places, so one counted under a neighbouring event or class would show.
    EXPECT_EQ(press(), expectedCounts({{"HS U C", 1}, {"BB P A", 2}, {"FS UAS AA", 1}, {"AP USIS B", 1}}, 0));
}

TEST_F(Counts, IronManNeedsEachOfTheEightBigAndSmallBoreSlotsExactlyOnce)
{
    // Competitor 100's slots: Kind and event, one per entry.
    using Set = std::vector<std::pair<const char*, const char*>>;
    // Four events in each of two kinds.
    const Set full = {{"BB", "S"}, {"BB", "P"}, {"BB", "R"}, {"BB", "U"},
                      {"SB", "S"}, {"SB", "P"}, {"SB", "R"}, {"SB", "U"}};
    auto with = [&](Set extra) {
        Set s = full;
        s.insert(s.end(), extra.begin(), extra.end());
        return s;
    };
    auto without = [&](const char* kind, const char* event) {
        Set s;
        // The texts are compared as QString, since != on two char pointers would compare
        // addresses.
        for (const auto& e : full)
            if (QString(e.first) != kind || QString(e.second) != event)
                s.push_back(e);
        return s;
    };
    struct Case {
        const char* name;
        Set booked;
        // Eight slots are not enough by themselves: BB P, P, S, U with a full SB half is also
        // eight, but BB R is missing. Slots outside the set, such as BB US or the AP ones, do no
        // harm, while a second BB P spoils it.
        int ironMan;
    } cases[] = {
        {"the full set", full, 1},
        {"plus BB US", with({{"BB", "US"}}), 1},
        {"plus a second BB P", with({{"BB", "P"}}), 0},
        {"SB U missing", without("SB", "U"), 0},
        {"BB P, P, S, U with SB P, R, S, U",
         {{"BB", "P"}, {"BB", "P"}, {"BB", "S"}, {"BB", "U"}, {"SB", "P"}, {"SB", "R"}, {"SB", "S"}, {"SB", "U"}}, 0},
        {"BB U stored as u", [&] { Set s = without("BB", "U"); s.push_back({"BB", "u"}); return s; }(), 0},
        {"plus AP S, P, R, U", with({{"AP", "S"}, {"AP", "P"}, {"AP", "R"}, {"AP", "U"}}), 1},
    };
    bool opened = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Slot> list;
        // Each entry gets a relay of its own, so an event booked twice makes two slots with
        // different keys.
        int relay = 0;
        for (const auto& [kind, event] : c.booked)
            list.push_back({"2004-05-14", kind, ++relay, 1, "100", "Iron", "Ike", event, "A"});
        // A second competitor with only part of the set never counts.
        list.push_back({"2004-05-15", "BB", 1, 1, "200", "Half", "Hal", "S", "A"});
        list.push_back({"2004-05-15", "SB", 1, 1, "200", "Half", "Hal", "S", "A"});
        setSlots(list);
        // The book opens once, after the first slots are stored. Later cases replace the slots
        // under the open book, so each press has to count what is there at that moment.
        if (!opened)
            openBook();
        opened = true;
        EXPECT_EQ(press()["Iron Man"], c.ironMan);
    }
}

TEST_F(Counts, PressedTwiceGivesTheSamePageAndLeavesTheBookInDateOrder)
{
    setSlots({{"2004-05-15", "BB", 2, 1, "13", "Dunn", "D", "P", "A"},
              {"2004-05-14", "BB", 1, 1, "12", "Cole", "C", "R", "B"},
              {"2004-05-14", "SB", 1, 1}});
    openBook();
    db::Query& sortQ = *module().SortQ;
    // The module's query is not the book's own, so its text is kept to show that counting leaves
    // it unchanged.
    const QString sortQSql = sortQ.sql();
    book->BitBtn5Click(); // the Name sort, which the counts replace by the Date sort
    const PageCounts first = press();
    EXPECT_EQ(first, expectedCounts({{"BB P A", 1}, {"BB R B", 1}}, 0));
    // The second press would differ if the first left a filter, a changed sort or old counts
    // behind.
    EXPECT_EQ(press(), first);
    EXPECT_EQ(book->RegQry->sql(), slotbook::bookSql(slotbook::Sort::Date, " "));
    EXPECT_TRUE(book->RegQry->active());
    // By date the first row is the BB slot of 14 May, Cole's number 12, although Dunn's slot was
    // stored before it. This shows the cursor at the top of the sorted book.
    EXPECT_EQ(book->RegQry->fieldByName("TROVAnumber")->asString(), "12");
    EXPECT_TRUE(module().Relays->active());
    EXPECT_FALSE(module().Relays->filtered());
    EXPECT_TRUE(module().Relays->filter().isEmpty());
    // All three slots, the free one included, so no part of the table is hidden after the
    // counting.
    EXPECT_EQ(module().Relays->recordCount(), 3);
    EXPECT_FALSE(sortQ.active());
    EXPECT_EQ(sortQ.sql(), sortQSql);
    EXPECT_TRUE(book->BitBtn8->isEnabled());
}

TEST_F(Counts, AnErrorIsShownAndLeavesTheBookUsable)
{
    setSlots({{"2004-05-14", "BB", 1, 1, "12", "Cole", "C", "R", "B"}, {"2004-05-14", "SB", 1, 1}});
    openBook();
    db::Query& sortQ = *module().SortQ;
    const QString sortQSql = sortQ.sql();
    book->BitBtn7Click();
    {
        // The error is thrown when the page is handed over for preview, so the state checked below
        // is what the handler leaves after a failure at that stage.
        report::setPreviewHost([](const QString&, const report::PageModel&) { throw db::Error("The preview failed."); });
        script.expectMessage("The preview failed.");
        book->BitBtn8->click(); // through the button, as the user runs it, to the error box
        // The failing host is removed at once, so that the press at the end can show its page.
        report::setPreviewHost({});
    }
    script.verify();
    EXPECT_TRUE(book->BitBtn8->isEnabled());
    // No override cursor may remain, or the application would keep showing it after the error box
    // is closed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(book->RegQry->active());
    EXPECT_EQ(book->RegQry->recordCount(), 2);
    EXPECT_TRUE(module().Relays->active());
    EXPECT_FALSE(module().Relays->filtered());
    EXPECT_TRUE(module().Relays->filter().isEmpty());
    // The same end state as after a successful count: the module's query closed with its old text,
    // and Relays open without a filter.
    EXPECT_FALSE(sortQ.active());
    EXPECT_EQ(sortQ.sql(), sortQSql);
    // The book goes on: the status follows the rows, and the counts run again.
    EXPECT_TRUE(book->Panel4->text().contains("Slots: 2"));
    EXPECT_EQ(press(), expectedCounts({{"BB R B", 1}}, 0));
}

} // namespace
