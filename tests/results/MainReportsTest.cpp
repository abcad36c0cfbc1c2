// The preview as the main window drives it: the composite each preview shows, the open match's folder
// and Big Bore flag, the save dialog, and Match Reports > "Open QRP file".
#include "app/Main.h"
#include "platform/ui/Dialogs.h"
#include "results/PreviewFixture.h"
#include "results/windows/CustomPrev.h"
#include "support/app/MainWindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

// A main window whose match folder is an empty folder of the test's own, so that a test sees each file a
// preview writes there; every dialog and message goes to the test.
class MainPreview : public testsupport::MainWindowFixture, protected PreviewReports {
protected:
    QTemporaryDir matchDir;

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(matchDir.isValid());
        ASSERT_EQ(MainForm, form.get());
        form->MatchFolder = matchDir.path();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TCustomPreview*>(w))
                w->close();
        MainWindowFixture::TearDown();
        report::registerPreviewInterface({});
    }
    QString inMatch(const QString& name) const { return QDir(matchDir.path()).filePath(name); }
    QStringList matchFiles(const QString& pattern) const
    {
        return QDir(matchDir.path()).entryList({pattern}, QDir::Files, QDir::Name);
    }
    // A preview window as the engine opens it, while the main window previews the given composite.
    TCustomPreview* openPreview(ReportPrinter& printer, quint8 mode)
    {
        form->OutputMode = mode;
        TCustomPreview* w = TCustomPreview::CreatePreview(nullptr, &printer);
        w->ShowPreview();
        return w;
    }
};

} // namespace

TEST_F(MainPreview, EachPreviewKeepsTheCompositeItOpenedWithAfterAnotherOneCloses)
{
    auto aggregates = compositeOf(Aggregates);
    TCustomPreview* agg = openPreview(*aggregates, preview::AggregateMode);
    // The members live in the fixture; a second composite of its own for the standings.
    CompositeReport standingsComposite;
    Member header("MWhdr2R"), footer("IMWFooter");
    standingsComposite.onAddReports = [&](CompositeReport& c) {
        c.addReport(&header.report);
        c.addReport(&footer.report);
    };
    ReportPrinter standings(&standingsComposite);
    standings.beginGeneration();
    standings.endGeneration(standingsComposite.generate(&standings));
    TCustomPreview* stand = openPreview(standings, preview::StandingsMode);

    stand->SpeedButton1Click();
    EXPECT_EQ(form->OutputMode, preview::NoComposite);

    // The aggregate preview still copies and saves as the aggregates, into the match folder.
    agg->ToolButton17Click();
    EXPECT_EQ(matchFiles("*.pdf"), QStringList{"Aggregate Scores.pdf"});
    QStringList order;
    for (const QString& n : Aggregates)
        order << n + " list";
    EXPECT_TRUE(inOrder(pdfText(inMatch("Aggregate Scores.pdf")), order));

    script.expectSaveFile(inMatch("Aggs.TXT"), 4);
    agg->ToolButton15Click();
    ASSERT_EQ(script.saveDialogs().size(), 1);
    EXPECT_EQ(script.saveDialogs()[0].fileName, "AGGREGATE");
    EXPECT_EQ(matchFiles("Aggs*"), (QStringList{"Aggs-part1.TXT", "Aggs-part2.TXT", "Aggs-part3.TXT",
                                                "Aggs-part4.TXT", "Aggs-part6.TXT", "Aggs-part7.TXT"}));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join('\n').toStdString();

    // A composite opened while no composite is being previewed stays unknown, whatever comes after.
    TCustomPreview* late = openPreview(*aggregates, preview::NoComposite);
    form->OutputMode = preview::AggregateMode;
    late->ToolButton17Click();
    EXPECT_TRUE(QFile::exists(inMatch("Unknown.pdf")));
    agg->close();
    late->close();
}

TEST_F(MainPreview, SaveDialogOpensInTheMatchFolderWithTheEngineFormats)
{
    Member m("Leaders");
    auto printer = ordinary(m);
    TCustomPreview* w = openPreview(*printer, preview::NoComposite);
    script.expectSaveFile(QString());
    script.expectSaveFile(inMatch("Leaders"));
    script.expectSaveFile(inMatch("Leaders.QRP"), 1);
    w->ToolButton15Click(); // cancelled: nothing is written
    EXPECT_TRUE(matchFiles("*").isEmpty());
    ASSERT_EQ(script.saveDialogs().size(), 1);
    const ui::FileDialogOptions o = script.saveDialogs()[0];
    EXPECT_EQ(o.title, "Leaders list");
    EXPECT_EQ(o.initialDir, matchDir.path());
    EXPECT_EQ(o.fileName, "Leaders list");
    EXPECT_EQ(o.filter, "QuickReport file|*.QRP|Excel spreadsheet|*.XLSX|RTF File|*.RTF|Text file|*.TXT|"
                        "HTML document|*.HTM");
    EXPECT_EQ(o.filterIndex, 3);
    EXPECT_EQ(o.defaultExt, "QRP");
    EXPECT_EQ(ui::qtFileFilter(o.filter).split(";;").at(2), "RTF File (*.RTF)");

    // A name without an extension takes the preselected RTF; "QuickReport file" is the saved-report format.
    w->ToolButton15Click();
    EXPECT_TRUE(readAll(inMatch("Leaders.RTF")).startsWith("{\\rtf1"));
    w->ToolButton15Click();
    EXPECT_EQ(PageModel::load(inMatch("Leaders.QRP")).pageTexts(0), printer->pages().pageTexts(0));
    w->close();
}

