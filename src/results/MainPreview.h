#pragma once
// The main window's preview class: every preview the report engine opens is a TCustomPreview.

#include "platform/report/ReportPrinter.h"

class TQRmyPreviewInterface : public report::PreviewInterface {
public:
    // Opens a preview window for the printer without waiting and returns it.
    QWidget* show(report::ReportPrinter* printer) override { return Show(printer); }
    // Opens it modally and returns once it is closed.
    QWidget* showModal(report::ReportPrinter* printer) override { return ShowModal(printer); }

    QWidget* Show(report::ReportPrinter* printer);
    QWidget* ShowModal(report::ReportPrinter* printer);

    // Makes this class the engine's preview class; the main window does this as it is created.
    static void Register();
    // Closes every preview window; the main window does this as it closes, so the program ends.
    static void CloseAll();
};
