#pragma once
// The page view of a preview: shows one page of a page model at a zoom, and pages through it.

#include "platform/report/PageModel.h"

#include <QScrollArea>

namespace report {

class PreviewControl : public QScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { Percent, WholePage, PageWidth };

    explicit PreviewControl(QWidget* parent = nullptr);

    void setModel(const PageModel* model);
    // The model grew or changed: keeps the current page when it still exists.
    void pagesChanged();
    // Pages came after the ones there (a generation going on): the view changes only when it showed no page.
    void pagesAdded();

    int pageNumber() const { return page_; } // 1-based; 0 while there is no page
    int pageCount() const;
    // Shows page n; a number below 1 or above the page count is ignored.
    void setPageNumber(int n);

    void zoomToFit();
    void zoomToWidth();
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    ZoomMode zoomMode() const { return mode_; }
    // Applies the current zoom mode again, for the window's present size.
    void applyZoom();

signals:
    void pageChanged(int pageNumber);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSizeF pageSize() const;
    class Canvas;
    Canvas* canvas_;
    const PageModel* model_ = nullptr;
    int page_ = 0;
    int zoom_ = 100;
    ZoomMode mode_ = ZoomMode::Percent;
};

} // namespace report
