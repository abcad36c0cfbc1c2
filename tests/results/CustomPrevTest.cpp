// The report preview window and what it writes: PDF copies and Save Report.
#include "results/windows/CustomPrev.h"
#include "platform/report/Export.h"
#include "platform/report/PreviewControl.h"
#include "platform/report/Records.h"
#include "platform/report/ReportPrinter.h"
#include "platform/sys/ProgramFolder.h"
#include "results/PreviewFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

// Calls the progress slot by hand, without generating anything, so the panel and the PDF button
// can be checked one percentage at a time.
TEST_F(Preview, ProgressPanelShowsStepsOfFiveAndGuardsThePdfButton)
{
    Member m("AggReport");
    ReportPrinter printer(&m.report);
    TCustomPreview w(nullptr, &printer);
    EXPECT_EQ(w.Panel0->text(), "0%");
    EXPECT_EQ(w.Panel1->text(), "Page");
    struct Step {
        int percent;
        QString panel;
        // Whether the PDF button may be pressed after this step; in the table it is so only at
        // 100.
        bool pdfEnabled;
    };
    // The panel moves only when progress is at least 5 past the figure last taken. From 0, 3 is
    // too little and "0%" stays; 5 is shown; 7 is only 2 further, so "5%" stays; 12 is 7 further
    // and shows. 100 empties the panel and enables the button.
    const std::vector<Step> steps = {{3, "0%", false}, {5, "5%", false}, {7, "5%", false},
                                     {12, "12%", false}, {100, "", true}};
    for (const Step& s : steps) {
        w.QRPreview1ProgressUpdate(s.percent);
        EXPECT_EQ(w.Panel0->text(), s.panel) << s.percent;
        EXPECT_EQ(w.ToolButton17->isEnabled(), s.pdfEnabled) << s.percent;
    }
    // A new generation that starts at 0 empties the panel but never lowers the last progress.
    w.QRPreview1ProgressUpdate(0);
    EXPECT_EQ(w.Panel0->text(), "");
    // The last progress is still 100, so 50 is no advance and the panel stays empty. The button
    // does not go by that threshold: it follows the percentage just received and is disabled
    // again.
    w.QRPreview1ProgressUpdate(50);
    EXPECT_EQ(w.Panel0->text(), "");
    EXPECT_FALSE(w.ToolButton17->isEnabled());
}

// Every button tells what it does: its hint, a picture of its own, and the close button its caption.
TEST_F(Preview, EachButtonSaysWhatItDoes)
{
    Member m("Leaders");
    auto printer = ordinary(m);
    TCustomPreview w(nullptr, printer.get());
    const std::pair<QToolButton*, const char*> buttons[] = {
        {w.ToolButton2, "Zoom to fit."}, {w.ToolButton3, "100%"},           {w.ToolButton4, "Zoom to Width"},
        {w.ToolButton6, "First Page"},   {w.ToolButton7, "Previous Page"},  {w.ToolButton8, "Next Page"},
        {w.ToolButton9, "Last Page"},    {w.ToolButton11, "Printer Setup"}, {w.ToolButton12, "Print"},
        {w.ToolButton15, "Save Report"}, {w.ToolButton17, "PDF Copy of Report"},
        {w.SpeedButton1, "Close this form."},
    };
    // Each button is compared with all the others, so two buttons given the same picture fail here
    // with both hints named.
    for (const auto& [button, hint] : buttons) {
        EXPECT_EQ(button->toolTip(), hint);
        EXPECT_EQ(button->statusTip(), hint);
        // Stops the test at a missing icon, because null icons give null images, which say nothing
        // about whether two pictures differ.
        ASSERT_FALSE(button->icon().isNull()) << hint;
        // Both sides are drawn at the same 24 by 24 size, so that a difference in the images comes
        // from the picture and not from its scale.
        const QImage image = button->icon().pixmap(24, 24).toImage();
        for (const auto& [other, otherHint] : buttons)
            if (other != button) {
                EXPECT_NE(image, other->icon().pixmap(24, 24).toImage()) << hint << " and " << otherHint;
            }
    }
    EXPECT_EQ(w.SpeedButton1->text(), "Close");
}

