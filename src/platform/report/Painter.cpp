#include "platform/report/Painter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <optional>

namespace report {

QFont deviceFont(const FontSpec& spec, const QPaintDevice* device, double scale)
{
    QFont f(spec.family);
    const double dpi = device ? device->logicalDpiY() : 72.0;
    // A point of the page is scale device pixels; a font point is dpi / 72 pixels on this device.
    f.setPointSizeF(std::max(0.1, spec.size * scale * 72.0 / dpi));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

namespace {

QRectF scaled(const QRectF& r, double s) { return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s); }

Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

void paintPage(QPainter& painter, const Page& page, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Lines of a list share a font and a colour: each is set when it changes, not for every text, for a
    // font set anew is looked up anew when its text is drawn.
    const FontSpec* font = nullptr;
    std::optional<QColor> pen;
    for (const Item& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            if (!font || *font != t->font) {
                painter.setFont(deviceFont(t->font, painter.device(), scale));
                font = &t->font;
            }
            if (pen != t->color) {
                painter.setPen(t->color);
                pen = t->color;
            }
            // A text is clipped at the sides of its box, never drawn over its neighbour; its line is given
            // room above and below, so that a font a little taller on this device keeps its descenders.
            QRectF box = scaled(t->rect, scale);
            box.adjust(0, -box.height() / 2, 0, box.height() / 2);
            const int clip = t->rect.width() > 0 ? 0 : int(Qt::TextDontClip); // a box of no width is a point
            painter.drawText(box, int(qtAlign(t->align) | Qt::AlignVCenter | Qt::TextSingleLine) | clip, t->text);
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            painter.setPen(QPen(l->color, std::max(1.0, l->width * scale)));
            pen.reset();
            painter.drawLine(l->from * scale, l->to * scale);
        } else if (const auto* r = std::get_if<RectItem>(&item)) {
            painter.setPen(r->penWidth > 0 ? QPen(r->pen, std::max(1.0, r->penWidth * scale)) : QPen(Qt::NoPen));
            pen.reset();
            painter.setBrush(r->fill.alpha() ? QBrush(r->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(scaled(r->rect, scale));
        } else if (const auto* i = std::get_if<ImageItem>(&item)) {
            painter.drawImage(scaled(i->rect, scale), i->image);
        }
    }
    painter.restore();
}

QPageLayout pageLayout(const Page& page)
{
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

void printPages(QPrinter& printer, const PageModel& model)
{
    if (model.pages.empty())
        return;
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(model.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("The printer could not be started."));
    const double scale = printer.resolution() / 72.0;
    bool first = true;
    for (const Page& page : model.pages) {
        if (!first) {
            printer.setPageLayout(pageLayout(page));
            printer.newPage();
        }
        first = false;
        paintPage(painter, page, scale);
    }
    painter.end();
}

} // namespace report
