// The confirmation letters and address labels of the registered competitors list: the letter texts file,
// the schedule, one letter with its label, all letters under the list's filters, the labels alone.
#include "RegistrationFixture.h"

#include "platform/db/Query.h"
#include "platform/report/Export.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportPrinter.h"
#include "platform/sys/ProgramFolder.h"
#include "registration/ConfLetterSetup.h"
#include "registration/ConfLetters.h"
#include "registration/MailListRep.h"
#include "registration/RegMailRep.h"
#include "registration/RegistrationForm.h"
#include "registration/RpageSetup.h"
#include "results/windows/CustomPrev.h"
#include "support/FullDisk.h"
#include "support/PdfWords.h"
#include "support/QStringPrint.h"
#include "support/TemporaryRegistry.h"
#include "support/data/ProgramFolderFixture.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>
#include <variant>

using namespace regtest;

namespace {

// A path that can't be opened gives "<missing>" instead of an error, so a comparison of before and
// after also covers a file that isn't there.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates, so the bytes replace whatever the file held. The ASSERT leaves only this
// helper when the open fails: the failure is recorded, but the calling test runs on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A picture file of the given size in folder.
QString pictureFile(const QTemporaryDir& folder, const char* name, int width, int height)
{
    // The suffix of name picks the picture format, since save() is given no format of its own.
    const QString path = QDir(folder.path()).filePath(name);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    // EXPECT, not ASSERT: a fatal assertion returns without a value and doesn't compile in a
    // function that returns a QString.
    EXPECT_TRUE(image.save(path));
    return path;
}

// Counts the picture items of one page. Text and other kinds of item add nothing, so 0 means the
// letter was printed without a logo.
int imagesOn(const report::Page& page)
{
    int n = 0;
    for (const report::Item& item : page.items)
        n += std::holds_alternative<report::ImageItem>(item) ? 1 : 0;
    return n;
}

// Fills the three tables a letter run reads, opens the registered list on them, and offers helpers
// that queue dialog answers. The answers must be queued before the list's command is called,
// because the dialogs open and close inside that call.
class Letters : public RegistrationTest {
protected:
    void SetUp() override
    {
        RegistrationTest::SetUp();
        ASSERT_TRUE(program.isValid());
        // Dropped here as well as in TearDown, so a page set-up left over from earlier can't bring
        // its margins into this test. Deleting a null pointer does nothing.
        delete RepPageSetup;
        // The slots of 123 are added latest first: BB on October 1, then SB at 13:00 and FP at
        // 08:00 on September 30. A letter that lists them as stored would therefore fail the
        // schedule check. The last slot has an empty number and belongs to no registration.
        const Row slotRows[] = {
            {{"TROVAnumber", "123"}, {"Date", "2004-10-01"}, {"Time", "9:00"}, {"Kind", "BB"}, {"Relay", "1"}, {"Position", "4"}},
            {{"TROVAnumber", "123"}, {"Date", "2004-09-30"}, {"Time", "13:00"}, {"Kind", "SB"}, {"Relay", "7"}, {"Position", "2"}},
            {{"TROVAnumber", "123"}, {"Date", "2004-09-30"}, {"Time", "08:00"}, {"Kind", "FP"}, {"Relay", "2"}, {"Position", "5"}},
            {{"TROVAnumber", "312"}, {"Date", "2004-09-30"}, {"Time", "08:00"}, {"Kind", "AP"}, {"Relay", "3"}, {"Position", "1"}},
            {{"TROVAnumber", ""}, {"Date", "2004-09-30"}, {"Time", "08:00"}, {"Kind", "AP"}, {"Relay", "3"}, {"Position", "2"}}};
        for (const Row& row : slotRows)
            addRow(*module().Relays, row);
        // Added in the order 123, 312, 12, N7, while the letters are expected as 12, 123, 312, N7.
        // The numbers overlap on purpose of the filters: "12" begins 123 and ends 312. Baker's
        // country of 50 characters is longer than a label line holds.
        const Row registrations[] = {
            {{"TROVAnumber", "123"}, {"LastName", "Adams"}, {"FirstName", "Al"}, {"Address", "1 Elm"}, {"City", "Akron"},
             {"State", "OH"}, {"Zip", "44301"}, {"BQtickA", "2"}, {"BQtickJ", "0"}, {"Rtick", "0"}},
            {{"TROVAnumber", "312"}, {"LastName", "Baker"}, {"FirstName", "Bo"}, {"Suffix", "Jr"}, {"BQtickJ", "1"},
             {"Country", QString(50, QChar('C'))}, {"Zip", "K1A0B1"}},
            {{"TROVAnumber", "12"}, {"LastName", "Cole"}, {"FirstName", "Cy"}, {"Rtick", "1"}},
            {{"TROVAnumber", "N7"}, {"LastName", "Dunn"}, {"FirstName", "Di"}}};
        for (const Row& row : registrations)
            addRow(*module().Registered, row);
        // Only 123 and 312 get a row in Shooters. The label of a single letter needs that row, so
        // N7, registered but absent here, serves as the competitor without a mailing address.
        addRow(*module().Shooters, {{"TROVAnumber", "123"}, {"LastName", "Adams"}, {"FirstName", "Al"}, {"Address", "1 Elm"},
                                    {"City", "Akron"}, {"State", "OH"}, {"Zip", "44301"}});
        addRow(*module().Shooters, {{"TROVAnumber", "312"}, {"LastName", "Baker"}, {"FirstName", "Bo"}});
        // Opened after the rows are in, so the list's query starts with all four registrations. A
        // test that adds or removes rows later calls ShowAll1Click before it uses the list.
        list = openRegisteredList();
    }
    void TearDown() override
    {
        // The list goes before the report forms and the page set-up that its commands use, and the
        // base fixture is torn down last.
        list.reset();
        delete ConfLettersRep;
        delete RegMail;
        delete MailList;
        delete RepPageSetup;
        RegistrationTest::TearDown();
    }
    // The same name the warning for an unreadable file quotes. It lies in the fixture's own
    // program folder, so tests may delete it or put a folder in its place.
    QString textsFile() const { return QDir(program.programFolder()).filePath("conf_title.txt"); }

