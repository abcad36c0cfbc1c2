// Printable Forms and the two charts: each picture previews as one page through the one-picture report,
// and the chart pages say what the scoring rules say.
#include "app/ChartPages.h"
#include "app/ClassChart.h"
#include "app/ConversionForm.h"
#include "app/Main.h"
#include "data/ScoringRules.h"
#include "platform/report/ReportPrinter.h"
#include "platform/sys/ProgramFolder.h"
#include "results/reports/Membrship.h"
#include "support/app/MainWindowFixture.h"
#include "support/data/MatchFolderFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>
#include <variant>

using namespace testsupport;

namespace {

// What the menu holds, as the association names its forms; written out here, apart from the program's table.
const struct {
    // The object name of the menu's action, by which run() finds it.
    const char* component;
    // Checked twice: as the text of the menu item and as the title of the preview.
    const char* caption;
    // The name within the "forms" folder of the program folder.
    const char* file;
} menuForms[] = {
    {"USResidentTROVAMembership1", "US Resident TROVA Membership", "TROVA Mbrship.jpg"},
    {"NonUSResidentTROVAMembership1", "Non US Resident TROVA Membership", "TROVA Mbrship2.jpg"},
    {"MembershipRenewal1", "Membership Renewal", "Renewal.jpg"},
    {"MatchPackageOrderForm1", "Match Package Order Form", "Match PKG Order.jpg"},
    {"APRecordsForm1", "AP Records Form", "AP Records.jpg"},
    {"BBRecordsForm1", "BB Records Form", "BB Records.jpg"},
    {"SBRecordsForm1", "SB Records Form", "SB Records.jpg"},
    {"FPRecordsForm1", "FP Records Form", "FP Records.jpg"},
    {"HSRecordsForm1", "HS Records Form", "HS Records.jpg"},
    {"BBRecordsProgramInstructionSheet1", "BB Records Program Instruction Sheet", "RecProgram.jpg"},
    {"InstructionsforHostingaMatch1", "Instructions for Hosting a Match", "HowToHost.jpg"},
    {"BidforStateorRegionalChampionship1", "Bid for State or Regional Championship", "BidChamp.jpg"},
    {"OfficialProtestForm1", "Official Protest Form", "Protest.jpg"},
    {"ScoreConversionChart1", "Score Conversion Chart", "Convert.jpg"},
    {"MatchSignupSheet1", "Match Sign-up Sheet", "SignUp.jpg"},
};

// The pointers refer to the items inside the page, so they may be used only while that page lives.
std::vector<const report::ImageItem*> imagesOf(const report::Page& page)
{
    std::vector<const report::ImageItem*> images;
    for (const report::Item& item : page.items)
        if (const auto* image = std::get_if<report::ImageItem>(&item))
            images.push_back(image);
    return images;
}

// The one page of a preview holds one picture, filling the printable area, and equal to the expected one.
void expectOnePicturePage(const report::PreviewRecorder::Preview& preview, const QImage& expected)
{
    // The two fatal checks guard the indexing after them. They leave only this helper, so the
    // calling test goes on to its next step.
    ASSERT_EQ(preview.pages.pageCount(), 1);
    const auto images = imagesOf(preview.pages.page(0));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->rect.size(), QSizeF(report::inches(7.5), report::inches(9.9)));
    EXPECT_EQ(images[0]->image.size(), expected.size());
    // QImage equality also compares the pixel format, so both sides are brought to one format
    // first; otherwise equal pictures could differ merely in how they are stored.
    EXPECT_TRUE(images[0]->image.convertToFormat(QImage::Format_RGB32) == expected.convertToFormat(QImage::Format_RGB32));
}

struct PrintableForms : MainWindowFixture {
    // A test may have pointed the program folder at the build's: the test's own again before the window goes.
    void TearDown() override
    {
        ui::setProgramFolder(program.programFolder());
        MainWindowFixture::TearDown();
    }
    // Fires a menu action by its object name, without opening the menu. The action is enabled
    // first because trigger() does nothing on a disabled one, whatever state the window had left
    // it in.
    void run(const char* component)
    {
        auto* action = form->findChild<QAction*>(QString::fromLatin1(component));
        ASSERT_NE(action, nullptr) << component;
        action->setEnabled(true);
        action->trigger();
    }
};

