// The mailing list: its address labels (lines, cuts, three across, the current match's entries, the page
// set-up), Create List's buttons, where the list is opened from, and the menu.
#include "RegistrationFixture.h"

#include "app/Main.h"
#include "data/TableLayouts.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportPrinter.h"
#include "registration/CreateMailLst.h"
#include "registration/EditMaildlg.h"
#include "registration/MailListEditForm.h"
#include "registration/MailListRep.h"
#include "registration/RpageSetup.h"
#include "support/QStringPrint.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <sqlite3.h>

#include <map>

using namespace regtest;

namespace {

using Boxes = std::map<QString, QString>;

// Reads the page set-up dialog into one map keyed by object name, so a test can compare the whole
// offer with a single equality. Each named box must exist in the dialog, as the found pointer is
// used at once.
Boxes shownBoxes(QDialog& d)
{
    Boxes b;
    for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8"})
        b[name] = d.findChild<QLineEdit*>(name)->text();
    // Only the Landscape button is asked; Portrait is what remains when it is not checked.
    b["Orientation"] = d.findChild<QRadioButton*>("Landscape")->isChecked() ? "Landscape" : "Portrait";
    return b;
}

// The offer of a page set-up no report has used yet. In inches: top and bottom margin 0.5, left
// 0.5, right 0.1, paper 11 long and 8.5 wide, no space between columns; Edit7 is the number of
// columns, not a length.
const Boxes MailDesignOffer = {{"Edit1", "0.5"}, {"Edit2", "0.5"}, {"Edit3", "0.5"}, {"Edit4", "0.1"},
                               {"Edit5", "11"},  {"Edit6", "8.5"}, {"Edit7", "3"},   {"Edit8", "0"},
                               {"Orientation", "Portrait"}};

// What the program and its tests share: a main window, a program folder of the test's own, and the
// label page set-up as at the start of a run.
class MailingBase : public testsupport::MainWindowFixture {
protected:
    void SetUp() override
    {
        // Set before the window is made, so that what reads the default locale while it is built
        // sees US English. TearDown puts the C locale back for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        MainWindowFixture::SetUp();
        // The page set-up is a global that keeps the values of the last report, which later tests
        // here rely on. Deleting it makes each test start from the design values; deleting a null
        // pointer does nothing.
        delete RepPageSetup;
    }
    void TearDown() override
    {
        // The report's query is on the window's data module: it goes first.
        delete MailList;
        // Dropped here as well, so that the values a test confirmed do not reach tests outside
        // this class.
        delete RepPageSetup;
        MainWindowFixture::TearDown();
        QLocale::setDefault(QLocale::c());
    }
    // The page set-up is confirmed as offered; offered (when given) receives what it showed.
    void confirmPageSetup(Boxes* offered = nullptr)
    {
        // The answer is queued, not given now: call this before the command that prints. The
        // handler writes through the pointer when the dialog is shown, so the map passed in must
        // outlive that command.
        script.expectModal("RepPageSetup", [offered](QDialog& d) {
            if (offered)
                *offered = shownBoxes(d);
            return int(ui::mrOk);
        });
    }
    // Adds one row through the table's own append and post, so the table's field rules apply to
    // it. The table must be open; values go in as text, and a field the row does not name is not
    // set.
    void addEntry(db::Table& table, const Row& values)
    {
        table.append();
        for (const auto& [field, value] : values)
            table.fieldByName(field)->setAsString(value);
        table.post();
    }

public:
    // The cases of Create List answer its messages through the script.
    using MainWindowFixture::script;
};

// Before any match: Database1 has no folder yet, so the list is the one in "Matches" of the program folder.
class BeforeAnyMatch : public MailingBase {
protected:
    // The list's files are named through the program's own path resolving, and in these tests they
    // lie in the program's "Matches" folder.
    QString listFile(const QString& name = "MailingList.db") const { return db::resolvePath(program.matchesFolder(), name); }
    // Opens the list the way the program does and closes it afterwards, so that the command under
    // test has to open it for itself.
    void fillList(const QList<Row>& entries)
    {
        form->OpenMailingListTable();
        for (const Row& entry : entries)
            addEntry(*module->MailLst, entry);
        module->MailLst->close();
    }
    // Runs the full list's menu handler and returns the pages it would have previewed. The page
    // set-up must have been scripted first. If nothing was previewed, the expectation fails and an
    // empty model is returned, so the vector is not indexed out of range.
    report::PageModel printFullList()
    {
        // Must exist before the click, as it collects the previews made during its lifetime.
        report::PreviewRecorder previews;
        form->MailingList1Click();
        EXPECT_EQ(previews.previews.size(), 1u);
        return previews.previews.empty() ? report::PageModel() : previews.previews[0].pages;
    }
};

// The four entries each bring a case of their own: a suffix too long, a country with a postal
// code, a first name too long, and an entry with neither street nor city. Their last names are in
// alphabetical order, so the label positions checked below follow the order of entry.
TEST_F(BeforeAnyMatch, LabelsHoldFourCutLinesThreeAcrossOnTheDesignPage)
{
    // Five characters more than the thirty that are printed.
    const QString longFirst(35, QChar('F'));
    fillList({{{"TROVAnumber", "1"}, {"LastName", "Smith"}, {"FirstName", "John"}, {"Suffix", "Sr.III"},
               {"Address", "12 Elm St"}, {"City", "Akron"}, {"State", "OH"}, {"Zip", "44301"}},
              {{"TROVAnumber", "2"}, {"LastName", "Tremblay"}, {"FirstName", "Ann"}, {"Address", "3 Rue Main"},
               {"City", "Ottawa"}, {"State", "Ontario"}, {"Zip", "K1A0B1"}, {"Country", "Canada"}},
              {{"TROVAnumber", "3"}, {"LastName", "Upton"}, {"FirstName", longFirst}, {"City", "Erie"}, {"State", "PA"}},
              {{"TROVAnumber", "4"}, {"LastName", "Vance"}, {"FirstName", "Vi"}, {"Zip", "12345"}}});
    Boxes offered;
    confirmPageSetup(&offered);
    const report::PageModel pages = printFullList();
    EXPECT_EQ(offered, MailDesignOffer);
    EXPECT_EQ(pages.title, "Full Mailing List");
    // An assertion, not an expectation, because page 0 is read right after it.
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList texts = pages.pageTexts(0);
    // By last name; the suffix cut to four, the first name to thirty; a country before the postal code.
    for (const QString& line : {QString("John Smith Sr.I"), QString("12 Elm St"), QString("Akron, OH"), QString("44301"),
                                QString("Ann Tremblay "), QString("Canada  K1A0B1"), QString("Ottawa, Ontario"),
                                QString(longFirst.left(30) + " Upton "), QString("Erie, PA"), QString("Vi Vance ")})
        EXPECT_TRUE(texts.contains(line)) << line.toStdString();

    // One under another: the first four at the left edge, a label an inch apart.
    std::map<QString, QPointF> at;
    // Keyed by the printed text, so a text that occurred twice on the page would keep only its
    // last position. The texts looked up below occur once each.
    for (const report::TextItem* item : pages.page(0).textItems())
        at[item->text] = item->rect.topLeft();
    // Positions are in points, 72 to the inch: the left margin of 0.5 in is 36 points.
    EXPECT_DOUBLE_EQ(at["John Smith Sr.I"].x(), 0.5 * 72);
    // The name line starts 0.0625 in below the label's top, so the first label has it at 36 + 4.5
    // = 40.5 points. The lines under it are offset from the same label top.
    EXPECT_DOUBLE_EQ(at["John Smith Sr.I"].y(), 0.5 * 72 + 0.0625 * 72);
    EXPECT_DOUBLE_EQ(at["12 Elm St"].y(), 0.5 * 72 + 0.28125 * 72);
    EXPECT_DOUBLE_EQ(at["Akron, OH"].y(), 0.5 * 72 + 0.5 * 72);
    EXPECT_DOUBLE_EQ(at["44301"].y(), 0.5 * 72 + 0.7083 * 72);
    EXPECT_DOUBLE_EQ(at["Vi Vance "].x(), 0.5 * 72);
    // Vance is the fourth label, so three labels of one inch lie above it: 0.5 + 3 = 3.5 in to its
    // top.
    EXPECT_DOUBLE_EQ(at["Vi Vance "].y(), 3.5 * 72 + 0.0625 * 72);
    // Printing opens the list for itself and has to leave it closed.
    EXPECT_FALSE(module->MailLst->active());
}

// Thirty-one entries are one more than the 3 x 10 labels of a sheet, so the last one has to start
// a second page.
TEST_F(BeforeAnyMatch, ASheetHoldsTenLabelsDownThenThreeAcross)
{
    QList<Row> entries;
    // The number in the last name is padded to two digits, so that sorting by text gives the
    // numeric order: L02 comes before L10, where L2 would come after it.
    for (int i = 1; i <= 31; ++i)
        entries << Row{{"TROVAnumber", QString::number(i)}, {"LastName", QString("L%1").arg(i, 2, 10, QChar('0'))}, {"FirstName", "F"}};
    fillList(entries);
    confirmPageSetup();
    const report::PageModel pages = printFullList();
    ASSERT_EQ(pages.pageCount(), 2);
    std::map<QString, QPointF> at;
    for (const report::TextItem* item : pages.page(0).textItems())
        at[item->text] = item->rect.topLeft();
    // The width between the margins is shared by the three columns: (8.5 - 0.5 - 0.1) / 3 is about
    // 2.633 in, or 189.6 points.
    const double column = (8.5 - 0.5 - 0.1) / 3 * 72;
    // Each row gives a label, its column and its row, both from 0. A column is filled before the
    // next begins, so entry n stands in column (n - 1) / 10 and row (n - 1) % 10: L21 gives column
    // 2, row 0.
    const std::tuple<const char*, double, double> labels[] = {
        {"F L01 ", 0, 0}, {"F L10 ", 0, 9}, {"F L11 ", 1, 0}, {"F L21 ", 2, 0}, {"F L30 ", 2, 9}};
    for (const auto& [name, across, down] : labels) {
        EXPECT_DOUBLE_EQ(at[name].x(), 0.5 * 72 + across * column) << name;
        EXPECT_DOUBLE_EQ(at[name].y(), (0.5 + down + 0.0625) * 72) << name;
    }
    // The 31st entry is the first text of the second page.
    EXPECT_EQ(pages.pageTexts(1).value(0), "F L31 ");
}

// The set-up confirmed for one label report is offered to the next. The score card values are
// narrower and have space between the columns, which the wider mailing labels do not fit.
TEST_F(BeforeAnyMatch, AfterTheScoreCardLabelsTheSheetIsTooWideAndTheUserIsAsked)
{
    // A stand-alone report with the score card labels' page values; it is needed only to leave
    // these values in the shared page set-up.
    report::Report cards;
    cards.page.topMargin = report::inches(0.6);
    cards.page.bottomMargin = report::inches(0.2);
    cards.page.leftMargin = cards.page.rightMargin = report::inches(0.3);
    cards.page.paperWidth = report::inches(8.3);
    cards.page.paper = report::PaperSize::Custom;
    cards.page.columns = 3;
    cards.page.columnSpace = report::inches(0.38);
    confirmPageSetup();
    // The second argument is the label width. Three labels, two spaces and both margins take 3 x
    // 2.3125 + 2 x 0.38 + 0.6 = 8.2975 in, just within 8.3, so no question is scripted for this
    // run.
    labelpage::run(cards, 2.3125);

    Boxes offered;
    confirmPageSetup(&offered);
    // Of the 9.235 in, the margins take 0.6 and the two spaces 0.76; the remaining 7.875 make
    // 2.625 for each of the three labels. On the design page the same labels need 0.5 + 0.1 +
    // 7.875 = 8.475 in, which is why the other tests see no question.
    script.expectMessage(ui::mtWarning, "The labels need 9.235 in across; the page is 8.3 in wide. Print anyway?", ui::mrYes);
    const report::PageModel pages = printFullList();
    // These three differ from the design offer, so they show that the values came from the report
    // before.
    EXPECT_EQ(offered["Edit1"], "0.6");
    EXPECT_EQ(offered["Edit6"], "8.3");
    EXPECT_EQ(offered["Edit8"], "0.38");
    // Yes prints in spite of the warning. No entries were added, yet a page is still made.
    EXPECT_EQ(pages.pageCount(), 1);
}

// The warning ends the command before the page set-up, so no answer for that dialog is scripted
// here.
TEST_F(BeforeAnyMatch, CurrentMatchWithoutAMatchWarnsAndPrintsNothing)
{
    report::PreviewRecorder previews;
    script.expectMessage(ui::mtWarning, "You need to open a match first.");
    form->CurrentMatch1Click();
    EXPECT_TRUE(previews.previews.empty());
}

TEST_F(BeforeAnyMatch, TheListIsTheProgramFoldersAndAMissingOneComesFromTheTemplate)
{
    // Each removal is asserted, which also proves that the files were there; otherwise their
    // existence after printing would say nothing.
    for (const char* name : {"MailingList.db", "MailingList.px", "MailingList.val"})
        ASSERT_TRUE(QFile::remove(listFile(name)));
    confirmPageSetup();
    const report::PageModel pages = printFullList();
    // Opening the list is what gives Database1 its folder when no match has been opened.
    EXPECT_EQ(module->Database1->folder(), program.matchesFolder());
    for (const char* name : {"MailingList.db", "MailingList.px", "MailingList.val"})
        EXPECT_TRUE(QFileInfo::exists(listFile(name))) << name;
    EXPECT_EQ(pages.pageCount(), 1);
    // A list without entries gives one blank page, not an empty report.
    EXPECT_TRUE(pages.pageTexts(0).isEmpty());
}

// Builds a list file with fewer columns, opens it through the program and expects the current
// columns, the old row and a copy of the old file.
TEST_F(BeforeAnyMatch, AnOlderLayoutIsUpgradedWithItsRows)
{
    for (const char* name : {"MailingList.db", "MailingList.px", "MailingList.val"})
        ASSERT_TRUE(QFile::remove(listFile(name)));
    // The list as an older program wrote it: the first nine columns only.
    db::TableLayout older = layouts::mailingList();
    // Taken from the current layout, so the test depends on its first nine columns staying in
    // place; newer columns have to come after them.
    older.columns = older.columns.mid(0, 9);
    db::createTableFile(listFile(), older);
    sqlite3* db = nullptr;
    // The table file is an SQLite database with its rows in "records", so the old row can be
    // written without the program's table class, which might upgrade the file first.
    ASSERT_EQ(sqlite3_open(listFile().toUtf8().constData(), &db), SQLITE_OK);
    // No columns are named, so SQLite requires exactly as many values as the table has columns:
    // nine, in the order of the layout.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO records VALUES ('7','Old','Timer','1 Main','Kent','OH','44240','555','OH');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the program opens the file, so that this connection cannot stand in the way of
    // the upgrade.
    sqlite3_close(db);
    form->OpenMailingListTable();
    db::Table& list = *module->MailLst;
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.fieldByName("LastName")->asString(), "Old");
    // HomeState is the last of the nine old columns, so its value shows that the row was carried
    // over to its end.
    EXPECT_EQ(list.fieldByName("HomeState")->asString(), "OH");
    // Country is not among the nine columns; the upgrade adds it and leaves it without a value.
    EXPECT_TRUE(list.fieldByName("Country")->isNull());
    list.close();
    // The file in the old layout is kept in the same folder under this name.
    EXPECT_TRUE(QFileInfo::exists(listFile("OldMailFormat.db")));
}