    // The picture dialog answers picture (empty: cancelled); the letter-text dialog is checked and filled.
    void answerLetterRun(const QString& picture, const std::function<void(TLetterSetup&)>& texts = {})
    {
        // One letter run asks for the picture first and the texts second, and both answers are
        // queued here. The page set-up is separate: call confirmPageSetup after this.
        script.expectOpenFile(picture);
        // texts is captured by value because the handler runs later, inside the list's command,
        // when this function's parameter is already gone. Whatever the caller's own lambda
        // captures by reference must still be alive then.
        script.expectModal("LetterSetup", [texts](QDialog& d) {
            auto& setup = static_cast<TLetterSetup&>(d);
            EXPECT_EQ(setup.windowTitle(), "Confirmation Letter Text");
            // The default argument is an empty std::function, and calling one throws, hence the
            // test before the call.
            if (texts)
                texts(setup);
            // The dialog's own button is clicked, so its handler runs and sets the result that is
            // passed back as the answer.
            setup.BitBtn1->click();
            return setup.result();
        });
    }
    // Accepts the page set-up with the values it already shows. No button is clicked and no box is
    // changed.
    void confirmPageSetup()
    {
        script.expectModal("RepPageSetup", [](QDialog&) { return int(ui::mrOk); });
    }
    // Leaves the query's cursor on the row with this number, which is the row OneLetter1Click
    // prints. It searches only the rows the current filters let through, and a number that isn't
    // among them is recorded as a failure.
    void highlight(const QString& number)
    {
        for (list->RegQry->first(); !list->RegQry->eof(); list->RegQry->next())
            if (list->RegQry->fieldByName("TROVAnumber")->asString() == number)
                return;
        ADD_FAILURE() << "no registration " << number.toStdString();
    }
    void filterByNumber(const char* value)
    {
        // The filter dialog is modal, so its answer is queued before the click that opens it.
        // Plain "12" keeps 12 and 123, the numbers that begin with it.
        script.expectModal("PreRegFilter2", [value](QDialog& d) {
            d.findChild<QLineEdit*>("Edit1")->setText(value);
            d.findChild<QPushButton*>("BitBtn1")->click();
            return d.result();
        });
        list->TROVAnumber1Click();
    }
    // The first line of each page, which holds the number and the name of its letter.
    static QStringList lettersOf(const report::PageModel& pages)
    {
        // Takes the first line made of exactly two texts and then leaves the page, so a page adds
        // at most one number. A page without such a line adds none, which shows up as a shorter
        // list.
        QStringList numbers;
        for (int p = 0; p < pages.pageCount(); ++p)
            for (const auto& line : report::textLines(pages.page(p)))
                if (line.size() == 2) {
                    numbers << line[0]->text;
                    break;
                }
        return numbers;
    }