// A saved report read back is whole: its preview shows no progress that never moves.
TEST_F(Preview, ASavedReportShowsNoProgress)
{
    Member m("Leaders", 2);
    // Built from finished pages instead of from a report, so no progress call will follow. A panel
    // that began at "0%" would keep that text, and the PDF button would never be enabled.
    ReportPrinter saved(m.report.generate());
    TCustomPreview w(nullptr, &saved);
    EXPECT_EQ(w.Panel0->text(), "");
    EXPECT_TRUE(w.ToolButton17->isEnabled());
    w.ShowPreview();
    EXPECT_EQ(w.Panel1->text(), "Page 1 of " + QString::number(saved.pageCount()));
    w.close();
}

TEST_F(Preview, PagingStopsAtBothEndsAndTheLabelFollows)
{
    Member m("AggReport", 3);
    int pages = 0;
    // The helper also hands back the page count, so the expected labels are built from the real
    // number and not from a fixed one.
    auto printer = ordinary(m, &pages);
    // With at least three pages, page 2 is neither the first nor the last. With fewer, a wrong
    // jump to an end could give the same label as a correct single step.
    ASSERT_GE(pages, 3);
    TCustomPreview w(nullptr, printer.get());
    w.ShowPreview();
    const QString of = QStringLiteral(" of %1").arg(pages);
    EXPECT_EQ(w.Panel1->text(), "Page 1" + of);
    EXPECT_EQ(w.windowTitle(), "AggReport list");
    // Previous on the first page must leave the label alone, neither going to page 0 nor wrapping
    // round to the last.
    w.ToolButton7Click();
    EXPECT_EQ(w.Panel1->text(), "Page 1" + of);
    w.ToolButton8Click();
    EXPECT_EQ(w.Panel1->text(), "Page 2" + of);
    w.ToolButton9Click();
    EXPECT_EQ(w.Panel1->text(), QStringLiteral("Page %1").arg(pages) + of);
    // The same at the other end: Next on the last page stays there.
    w.ToolButton8Click();
    EXPECT_EQ(w.Panel1->text(), QStringLiteral("Page %1").arg(pages) + of);
    w.ToolButton6Click();
    EXPECT_EQ(w.Panel1->text(), "Page 1" + of);
    // The zoom buttons keep the page.
    w.ToolButton8Click();
    // All three zoom buttons are pressed from page 2, and the label is read once at the end, so a
    // jump to page 1 by one of them would show. Only the 100% button has a fixed zoom value to
    // compare; the other two depend on the window size.
    w.ToolButton2Click();
    w.ToolButton3Click();
    EXPECT_EQ(w.QRPreview1->zoom(), 100);
    w.ToolButton4Click();
    EXPECT_EQ(w.Panel1->text(), "Page 2" + of);
    w.close();
}

TEST_F(Preview, CloseTellsThePrinterAndResetsTheComposite)
{
    Member m("AggReport");
    ReportPrinter printer(&m.report);
    auto* w = new TCustomPreview(nullptr, &printer);
    w->ShowPreview();
    // From here on only the printer and the output mode are read, not w, so the checks do not
    // depend on the window outliving its close button.
    w->SpeedButton1Click();
    EXPECT_TRUE(printer.previewClosed());
    // The output mode is read through a free function, not from the window, so it outlasts the
    // preview. Left at a composite mode, it would carry over to whatever is previewed next.
    EXPECT_EQ(preview::currentOutputMode(), preview::NoComposite);
}

TEST_F(Preview, PdfCopyOfAnOrdinaryReportIsNamedAfterItsTitleInTheFolder)
{
    Member m("AggReport");
    auto printer = ordinary(m);
    const QString copy = preview::writePdfCopy(*printer, preview::NoComposite, dir.path());
    EXPECT_EQ(copy, path("AggReport list.pdf"));
    // Row 60 is the last row of the default member, so finding it shows that the copy goes on past
    // the first page.
    EXPECT_TRUE(pdfText(copy).contains("AggReport row 60"));
    // An older copy is replaced.
    m.rows.addRow({"Late row"});
    // A second printer is needed because the first was set up before the row was added. Its title
    // is the same, so the copy gets the same file name and has to replace the older file.
    auto again = ordinary(m);
    preview::writePdfCopy(*again, preview::NoComposite, dir.path());
    EXPECT_TRUE(pdfText(copy).contains("Late row"));
    // Without a match folder it goes to the program's folder.
    QTemporaryDir program;
    ui::setProgramFolder(program.path());
    // An empty folder argument selects the program's folder, which therefore has to be set before
    // this call. The name still comes from the title.
    EXPECT_EQ(preview::writePdfCopy(*printer, preview::NoComposite, QString()),
              QDir(program.path()).filePath("AggReport list.pdf"));
}