// Every page a composite's preview shows is in its PDF copy and its saved parts, in the order shown.
TEST_F(MainPreview, CompositeCopiesAndPartsHoldEveryMemberShownInOrder)
{
    struct Case {
        quint8 mode;
        QStringList shown; // the composite's members, as it assembles them
        QString pdf;
    };
    const Case cases[] = {
        {preview::AggregateMode,
         {"AggReport", "Agg4Report", "STAggReport", "HSAggsRpt", "FSAggsRpt", "FPAggsRpt", "IronMAggReport"},
         "Aggregate Scores.pdf"},
        {preview::StandingsMode,
         {"MWhdr2R", "IMWFooter", "IMWDetail", "IMLrept", "IMSrept", "IMJrept", "AggReport", "Agg4Report",
          "STAggReport", "HSAggsRpt", "FPAggsRpt", "IronMAggReport"},
         "Standings Report.pdf"},
        {preview::NewsMode, {"MWhdr2R", "IMWFooter", "IMWDetail", "AggReport", "FPAggsRpt"}, "TROVA news Report.pdf"},
    };
    form->HasBB = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdf.toStdString());
        auto printer = compositeOf(c.shown);
        TCustomPreview* w = openPreview(*printer, c.mode);
        QStringList order;
        for (const QString& m : c.shown)
            order << m + " list" << m + " row 1" << m + " row 60";
        w->ToolButton17Click();
        const QString text = pdfText(inMatch(c.pdf));
        EXPECT_TRUE(inOrder(text, order)) << text.left(400).toStdString();
        EXPECT_EQ(text.count(" list"), c.shown.size());

        // Saved as text, one part per member shown, numbered in the order shown.
        script.expectSaveFile(inMatch("Parts.TXT"), 4);
        w->ToolButton15Click();
        QStringList joined;
        for (const QString& part : QDir(matchDir.path()).entryList({"Parts-part*.TXT"}, QDir::Files)) {
            const int number = part.mid(10, part.size() - 14).toInt();
            while (joined.size() < number)
                joined << QString();
            joined[number - 1] = readAll(inMatch(part));
            QFile::remove(inMatch(part));
        }
        joined.removeAll(QString());
        ASSERT_EQ(joined.size(), c.shown.size());
        for (int i = 0; i < c.shown.size(); ++i)
            EXPECT_TRUE(joined[i].contains(c.shown[i] + " row 60")) << c.shown[i].toStdString();
        w->close();
    }
}

// The format saved is the one chosen in the dialog, whatever the extension of the typed name.
TEST_F(MainPreview, SaveReportWritesTheFormatChosenWhateverTheExtension)
{
    Member m("Leaders");
    auto printer = ordinary(m);
    TCustomPreview* w = openPreview(*printer, preview::NoComposite);
    script.expectSaveFile(inMatch("Leaders.v2"), 4);   // Text file
    script.expectSaveFile(inMatch("Leaders.txt"), 5);  // HTML document
    script.expectSaveFile(inMatch("Leaders.RTF"), 1);  // QuickReport file
    for (int i = 0; i < 3; ++i)
        w->ToolButton15Click();
    const QString text = readAll(inMatch("Leaders.v2"));
    EXPECT_TRUE(text.contains("Leaders row 1"));
    EXPECT_FALSE(text.contains("{\\rtf1") || text.contains("<html", Qt::CaseInsensitive));
    EXPECT_TRUE(readAll(inMatch("Leaders.txt")).contains("<html", Qt::CaseInsensitive));
    EXPECT_EQ(PageModel::load(inMatch("Leaders.RTF")).pageTexts(0), printer->pages().pageTexts(0));
    EXPECT_EQ(matchFiles("*"), (QStringList{"Leaders.RTF", "Leaders.txt", "Leaders.v2"}));
    w->close();

    // A composite's parts take the typed extension and the chosen format.
    auto aggregates = compositeOf({"AggReport", "Agg4Report"});
    TCustomPreview* agg = openPreview(*aggregates, preview::AggregateMode);
    script.expectSaveFile(inMatch("Aggs.v2"), 4);
    agg->ToolButton15Click();
    EXPECT_EQ(matchFiles("Aggs*"), (QStringList{"Aggs-part1.v2", "Aggs-part2.v2"}));
    EXPECT_TRUE(readAll(inMatch("Aggs-part2.v2")).startsWith("Agg4Report list"));
    agg->close();
}

