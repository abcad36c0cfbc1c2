// How the engine previews: through the test host, or through the registered window class and its wait.
#include "SampleReports.h"

#include "platform/report/ReportPrinter.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace report;

// Each preview() call lands in the recorder's list in call order, so three calls give three
// entries and no window class is needed here.
TEST(ReportPreviewHost, RecorderKeepsEachPreviewedReportInTurn)
{
    PreviewRecorder recorder;
    sample::ResultsReport results;
    sample::NamesReport names;
    results.report.preview();
    names.report.preview();
    CompositeReport c;
    c.reportTitle = "Aggregates";
    // The composite asks for its members through this callback. It is handed a pointer to a report
    // that names owns, and names is declared first so that it outlives the composite. One member
    // makes one section, under the composite's own title.
    c.onAddReports = [&](CompositeReport& self) { self.addReport(&names.report); };
    c.preview();
    ASSERT_EQ(recorder.previews.size(), 3u);
    EXPECT_EQ(recorder.previews[0].title, "Match Results");
    // Three kinds by two events by 15 cards make 90 detail rows, and the 60-line memo follows
    // them, which is too much for two pages.
    EXPECT_GE(recorder.previews[0].pages.pageCount(), 3);
    EXPECT_EQ(recorder.previews[1].pages.pageTexts(0), (QStringList{"Names", "Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(recorder.previews[2].title, "Aggregates");
    EXPECT_EQ(recorder.previews[2].pages.sections.size(), 1u);
}

TEST(ReportPreviewHost, SavedReportFileOpensInThePreview)
{
    QTemporaryDir dir;
    sample::NamesReport names;
    // The report goes through a file on disk, so the title and page texts checked below must have
    // survived saving and loading.
    names.report.generate().save(dir.filePath("names.QRP"));
    PreviewRecorder recorder;
    previewFile(dir.filePath("names.QRP"));
    ASSERT_EQ(recorder.previews.size(), 1u);
    EXPECT_EQ(recorder.previews[0].title, "Names");
    EXPECT_EQ(recorder.previews[0].pages.pageTexts(0), (QStringList{"Names", "Alpha", "Bravo", "Charlie"}));
    EXPECT_THROW(previewFile(dir.filePath("none.QRP")), Error);
}

namespace {

// A window class that shows the pages as they come and closes itself a moment after it was shown.
struct ClosingInterface : PreviewInterface {
    // The counters are static because the registered factory makes the object and the test never
    // holds it. They outlast each preview, so the test resets them between runs.
    static inline int pagesSeen = 0;
    static inline int progressSeen = 0;
    static inline bool modal = false;
    QWidget* show(ReportPrinter* printer) override
    {
        auto* w = new QWidget;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(printer, &ReportPrinter::pageAdded, w, [] { ++pagesSeen; });
        QObject::connect(printer, &ReportPrinter::progressUpdate, w, [] { ++progressSeen; });
        // Closing deletes the widget because of WA_DeleteOnClose, and its destruction then tells
        // the printer that the preview is over. This is how the waiting preview() call gets to
        // return.
        QObject::connect(w, &QObject::destroyed, printer, &ReportPrinter::closePreview);
        // With w as the timer's context, the delayed close is dropped if the window has already
        // gone.
        QObject::connect(printer, &ReportPrinter::generationFinished, w,
                         [w] { QTimer::singleShot(20, w, &QWidget::close); });
        w->show();
        return w;
    }
    QWidget* showModal(ReportPrinter* printer) override
    {
        modal = true;
        pagesSeen = printer->pageCount();
        printer->closePreview();
        return nullptr;
    }
};

} // namespace

TEST(ReportPreviewHost, PreviewWaitsUntilItsWindowClosesWhileMessagesRun)
{
    registerPreviewInterface([] { return std::make_unique<ClosingInterface>(); });
    ClosingInterface::pagesSeen = ClosingInterface::progressSeen = 0;
    bool timerRan = false;
    // A zero timer fires once an event loop runs, so a true flag after preview() shows that the
    // call processed events while it waited.
    QTimer::singleShot(0, [&] { timerRan = true; }); // the main window's work goes on meanwhile
    sample::ResultsReport results;
    results.report.preview();
    EXPECT_TRUE(timerRan);
    EXPECT_GT(ClosingInterface::pagesSeen, 3);
    EXPECT_GT(ClosingInterface::progressSeen, 2);

    ClosingInterface::pagesSeen = 0;
    results.report.previewModal();
    EXPECT_TRUE(ClosingInterface::modal);
    EXPECT_GE(ClosingInterface::pagesSeen, 3); // a modal preview opens on the finished report
    // An empty factory takes the test's window class out again, so later tests in the same process
    // do not get it.
    registerPreviewInterface({});
}