TEST_F(Preview, PdfCopyNameFromATitleStaysInTheFolder)
{
    struct Case {
        QString title;
        QString file;
    };
    const std::vector<Case> cases = {
        {"BB/SB Leaders", "BB_SB Leaders.pdf"},
        {"..\\..\\Escape", ".._.._Escape.pdf"},
        {"Tie: \"A\" <B>?*|", "Tie_ _A_ _B____.pdf"},
        {"", "Unknown.pdf"},
        {"Trailing dots...", "Trailing dots.pdf"},
        {"CON", "_CON.pdf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(preview::pdfFileName(false, preview::NoComposite, c.title), c.file) << c.title.toStdString();
        const QString p = QDir(dir.path()).filePath(preview::pdfFileName(false, 255, c.title));
        // If a separator were left in the name, the joined path would have a parent other than
        // dir, so comparing the parents catches it on the running platform.
        EXPECT_EQ(QFileInfo(p).absolutePath(), QFileInfo(dir.path()).absoluteFilePath()) << c.title.toStdString();
    }
}

TEST_F(Preview, CompositePdfCopyHoldsTheMembersOfItsModeInOrderUnderItsModeName)
{
    // Assembled out of the copy's order; the match reports' header page is the first page they show.
    auto printer = compositeOf({"FSAggsRpt", "MWhdr2R", "AggReport", "IMWDetail", "IMWFooter"});
    struct Case {
        quint8 mode;
        QString file;
        QStringList members;
    };
    // No name here is the ending of another, so a search for one member's title cannot be
    // satisfied by the title of a different one.
    const QStringList all = {"FSAggsRpt", "MWhdr2R", "AggReport", "IMWDetail", "IMWFooter"};
    // The members are listed in the order the copy must have, which differs from the assembled
    // order; IMWFooter, for example, comes before IMWDetail. Mode 255 has no member list: its copy
    // still gets a name but shows none of the reports.
    for (const Case& c : std::vector<Case>{{0, "Aggregate Scores.pdf", {"AggReport", "FSAggsRpt"}},
                                           {2, "Standings Report.pdf", {"MWhdr2R", "IMWFooter", "IMWDetail", "AggReport"}},
                                           {3, "TROVA news Report.pdf", {"MWhdr2R", "IMWFooter", "IMWDetail", "AggReport"}},
                                           {255, "Unknown.pdf", {}}}) {
        const QString copy = preview::writePdfCopy(*printer, c.mode, dir.path());
        EXPECT_EQ(QFileInfo(copy).fileName(), c.file);
        const QString text = pdfText(copy);
        // Each member adds its title and its last row, so the order check also fails if one member
        // begins before the one ahead of it has ended.
        QStringList expected;
        for (const QString& m : c.members)
            expected << m + " list" << m + " row 60";
        EXPECT_TRUE(inOrder(text, expected)) << c.file.toStdString();
        // The order check does not notice extra text, so this one makes sure that members outside
        // the mode are absent.
        for (const QString& m : all)
            EXPECT_EQ(text.contains(m + " list"), c.members.contains(m))
                << c.file.toStdString() << " " << m.toStdString();
    }
}

TEST_F(Preview, AWindowClosingAfterItsPrinterIsGoneShowsNoPage)
{
    Member m("Leaders", 2);
    auto printer = ordinary(m);
    TCustomPreview w(nullptr, printer.get());
    w.show();
    // There must be pages to begin with, or the count of 0 at the end would prove nothing.
    ASSERT_GT(w.QRPreview1->pageCount(), 1);
    // Destroys the printer while the window still stands, the reverse of the usual order, in which
    // w, declared later, goes first. The three calls that follow must each cope without it.
    printer.reset();
    w.FormActivate();
    w.FormResize();
    w.ToolButton9Click();
    EXPECT_EQ(w.QRPreview1->pageCount(), 0);
    EXPECT_EQ(w.Panel1->text(), "Page 0 of 0");
}

TEST_F(Preview, DefaultSaveNames)
{
    EXPECT_EQ(preview::defaultSaveName(false, 255, "Leaders: BB", "/m/1-2-2024"), "Leaders_ BB");
    EXPECT_EQ(preview::defaultSaveName(true, 0, "", "/m/1-2-2024"), "AGGREGATE");
    // Mode 2 takes the last folder of the match path as the name. The next case shows that
    // backslashes count as separators too and that one at the end is ignored.
    EXPECT_EQ(preview::defaultSaveName(true, 2, "", "/data/Matches/12-5-2024"), "12-5-2024");
    EXPECT_EQ(preview::defaultSaveName(true, 2, "", "C:\\Matches\\12-5-2024\\"), "12-5-2024");
    EXPECT_EQ(preview::defaultSaveName(true, 3, "", "/m/x"), "TROVA news");
    EXPECT_EQ(preview::defaultSaveName(true, 255, "", "/m/x"), "");
    // The number picks the extension, 3 for .RTF and 4 for .TXT, but only for a name that has
    // none. An extension already typed is kept, even if it belongs to another format.
    EXPECT_EQ(preview::withDefaultExtension("/m/x/Report", 3), "/m/x/Report.RTF");
    EXPECT_EQ(preview::withDefaultExtension("/m/x/Report.txt", 3), "/m/x/Report.txt");
    EXPECT_EQ(preview::withDefaultExtension("/m/x/Report", 4), "/m/x/Report.TXT");
}

TEST_F(Preview, AggregateSavedAsRtfIsJoinedIntoOneDocumentAndThePartsGo)
{
    auto printer = compositeOf(Aggregates);
    preview::saveReport(*printer, preview::AggregateMode, true, path("Aggs.RTF"), 3);
    // The parts are only steps on the way to the joined document and must be gone after it is
    // written.
    EXPECT_TRUE(partFiles().isEmpty()) << partFiles().join(',').toStdString();
    const QString doc = readAll(path("Aggs.RTF"));
    EXPECT_TRUE(doc.startsWith("{\\rtf1"));
    EXPECT_TRUE(doc.endsWith("\\par }\r\n"));
    // Each part is an RTF document with a header of its own. Exactly one may be left after
    // joining, since a second would start a nested document in the middle of the text.
    EXPECT_EQ(doc.count("{\\rtf1"), 1);
    QStringList order;
    for (const QString& n : Aggregates)
        order << n + " list" << n + " row 60";
    EXPECT_TRUE(inOrder(doc, order));
}

TEST_F(Preview, SavedAsTextThePartsStayAndNoJoinedFile)
{
    auto printer = compositeOf(Aggregates);
    preview::saveReport(*printer, preview::AggregateMode, true, path("Aggs.TXT"), 4);
    // Part 5 is the Fifth Scale aggregates, which this match does not have.
    EXPECT_EQ(partFiles(), (QStringList{"Aggs-part1.TXT", "Aggs-part2.TXT", "Aggs-part3.TXT", "Aggs-part4.TXT",
                                        "Aggs-part6.TXT", "Aggs-part7.TXT"}));
    // Text parts are not joined, so the name the user chose serves only as the base for the part
    // names and is not itself written.
    EXPECT_FALSE(QFile::exists(path("Aggs.TXT")));
    // Ties a number to its member: part 3 holds STAggReport and nothing of Agg4Report.
    EXPECT_TRUE(readAll(path("Aggs-part3.TXT")).contains("STAggReport row 1"));
    EXPECT_FALSE(readAll(path("Aggs-part3.TXT")).contains("Agg4Report"));
}

TEST_F(Preview, AMissingMemberLeavesAGapAndStalePartsAreNotJoined)
{
    // An earlier save left parts behind, one of them numbered past the list.
    for (const QString stale : {"Aggs-part3.RTF", "Aggs-part13.RTF"}) {
        // One stale number, 3, lies within the aggregate list but belongs to a member left out
        // below; the other, 13, lies past the end of the list.
        QFile f(path(stale));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 STALE\\par }\r\n");
    }
    auto printer = compositeOf({"AggReport", "Agg4Report", "HSAggsRpt", "FPAggsRpt", "IronMAggReport"});
    preview::saveReport(*printer, preview::AggregateMode, true, path("Aggs.TXT"), 4);
    // A part's number is the member's place in the fixed list, not a running count, so five
    // members give 1, 2, 4, 6 and 7. Both stale RTF files survive because a text save writes and
    // removes no .RTF parts.
    EXPECT_EQ(partFiles(), (QStringList{"Aggs-part1.TXT", "Aggs-part13.RTF", "Aggs-part2.TXT", "Aggs-part3.RTF",
                                        "Aggs-part4.TXT", "Aggs-part6.TXT", "Aggs-part7.TXT"}));
    EXPECT_TRUE(readAll(path("Aggs-part4.TXT")).contains("HSAggsRpt row 1"));

    // The same base name with .RTF now meets the stale files. Joining must take only parts written
    // by this save, so part 3 is cleared away and its text does not get into the document.
    preview::saveReport(*printer, preview::AggregateMode, true, path("Aggs.RTF"), 3);
    const QString doc = readAll(path("Aggs.RTF"));
    EXPECT_FALSE(doc.contains("STALE"));
    EXPECT_TRUE(inOrder(doc, {"AggReport list", "Agg4Report list", "HSAggsRpt list", "FPAggsRpt list", "IronMAggReport list"}));
    EXPECT_FALSE(QFile::exists(path("Aggs-part3.RTF"))); // its number was in the list: the stale one went
    EXPECT_TRUE(QFile::exists(path("Aggs-part13.RTF"))); // never touched, never joined
}

