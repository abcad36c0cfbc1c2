#include "results/MainPreview.h"

#include "results/CustomPrev.h"

#include <QApplication>
#include <QEventLoop>

QWidget* TQRmyPreviewInterface::Show(report::ReportPrinter* printer)
{
    TCustomPreview* w = TCustomPreview::CreatePreview(nullptr, printer);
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