TEST_F(MainPreview, CopiesAndPartsFollowTheOpenMatch)
{
    // The PDF copy of an ordinary report goes into the match folder, or the program's folder with none.
    Member m("Leaders");
    auto printer = ordinary(m);
    TCustomPreview* w = openPreview(*printer, preview::NoComposite);
    w->ToolButton17Click();
    EXPECT_TRUE(QFile::exists(inMatch("Leaders list.pdf")));
    form->MatchFolder.clear();
    w->ToolButton17Click();
    EXPECT_TRUE(QFile::exists(program.path("Leaders list.pdf")));
    w->close();

    // The standings save the Half Scale aggregates only while the match has Big Bore, as at the click;
    // their default name is the match folder's own name.
    form->MatchFolder = matchDir.path();
    auto standings = compositeOf({"MWhdr2R", "HSAggsRpt"});
    TCustomPreview* s = openPreview(*standings, preview::StandingsMode);
    script.expectSaveFile(inMatch("M.HTM"), 5);
    script.expectSaveFile(inMatch("M.HTM"), 5);
    form->HasBB = false;
    s->ToolButton15Click();
    EXPECT_EQ(matchFiles("M-part*"), QStringList{"M-part1.HTM"});
    form->HasBB = true;
    s->ToolButton15Click();
    EXPECT_EQ(matchFiles("M-part*"), (QStringList{"M-part1.HTM", "M-part10.HTM"}));
    ASSERT_EQ(script.saveDialogs().size(), 2);
    EXPECT_EQ(script.saveDialogs()[0].fileName, QFileInfo(matchDir.path()).fileName());
    s->close();
}

TEST_F(MainPreview, OpenQrpFileShowsTheChosenSavedReportWithoutAMatch)
{
    Member m("Leaders", 2);
    const PageModel saved = m.report.generate();
    saved.save(path("Leaders.QRP"));
    form->MatchFolder.clear();
    ASSERT_TRUE(form->OpenQRPfile1->isEnabled());

    PreviewRecorder recorder;
    script.expectOpenFile(path("Leaders.QRP"));
    form->OpenQRPfile1->trigger();
    ASSERT_EQ(script.openDialogs().size(), 1);
    EXPECT_EQ(script.openDialogs()[0].filter, "Quick Report Files|*.QRP");
    ASSERT_EQ(recorder.previews.size(), 1u);
    EXPECT_EQ(recorder.previews[0].title, "Leaders list");
    ASSERT_EQ(recorder.previews[0].pages.pageCount(), saved.pageCount());
    for (int i = 0; i < saved.pageCount(); ++i)
        EXPECT_EQ(recorder.previews[0].pages.pageTexts(i), saved.pageTexts(i));
    // The dialog comes back on the file chosen last.
    EXPECT_EQ(form->OpenDialog1.fileName, path("Leaders.QRP"));

    // Cancelled: nothing is shown, nothing said.
    script.expectOpenFile(QString());
    form->OpenQRPfile1->trigger();
    EXPECT_EQ(script.openDialogs().size(), 2);
    EXPECT_EQ(recorder.previews.size(), 1u);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join('\n').toStdString();

    // A file that is not a saved report ends the command with the error box.
    QFile junk(path("Notes.QRP"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a report");
    junk.close();
    script.expectOpenFile(path("Notes.QRP"));
    script.expectMessage("is not a saved report file");
    form->OpenQRPfile1->trigger();
    EXPECT_EQ(recorder.previews.size(), 1u);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].contains("is not a saved report file")) << script.messages()[0].toStdString();
}

TEST_F(MainPreview, TheMainWindowMakesEveryPreviewItsOwnWindow)
{
    // No test host: the engine opens the window the main window registered as it was created.
    Member m("Leaders");
    m.report.generate().save(path("Leaders.QRP"));
    script.expectOpenFile(path("Leaders.QRP"));
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TCustomPreview*>(w); p && p->isVisible()) {
                shown = p->windowTitle() + " " + p->Panel1->text();
                p->SpeedButton1Click();
            }
    });
    form->OutputMode = preview::AggregateMode;
    form->OpenQRPfile1Click();
    EXPECT_EQ(shown, "Leaders list Page 1 of 2");
    EXPECT_EQ(form->OutputMode, preview::NoComposite);
}

// File > Exit while a print command waits for its preview: the preview closes with the main window,
// the command's wait ends, and no window is left to keep the program running.
TEST_F(MainPreview, ExitWithAPreviewOpenClosesItAndLeavesNoWindow)
{
    Member m("Leaders", 2);
    ReportPrinter printer(&m.report);
    form->show();
    bool stillOpen = false;
    QTimer::singleShot(0, [&] { form->FileExit1Execute(); });
    // Should the preview stay open, the test ends the wait itself rather than hang. The timer goes with
    // the test: left running, it would fire in a later test and write into this one's ended frame.
    QObject thisTest;
    QTimer::singleShot(5000, &thisTest, [&] {
        stillOpen = !printer.previewClosed();
        TQRmyPreviewInterface::CloseAll();
    });
    report::runPreview(printer, printer.title(), [&] { printer.endGeneration(m.report.generate(&printer)); }, false);
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(printer.previewClosed());
    EXPECT_FALSE(form->isVisible());
    QStringList visible;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            visible << w->objectName() + " " + w->windowTitle();
    EXPECT_TRUE(visible.isEmpty()) << visible.join(", ").toStdString();
}