TEST_F(PrintableForms, EachItemPreviewsOnePageWithItsShippedPictureThroughOneReusedReport)
{
    // The shipped pictures are read, never written, from the build's program folder.
    ui::setProgramFolder(buildFolder());
    // Separators are left out, so the count at the end is of real items only.
    QStringList captions;
    for (QAction* a : form->PrintableForms1->actions())
        if (!a->isSeparator())
            captions << a->text();
    TMbrshipForm* first = nullptr;
    for (const auto& c : menuForms) {
        SCOPED_TRACE(c.component);
        EXPECT_TRUE(captions.contains(c.caption));
        const QImage expected(QDir(buildFolder()).filePath(QStringLiteral("forms/") + c.file));
        ASSERT_FALSE(expected.isNull()) << "the program ships " << c.file;
        // A new recorder for each item, in place before the action runs, so that the count of one
        // covers this item's preview alone.
        report::PreviewRecorder recorder;
        run(c.component);
        ASSERT_EQ(recorder.previews.size(), 1u);
        expectOnePicturePage(recorder.previews[0], expected);
        // Its PDF copy takes the form's name.
        EXPECT_EQ(recorder.previews[0].title, c.caption);
        // The first item's report is the reference, and each later item must find the global
        // pointer unchanged.
        if (!first)
            first = MbrshipForm;
        EXPECT_EQ(MbrshipForm, first) << "one report serves every picture";
    }
    // The table has 15 different captions and each was found in the menu, so a count of 15 leaves
    // no room for an item the table does not list.
    EXPECT_EQ(captions.size(), 15);
}