// A list that cannot be read for the moment must not be taken for a missing or older one: either
// would lead to files being created or replaced. So the folder's file names and the list's bytes
// are compared before and after.
TEST_F(BeforeAnyMatch, ALockedListIsAnErrorAndNoFileIsTouched)
{
    const QStringList before = QDir(program.matchesFolder()).entryList(QDir::Files, QDir::Name);
    const QByteArray bytes = [&] {
        QFile f(listFile());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        // Another workstation in the middle of writing it: no one else may read it meanwhile.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(listFile().toUtf8().constData(), &db), SQLITE_OK);
        // The transaction stays open while the program tries to read, and it is never committed,
        // so the inserted row does not count as a change of the file.
        ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE; INSERT INTO records (TROVAnumber, LastName, FirstName) VALUES ('1','A','B');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Shortens the wait for the lock, so the test need not sit through the longer one that is
        // set again after the command.
        db::setBusyTimeout(100);
        script.expectMessage(ui::mtError, "", ui::mrOk, testsupport::TextMatch::Prefix);
        // Run through ui::RunCommand because the failure is expected as an error message, not as
        // an exception that ends the test.
        ui::RunCommand([&] { form->Review1Click(); });
        db::setBusyTimeout(5000);
        // Rolled back and closed before the folder is read again, so that neither the unfinished
        // row nor a journal file of this connection enters the comparison.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QStringList after = QDir(program.matchesFolder()).entryList(QDir::Files, QDir::Name);
    // Lock files may appear when a table is opened; they are not part of the data and are left out
    // of the comparison.
    after.removeIf([](const QString& name) { return name.endsWith(".lck", Qt::CaseInsensitive); });
    EXPECT_EQ(after, before);
    QFile f(listFile());
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), bytes);
    // A failed open must not leave the table half open for the next command.
    EXPECT_FALSE(module->MailLst->active());
}