TEST_F(Preview, BaseNameDropsOnlyTheLastExtension)
{
    auto printer = compositeOf({"AggReport", "Agg4Report"});
    QFile other(path("club.rtf")); // what cutting at the first dot would overwrite
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep");
    // Closed before saving, so that "keep" is on disk when the file is read back.
    other.close();
    // The base name is "club.results.v2". Cut at the first dot it would be "club", and the joined
    // file would land on club.rtf wherever file names ignore case.
    preview::saveReport(*printer, preview::AggregateMode, true, path("club.results.v2.RTF"), 3);
    EXPECT_TRUE(QFile::exists(path("club.results.v2.RTF")));
    EXPECT_EQ(readAll(path("club.rtf")), "keep");
    EXPECT_TRUE(partFiles().isEmpty());
}

TEST_F(Preview, LowerCaseRtfWritesPartsWithoutJoining)
{
    auto printer = compositeOf({"AggReport", "Agg4Report"});
    // Joining depends on the extension being exactly ".RTF", not on the format number alone. With
    // ".rtf" the parts are written, keep the extension as typed, and stay.
    preview::saveReport(*printer, preview::AggregateMode, true, path("Aggs.rtf"), 3);
    EXPECT_EQ(partFiles(), (QStringList{"Aggs-part1.rtf", "Aggs-part2.rtf"}));
    EXPECT_FALSE(QFile::exists(path("Aggs.rtf")));
}

