/*
 * Holds the pages of one report run and offers them for preview, print, save and export.
 * runPreview drives the sequence: beginGeneration empties the model, the generate callback runs,
 * pageAvailable appends pages as they come, and endGeneration swaps in the final model; signals
 * keep the window in step. closed_ is the shared end mark: generation reads it through
 * cancelled(), and the waiting event loops quit on the signal sent when it is set. The preview
 * factory, the preview host and the print dialog handler are program-wide and stay in force until
 * replaced.
 */
#include "platform/report/ReportPrinter.h"

#include "platform/report/Painter.h"
#include "platform/report/PreviewControl.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWidget>

namespace report {

namespace {

// A function-local static is built at the first call, so a factory can be registered even from
// another file's static initializer.
std::function<std::unique_ptr<PreviewInterface>()>& interfaceFactory()
{
    static std::function<std::unique_ptr<PreviewInterface>()> f;
    return f;
}

PreviewHost& previewHost()
{
    static PreviewHost h;
    return h;
}

PrintDialogHandler& printDialogHandler()
{
    static PrintDialogHandler h;
    return h;
}

void applySetup(QPrinter& printer, const PageSetup& setup)
{
    if (!setup.printerName.isEmpty())
        printer.setPrinterName(setup.printerName);
    // A copy count of 0 or less prints one copy.
    printer.setCopyCount(std::max(1, setup.copies));
    printer.setDuplex(setup.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    printer.setPageOrientation(setup.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
}

// The engine's own printer set-up: the print dialog, whose printer, copies and duplex the report keeps.
void printerSetupDialog(PageSetup& setup)
{
    QPrinter printer(QPrinter::HighResolution);
    applySetup(printer, setup);
    if (!runPrintDialog(printer))
        return;
    // Output to a file has no printer to remember, so the name is emptied; applySetup then leaves
    // the printer's own choice alone next time.
    setup.printerName = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    setup.copies = printer.copyCount();
    // Only on or off is kept: a long-side choice comes back as DuplexAuto.
    setup.duplex = printer.duplex() != QPrinter::DuplexNone;
}

// The engine's plain preview, for a program that registers none of its own.
class PlainPreview : public QWidget {
public:
    // Owned by the modal form that asked for it, if any, so that the form's modality does not block it.
    explicit PlainPreview(ReportPrinter* printer)
        : QWidget(QApplication::activeModalWidget(), Qt::Window), printer_(printer)
    {
        // Closing the window deletes it, and its destructor is what reports the close to the
        // printer.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(printer->title().isEmpty() ? QStringLiteral("Report Preview") : printer->title());
        auto* layout = new QVBoxLayout(this);
        control_ = new PreviewControl(this);
        layout->addWidget(control_);
        // The pointer stays good through a generation because the printer assigns new models into
        // the same member.
        control_->setModel(&printer->pages());
        connect(printer, &ReportPrinter::pageAdded, control_, [this] { control_->pagesAdded(); });
        connect(printer, &ReportPrinter::generationFinished, control_, [this] { control_->pagesChanged(); });
        resize(800, 1000);
    }
    ~PlainPreview() override
    {
        if (printer_)
            printer_->closePreview();
    }

private:
    // Becomes null if the printer is destroyed first, so the destructor does not call into a dead
    // object.
    QPointer<ReportPrinter> printer_;
    PreviewControl* control_;
};

class PlainInterface : public PreviewInterface {
public:
    QWidget* show(ReportPrinter* printer) override
    {
        auto* w = new PlainPreview(printer);
        w->show();
        return w;
    }
    QWidget* showModal(ReportPrinter* printer) override
    {
        auto* w = new PlainPreview(printer);
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        QEventLoop loop;
        QObject::connect(printer, &ReportPrinter::previewClosedSignal, &loop, &QEventLoop::quit);
        // The signal goes out only once. Had the preview closed before the loop began, quit would
        // already be spent and exec() would never return.
        if (!printer->previewClosed())
            loop.exec();
        // The window deletes itself on closing, so there is no widget to hand back.
        return nullptr;
    }
};

} // namespace

// ---- the printer ----

ReportPrinter::ReportPrinter(Report* report, QObject* parent) : QObject(parent), report_(report)
{
    model_.title = report->reportTitle;
}

ReportPrinter::ReportPrinter(CompositeReport* composite, QObject* parent) : QObject(parent), composite_(composite) {}

// Starts as Finished, since no generation will run and save() writes nothing in any other state.
ReportPrinter::ReportPrinter(PageModel saved, QObject* parent)
    : QObject(parent), model_(std::move(saved)), status_(Status::Finished)
{
}

QString ReportPrinter::title() const
{
    if (composite_)
        return {};
    if (report_)
        return report_->reportTitle;
    // Reached for a saved report, and also when the report behind the printer has been destroyed.
    return model_.title;
}

const PageSetup* ReportPrinter::pageSetup() const
{
    if (report_)
        return &report_->page;
    if (composite_)
        return &composite_->page;
    return nullptr;
}

bool ReportPrinter::hasSetupHook() const { return report_ || composite_; }

void ReportPrinter::setup(QObject* sender)
{
    if (report_) {
        if (report_->printerSetup)
            report_->printerSetup(sender);
        else
            printerSetupDialog(report_->page);
    } else if (composite_) {
        if (composite_->printerSetup)
            composite_->printerSetup(sender);
        else
            printerSetupDialog(composite_->page);
    }
}

void ReportPrinter::print()
{
    if (report_ && status_ == Status::Busy)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // A saved report has no page setup, so the printer's defaults stand.
    if (const PageSetup* s = pageSetup())
        applySetup(printer, *s);
    printer.setDocName(model_.title);
    // The dialog is asked again while its paper cannot hold the pages; nothing is printed until it can.
    for (;;) {
        if (!runPrintDialog(printer))
            return;
        QString why;
        if (paperHolds(printer, model_, &why))
            break;
        ui::MessageDlg(why, ui::mtWarning, ui::mbOK);
    }
    printPages(printer, model_);
}

void ReportPrinter::save(const QString& path) const
{
    if (status_ != Status::Finished)
        return;
    model_.save(path);
}

void ReportPrinter::exportTo(ExportKind kind, const QString& path) const
{
    // This kind goes through save() and so writes nothing until the run is finished; the other
    // kinds take the pages as they stand.
    if (kind == ExportKind::SavedReport)
        save(path);
    else
        report::exportTo(kind, path, model_);
}

void ReportPrinter::closePreview()
{
    if (closed_)
        return;
    // Set before the signal, so a slot that calls back in returns at once. A second call, as when
    // a window both reports its close and is then destroyed, does nothing.
    closed_ = true;
    emit previewClosedSignal();
}

void ReportPrinter::beginGeneration()
{
    status_ = Status::Busy;
    shown_.invalidate();
    // The title is copied out first because the next line wipes the model that holds it.
    const QString title = model_.title;
    model_ = PageModel();
    model_.title = composite_ ? composite_->reportTitle : title;
}

void ReportPrinter::progress(int percent) { emit progressUpdate(percent); }

void ReportPrinter::pageAvailable(const Page& page)
{
    model_.pages.push_back(page);
    emit pageAdded(model_.pageCount());
    // The first page is shown at once; after it the window catches up (the page count, the progress) a
    // few times a second, not for every page: a round of events and paints costs more than a page.
    constexpr qint64 kCatchUpMs = 100;
    // With pages arriving at 0, 30, 70 and 110 ms, events run for the first and the last: the
    // timer restarts after each round.
    if (interactive_ && (model_.pageCount() == 1 || !shown_.isValid() || shown_.elapsed() >= kCatchUpMs)) {
        // Mouse and key input stays queued, so a click cannot start another action in the middle
        // of a generation.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        shown_.start();
    }
}

void ReportPrinter::endGeneration(PageModel final)
{
    model_ = std::move(final);
    // Set before the signals, so a slot that saves at once finds the run finished.
    status_ = Status::Finished;
    emit generationFinished();
    emit pageAdded(model_.pageCount());
}

// ---- previews ----

void registerPreviewInterface(std::function<std::unique_ptr<PreviewInterface>()> factory)
{
    interfaceFactory() = std::move(factory);
}

void setPreviewHost(PreviewHost host) { previewHost() = std::move(host); }
bool hasPreviewHost() { return bool(previewHost()); }

PreviewRecorder::PreviewRecorder()
{
    setPreviewHost([this](const QString& title, const PageModel& pages) { previews.push_back({title, pages}); });
}

// Leaves no host at all, even if another was set before; the host captures this and must not
// outlive the recorder.
PreviewRecorder::~PreviewRecorder() { setPreviewHost({}); }

void setPrintDialogHandler(PrintDialogHandler handler) { printDialogHandler() = std::move(handler); }

bool runPrintDialog(QPrinter& printer)
{
    if (printDialogHandler())
        return printDialogHandler()(printer);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

void runPreview(ReportPrinter& printer, const QString& hostTitle, const std::function<void()>& generate, bool modal)
{
    // A host takes the place of any window, and modal is ignored.
    if (previewHost()) {
        if (generate) {
            printer.beginGeneration();
            generate();
        }
        previewHost()(hostTitle, printer.pages());
        printer.closePreview();
        return;
    }
    std::unique_ptr<PreviewInterface> iface =
        interfaceFactory() ? interfaceFactory()() : std::make_unique<PlainInterface>();
    if (modal) {
        // A modal preview generates everything before its window opens; interactive_ stays off, so
        // pageAvailable runs no events.
        if (generate) {
            printer.beginGeneration();
            generate();
        }
        iface->showModal(&printer);
        return;
    }
    QPointer<QWidget> window = iface->show(&printer);
    iface.reset();
    // A window that goes away without saying so ends the wait all the same.
    if (window)
        QObject::connect(window, &QObject::destroyed, &printer, &ReportPrinter::closePreview);
    // Turned on once the window is up and before the first page, so that pages can be painted as
    // they come.
    printer.setInteractive(true);
    if (generate) {
        printer.beginGeneration();
        generate();
    }
    // The window may have gone while pages were still coming.
    if (printer.previewClosed())
        return;
    QEventLoop loop;
    QObject::connect(&printer, &ReportPrinter::previewClosedSignal, &loop, &QEventLoop::quit);
    // Quitting the program ends the wait too, without marking the preview closed.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    loop.exec();
}

void previewFile(const QString& path)
{
    ReportPrinter printer(PageModel::load(path));
    // With an empty generate callback, beginGeneration is skipped and the loaded pages survive.
    runPreview(printer, printer.title(), {}, false);
}

} // namespace report