// With a match open: the registry's folder is the match folder's parent, a data folder of the club's
// own beside the program's "Matches", and the match opened there through File > Open.
class WithAMatch : public MailingBase {
protected:
    // The folders and tables have to be in place before the match is opened. An assertion that
    // fails here ends the set-up, and the test body is not run.
    void SetUp() override
    {
        MailingBase::SetUp();
        ASSERT_TRUE(QDir().mkpath(registryFolder()));
        // The match's own tables go into the match folder. QFile::copy does not overwrite, so a
        // file already there fails the assertion.
        for (const char* name : {"ScoreCard.db", "ScoreCard.val", "AggScores.db", "AggScores.val", "NShooters.db",
                                    "NShooters.px", "NShooters.val", "IMAgg.db", "IMAgg.val", "Relays.db", "Relays.val",
                                    "Registered.db", "Registered.px", "Registered.val"})
            ASSERT_TRUE(QFile::copy(db::resolvePath(program.templateFolder(), name), QDir(matchFolder()).filePath(name)));
        // The competitors and the mailing list go one level up, beside the match folder, because
        // matches of one club share them.
        for (const char* name : {"Shooters.db", "Shooters.px", "Shooters.val", "MailingList.db", "MailingList.px", "MailingList.val"})
            ASSERT_TRUE(QFile::copy(db::resolvePath(program.templateFolder(), name), QDir(registryFolder()).filePath(name)));
        openMatch(matchFolder());
        ASSERT_TRUE(form->MatchIsOpen());
        // The program has to find the registry by itself from the match folder; the tests below
        // rest on this.
        ASSERT_EQ(form->ShootersFolder, registryFolder());
    }
    void TearDown() override
    {
        // Some tests close the match themselves. An open one is closed before the base class takes
        // the window down.
        if (form->MatchIsOpen())
            form->FileCloseItemClick();
        MailingBase::TearDown();
    }
    QString registryFolder() const { return program.path("Club"); }
    // Creates the folder on each call, so it can be used before SetUp has made anything; mkpath
    // also succeeds when the folder exists.
    QString matchFolder() const
    {
        const QString folder = QDir(registryFolder()).filePath("5-6-2004");
        QDir().mkpath(folder);
        return folder;
    }
};