    ProgramFolderFixture program;
    testsupport::TemporaryRegistry registry;
    std::unique_ptr<TRegistrations> list;
};

// Each case runs one letter for 123 and checks what the dialogs showed, what printed and what the
// texts file holds afterwards. The cases share the list and the letter-text dialog, so their order
// matters: "the same picture" relies on the case before it.
TEST_F(Letters, TheLetterTextsFileAsATableOfCases)
{
    QTemporaryDir pictures;
    const QString logo = pictureFile(pictures, "logo.png", 200, 100);
    const QString other = pictureFile(pictures, "other.png", 200, 100);
    const QByteArray logoLine = QDir::toNativeSeparators(logo).toUtf8();

    struct Case {
        const char* name;
        std::optional<QByteArray> file; // nullopt: no file; "<folder>": a folder of that name
        QString picture;                // the picture dialog's answer
        QStringList boxes;              // what the three boxes show
        QString initialDir, fileName;   // where the picture dialog opens
        std::optional<QByteArray> after; // the file afterwards; nullopt: as it was
        const char* warning;
        bool typed; // a title typed into the letter-text dialog
        // The number of pictures expected on the letter, 0 or 1.
        int pictures;
        QString footer, signature;
    };
    // The full layout of the file: title, footer line, signature line and picture path, each ended
    // by CR LF. A shorter file leaves the remaining texts empty.
    const QByteArray utf8Lines = "Spring Shoot\r\nShoot 30's at Elk Range\r\nThe Club\r\n" + logoLine + "\r\n";
    // In the Windows-1252 case the byte E9 followed by "m" isn't valid UTF-8, so the text can only
    // come out right when it is read in the older encoding. In the unreadable case the typed title
    // and the chosen picture still print; only saving is left out.
    const Case cases[] = {
        {"missing: opens in the program folder, the typed texts are saved", std::nullopt, {}, {"", "", ""},
         program.programFolder(), {}, QByteArray("Typed\r\n\r\n\r\n\r\n"), nullptr, true, 0, "", ""},
        {"two lines", QByteArray("Fall Shoot\r\nat Elk Range\r\n"), {}, {"Fall Shoot", "at Elk Range", ""},
         program.programFolder(), {}, QByteArray("Typed\r\nat Elk Range\r\n\r\n\r\n"), nullptr, true, 0, "at Elk Range", ""},
        {"Windows-1252", QByteArray("Match at Cl\xe9ment\r\nfooter\r\nsig\r\n"), {}, {"Match at Cl\u00e9ment", "footer", "sig"},
         program.programFolder(), {}, QByteArray("Typed\r\nfooter\r\nsig\r\n\r\n"), nullptr, true, 0, "footer", "sig"},
        {"unreadable: warned, never written", QByteArray("<folder>"), other, {"", "", ""}, program.programFolder(), {},
         std::nullopt, "Could not read conf_title.txt: it is a folder. The letter texts are not saved in this run.", true, 1, "", ""},
        {"picture cancelled: none printed, line 4 kept", utf8Lines, {}, {"Spring Shoot", "Shoot 30's at Elk Range", "The Club"},
         pictures.path(), "logo.png", std::nullopt, nullptr, false, 0, "Shoot 30's at Elk Range", "The Club"},
        {"the same picture: the file is not rewritten", utf8Lines, logo, {"Spring Shoot", "Shoot 30's at Elk Range", "The Club"},
         pictures.path(), "logo.png", std::nullopt, nullptr, false, 1, "Shoot 30's at Elk Range", "The Club"},
        {"another picture: line 4 replaced", utf8Lines, other, {"Spring Shoot", "Shoot 30's at Elk Range", "The Club"},
         pictures.path(), "logo.png",
         QByteArray("Spring Shoot\r\nShoot 30's at Elk Range\r\nThe Club\r\n") + QDir::toNativeSeparators(other).toUtf8() + "\r\n",
         nullptr, false, 1, "Shoot 30's at Elk Range", "The Club"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two removals, because the case before may have left either kind: QFile::remove takes a
        // file but not a folder, and removeRecursively takes the folder.
        QFile::remove(textsFile());
        QDir(textsFile()).removeRecursively();
        // An empty optional compares unequal to a value, so the case without a file passes by both
        // branches and nothing is created.
        if (c.file == QByteArray("<folder>"))
            ASSERT_TRUE(QDir().mkpath(textsFile()));
        else if (c.file)
            write(textsFile(), *c.file);
        // Read after the case's file is in place. It is the expected content wherever after is
        // nullopt, so "as it was" means byte for byte.
        const QByteArray before = contents(textsFile());
        // An old time on the file tells whether anything wrote it, even with the same bytes.
        const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
        // setFileTime needs an open file. ReadWrite keeps the content, where WriteOnly alone would
        // empty it. The inner scope closes the file before the run starts.
        if (c.file && !QFileInfo(textsFile()).isDir()) {
            QFile f(textsFile());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        highlight("123");
        // A new recorder for each case, so the count of two previews below covers this run alone.
        report::PreviewRecorder previews;
        if (c.warning)
            script.expectMessage(ui::mtWarning, c.warning);
        const bool typeTitle = c.typed;
        answerLetterRun(c.picture, [&](TLetterSetup& setup) {
            // Compared before the title is typed, so the boxes are seen as the file filled them.
            EXPECT_EQ((QStringList{setup.Edit1->text(), setup.Edit2->text(), setup.Edit3->text()}), c.boxes);
            if (typeTitle)
                setup.Edit1->setText("Typed");
        });
        confirmPageSetup();
        list->OneLetter1Click();
        script.verify();
        // The script keeps the file dialogs of the earlier cases too; the last one belongs to this
        // run.
        const ui::FileDialogOptions opened = script.openDialogs().last();
        EXPECT_EQ(opened.initialDir, c.initialDir);
        EXPECT_EQ(opened.fileName, c.fileName);
        EXPECT_EQ(opened.defaultExt, "jpg");
        EXPECT_EQ(opened.filterIndex, 2);
        // contents() can't read a folder, so this case checks only that the folder is still there
        // and no file has replaced it.
        if (c.file == QByteArray("<folder>")) {
            EXPECT_TRUE(QFileInfo(textsFile()).isDir());
        } else {
            EXPECT_EQ(contents(textsFile()), c.after.value_or(before));
        }
        // After the case before it, the boxes already show this file's texts: nothing writes it.
        if (QByteArray(c.name).startsWith("the same picture")) {
            // Equal bytes alone wouldn't show a rewrite with the same texts; the time of 2001
            // surviving does.
            EXPECT_EQ(QFileInfo(textsFile()).lastModified(), longAgo);
        }
        // The first preview is the letter, the second its address label.
        ASSERT_EQ(previews.previews.size(), 2u);
        const report::PageModel& letter = previews.previews[0].pages;
        ASSERT_EQ(letter.pageCount(), 1);
        EXPECT_EQ(imagesOn(letter.page(0)), c.pictures);
        const QStringList texts = letter.pageTexts(0);
        EXPECT_EQ(texts.value(0), typeTitle ? "Typed" : c.boxes[0]);
        // An empty footer line prints nothing: the page ends with the lines that hold text.
        QStringList footer{c.footer, c.signature};
        // An empty QString also equals "", so the empty texts drop out and the rest is compared
        // with the end of the page: one text for "two lines", two for "Windows-1252".
        footer.removeAll(QString());
        EXPECT_EQ(texts.mid(texts.size() - footer.size()), footer) << texts.join(" | ").toStdString();
    }
}

// A failed write must be reported as a db::Error and leave the earlier texts readable under the
// same name.
TEST_F(Letters, TheLetterTextsOnAFullDiskKeepTheEarlierFile)
{
    const QString path = textsFile();
    letters::writeLetterTexts(path, {"Spring Shoot", "at Elk Range", "The Club", ""});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read and closed, then opened again by path after the failure, so the second read sees the
    // file that stands under that name by then.
    const QByteArray earlier = file.readAll();
    file.close();
    // Set up only after the first write, which has to succeed. It stays in force to the end of the
    // test, and the file can still be read under it.
    testsupport::FailingWrites full;
    try {
        letters::writeLetterTexts(path, {"Fall Shoot", "at another range", "Another Club", ""});
        // Reached only if no exception was thrown. An exception of another type isn't caught here
        // and fails the test as well.
        ADD_FAILURE() << "the failed write was not reported";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.message().contains("The disk is full")) << error.message().toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
}

TEST_F(Letters, APictureTakesItsWidthFromItsHeightAndAMissingOneNone)
{
    QTemporaryDir pictures;
    const QString logo = pictureFile(pictures, "wide.png", 300, 100);
    const QString broken = QDir(pictures.path()).filePath("broken.jpg");
    // The file exists but its bytes are no picture, so the name passes the dialog and only loading
    // it fails.
    write(broken, "not a picture");
    // For the 300 by 100 picture, 113.0 * 300 / 100 is 339, and 339 * 72 / 96 gives a width of
    // 254.25. Both pairs must have the same type for the list to compile, so the second width is
    // written 0.0, not 0.
    for (const auto& [picture, width] : {std::pair{logo, int(113.0 * 300 / 100) * 72.0 / 96}, std::pair{broken, 0.0}}) {
        highlight("123");
        report::PreviewRecorder previews;
        answerLetterRun(picture);
        confirmPageSetup();
        list->OneLetter1Click();
        script.verify();
        ASSERT_FALSE(previews.previews.empty());
        const report::Page& page = previews.previews[0].pages.page(0);
        // Stays 0 when the page has no picture item, which is the width expected for the broken
        // file.
        double shown = 0;
        for (const report::Item& item : page.items)
            if (const auto* i = std::get_if<report::ImageItem>(&item))
                shown = i->rect.width();
        EXPECT_DOUBLE_EQ(shown, width) << picture.toStdString();
    }
}

// One run over the whole list gives two previews: a model with one page for each letter, and the
// labels of the same competitors.
TEST_F(Letters, EveryLetterOnItsOwnPageWithItsScheduleInDayOrderThenTheLabels)
{
    report::PreviewRecorder previews;
    answerLetterRun({}, [](TLetterSetup& s) { s.Edit1->setText("Fall Shoot"); });
    confirmPageSetup();
    list->AllLetters1Click();
    ASSERT_EQ(previews.previews.size(), 2u);
    const report::PageModel& letters = previews.previews[0].pages;
    EXPECT_EQ(letters.title, "Confirmation Letters"); // named for what it holds, not for its first letter
    EXPECT_EQ(preview::pdfFileName(false, 0, letters.title), "Confirmation Letters.pdf");
    // One page for each registration, sorted by number as text. N7 gets its page although it has
    // no slots.
    EXPECT_EQ(lettersOf(letters), QStringList({"12", "123", "312", "N7"}));
    const QStringList adams = letters.pageTexts(1);
    // Page 1 is the letter of 123. The texts from "Event" on are the column titles and the slots.
    const int schedule = int(adams.indexOf("Event"));
    ASSERT_GE(schedule, 0);
    // Compared to the end of the page: five titles and three slots of five texts, 20 in all. Slots
    // go by day, then by time. The date is reformatted, 2004-09-30 to 9/30/2004, while the time
    // prints as stored. A footer would add texts after these; here only a title was typed.
    EXPECT_EQ(adams.mid(schedule),
              QStringList({"Event", "Date", "Time", "Relay", "Position", "FP", "9/30/2004", "08:00", "2", "5", "SB",
                           "9/30/2004", "13:00", "7", "2", "BB", "10/1/2004", "9:00", "1", "4"}));
    for (const char* expected : {"Fall Shoot", "Competitor Information and Schedule Confirmation", "123", "Al Adams", "1 Elm",
                                 "Akron, OH     44301", "Banquet Tickets, Adult:", "2", "Junior:", "Raffle Tickets:"})
        EXPECT_TRUE(adams.contains(expected)) << expected;
    // A registration without slots: the titles, no lines.
    const QStringList dunn = letters.pageTexts(3);
    EXPECT_EQ(dunn.mid(dunn.indexOf("Event")), QStringList({"Event", "Date", "Time", "Relay", "Position"}));
    EXPECT_TRUE(dunn.contains("Di Dunn"));

    const report::PageModel& labels = previews.previews[1].pages;
    const QStringList texts = labels.pageTexts(0);
    // The name line is first name, last name and suffix joined by spaces, so it ends in a space
    // where there is no suffix. The country is cut from 50 to 45 characters, and the postal code
    // follows whole after two spaces.
    for (const QString& line : {QString("Cy Cole "), QString("Al Adams "), QString("Bo Baker Jr"), QString("Di Dunn "),
                                QString(45, QChar('C')) + "  K1A0B1"})
        EXPECT_TRUE(texts.contains(line)) << line.toStdString();
}

TEST_F(Letters, OneLetterWithItsLabelAndANumberNotInTheRegistry)
{
    {
        // The block ends this recorder before the second run starts its own.
        report::PreviewRecorder previews;
        highlight("123");
        answerLetterRun({});
        confirmPageSetup();
        list->OneLetter1Click();
        ASSERT_EQ(previews.previews.size(), 2u);
        EXPECT_EQ(lettersOf(previews.previews[0].pages), QStringList({"123"}));
        // A single letter's preview is titled with last and first name, unlike a run over the
        // list, which is titled "Confirmation Letters".
        EXPECT_EQ(previews.previews[0].title, "Adams Al");
        // The letter's PDF copy keeps its competitor's name.
        EXPECT_EQ(preview::pdfFileName(false, 0, previews.previews[0].title), "Adams Al.pdf");
        const QStringList label = previews.previews[1].pages.pageTexts(0);
        // Without a country the last line holds the postal code alone, with no leading spaces.
        EXPECT_EQ(label, QStringList({"Al Adams ", "1 Elm", "Akron, OH", "44301"}));
    }
    script.verify();
    report::PreviewRecorder previews;
    // N7 is registered but has no row in Shooters: the letter prints, the warning replaces the
    // label, and one preview is left instead of two.
    highlight("N7");
    answerLetterRun({});
    confirmPageSetup();
    script.expectMessage(ui::mtWarning, "Could not find the mailing address for N7.");
    list->OneLetter1Click();
    ASSERT_EQ(previews.previews.size(), 1u);
    EXPECT_EQ(lettersOf(previews.previews[0].pages), QStringList({"N7"}));
    // The search for the address must take its filter off again even when it finds nothing, or the
    // next labels would be drawn from a narrowed table.
    EXPECT_FALSE(MailList->AMail->filtered());
}

TEST_F(Letters, AllLettersFollowTheListsFiltersAndOneLetterStillItsRow)
{
    filterByNumber("12");
    list->WithBanquetTickets1Click();
    ASSERT_EQ(list->RegQry->recordCount(), 1); // "12" and "123" by number, "123" and "312" with banquet tickets
    {
        report::PreviewRecorder previews;
        answerLetterRun({});
        confirmPageSetup();
        list->AllLetters1Click();
        ASSERT_EQ(previews.previews.size(), 2u);
        // The run prints what the list shows: 12 has no banquet tickets and 312 doesn't begin with
        // "12", so 123 alone gets a letter.
        EXPECT_EQ(lettersOf(previews.previews[0].pages), QStringList({"123"}));
        EXPECT_EQ(previews.previews[1].pages.pageTexts(0).value(0), "Al Adams ");
        // Four texts are the lines of a single label, so no other competitor's label slipped in.
        EXPECT_EQ(previews.previews[1].pages.pageTexts(0).size(), 4);
    }
    script.verify();
    // Only the number filter: a letter run under it, then one letter of a row it shows.
    list->ShowAll1Click();
    // The leading star lets anything stand before the 12 but nothing after it: 12 and 312 match,
    // 123 doesn't.
    filterByNumber("*12");
    {
        report::PreviewRecorder previews;
        answerLetterRun({});
        confirmPageSetup();
        list->AllLetters1Click();
        ASSERT_EQ(previews.previews.size(), 2u);
        EXPECT_EQ(lettersOf(previews.previews[0].pages), QStringList({"12", "312"}));
    }
    script.verify();
    report::PreviewRecorder previews;
    // The filter still shows 12 and 312, so printing only 312 proves that the single letter goes
    // by the highlighted row, not by the filtered list.
    highlight("312");
    answerLetterRun({});
    confirmPageSetup();
    list->OneLetter1Click();
    ASSERT_EQ(previews.previews.size(), 2u);
    EXPECT_EQ(lettersOf(previews.previews[0].pages), QStringList({"312"}));
}

// A name line of 45 characters on the address labels, on their own sheet and on the narrower sheet of the
// score-card labels that the shared page set-up may offer next: every line stays inside its label, the
// postal code whole.
TEST_F(Letters, AnAddressLabelKeepsEveryLineOnItsSticker)
{
    const QString first = "Maximiliana";
    const QString last = "Vanderhoeven-Jorgensen-Abernathy";
    // 11 characters, a space, 32 characters and the space before the empty suffix make 45. If the
    // names are edited, this stops the test before it checks a shorter line than intended.
    ASSERT_EQ((first + ' ' + last + ' ').size(), 45);
    addRow(*module().Registered, {{"TROVAnumber", "999"}, {"LastName", last}, {"FirstName", first},
                                  {"Address", "12345 North Westminster Boulevard, Apartment 1200"},
                                  {"City", "Rancho Santa Margarita"}, {"State", "California"},
                                  {"Country", "United States of America"}, {"Zip", "92688-1234"}});
    // The row was added after SetUp opened the list, so the list is shown anew to take it in.
    list->ShowAll1Click();
    // The geometry has to agree with the values typed into the boxes. On the second sheet a label
    // is (8.3 - 0.6 - 2 * 0.38) / 3, about 2.31 in wide, against 7.9 / 3, about 2.63 in, on the
    // first.
    const struct {
        const char* sheet;
        LabelSheet geometry;
        std::vector<std::pair<const char*, const char*>> boxes; // typed into the page set-up
        const char* warning; // asked before printing on a sheet narrower than the labels' design
    } cases[] = {
        {"address labels", {report::inches(0.5), report::inches(0.5), report::inches(7.9) / 3, report::inches(1), 0}, {}, nullptr},
        {"score-card labels",
         {report::inches(0.3), report::inches(0.6), (report::inches(8.3 - 0.6) - 2 * report::inches(0.38)) / 3,
          report::inches(1), report::inches(0.38)},
         {{"Edit1", "0.6"}, {"Edit2", "0.2"}, {"Edit3", "0.3"}, {"Edit4", "0.3"}, {"Edit6", "8.3"}, {"Edit8", "0.38"}},
         "The labels need 9.235 in across; the page is 8.3 in wide. Print anyway?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        report::PreviewRecorder previews;
        // The first sheet has no boxes to fill and takes the set-up as it opens. The second types
        // its sizes into the same dialog before accepting it.
        script.expectModal("RepPageSetup", [&c](QDialog& d) {
            for (const auto& [box, value] : c.boxes)
                d.findChild<QLineEdit*>(box)->setText(value);
            return int(ui::mrOk);
        });
        // Answered with Yes, so the labels print on the narrow sheet in spite of the warning.
        if (c.warning)
            script.expectMessage(ui::mtWarning, c.warning, ui::mrYes);
        list->AddressLabelsOnly1Click();
        script.verify();
        ASSERT_EQ(previews.previews.size(), 1u);
        const std::vector<QStringList> labels = expectTextsInsideLabels(previews.previews[0].pages, c.geometry);
        // The four registrations from SetUp and the long one added here.
        ASSERT_EQ(labels.size(), 5u);
        // Without this flag the loop would pass without a check if the long name were on no label.
        bool seen = false;
        for (const QStringList& lines : labels)
            if (lines.value(0).startsWith(first)) {
                seen = true;
                // The fourth line holds country and postal code. Only its end is checked: the
                // country may be shortened to fit, the code may not.
                EXPECT_TRUE(lines.value(3).endsWith("92688-1234")) << lines.value(3).toStdString();
            }
        EXPECT_TRUE(seen);
    }
}

TEST_F(Letters, AddressLabelsOnlyAndTheEmptyList)
{
    {
        report::PreviewRecorder previews;
        // Labels alone need neither picture nor letter texts, so the page set-up is the only
        // answer queued.
        confirmPageSetup();
        list->AddressLabelsOnly1Click();
        ASSERT_EQ(previews.previews.size(), 1u);
        const QStringList texts = previews.previews[0].pages.pageTexts(0);
        for (const char* name : {"Cy Cole ", "Al Adams ", "Bo Baker Jr", "Di Dunn "})
            EXPECT_TRUE(texts.contains(name)) << name;
    }
    script.verify();
    // The table is emptied behind the open list, so ShowAll1Click has to follow before the
    // commands can find it empty.
    module().Registered->emptyTable();
    list->ShowAll1Click();
    report::PreviewRecorder previews;
    using Command = void (TRegistrations::*)();
    // Each command must stop at the warning: no dialog answers are queued, and nothing may reach
    // the preview.
    for (Command command : {&TRegistrations::OneLetter1Click, &TRegistrations::AllLetters1Click, &TRegistrations::AddressLabelsOnly1Click}) {
        script.expectMessage(ui::mtWarning, "There are no registered competitors... nothing to print.");
        (list.get()->*command)();
    }
    EXPECT_TRUE(previews.previews.empty());
}

// Goes beyond the page model: both previews are written as PDF and their text is read back from
// the files.
TEST_F(Letters, ALetterAndALabelSheetReadBackFromTheirPdf)
{
    report::PreviewRecorder previews;
    answerLetterRun({}, [](TLetterSetup& s) {
        s.Edit1->setText("Fall Shoot");
        s.Edit2->setText("Shoot 30's Standing at Elk Range");
        s.Edit3->setText("The Match Committee");
    });
    confirmPageSetup();
    list->AllLetters1Click();
    ASSERT_EQ(previews.previews.size(), 2u);
    QTemporaryDir out;
    const QString letters = QDir(out.path()).filePath("letters.pdf");
    const QString labels = QDir(out.path()).filePath("labels.pdf");
    report::writePdf(letters, previews.previews[0].pages);
    report::writePdf(labels, previews.previews[1].pages);
    // Kept for a look when asked for.
    if (const QString keep = qEnvironmentVariable("VENDRO_LETTER_PDF"); !keep.isEmpty()) {
        // The temporary folder goes when the test ends, so the files are copied out. QFile::copy
        // doesn't overwrite, so a copy from an earlier run in that folder stays as it is.
        QFile::copy(letters, QDir(keep).filePath("letters.pdf"));
        QFile::copy(labels, QDir(keep).filePath("labels.pdf"));
    }
    const auto pdfText = [](const QString& path) { return testsupport::pdfLayoutText(path); };
    const QString letterText = pdfText(letters);
    for (const char* expected : {"Fall Shoot", "Competitor Information and Schedule", "Al Adams", "Akron, OH",
                                 "9/30/2004", "10/1/2004", "Shoot 30's Standing at Elk Range", "The Match Committee"})
        EXPECT_TRUE(letterText.contains(expected)) << expected;
    // The text of each page ends in a form feed, so four of them mean four pages, one for each
    // letter.
    EXPECT_EQ(letterText.count(QChar('\f')), 4);
    const QString labelText = pdfText(labels);
    for (const char* expected : {"Cy Cole", "Al Adams", "1 Elm", "Akron, OH", "44301", "Bo Baker Jr", "K1A0B1"})
        EXPECT_TRUE(labelText.contains(expected)) << expected;
    EXPECT_TRUE(labelText.contains("Di Dunn"));
}

// Runs the commands through their menu actions, found by object name, so a renamed or unconnected
// action fails here. trigger() returns once the command is done, so each run's answers can be
// queued just before it.
TEST_F(Letters, ThePrintMenuRunsTheLetterCommands)
{
    report::PreviewRecorder previews;
    highlight("123");
    answerLetterRun({});
    confirmPageSetup();
    list->findChild<QAction*>("OneLetter1")->trigger();
    answerLetterRun({});
    confirmPageSetup();
    list->findChild<QAction*>("AllLetters1")->trigger();
    confirmPageSetup();
    list->findChild<QAction*>("AddressLabelsOnly1")->trigger();
    // Letter and label, all letters and their labels, then the labels alone: 2 + 2 + 1.
    EXPECT_EQ(previews.previews.size(), 5u);
}


// A competitor whose address takes two lines: both print on the letter and on the mailing label, one
// under the other and above the city, read back from the PDF of each.
TEST_F(Letters, ATwoLineAddressPrintsBothLinesOnTheLetterAndTheLabel)
{
    // The same row goes into both tables, because the letter prints from Registered and its label
    // from Shooters. CR LF separates the two address lines.
    const Row competitor{{"TROVAnumber", "77"}, {"LastName", "Two"}, {"FirstName", "Lines"},
                         {"Address", "PO Box 12\r\nRoute 9 North"}, {"City", "Bend"}, {"State", "OR"},
                         {"Zip", "97701"}, {"Country", "USA"}};
    addRow(*module().Registered, competitor);
    addRow(*module().Shooters, competitor);
    list->ShowAll1Click();
    highlight("77");
    report::PreviewRecorder previews;
    answerLetterRun({});
    confirmPageSetup();
    list->OneLetter1Click();
    script.verify();
    ASSERT_EQ(previews.previews.size(), 2u);
    QTemporaryDir out;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "letter" : "label");
        const QString pdf = QDir(out.path()).filePath(QString("%1.pdf").arg(i));
        report::writePdf(pdf, previews.previews[size_t(i)].pages);
        // The top of each word of the address block, by its first word.
        std::map<QString, double> top;
        // Only the first place of a word is kept, so a later repeat further down can't replace its
        // position. y grows downwards.
        for (const testsupport::PdfWord& w : testsupport::pdfWords(pdf))
            if (!top.count(w.text))
                top[w.text] = w.y;
        // Must come before the comparisons: top[...] creates a missing word with 0, which would
        // pass as being above the others.
        for (const char* word : {"PO", "12", "Route", "9", "North", "Bend,", "97701"})
            EXPECT_TRUE(top.count(word)) << word;
        EXPECT_LT(top["PO"], top["Route"]);
        EXPECT_LT(top["Route"], top["Bend,"]);
        // Words of one printed line share their top, so "Route 9 North" wasn't broken in two.
        EXPECT_DOUBLE_EQ(top["Route"], top["North"]);
    }
    // The label's lines all lie on the label: five of them, the postal code's last.
    const QStringList label = previews.previews[1].pages.pageTexts(0);
    EXPECT_EQ(label, QStringList({"Lines Two ", "PO Box 12", "Route 9 North", "Bend, OR", "USA  97701"}));
    double bottom = 0;
    for (const report::TextItem* t : previews.previews[1].pages.page(0).textItems())
        bottom = std::max(bottom, t->rect.bottom());
    // The first label starts 0.5 in from the top and is 1 in high, so the fifth line must end
    // within 1.5 in.
    EXPECT_LE(bottom, report::inches(0.5) + report::inches(1));
    // On the letter, the tickets line stays below the address block.
    const report::Page& letter = previews.previews[0].pages.page(0);
    // Both start at 0 to show a text that wasn't found: a missing "USA" fails the first check
    // below, a missing tickets line the second.
    double usa = 0, tickets = 0;
    for (const report::TextItem* t : letter.textItems()) {
        if (t->text == "USA")
            usa = t->rect.bottom();
        if (t->text == "Banquet Tickets, Adult:")
            tickets = t->rect.top();
    }
    EXPECT_GT(usa, 0);
    EXPECT_LE(usa, tickets);
}

// A wide club logo stays clear of the letter's title: the title and heading stand below a picture that
// leaves them no room beside it, beside a narrow one as designed, and a picture is never wider than the page.
TEST_F(Letters, AWideLogoLeavesTheTitleClear)
{
    QTemporaryDir pictures;
    // With the height set to 113, the widths come to 113, 678 and 2712: one logo that leaves room
    // beside it, one that doesn't, and one that has to be shrunk to the page.
    const struct {
        const char* name;
        int width, height;
    } logos[] = {{"narrow.png", 100, 100}, {"wide.png", 600, 100}, {"banner.png", 2400, 100}};
    for (const auto& logo : logos) {
        SCOPED_TRACE(logo.name);
        highlight("123");
        report::PreviewRecorder previews;
        answerLetterRun(pictureFile(pictures, logo.name, logo.width, logo.height),
                        [](TLetterSetup& s) { s.Edit1->setText("Spring Silhouette Match"); });
        confirmPageSetup();
        list->OneLetter1Click();
        script.verify();
        ASSERT_FALSE(previews.previews.empty());
        const report::Page& page = previews.previews[0].pages.page(0);
        QRectF image;
        for (const report::Item& item : page.items)
            if (const auto* i = std::get_if<report::ImageItem>(&item))
                image = i->rect;
        // Needed for the checks below: a null rectangle intersects nothing, so a letter without
        // its logo would pass, and the ratio would divide by zero.
        ASSERT_FALSE(image.isNull());
        EXPECT_LE(image.width(), report::inches(7.5) + 0.01);
        // The proportions must hold even where the width is limited: 1, 6 and 24 for the three
        // logos. A banner that was only squeezed in width would fail.
        EXPECT_NEAR(image.width() / image.height(), double(int(113.0 * logo.width / logo.height)) / 113, 0.01);
        for (const report::TextItem* t : page.textItems())
            if (t->text == "Spring Silhouette Match" || t->text == "Competitor Information and Schedule Confirmation") {
                // The item's rectangle can be wider than its text, so the text's own extent is
                // worked out from the centre: a text 200 wide centred at 300 runs from 200 to 400.
                // Comparing the whole rectangle could report an overlap where no letter touches
                // the logo.
                const double inkLeft = t->rect.center().x() - report::textWidth(t->font, t->text) / 2;
                const QRectF ink(inkLeft, t->rect.top(), report::textWidth(t->font, t->text), t->rect.height());
                EXPECT_FALSE(ink.intersects(image)) << t->text.toStdString();
            }
    }
}

} // namespace
