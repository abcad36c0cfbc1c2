// Match Reports > Match Recap on small matches: the member entry counts by the junior answer, the one or
// two dialogs by screen height, what Cancel keeps, the amounts as printed, the empty date, a fee that is
// no number, a missing "Recap.txt", and the recap's PDF read back.
#include "app/Main.h"
#include "data/DateText.h"
#include "platform/report/Export.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/SampleReports.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/BrDateForm.h"
#include "platform/ui/Screen.h"
#include "results/AwardWindowFixture.h"
#include "results/Recap.h"
#include "results/windows/JrSanctFeeDlg.h"
#include "results/windows/MatRecapDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

using awardtest::CardSpec;
using report::PreviewRecorder;

// The text printed right of label, on the same line.
QString valueAfter(const report::PageModel& pages, const QString& label)
{
    // Only the first page is searched, and the first match wins. A label that ends its line has
    // nothing to its right, so it is passed over and the search goes on.
    for (const auto& line : report::textLines(pages.page(0)))
        for (size_t i = 0; i + 1 < line.size(); ++i)
            if (line[i]->text == label)
                return line[i + 1]->text;
    // The marker carries the label, so a failed comparison shows which text was not on the page.
    return QStringLiteral("<no %1>").arg(label);
}

// A file that cannot be opened reads as empty text, so a check that something is absent needs one
// beside it that something is present.
QString fileText(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// One dialog's answer: what it must show, what is typed into it, and the button.
struct DialogStep {
    // The name the dialog script matches, such as "RecapDialog3".
    const char* name;
    // Left empty, the dialog is answered with the values it opened with.
    std::function<void(TRecapDialogBase&)> type = {};
    // Returned as the dialog's modal result; ui::mrCancel makes the step a cancelled one.
    int result = ui::mrOk;
};

// A test calls open() to set up the match and "Recap.txt", then run() to queue the answers and
// start the command. The screen height decides which dialogs the command asks for, so the steps
// given to run() must suit it.
class MatchRecap : public awardtest::AwardWindow {
protected:
    void SetUp() override
    {
        AwardWindow::SetUp();
        // 600 pixels is above the 550 limit, so a test that sets no height of its own gets the
        // single "RecapDialog".
        screen(600);
    }
    void TearDown() override
    {
        // The handler is set through a free function and not held by the fixture, so it is taken
        // out here lest the height reach a later test.
        ui::setScreenHeightHandler({});
        AwardWindow::TearDown();
    }
    // The height is captured by value because the handler is called long after this function has
    // returned.
    void screen(int height) { ui::setScreenHeightHandler([height] { return height; }); }

    // May be called again within a test: each call opens a match afresh and sets the club and
    // director names again, so one case's typing is not the next one's start.
    void open(const std::vector<CardSpec>& cards, bool withLines = true)
    {
        MatchSettings s = settingsOf({MatchLevel::Local});
        s.CurrentMatchDate = QDate(2026, 5, 2);
        openMatchOf(s, false, cards);
        QFile lines(program.path("Recap.txt"));
        if (withLines) {
            ASSERT_TRUE(lines.open(QIODevice::WriteOnly));
            // The recap prints the first three lines with the sanction fees and the last two with
            // the membership fees, so their order and number matter.
            lines.write("Remit 1\nRemit 2\nRemit 3\nPost 1\nPost 2\n");
        } else {
            // Removed rather than just not written, so that the file is surely absent.
            lines.remove();
        }
        form->ClubName = "Hillside Club";
        form->DirectorName = "Pat Doe";
    }
    void answerJuniors(bool owe)
    {
        // Yes or No is chosen through the radio buttons, and the dialog is then closed with OK;
        // the answer decides whether junior entries are counted.
        script.expectModal("JRsanctFee", [owe](QDialog& shown) {
            (owe ? static_cast<TJRsanctFee&>(shown).JRyes : static_cast<TJRsanctFee&>(shown).JRno)->setChecked(true);
            return int(ui::mrOk);
        });
    }
    void answer(const DialogStep& step)
    {
        // The step is copied into the handler, which runs only when the command shows the dialog.
        // The cast to the common base lets one typing function serve both the single dialog and
        // the split ones.
        script.expectModal(step.name, [step](QDialog& shown) {
            auto& dlg = static_cast<TRecapDialogBase&>(shown);
            // Calling an empty std::function would throw, and steps without typing are common.
            if (step.type)
                step.type(dlg);
            return step.result;
        });
    }
    // Runs the command with the answers given; the recap's page when it was shown.
    std::optional<report::PageModel> run(bool juniorsOwe, const std::vector<DialogStep>& steps)
    {
        // The junior question is queued ahead of the recap dialogs, in the order the command asks
        // them.
        answerJuniors(juniorsOwe);
        for (const DialogStep& s : steps)
            answer(s);
        // Has to exist before the click, so that the preview is recorded instead of opening a
        // window.
        PreviewRecorder recorder;
        form->MatchRecap1Click(form->MatchRecap1);
        script.verify();
        // No preview is a valid outcome, as after Cancel; the caller tells it by the empty result.
        if (recorder.previews.empty())
            return std::nullopt;
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function that returns
        // void.
        EXPECT_EQ(recorder.previews.size(), 1u);
        EXPECT_EQ(recorder.previews[0].title, "Match Recap");
        return recorder.previews[0].pages;
    }
};

// With juniors counted, Big Bore has 3 member entries: A's first, B's, and A's second one marked
// "re"; C is no member. Without juniors B drops out and 2 remain. Small Bore has A's one entry
// either way, and Air Pistol has 1 or 0, as D is a junior.
const std::vector<CardSpec> entries = {
    {"Member: A (1)", "BB", "P", "AA", 30, "m"},     {"Junior: B (2)", "BB", "P", "AA", 29, "m jr"},
    {"Member: A (1)", "BB", "P", "AA", 20, "m re"},  {"Non: C (3)", "BB", "P", "AA", 35},
    {"Member: A (1)", "SB", "S", "AA", 20, "m"},     {"Air: D (4)", "AP", "S", "AA", 20, "m jr"},
};

TEST_F(MatchRecap, CountsMemberEntriesByTheJuniorAnswer)
{
    const struct {
        bool juniorsOwe;
        std::array<const char*, 6> counts; // BB, HS, SB, FS, FP, AP
        const char* bigBore;
    } cases[] = {
        {true, {"3", "0", "1", "0", "0", "1"}, "   3.00"},
        {false, {"2", "0", "1", "0", "0", "0"}, "   2.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.juniorsOwe ? "Yes" : "No");
        open(entries);
        const auto page = run(c.juniorsOwe, {{"RecapDialog", [&](TRecapDialogBase& d) {
                                                  // In the order of the counts above: BB, HS, SB, FS,
                                                  // FP, AP. The edit numbers follow no such order, so
                                                  // the two lists must be changed together.
                                                  const QLineEdit* fields[] = {d.Edit5, d.Edit20, d.Edit6,
                                                                               d.Edit23, d.Edit7, d.Edit19};
                                                  for (int i = 0; i < 6; ++i)
                                                      EXPECT_EQ(fields[i]->text(), c.counts[size_t(i)]) << i;
                                                  EXPECT_EQ(d.Edit1->text(), "Hillside Club");
                                                  EXPECT_EQ(d.Edit3->text(), shortDateText(QDate(2026, 5, 2)));
                                              }}});
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(page);
        // The count typed by nobody is printed as an amount: 3 entries become 3.00, padded to
        // seven characters.
        EXPECT_EQ(valueAfter(*page, "Big Bore:"), c.bigBore);
        EXPECT_EQ(valueAfter(*page, "Half Scale:"), "   0.00"); // a discipline the match does not have
        EXPECT_EQ(valueAfter(*page, "Club Name:"), "Hillside Club");
        // The command must leave its query closed.
        EXPECT_FALSE(dm->query("RLead")->active());
    }
}

TEST_F(MatchRecap, AmountsDatesAndTheSplitDialogs)
{
    // Air Pistol is left at its count of 1, from the junior D, so the total is 12.00 + 0.00 + 1.50
    // + 1.00 = 14.50.
    const auto typeFees = [](TRecapDialogBase& d) {
        d.Edit5->setText("12");   // 12.00 after two blanks
        d.Edit6->clear();         // a cleared count counts 0
        d.Edit23->setText("1.5"); // Fifth Scale
        d.Edit3->clear();         // an empty date
    };
    // Both cases must print the same page. In the split, the fees, the club and the date are in
    // "RecapDialog2", so the typing goes there and "RecapDialog3" is accepted as it stands.
    const struct {
        const char* title;
        int screenHeight;
        std::vector<DialogStep> steps;
    } cases[] = {
        {"551 pixels: one dialog", 551, {{"RecapDialog", typeFees}}},
        {"550 pixels: two dialogs", 550, {{"RecapDialog2", typeFees}, {"RecapDialog3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        open(entries);
        // Replaces the height from SetUp and must come before run(), which starts the command.
        screen(c.screenHeight);
        const auto page = run(true, c.steps);
        ASSERT_TRUE(page);
        EXPECT_EQ(valueAfter(*page, "Big Bore:"), "  12.00");
        EXPECT_EQ(valueAfter(*page, "Small Bore:"), "   0.00");
        EXPECT_EQ(valueAfter(*page, "Fifth Scale"), "   1.50");
        EXPECT_EQ(valueAfter(*page, "Air Pistol:"), "   1.00");
        EXPECT_EQ(valueAfter(*page, "Total Fees:"), "  14.50");
        // An empty date still prints as 14 blanks, so the label keeps a neighbour on its line for
        // valueAfter to find.
        EXPECT_EQ(valueAfter(*page, "Date match was Scheduled:"), QString(14, ' '));
        EXPECT_EQ(valueAfter(*page, "Renewal Membership Fees:  $"), "   0.00");
        EXPECT_EQ(valueAfter(*page, "Total Membership Fees:  $"), "   0.00");
    }
}

TEST_F(MatchRecap, CancelInTheDirectorDialogKeepsTheNewClubName)
{
    open(entries);
    // Low enough for the split dialogs, which can be answered differently: OK in the first and
    // Cancel in the second.
    screen(400);
    const auto page = run(true, {{"RecapDialog2", [](TRecapDialogBase& d) { d.Edit1->setText("New Club"); }},
                                 {"RecapDialog3", [](TRecapDialogBase& d) { d.Edit9->setText("Someone Else"); },
                                  ui::mrCancel}});
    // Cancel in the second dialog stops the recap, yet what the first one accepted stays, both in
    // the window and in the club settings file.
    EXPECT_FALSE(page);
    EXPECT_EQ(form->ClubName, "New Club");
    EXPECT_EQ(form->DirectorName, "Pat Doe");
    const QString saved = fileText(form->ClubIni());
    EXPECT_TRUE(saved.contains("New Club")) << saved.toStdString();
    EXPECT_FALSE(saved.contains("Someone Else"));
}

TEST_F(MatchRecap, AFeeThatIsNoNumberIsRefusedAtOk)
{
    open(entries);
    // The handler clicks OK itself while the dialog is still up. The first click must be refused
    // with the warning and leave the fields open for correction; the second is accepted.
    const auto page = run(true, {{"RecapDialog", [this](TRecapDialogBase& d) {
                                      d.Edit7->setText("ten");
                                      // Queued just before the click, because the message appears
                                      // during it.
                                      script.expectMessage(ui::mtWarning, "'ten' is not a valid amount for Field Pistol");
                                      d.Button1->click();
                                      // The warning was shown by that click, not left waiting for
                                      // a later one.
                                      EXPECT_TRUE(script.done());
                                      d.Edit7->setText("10");
                                      d.Edit8->setText("25");
                                      d.Edit21->setText("20");
                                      d.Button1->click();
                                  }}});
    ASSERT_TRUE(page);
    EXPECT_EQ(valueAfter(*page, "Field Pistol:"), "  10.00");
    EXPECT_EQ(valueAfter(*page, "New Membership Fees:  $"), "  25.00");
    // New and renewal fees are added: 25 + 20 = 45.
    EXPECT_EQ(valueAfter(*page, "Total Membership Fees:  $"), "  45.00");
}

TEST_F(MatchRecap, TheCalendarOpensOnTheMatchDateForADateThatReadsAsNone)
{
    open(entries);
    const auto page = run(true, {{"RecapDialog", [this](TRecapDialogBase& d) {
                                      d.Edit3->setText("later");
                                      // The calendar is modal and opens within the click below, so
                                      // its answer has to be queued first.
                                      script.expectModal("BrDateForm", [](QDialog& calendar) {
                                          auto& c = static_cast<TBrDateForm&>(calendar);
                                          // "later" cannot be read as a date, so the calendar
                                          // falls back to the match date, 2 May.
                                          EXPECT_EQ(c.GetDate(), QDate(2026, 5, 2));
                                          c.SetDate(QDate(2026, 5, 9));
                                          return int(ui::mrOk);
                                      });
                                      d.PopupCalBtnFrom->click();
                                      EXPECT_TRUE(d.ClubDataChanged); // a changed date writes the club settings again
                                  }}});
    ASSERT_TRUE(page);
    EXPECT_EQ(valueAfter(*page, "Date match was Scheduled:"), shortDateText(QDate(2026, 5, 9)));
    // The date is printed only: the match keeps its own.
    EXPECT_EQ(form->CurrentMatchDate, QDate(2026, 5, 2));
}

TEST_F(MatchRecap, AMissingRecapTextStopsBeforeAnyDialog)
{
    open(entries, false);
    // No dialog answer is queued, and run() is not used because it would queue the junior
    // question, which must not come up here.
    script.expectMessage(ui::mtError, "Cannot open file " + QDir::toNativeSeparators(program.path("Recap.txt")));
    PreviewRecorder recorder;
    form->MatchRecap1Click(form->MatchRecap1);
    EXPECT_TRUE(recorder.previews.empty());
}

TEST_F(MatchRecap, ThePdfReadsBackAsPrinted)
{
    open(entries);
    form->DirectorEMail = "pat@example.org";
    // The dialog is accepted untouched, so the total is the counted entries: 3 Big Bore, 1 Small
    // Bore and 1 Air Pistol give 5.00.
    const auto page = run(true, {{"RecapDialog"}});
    ASSERT_TRUE(page);
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath("Match Recap.pdf");
    report::writePdf(pdf, *page);
    const QString text = sample::pdfText(pdf);
    // Checks the order as well as the presence, so a block printed in the wrong place fails too.
    EXPECT_TRUE(sample::inOrder(text, {"Match Recap", "Club Information + Match Director Information", "Hillside Club",
                                       "pat@example.org", "Sanction Fee Recap", "Big Bore:", "3.00", "Mail to:",
                                       "Remit 1", "Remit 3", "Total Fees:", "5.00", "Membership Fees", "Post 1",
                                       "Post 2"}))
        << text.toStdString();
    // The temporary folder goes with the test; setting this variable to a folder keeps a copy of
    // the PDF to look at.
    if (const QString keep = qEnvironmentVariable("VENDRO_PRINT_SAMPLES"); !keep.isEmpty())
        QFile::copy(pdf, QDir(keep).filePath("recap.pdf"));
}

// Addresses as long as clubs type them wrap inside the page: no text runs past its place or the right
// margin, and every word is printed.
TEST_F(MatchRecap, LongAddressLinesWrapInsideThePage)
{
    // Opened without the short lines, as the test writes its own "Recap.txt" in the same layout of
    // three lines and two.
    open(entries, false);
    const QStringList association{"Treasurer of the Association, Attention Membership and Sanction Fees",
                                  "12345 North Long Street Name Boulevard, Suite 1200",
                                  "Springfield Township, Ohio 45000-1234",
                                  "Association Membership Office, Attention Renewals",
                                  "Post Office Box 98765, Springfield Township, Ohio 45000"};
    {
        // The inner block closes the file, so its text is on disk before the command reads it.
        QFile f(program.path("Recap.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(association.join('\n').toUtf8() + '\n');
    }
    form->DirectorAddress = "4321 Very Long Country Road Number Seventeen, Rural Route 4, Box 1234, Apartment 56";
    form->DirectorEMail = "match.director.of.the.hillside.club@some-long-provider-name.example.org";
    const auto page = run(true, {{"RecapDialog"}});
    ASSERT_TRUE(page);
    // Wrapping makes the blocks taller, and the recap must still fit on one sheet.
    ASSERT_EQ(page->pageCount(), 1);
    const report::Page& sheet = page->page(0);
    const double right = sheet.size.width() - report::inches(0.5);
    QString printed;
    for (const report::TextItem* item : sheet.textItems()) {
        SCOPED_TRACE(item->text.toStdString());
        // Measured in the item's own font against its own place; the half unit allows for
        // rounding.
        EXPECT_LE(report::textWidth(item->font, item->text), item->rect.width() + 0.5);
        EXPECT_LE(item->rect.right(), right + 0.5);
        printed += item->text + ' ';
    }
    // A word wider than its place (the e-mail address) is broken over two lines.
    const QString runOn = QString(printed).remove(' ');
    // Words are compared, not whole lines, because a wrapped line is printed as several items.
    for (const QString& line : association + QStringList{form->DirectorAddress, form->DirectorEMail})
        for (const QString& word : line.split(' '))
            EXPECT_TRUE(runOn.contains(word)) << word.toStdString();
}

// Needs no window or match, since these functions work on their arguments alone.
TEST(RecapAmounts, ReadAndPrinted)
{
    // Empty text reads as 0 and blanks around a number are ignored, but a decimal comma and "nan"
    // are refused. Amounts are rounded to two decimals and padded to at least seven characters:
    // 1234.567 fills them as 1234.57, and 12345.00 grows to eight rather than being cut.
    const struct {
        const char* typed;
        std::optional<double> read;
        const char* printed;
    } cases[] = {{"", 0.0, "   0.00"}, {"12", 12.0, "  12.00"}, {" 7.5 ", 7.5, "   7.50"},
                 {"1234.567", 1234.567, "1234.57"}, {"12345", 12345.0, "12345.00"}, {"abc", std::nullopt, ""},
                 {"1,5", std::nullopt, ""}, {"nan", std::nullopt, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(recap::readAmount(c.typed), c.read) << c.typed;
        // A refused text has no amount to print.
        if (c.read) {
            EXPECT_EQ(recap::amountText(*c.read).toStdString(), c.printed) << c.typed;
        }
    }
    // The two heights on either side of the limit: one dialog needs more than 550 pixels.
    EXPECT_TRUE(recap::oneDialog(551));
    EXPECT_FALSE(recap::oneDialog(550));
}

} // namespace