// Prints the entry "Jo Doe" twice, once for the open match and once after closing it. Finding it
// both times shows that the same list was read, as the entry is only in the registry's folder.
TEST_F(WithAMatch, TheListIsTheRegistrysAndStaysSoAfterTheMatchIsClosed)
{
    // The card has the same number as the list entry below, which is what puts the entry on the
    // current match's labels.
    addEntry(*module->ScoreCards, {{"TROVAnumber", "9"}, {"Kind", "BB"}, {"Shooter", "Doe: Jo (9)"}});
    form->OpenMailingListTable();
    addEntry(*module->MailLst, {{"TROVAnumber", "9"}, {"LastName", "Doe"}, {"FirstName", "Jo"}});
    module->MailLst->close();
    // Kept to show that printing leaves the match's database connection as it was.
    const QStringList params = module->Database1->params();
    {
        // The inner block ends this recorder's lifetime before the one for the second print is
        // made.
        report::PreviewRecorder previews;
        confirmPageSetup();
        form->CurrentMatch1Click();
        ASSERT_EQ(previews.previews.size(), 1u);
        EXPECT_EQ(previews.previews[0].title, "Current Match Mail List");
        EXPECT_TRUE(previews.previews[0].pages.pageTexts(0).contains("Jo Doe "));
    }
    EXPECT_EQ(module->Database1->params(), params);
    // The match is still open after the print, so its tables and its second database have to be
    // usable; only the mailing list is closed.
    EXPECT_TRUE(module->ScoreCards->active());
    EXPECT_TRUE(module->Shooters->active());
    EXPECT_TRUE(module->Database2->connected());
    EXPECT_FALSE(module->MailLst->active());

    form->FileCloseItemClick();
    report::PreviewRecorder previews;
    confirmPageSetup();
    form->MailingList1Click();
    // Closing the match must not send the list back to the program's "Matches" folder.
    EXPECT_EQ(module->Database1->folder(), registryFolder());
    ASSERT_EQ(previews.previews.size(), 1u);
    EXPECT_TRUE(previews.previews[0].pages.pageTexts(0).contains("Jo Doe "));
}

