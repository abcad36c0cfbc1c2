#pragma once
// The report printer: the pages of one preview and what can be done with them (print, save, export),
// fed by a generation as it goes. A preview window shows one printer; the engine waits until the window
// says the preview is closed.

#include "platform/report/Export.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace report {

class ReportPrinter : public QObject, public GenerationSink {
    Q_OBJECT
public:
    enum class Status { Ready, Busy, Finished };

    explicit ReportPrinter(Report* report, QObject* parent = nullptr);
    explicit ReportPrinter(CompositeReport* composite, QObject* parent = nullptr);
    // A saved report read back: its pages, finished, with no report behind them.
    explicit ReportPrinter(PageModel saved, QObject* parent = nullptr);

    // The report's title; a composite's printer has none.
    QString title() const;
    Report* report() const { return report_; }
    CompositeReport* composite() const { return composite_; }
    bool isComposite() const { return composite_ != nullptr; }

    const PageModel& pages() const { return model_; }
    int pageCount() const { return model_.pageCount(); }
    Status status() const { return status_; }

    bool hasSetupHook() const;
    void setup(QObject* sender);
    // Prints every page through the print dialog; a cancelled dialog prints nothing.
    void print();
    // Writes the pages in the saved-report format; before the generation has finished, writes nothing.
    void save(const QString& path) const;
    void exportTo(ExportKind kind, const QString& path) const;

    // The preview tells the printer it is closed; this ends the engine's wait.
    void closePreview();
    bool previewClosed() const { return closed_; }

    // The generation side.
    void beginGeneration();
    void progress(int percent) override;
    void pageAvailable(const Page& page) override;
    bool cancelled() const override { return closed_; }
    void endGeneration(PageModel final);

    const PageSetup* pageSetup() const;
    // While a window shows the pages, the first page and then a new page every tenth of a second let the
    // window paint before generation goes on.
    void setInteractive(bool on) { interactive_ = on; }

signals:
    void pageAdded(int pageCount);
    void progressUpdate(int percent);
    void generationFinished();
    void previewClosedSignal();

private:
    QPointer<Report> report_;
    QPointer<CompositeReport> composite_;
    PageModel model_;
    Status status_ = Status::Ready;
    bool closed_ = false;
    bool interactive_ = false;
    QElapsedTimer shown_; // since the window last painted during a generation
};

// The program's preview window class: the engine makes one object per preview, calls show() for an
// ordinary preview or showModal() for a modal one, and drops the object right after; the window lives on.
class PreviewInterface {
public:
    virtual ~PreviewInterface() = default;
    virtual QWidget* show(ReportPrinter* printer) = 0;
    virtual QWidget* showModal(ReportPrinter* printer) = 0;
};
void registerPreviewInterface(std::function<std::unique_ptr<PreviewInterface>()> factory);

// The test host: every preview is handed over as its title and pages and closed at once.
using PreviewHost = std::function<void(const QString& title, const PageModel& pages)>;
void setPreviewHost(PreviewHost host);
bool hasPreviewHost();

// Records every preview while it lives; the host of tests.
class PreviewRecorder {
public:
    struct Preview {
        QString title;
        PageModel pages;
    };
    PreviewRecorder();
    ~PreviewRecorder();
    std::vector<Preview> previews;
};

// Shows a saved-report file in the registered preview (or hands it to the host) and returns when closed.
void previewFile(const QString& path);

// The print dialog seam: returns false when the user cancels. Tests point the printer at a PDF file.
using PrintDialogHandler = std::function<bool(QPrinter& printer)>;
void setPrintDialogHandler(PrintDialogHandler handler);
bool runPrintDialog(QPrinter& printer);

// How the engine previews a printer that generate() fills: shared by reports, composites and saved files.
void runPreview(ReportPrinter& printer, const QString& hostTitle, const std::function<void()>& generate,
                bool modal);

} // namespace report
