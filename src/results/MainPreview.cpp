#include "results/MainPreview.h"

#include "results/windows/CustomPrev.h"

#include <QApplication>
#include <QEventLoop>

QWidget* TQRmyPreviewInterface::Show(report::ReportPrinter* printer)
{
    // A preview asked for from a modal form belongs to that form: a window of its own, which the form's
    // modality would block, could not be used or closed until the form was.
    TCustomPreview* w = TCustomPreview::CreatePreview(QApplication::activeModalWidget(), printer);
    w->ShowPreview();
    return w;
}

QWidget* TQRmyPreviewInterface::ShowModal(report::ReportPrinter* printer)
{
    TCustomPreview* w = TCustomPreview::CreatePreview(nullptr, printer);
    w->setWindowModality(Qt::ApplicationModal);
    w->ShowPreview();
    QEventLoop loop;
    QObject::connect(printer, &report::ReportPrinter::previewClosedSignal, &loop, &QEventLoop::quit);
    if (!printer->previewClosed())
        loop.exec();
    return nullptr; // the window freed itself as it closed
}

void TQRmyPreviewInterface::CloseAll()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (auto* preview = qobject_cast<TCustomPreview*>(w); preview && preview->isVisible())
            preview->close();
}

void TQRmyPreviewInterface::Register()
{
    report::registerPreviewInterface([] { return std::make_unique<TQRmyPreviewInterface>(); });
}