// The same carrying over of page values as in the test without a match, but through the real score
// card command, followed by both ways out of the warning: answering No, and entering a page that
// fits.
TEST_F(WithAMatch, AfterTheScoreCardLabelsOfTheMatchTheMailingListIsWarnedOf)
{
    module->Relays->open();
    // Two positions of one relay with the same name: the first has a number, the second has none.
    for (const char* position : {"1", "2"})
        addEntry(*module->Relays, {{"Date", "2004-05-09"}, {"Kind", "BB"}, {"Relay", "1"}, {"Position", position},
                                   {"TROVAnumber", *position == '1' ? "9" : ""}, {"LastName", "Doe"}, {"FirstName", "Jo"}});
    module->Relays->close();
    report::PreviewRecorder previews;
    Boxes first, second;
    confirmPageSetup(&first);
    form->PrintScoreCardLabels2Click();
    confirmPageSetup(&second);
    // No page of the mailing list may be made after this answer; the preview count below still
    // holds only the score card labels.
    script.expectMessage(ui::mtWarning, "The labels need 9.235 in across; the page is 8.3 in wide. Print anyway?", ui::mrNo);
    // No ends the command unprinted; a sheet the labels fit on prints without a question.
    form->MailingList1Click();
    // Checked here, before new answers are queued, so that a dialog or message that did not come
    // is reported for this command.
    script.verify();
    EXPECT_EQ(previews.previews.size(), 1u);
    // With 8.5 in of paper and no space between the columns the labels need 0.3 + 0.3 + 7.875 =
    // 8.475 in, so they fit and no question is scripted.
    script.expectModal("RepPageSetup", [](QDialog& d) {
        d.findChild<QLineEdit*>("Edit6")->setText("8.5");
        d.findChild<QLineEdit*>("Edit8")->setText("0");
        return int(ui::mrOk);
    });
    form->MailingList1Click();
    EXPECT_EQ(first, (Boxes{{"Edit1", "0.6"}, {"Edit2", "0.2"}, {"Edit3", "0.3"}, {"Edit4", "0.3"}, {"Edit5", "11"},
                            {"Edit6", "8.3"}, {"Edit7", "3"}, {"Edit8", "0.38"}, {"Orientation", "Portrait"}}));
    // The mailing list is offered exactly what the score card labels were confirmed with.
    EXPECT_EQ(second, first);
    ASSERT_EQ(previews.previews.size(), 2u);
    // The report is a global that outlives the print, so the page it used can still be read from
    // it.
    EXPECT_DOUBLE_EQ(MailList->page.paperWidth, report::inches(8.5));
}

// An entry belongs to the match when its number is on a card, or when a card's shooter text
// carries its whole name, whatever the case. Each row of the table tries one side of this rule.
TEST_F(WithAMatch, CurrentMatchPrintsTheEntriesACardNames)
{
    // One entry per case, with the card that may name it.
    struct Case {
        // The first four fields make the list entry, the next two the card; printed tells whether
        // the label is expected.
        const char* number;
        const char* last;
        const char* first;
        const char* suffix;
        const char* cardNumber;
        const char* cardShooter;
        bool printed;
    };
    // The shooter text has the form "Last, Suffix: First (number)". In the third row "Lee" is the
    // start of "Leeds" and "Ann" is inside "Joanne", so a plain search for the parts would print
    // it wrongly.
    const Case cases[] = {
        {"101", "Able", "Art", "", "101", "Renamed: Someone (101)", true},     // the number on a card
        {"102", "Smith", "John", "Jr", "N3", "Smith, Jr: John (N3)", true},   // another number, the name
        {"103", "Lee", "Ann", "", "77", "Leeds: Joanne (77)", false},          // the names only inside others
        {"104", "Brown", "Bob", "", "N9", "BROWN: BOB (N9)", true},            // another case
        {"105", "Cray", "Al", "", "N10", "Cray: Alan (N10)", false},           // a longer first name
    };
    form->OpenMailingListTable();
    // All entries and cards are stored before the one print, so each entry is held against every
    // card, not just its own.
    for (const Case& c : cases) {
        addEntry(*module->MailLst, {{"TROVAnumber", c.number}, {"LastName", c.last}, {"FirstName", c.first}, {"Suffix", c.suffix}});
        addEntry(*module->ScoreCards, {{"TROVAnumber", c.cardNumber}, {"Kind", "BB"}, {"Shooter", c.cardShooter}});
    }
    module->MailLst->close();
    report::PreviewRecorder previews;
    confirmPageSetup();
    form->CurrentMatch1Click();
    ASSERT_EQ(previews.previews.size(), 1u);
    const QStringList texts = previews.previews[0].pages.allTexts();
    for (const Case& c : cases) {
        // Built like the label's name line: the space before the suffix stays when there is no
        // suffix, so "Bob Brown " ends in a space.
        const QString line = QString("%1 %2 %3").arg(c.first, c.last, c.suffix);
        EXPECT_EQ(texts.contains(line), c.printed) << line.toStdString();
    }
}