TEST_F(Preview, StandingsPartsFollowTheirListAndHalfScaleNeedsBigBore)
{
    auto printer = compositeOf({"MWhdr2R", "IMWDetail", "HSAggsRpt", "IronMAggReport"});
    preview::saveReport(*printer, preview::StandingsMode, false, path("M.HTM"), 5);
    // Four members give three files, because HSAggsRpt is left out when the third argument is
    // false. The numbers are places in the standings list, which differs from the aggregate list.
    // The names are in text order, so part12 comes before part3.
    EXPECT_EQ(partFiles(), (QStringList{"M-part1.HTM", "M-part12.HTM", "M-part3.HTM"}));
    preview::saveReport(*printer, preview::StandingsMode, true, path("M.HTM"), 5);
    // With true, HSAggsRpt appears as part 10. In the aggregate list the same member is part 4, so
    // the number depends on the mode.
    EXPECT_EQ(partFiles(), (QStringList{"M-part1.HTM", "M-part10.HTM", "M-part12.HTM", "M-part3.HTM"}));
    // A mode without a list writes nothing.
    for (const QString& f : partFiles())
        QFile::remove(path(f));
    // The earlier parts had to be removed first; left there, they would look like output of this
    // call.
    preview::saveReport(*printer, preview::NoComposite, true, path("M.HTM"), 5);
    EXPECT_TRUE(partFiles().isEmpty());
    EXPECT_FALSE(QFile::exists(path("M.HTM")));
}

