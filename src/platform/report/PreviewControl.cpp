/*
 * Draws the current page on a child widget that is resized to the page at the present zoom, so the
 * scroll area supplies the scrolling. Changes of model, page, zoom or window size end in
 * applyZoom, which settles the zoom percentage, resizes the canvas and asks for a repaint. The
 * canvas then reads model, page and zoom back from its owner when it paints. The model is held by
 * plain pointer and must outlive its use here.
 */
#include "platform/report/PreviewControl.h"

#include "platform/report/Painter.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace report {

class PreviewControl::Canvas : public QWidget {
public:
    explicit Canvas(PreviewControl* owner) : QWidget(owner), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().dark());
        // Checked afresh at each paint, as the model may have lost pages before pagesChanged
        // brings page_ back into range.
        const PageModel* m = owner_->model_;
        if (!m || owner_->page_ < 1 || owner_->page_ > m->pageCount())
            return;
        // Device pixels per point: at zoom 150 on a 96 dpi screen, 1.5 * 96 / 72 = 2. It must
        // match the scale in applyZoom, or the page would not fill the canvas sized there.
        const double scale = owner_->zoom_ / 100.0 * logicalDpiX() / 72.0;
        const Page& page = m->page(owner_->page_ - 1);
        const QRectF paper(Margin, Margin, page.size.width() * scale, page.size.height() * scale);
        p.fillRect(paper, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(paper);
        p.translate(Margin, Margin);
        paintPage(p, page, scale);
    }

public:
    static constexpr int Margin = 10;

private:
    PreviewControl* owner_;
};

PreviewControl::PreviewControl(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(this))
{
    setWidget(canvas_);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    applyZoom();
}

void PreviewControl::setModel(const PageModel* model)
{
    model_ = model;
    // With no page current, pagesChanged starts the new model at its first page.
    page_ = 0;
    pagesChanged();
}

int PreviewControl::pageCount() const { return model_ ? model_->pageCount() : 0; }

void PreviewControl::pagesChanged()
{
    const int count = pageCount();
    // A model without pages brings page_ back to 0; pageChanged is not emitted here, unlike in
    // setPageNumber.
    if (page_ > count)
        page_ = count;
    if (page_ == 0 && count > 0)
        page_ = 1;
    applyZoom();
}

void PreviewControl::pagesAdded()
{
    if (page_ == 0)
        pagesChanged();
}

void PreviewControl::setPageNumber(int n)
{
    if (n < 1 || n > pageCount() || n == page_)
        return;
    page_ = n;
    // Pages of one report may differ in size (a landscape page after a portrait one): the view is sized
    // and zoomed for the page now shown.
    applyZoom();
    emit pageChanged(page_);
}

QSizeF PreviewControl::pageSize() const
{
    if (model_ && page_ >= 1 && page_ <= model_->pageCount())
        return model_->page(page_ - 1).size;
    // With no page to show, a Letter sheet stands in, so the zoom and canvas size can still be
    // worked out.
    return QSizeF(inches(8.5), inches(11));
}

void PreviewControl::zoomToFit()
{
    mode_ = ZoomMode::WholePage;
    applyZoom();
}

void PreviewControl::zoomToWidth()
{
    mode_ = ZoomMode::PageWidth;
    applyZoom();
}

void PreviewControl::setZoom(int percent)
{
    mode_ = ZoomMode::Percent;
    zoom_ = std::clamp(percent, 5, 800);
    applyZoom();
}

void PreviewControl::applyZoom()
{
    const QSizeF size = pageSize();
    const double perPoint = logicalDpiX() / 72.0;
    const QSize view = viewport()->size() - QSize(2 * Canvas::Margin, 2 * Canvas::Margin);
    // The tighter direction decides, and int() rounds down so the page does not outgrow the view:
    // a page 816 by 1056 pixels at full size in a view of 408 by 1056 gets zoom 50. A view with no
    // room inside the margins leaves the zoom as it was.
    if (mode_ == ZoomMode::WholePage && view.width() > 0 && view.height() > 0)
        zoom_ = std::max(5, int(std::min(view.width() / (size.width() * perPoint),
                                         view.height() / (size.height() * perPoint)) * 100));
    else if (mode_ == ZoomMode::PageWidth && view.width() > 0)
        zoom_ = std::max(5, int(view.width() / (size.width() * perPoint) * 100));
    const double scale = zoom_ / 100.0 * perPoint;
    canvas_->resize(int(size.width() * scale) + 2 * Canvas::Margin, int(size.height() * scale) + 2 * Canvas::Margin);
    canvas_->update();
}

void PreviewControl::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (mode_ != ZoomMode::Percent)
        applyZoom();
}

} // namespace report