// Create List, through the menu, with the dialog worked through the seam.
class CreateList : public WithAMatch {
protected:
    // Fills the competitor table, which must be open and is open again afterwards. Rows with a
    // first name go through the table; rows without one are written by SQL, because a post would
    // refuse them.
    void registryHolds(const QList<Row>& competitors)
    {
        db::Table& shooters = *module->Shooters;
        for (const Row& c : competitors)
            if (c.count("FirstName"))
                addEntry(shooters, c);
        // Closed while the second connection writes; the reopening at the end lets the program see
        // the rows added behind its back.
        shooters.close();
        // Rows an older import left with an empty first name, which the list refuses.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(module->Database1->resolve("Shooters.db").toUtf8().constData(), &db), SQLITE_OK);
        for (const Row& c : competitors) {
            if (!c.count("FirstName")) {
                ASSERT_EQ(sqlite3_exec(db,
                                       QString("INSERT INTO records (TROVAnumber, LastName, FirstName) VALUES ('%1', '%2', '')")
                                           .arg(c.at("TROVAnumber"), c.at("LastName"))
                                           .toUtf8()
                                           .constData(),
                                       nullptr, nullptr, nullptr),
                          SQLITE_OK);
            }
        }
        sqlite3_close(db);
        shooters.open();
    }
    // The numbers in the table's own order. The list must be open, and it is left standing at its
    // end.
    QStringList listed()
    {
        QStringList numbers;
        db::Table& list = *module->MailLst;
        for (list.first(); !list.eof(); list.next())
            numbers << list.fieldByName("TROVAnumber")->asString();
        return numbers;
    }
    // Runs Create List; work gets the dialog while it is shown.
    void run(const std::function<void(TMailLstCreate&)>& work)
    {
        // The work runs while the dialog is modal, and Done is clicked after it, so a case must
        // not close the dialog itself. The cast relies on this object name belonging to a
        // TMailLstCreate.
        script.expectModal("MailLstCreate", [&](QDialog& shown) {
            auto& dialog = static_cast<TMailLstCreate&>(shown);
            EXPECT_EQ(dialog.windowTitle(), "Create/Review Mail List");
            work(dialog);
            dialog.Button1->click();
            return dialog.result();
        });
        form->CreateList1Click();
        // The dialog closes the list it worked on but leaves the registry's competitors open for
        // the match.
        EXPECT_FALSE(module->MailLst->active());
        EXPECT_TRUE(module->Shooters->active());
    }
};

// The number of the row a data set stands on. Being at the end and at the beginning at once means
// there are no rows, and then no field is read.
QString current(db::DataSet& d)
{
    return d.eof() && d.bof() ? QString() : d.fieldByName("TROVAnumber")->asString();
}