TEST_F(PrintableForms, AMissingPictureIsNamedAndNothingIsPreviewed)
{
    // The message shows the path with the platform's separators, so the expected text needs them
    // too.
    const QString missing = QDir::toNativeSeparators(program.path("forms/Protest.jpg"));
    // A file of that name that is no picture is as good as none.
    QDir().mkpath(program.path("forms"));
    QFile bad(program.path("forms/SignUp.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    // One picture that is not there and one that is there but cannot be read as an image: both
    // must give the same message.
    const struct {
        const char* component;
        QString path;
    } cases[] = {{"OfficialProtestForm1", missing},
                 {"MatchSignupSheet1", QDir::toNativeSeparators(program.path("forms/SignUp.jpg"))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        report::PreviewRecorder recorder;
        // The answer is queued before the action runs, since the message comes up during the
        // trigger. Verifying within the loop ties a message that never came to its own case.
        script.expectMessage(ui::mtError, "Cannot open file " + c.path);
        run(c.component);
        script.verify();
        EXPECT_TRUE(recorder.previews.empty());
    }
}

// --- The chart pages --------------------------------------------------------------------------------------

int convertedOn(const ChartPage& page, int total)
{
    // Finds a row by the text of its first cell, not by its position, so it works on either page.
    // A missing total is reported and gives -1, which equals no expected score.
    for (const QStringList& row : page.rows)
        if (row.value(0) == QString::number(total))
            return row.value(1).toInt();
    ADD_FAILURE() << "no row for " << total;
    return -1;
}

TEST(ChartPages, TheConversionPagesHoldEverySixtyRoundTotalWithItsConvertedScore)
{
    const ChartPage left = conversionChartLeft();
    const ChartPage right = conversionChartRight();
    // 31 rows for 0 to 30 and 30 rows for 31 to 60 make the 61 possible totals, with none on both
    // pages.
    ASSERT_EQ(left.rows.size(), 31);
    ASSERT_EQ(right.rows.size(), 30);
    EXPECT_EQ(left.rows.first().value(0), "0");
    EXPECT_EQ(left.rows.last().value(0), "30");
    EXPECT_EQ(right.rows.first().value(0), "31");
    EXPECT_EQ(right.rows.last().value(0), "60");
    // Worked out apart from the scoring code: two thirds of the total with the fraction dropped,
    // so 46 gives 30.67 and counts as 30, while 47 gives 31.33 and counts as 31. Multiples of
    // three such as 45 and 60 must come out whole, where a slight rounding error downwards would
    // cost a point.
    const struct {
        int total;
        int converted;
    } known[] = {{0, 0}, {1, 0}, {2, 1}, {30, 20}, {31, 20}, {45, 30}, {46, 30}, {47, 31}, {59, 39}, {60, 40}};
    for (const auto& k : known)
        EXPECT_EQ(convertedOn(k.total <= 30 ? left : right, k.total), k.converted) << k.total;
    // Every row is then held against the scoring rule itself, so the printed chart cannot drift
    // from the scores the program computes.
    for (const ChartPage* page : {&left, &right})
        for (const QStringList& row : page->rows)
            EXPECT_EQ(row.value(1).toInt(), int(scoring::convertedScore(row.value(0).toInt(), 2.0 / 3.0))) << row.value(0).toStdString();
}

TEST(ChartPages, TheClassChartGivesEachTableItsEventsAndClassLimits)
{
    const ChartPage chart = classChartPage();
    EXPECT_EQ(chart.columns, (QStringList{"Class table", "Events", "C", "B", "A", "AA", "AAA", "INT"}));
    const struct {
        const char* table;
        // In the order of the chart's class columns, C first and INT last. A dash stands for a
        // class the table does not use: Unlimited Any Sight begins at AA with 0-36.
        QStringList ranges;
        // Samples only, looked for anywhere in the events cell; the next test checks the cells
        // entry by entry.
        QStringList someEvents;
    } expected[] = {
        {"Production and Revolver", {"0-10", "11-17", "18-23", "24-32", "33-37", "38-40"}, {"UHS", "PSS"}},
        {"Unlimited", {"0-17", "18-24", "25-29", "30-36", "37-39", "40"}, {"BB, SB, AP: U"}},
        {"Standing", {"-", "0-7", "8-15", "16-21", "22-27", "28-40"}, {"S"}},
        {"Unlimited Standing", {"-", "0-14", "15-21", "22-29", "30-35", "36-40"}, {"USIS", "FP: PAS"}},
        {"Field Pistol Production", {"-", "0-7", "8-15", "16-22", "23-29", "30-40"}, {"FP: P"}},
        {"Unlimited Any Sight", {"-", "-", "-", "0-36", "37-39", "40"}, {"UASHS", "UASFS"}},
    };
    // Fatal, because the loop indexes the chart's rows by the position in this table.
    ASSERT_EQ(chart.rows.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].table);
        const QStringList& row = chart.rows[int(i)];
        EXPECT_EQ(row.value(0), expected[i].table);
        // The first two cells are the table's name and its events, so the limits start at the
        // third.
        EXPECT_EQ(row.mid(2), expected[i].ranges);
        for (const QString& event : expected[i].someEvents)
            EXPECT_TRUE(row.value(1).contains(event)) << row.value(1).toStdString();
    }
}

TEST(ChartPages, EveryClassifiedEventIsOnTheClassChartUnderItsTable)
{
    // A row for the event table's every entry, and the chart's events cell of that table names it.
    const ChartPage chart = classChartPage();
    // The tables in the order of the chart's rows, so a position here is a row number there. It
    // has to change together with the order of the chart.
    const scoring::ClassTable order[] = {scoring::ClassTable::PR,  scoring::ClassTable::U,   scoring::ClassTable::S,
                                         scoring::ClassTable::US,  scoring::ClassTable::FPP, scoring::ClassTable::UAS};
    for (const scoring::EventClassTable& e : scoring::eventClassTables()) {
        // A table absent from the list gives the position past its end. value() then returns an
        // empty cell instead of reading out of range, and the entry fails below with its name.
        const int row = int(std::find(std::begin(order), std::end(order), e.table) - std::begin(order));
        const QString cell = chart.rows.value(row).value(1);
        bool found = false;
        // A cell is groups parted by semicolons, each a list of kinds, a colon and a list of
        // events: "BB, SB, AP: U" means event U for those three kinds. Whole list entries are
        // compared, because a plain search for P would also be satisfied by PAS.
        for (const QString& group : cell.split("; ")) {
            const QStringList kinds = group.section(": ", 0, 0).split(", ");
            const QStringList events = group.section(": ", 1).split(", ");
            found = found || (kinds.contains(e.kind) && events.contains(e.event));
        }
        EXPECT_TRUE(found) << e.kind << " " << e.event << " in " << cell.toStdString();
    }
    // The same event falls under different tables by its kind, and a pair without a table gives no
    // value rather than a default one.
    EXPECT_EQ(scoring::classTableFor("FP", "P"), scoring::ClassTable::FPP);
    EXPECT_EQ(scoring::classTableFor("BB", "P"), scoring::ClassTable::PR);
    EXPECT_EQ(scoring::classTableFor("N1", "P"), std::nullopt);
}

// --- The chart dialogs -------------------------------------------------------------------------------------

TEST_F(PrintableForms, TheConversionChartPrintsEachPageWithoutAMatchAndLaysOutItsPages)
{
    // Makes sure that the chart is opened and printed with no match open.
    ASSERT_FALSE(form->MatchIsOpen());
    // The lambda runs while the dialog is up, and has to be registered before the button that
    // opens it is clicked.
    script.expectModal("ConvChart", [](QDialog& dialog) {
        auto& chart = static_cast<TConvChart&>(dialog);
        EXPECT_EQ(chart.windowTitle(), "60/40 Conversion Chart");
        EXPECT_TRUE(chart.windowState() & Qt::WindowMaximized);
        // Sizes are set by hand and FormResize called directly, so the positions below do not
        // depend on the screen the maximized window got. The two panels share the height: 652 + 48
        // = 700.
        chart.resize(1000, 700);
        chart.PicturePanel->resize(1000, 652);
        chart.Panel1->resize(1000, 48);
        chart.FormResize();
        // Each picture gets half of the panel's 1000, and the second starts one pixel further on,
        // at 501.
        EXPECT_EQ(chart.Image1->geometry(), QRect(0, 0, 500, 652));
        EXPECT_EQ(chart.Image2->geometry(), QRect(501, 0, 500, 652));
        EXPECT_EQ(chart.Button2->x(), 150);
        // QRect::right() is the last pixel inside the rectangle, hence the added one. Both outer
        // buttons keep the same margin of 150.
        EXPECT_EQ(chart.Button3->geometry().right() + 1, 1000 - 150);
        // A width or remainder that is odd cannot be halved exactly in whole pixels, so the centre
        // may be off by one.
        EXPECT_NEAR(chart.Button1->x() + chart.Button1->width() / 2.0, 500, 1);

        report::PreviewRecorder recorder;
        // Left, right, then left again: the third click shows that printing the right page does
        // not change what the left button prints.
        chart.Button2->click();
        chart.Button3->click();
        chart.Button2->click();
        // Not a fatal check, since ASSERT returns without a value and this lambda must return an
        // int. The condition below guards the indexing instead.
        EXPECT_EQ(recorder.previews.size(), 3u);
        if (recorder.previews.size() == 3) {
            expectOnePicturePage(recorder.previews[0], drawChartPage(conversionChartLeft()));
            expectOnePicturePage(recorder.previews[1], drawChartPage(conversionChartRight()));
            expectOnePicturePage(recorder.previews[2], drawChartPage(conversionChartLeft()));
        }
        return int(ui::mrOk);
    });
    form->ToolButton4->click();
    script.verify();
}

TEST_F(PrintableForms, TheClassChartShowsTheDrawnChartAndCloses)
{
    script.expectModal("ClassChartForm", [](QDialog& dialog) {
        auto& chart = static_cast<TClassChartForm&>(dialog);
        EXPECT_EQ(chart.windowTitle(), "Class Chart");
        EXPECT_TRUE(chart.windowFlags() & Qt::Tool);
        // Without a close button in its frame, the window is left through Button1, which is
        // clicked below.
        EXPECT_FALSE(chart.windowFlags() & Qt::WindowCloseButtonHint);
        // The expected chart is converted to the format the pixmap yields, as a difference in
        // format alone would make the images unequal.
        EXPECT_TRUE(chart.Image1->pixmap().toImage() ==
                    drawChartPage(classChartPage(), 100).convertToFormat(chart.Image1->pixmap().toImage().format()));
        chart.Button1->click();
        // Passes on the result that the button's click left in the dialog, instead of a fixed
        // answer.
        return chart.result();
    });
    form->ToolButton12->click();
    script.verify();
}

} // namespace