TEST_F(Preview, SavedReportFormatWritesOneFileThatOpensWithTheSamePages)
{
    auto printer = compositeOf({"AggReport", "Agg4Report"});
    // Format 1 keeps a composite in one file, so it makes no parts and needs no joining.
    preview::saveReport(*printer, preview::AggregateMode, true, path("All.QRP"), 1);
    const PageModel back = PageModel::load(path("All.QRP"));
    // Must hold before the loop, which uses the same page index on both sides.
    ASSERT_EQ(back.pageCount(), printer->pageCount());
    for (int i = 0; i < back.pageCount(); ++i)
        EXPECT_EQ(back.pageTexts(i), printer->pages().pageTexts(i));
    EXPECT_TRUE(partFiles().isEmpty());
    // An ordinary report exports straight to the chosen file; before it is generated, nothing is saved.
    Member m("Leaders");
    auto ordinaryPrinter = ordinary(m);
    preview::saveReport(*ordinaryPrinter, preview::NoComposite, false, path("Leaders.TXT"), 4);
    EXPECT_TRUE(readAll(path("Leaders.TXT")).contains("Leaders row 60"));
    ReportPrinter busy(&m.report);
    // Generation is begun and not ended, so the printer stays busy through the save below, which
    // must leave no file rather than a partly filled one.
    busy.beginGeneration();
    preview::saveReport(busy, preview::NoComposite, false, path("Busy.QRP"), 1);
    EXPECT_FALSE(QFile::exists(path("Busy.QRP")));
}

TEST_F(Preview, PrintIsIgnoredWhileAnOrdinaryReportIsGenerating)
{
    Member m("Leaders");
    ReportPrinter busy(&m.report);
    busy.beginGeneration();
    int asked = 0;
    // Counts how often the dialog is asked for, then returns false to decline, so that nothing is
    // printed.
    setPrintDialogHandler([&](QPrinter&) { return ++asked, false; });
    TCustomPreview w(nullptr, &busy);
    w.ToolButton12Click();
    EXPECT_EQ(asked, 0);
    // Hands over the finished pages and ends the busy state. The same button must now reach the
    // dialog, which shows that the first click was held back by the state and not by a dead
    // button.
    busy.endGeneration(m.report.generate());
    w.ToolButton12Click();
    EXPECT_EQ(asked, 1);
    // The handler refers to the local counter and would otherwise outlive it.
    setPrintDialogHandler({});
}

// ---- the preview class of the main window ----

#include "results/MainPreview.h"

#include <QApplication>
#include <QTimer>

TEST_F(Preview, PrintCommandWaitsForItsPreviewWhileTheProgramRuns)
{
    TQRmyPreviewInterface::Register();
    Member m("Leaders", 3);
    // While the preview is up: its pages are all there, a PDF copy works, then the user closes it.
    QStringList seen;
    bool ranMeanwhile = false;
    // Can fire only if events are handled while preview() is waiting, which is what the flag
    // proves.
    QTimer::singleShot(0, [&] { ranMeanwhile = true; });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* p = qobject_cast<TCustomPreview*>(w);
            // Passes over other windows, and over the preview itself until generation is finished;
            // before that the page total is not final and the PDF button is not ready.
            if (!p || !p->isVisible() || p->reportPrinter()->status() != ReportPrinter::Status::Finished)
                continue;
            seen << p->windowTitle() << p->Panel1->text();
            p->ToolButton9Click();
            seen << p->Panel1->text();
            p->ToolButton17Click();
            // Closing the window lets preview() return. It also ends the polling work, since a
            // hidden window is skipped at the next tick.
            p->SpeedButton1Click();
        }
    });
    poll.start(10);
    QTemporaryDir program;
    // No match folder is given to this preview, so its PDF goes to the program's folder, which has
    // to be set before the button is pressed.
    ui::setProgramFolder(program.path());
    // Returns only after the window is closed, so the timers above must already be running;
    // nothing after this line could close it.
    m.report.preview();
    poll.stop();
    // Takes the registered preview class away again, so that it does not carry over into later
    // tests.
    report::registerPreviewInterface({});
    EXPECT_TRUE(ranMeanwhile);
    // Three entries mean that the poll acted on the window exactly once: its title, its label at
    // opening, and its label on the last page.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], "Leaders list");
    EXPECT_TRUE(seen[1].startsWith("Page 1 of ")) << seen[1].toStdString();
    EXPECT_TRUE(seen[2].startsWith("Page 4 of 4")) << seen[2].toStdString();
    EXPECT_TRUE(pdfText(QDir(program.path()).filePath("Leaders list.pdf")).contains("Leaders row 180"));
}