// Each case fills the registry and the list, works the dialog's buttons, and then compares the
// caption and the numbers in the reopened list. The cases share one fixture, so the loop empties
// both tables before each.
TEST_F(CreateList, TheButtonsAsATableOfCases)
{
    const QList<Row> adams = {{{"TROVAnumber", "1"}, {"LastName", "Adams"}, {"FirstName", "Al"}, {"Country", "USA"}},
                              {{"TROVAnumber", "2"}, {"LastName", "Baker"}, {"FirstName", "Bo"}, {"Suffix", "Jr"}},
                              {{"TROVAnumber", "3"}, {"LastName", "Cole"}, {"FirstName", "Cy"}}};
    // listedBefore picks the registry rows that are put on the list before the dialog opens;
    // caption is the list's count as last shown.
    struct Case {
        const char* name;
        QList<Row> registry;
        QStringList listedBefore;
        std::function<void(CreateList&, TMailLstCreate&)> work;
        QStringList listedAfter;
        const char* caption;
    };
    const Case cases[] = {
        {"'>' on an entry already listed adds nothing and moves on", adams, {"1"},
         [](CreateList&, TMailLstCreate& d) {
             EXPECT_EQ(current(*d.ShooterQry), "1");
             // Competitor 1 is listed already: nothing is added and the count stays at 1, but the
             // selection moves on to 2.
             d.Button2->click();
             EXPECT_EQ(current(*d.ShooterQry), "2");
             EXPECT_EQ(d.Panel8->text(), "Mailing List: 1");
             // Competitor 2 is new: the registry side moves on to 3, and the list side stands on
             // the entry just added.
             d.Button2->click();
             EXPECT_EQ(current(*d.ShooterQry), "3");
             EXPECT_EQ(current(*d.MailQry), "2");
         },
         {"1", "2"}, "Mailing List: 2"},
        {"'>>' on an empty registry", {}, {}, [](CreateList&, TMailLstCreate& d) { d.Button4->click(); }, {}, "Mailing List: 0"},
        {"'>>' on a registry fully listed", adams, {"1", "2", "3"}, [](CreateList&, TMailLstCreate& d) { d.Button4->click(); },
         {"1", "2", "3"}, "Mailing List: 3"},
        {"'>>' with two posts refused, one message naming both",
         {adams[0], {{"TROVAnumber", "8"}, {"LastName", "Nofirst"}}, adams[2], {{"TROVAnumber", "9"}, {"LastName", "Zed"}}},
         {},
         [](CreateList& t, TMailLstCreate& d) {
             // Queued from inside the case, right before the click that causes it. Only the first
             // line is matched; the competitors named after it are looked for separately below.
             t.script.expectMessage(ui::mtWarning, "2 competitors could not be added:\n", ui::mrOk, testsupport::TextMatch::Prefix);
             d.Button4->click();
             // The cases before this one expect no message, so index 0 is the message just shown.
             const QString shown = t.script.messages().value(0);
             EXPECT_TRUE(shown.contains(" Nofirst (8): Field 'FirstName' must have a value")) << shown.toStdString();
             EXPECT_TRUE(shown.contains(" Zed (9): Field 'FirstName' must have a value")) << shown.toStdString();
         },
         {"1", "3"}, "Mailing List: 2"},
        {"'<' takes the selected entry off, the next one selected", adams, {"1", "2", "3"},
         [](CreateList&, TMailLstCreate& d) {
             // Goes to the second of three entries. Taking off 2 selects 3, the one after it;
             // taking off 3 leaves nothing after it, so 1 is selected.
             d.MailQry->first();
             d.MailQry->next();
             d.Button3->click();
             EXPECT_EQ(current(*d.MailQry), "3");
             d.Button3->click();
             EXPECT_EQ(current(*d.MailQry), "1"); // the last row was taken: the grid stands on the last
         },
         {"1"}, "Mailing List: 1"},
        {"'<<' answered No", adams, {"1", "2"},
         [](CreateList& t, TMailLstCreate& d) {
             t.script.expectMessage(ui::mtConfirmation, "Remove every entry from the mailing list?", ui::mrNo);
             d.Button5->click();
         },
         {"1", "2"}, "Mailing List: 2"},
        {"'<<' answered Yes", adams, {"1", "2"},
         [](CreateList& t, TMailLstCreate& d) {
             t.script.expectMessage(ui::mtConfirmation, "Remove every entry from the mailing list?", ui::mrYes);
             d.Button5->click();
             // Clearing the list must leave the query open and empty, so that the grid and the
             // count still work.
             EXPECT_TRUE(d.MailQry->active());
             EXPECT_EQ(d.MailQry->recordCount(), 0);
         },
         {}, "Mailing List: 0"},
        {"a refused '>' is reported", {{{"TROVAnumber", "8"}, {"LastName", "Nofirst"}}}, {},
         [](CreateList& t, TMailLstCreate& d) {
             // A single '>' that fails gives an error with the field's message itself, unlike the
             // collected warning of '>>'.
             t.script.expectMessage(ui::mtError, "Field 'FirstName' must have a value", ui::mrOk, testsupport::TextMatch::Prefix);
             d.Button2->click();
         },
         {}, "Mailing List: 0"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, as the line numbers are the same for all cases.
        SCOPED_TRACE(c.name);
        module->Shooters->emptyTable();
        form->OpenMailingListTable();
        module->MailLst->emptyTable();
        registryHolds(c.registry);
        // Listed entries get the first name "X", which fills the required field but differs from
        // the registry's. The first case still adds nothing, so an entry is recognised without its
        // first name.
        for (const Row& r : c.registry)
            if (c.listedBefore.contains(r.at("TROVAnumber")))
                addEntry(*module->MailLst, {{"TROVAnumber", r.at("TROVAnumber")}, {"LastName", r.at("LastName")}, {"FirstName", "X"}});
        module->MailLst->close();
        // Copied out while the dialog is still shown, since it is compared after the dialog has
        // ended.
        QString caption;
        run([&](TMailLstCreate& d) {
            EXPECT_EQ(d.Panel7->text(), QString("Competitor Database: %1").arg(c.registry.size()));
            EXPECT_EQ(d.Panel8->text(), QString("Mailing List: %1").arg(c.listedBefore.size()));
            c.work(*this, d);
            caption = d.Panel8->text();
        });
        // Verified in each round, so an expected message that did not come is charged to its own
        // case.
        script.verify();
        EXPECT_EQ(caption, c.caption);
        // Opened afresh, so what is read is what the dialog stored, not what it showed.
        form->OpenMailingListTable();
        EXPECT_EQ(listed(), c.listedAfter);
        module->MailLst->close();
    }
}

TEST_F(CreateList, TheDialogAsShown)
{
    registryHolds({{{"TROVAnumber", "1"}, {"LastName", "Adams"}, {"FirstName", "Al"}, {"City", "Akron"}, {"State", "OH"}},
                   {{"TROVAnumber", "2"}, {"LastName", "Baker"}, {"FirstName", "Bo"}, {"Suffix", "Jr"}, {"City", "Kent"}},
                   {{"TROVAnumber", "3"}, {"LastName", "Cole"}, {"FirstName", "Cy"}, {"City", "Erie"}, {"State", "PA"}}});
    // When this environment variable holds a file path, the test also saves a picture of the
    // dialog there. When it is not set, only the checks run.
    const QString shot = qEnvironmentVariable("VENDRO_MAILLIST_SCREENSHOT");
    run([&](TMailLstCreate& d) {
        d.Button2->click();
        EXPECT_EQ(d.size(), QSize(592, 423));
        EXPECT_EQ(d.Panel7->text(), "Competitor Database: 3");
        EXPECT_EQ(d.Panel8->text(), "Mailing List: 1");
        EXPECT_EQ((QStringList{d.Button2->text(), d.Button3->text(), d.Button4->text(), d.Button5->text(), d.Button1->text()}),
                  QStringList({">", "<", ">>", "<<", "Done"}));
        EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
        if (!shot.isEmpty()) {
            d.show();
            // Lets the shown dialog handle its pending layout and paint events before the picture
            // is taken.
            QApplication::processEvents();
            d.grab().save(shot);
            d.hide();
        }
    });
}

// The competitor has a different column filled for each part copied, and the entry is read from
// the reopened list, so a column left out of the copying shows up by its name.
TEST_F(CreateList, AnEntryCarriesTheCompetitorsAddressSuffixAndCountry)
{
    registryHolds({{{"TROVAnumber", "5"}, {"LastName", "Eve"}, {"FirstName", "Ed"}, {"Address", "1 Way"}, {"City", "Kent"},
                    {"State", "OH"}, {"Zip", "44240"}, {"Telephone", "555"}, {"HomeState", "OH"}, {"Suffix", "III"},
                    {"Country", "USA"}}});
    run([](TMailLstCreate& d) { d.Button2->click(); });
    form->OpenMailingListTable();
    db::Table& list = *module->MailLst;
    ASSERT_EQ(list.recordCount(), 1);
    for (const auto& [field, value] : Row{{"Address", "1 Way"}, {"City", "Kent"}, {"State", "OH"}, {"Zip", "44240"},
                                          {"Telephone", "555"}, {"HomeState", "OH"}, {"Suffix", "III"}, {"Country", "USA"}})
        EXPECT_EQ(list.fieldByName(field)->asString(), value) << field.toStdString();
}

// Two edits in one review: the last entry's city is changed and confirmed, then the first entry's
// is changed and cancelled. Only the first of these may reach the table.
TEST_F(WithAMatch, ReviewListEditsTheAddressOfTheEntryShown)
{
    form->OpenMailingListTable();
    addEntry(*module->MailLst, {{"TROVAnumber", "1"}, {"LastName", "Adams"}, {"FirstName", "Al"}, {"City", "Old"}});
    addEntry(*module->MailLst, {{"TROVAnumber", "2"}, {"LastName", "Baker"}, {"FirstName", "Bo"}, {"City", "Old"}});
    module->MailLst->close();
    script.expectModal("MailListEdit", [&](QDialog& shown) {
        auto& review = static_cast<TMailListEdit&>(shown);
        EXPECT_EQ(review.windowTitle(), "Mailing List");
        review.AMailList->last();
        // Queued inside the review's handler because the edit dialog opens on top of it, when
        // Button2 is clicked.
        script.expectModal("EditMailListDlg", [](QDialog& d) {
            auto& edit = static_cast<TEditMailListDlg&>(d);
            EXPECT_EQ(edit.DBEdit2->text(), "Baker");
            // The name can be seen here but not changed; the city box below takes text.
            EXPECT_TRUE(edit.DBEdit2->isReadOnly());
            edit.DBEdit6->setText("New");
            edit.OKBtn->click();
            return edit.result();
        });
        review.Button2->click();
        // After the edit the review still stands on the same entry and already shows the new city.
        EXPECT_EQ(current(*review.AMailList), "2");
        EXPECT_EQ(review.AMailList->fieldByName("City")->asString(), "New");
        script.expectModal("EditMailListDlg", [](QDialog& d) {
            // The typed city has to be thrown away by the cancel, so "Old" is expected for this
            // entry at the end.
            static_cast<TEditMailListDlg&>(d).DBEdit6->setText("Dropped");
            return int(ui::mrCancel);
        });
        review.AMailList->first();
        review.Button2->click();
        review.Button1->click();
        return review.result();
    });
    form->Review1Click();
    EXPECT_FALSE(module->MailLst->active());
    // Opened again to read the stored rows in table order: Adams keeps "Old", Baker has "New".
    form->OpenMailingListTable();
    QStringList cities;
    for (module->MailLst->first(); !module->MailLst->eof(); module->MailLst->next())
        cities << module->MailLst->fieldByName("City")->asString();
    EXPECT_EQ(cities, QStringList({"Old", "New"}));
}

TEST_F(WithAMatch, TheMailingListMenuRuns)
{
    report::PreviewRecorder previews;
    // Brings the menu into its state for an open match; a disabled QAction ignores trigger, so the
    // items have to be enabled first.
    form->SetMatchOpenMenuState();
    // Works through the action instead of calling the handler, so it also proves that the menu
    // item is connected to its command.
    const auto trigger = [&](const char* name) {
        QAction* item = form->findChild<QAction*>(name);
        EXPECT_TRUE(item->isEnabled()) << name;
        item->trigger();
    };
    confirmPageSetup();
    trigger("MailingList1");
    confirmPageSetup();
    trigger("CurrentMatch1");
    script.expectModal("MailLstCreate", [](QDialog&) { return int(ui::mrOk); });
    trigger("CreateList1");
    script.expectModal("MailListEdit", [](QDialog&) { return int(ui::mrCancel); });
    trigger("Review1");
    // The two printing commands make one preview each; the two dialogs make none.
    EXPECT_EQ(previews.previews.size(), 2u);
    EXPECT_EQ(form->findChild<QAction*>("MailingList1")->statusTip(), "Prints Addresses on AVERY 5160 form.");
}

} // namespace
