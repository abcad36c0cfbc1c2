#pragma once
// The one painter of the page model: the preview, the printer and the PDF writer all draw with it.

#include "platform/report/PageModel.h"

#include <QFont>
#include <QPageLayout>

class QPainter;
class QPrinter;
class QPaintDevice;

namespace report {

// Draws page with its top-left corner at the painter's origin; scale is device pixels per point.
void paintPage(QPainter& painter, const Page& page, double scale);

// Prints every page of model on printer (already set up), one sheet per page.
void printPages(QPrinter& printer, const PageModel& model);

// The paper of a page for a printer or PDF writer: its size, orientation and no margins.
QPageLayout pageLayout(const Page& page);

// The QFont that shows spec at its true size on device when drawn scale device pixels per point.
QFont deviceFont(const FontSpec& spec, const QPaintDevice* device, double scale);

} // namespace report