// While a long report is generated the page shown is drawn as soon as it is there, then only as often as
// the window catches up (a tenth of a second), not once for every page that comes; the page count is
// right once the report is whole.
TEST_F(Preview, ThePageShownIsDrawnAtOnceAndNotAgainForEveryPage)
{
    TQRmyPreviewInterface::Register();
    Member m("Standings", 80);
    struct Paints : QObject {
        // A guarded pointer, because the window may be destroyed while the filter is still
        // installed; it then turns null instead of dangling.
        QPointer<TCustomPreview> preview;
        int busy = 0, firstAt = -1; // paints while generating; the page count at the first
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::Paint)
                return false;
            // The window is created inside preview(), so it cannot be given to the filter
            // beforehand and is looked up when a paint event arrives.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!preview && qobject_cast<TCustomPreview*>(w))
                    preview = qobject_cast<TCustomPreview*>(w);
            // Counts only paints of the page area, and only during generation. Paints of the
            // toolbar or the panels, or after the report is whole, say nothing about redrawing for
            // each new page.
            if (preview && watched == preview->QRPreview1->widget()
                && preview->reportPrinter()->status() == ReportPrinter::Status::Busy) {
                if (firstAt < 0)
                    firstAt = preview->reportPrinter()->pageCount();
                ++busy;
            }
            // Lets the event through; returning true would swallow the paint and change what is
            // being measured.
            return false;
        }
    } paints;
    qApp->installEventFilter(&paints);
    QElapsedTimer generating;
    qint64 took = 0;
    QStringList label;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* p = qobject_cast<TCustomPreview*>(w);
            if (p && p->isVisible() && p->reportPrinter()->status() == ReportPrinter::Status::Finished) {
                // Read before the window is closed, so that the time covers generation and not the
                // closing.
                took = generating.elapsed();
                label << p->Panel1->text();
                p->SpeedButton1Click();
            }
        }
    });
    poll.start(0);
    // Started just before the blocking call, because the poll reads it from inside that call.
    generating.start();
    m.report.preview();
    poll.stop();
    qApp->removeEventFilter(&paints);
    report::registerPreviewInterface({});
    ASSERT_EQ(label.size(), 1);
    // The last word of the label is the page total: "Page 1 of 85" gives 85.
    const int pages = label[0].section(' ', -1).toInt();
    EXPECT_EQ(label[0], QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_GE(pages, 80);
    // The first paint came when only one page existed, so the window did not wait for more.
    EXPECT_EQ(paints.firstAt, 1);
    // Allows two paints plus one for each full tenth of a second, so a slow machine gets a larger
    // limit. With 450 ms that is 2 + 4 = 6, far below the 80 or more that a paint for every page
    // would give.
    EXPECT_LE(paints.busy, 2 + took / 100) << pages << " pages in " << took << " ms";
}

TEST_F(Preview, SavedReportOpensInThePreviewWindow)
{
    Member m("Leaders");
    m.report.generate().save(path("Leaders.QRP"));
    TQRmyPreviewInterface::Register();
    QString title;
    int pages = 0;
    // Queued beforehand because previewFile() waits for the window to close; the shot runs inside
    // that wait. One look is enough, with no polling, since a saved report has all its pages from
    // the start.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TCustomPreview*>(w); p && p->isVisible()) {
                title = p->windowTitle();
                pages = p->reportPrinter()->pageCount();
                // Ends the wait in previewFile(), so the title and page count have to be taken
                // first.
                p->close();
            }
    });
    report::previewFile(path("Leaders.QRP"));
    report::registerPreviewInterface({});
    EXPECT_EQ(title, "Leaders list");
    EXPECT_EQ(pages, 2);
}
