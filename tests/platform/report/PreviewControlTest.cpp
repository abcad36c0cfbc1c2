// The page view of a preview: a page of another size than the one before it is shown whole.
#include "platform/report/PageModel.h"
#include "platform/report/PreviewControl.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using namespace report;

TEST(PreviewControl, APageOfAnotherSizeIsShownWhole)
{
    PageModel model;
    const QSizeF portrait(inches(8.5), inches(11)), landscape(inches(11), inches(8.5));
    for (const QSizeF& size : {portrait, landscape, portrait}) {
        Page page;
        page.size = size;
        model.pages.push_back(page);
    }
    PreviewControl view;
    view.resize(700, 500);
    view.setModel(&model);
    view.show();

    const double perPoint = view.logicalDpiX() / 72.0;
    // The canvas holds the page shown at the zoom, and in the whole-page view it fits the window.
    auto expectWhole = [&](const QSizeF& size, const char* what) {
        SCOPED_TRACE(what);
        const double scale = view.zoom() / 100.0 * perPoint;
        EXPECT_GE(view.widget()->width(), int(size.width() * scale));
        EXPECT_GE(view.widget()->height(), int(size.height() * scale));
        if (view.zoomMode() == PreviewControl::ZoomMode::WholePage) {
            EXPECT_LE(view.widget()->width(), view.viewport()->width());
            EXPECT_LE(view.widget()->height(), view.viewport()->height());
        }
    };
    struct Step {
        const char* what;
        void (PreviewControl::*zoom)();
    };
    for (const Step& step : {Step{"100%", nullptr}, Step{"whole page", &PreviewControl::zoomToFit},
                             Step{"page width", &PreviewControl::zoomToWidth}}) {
        SCOPED_TRACE(step.what);
        if (step.zoom)
            (view.*step.zoom)();
        else
            view.setZoom(100);
        view.setPageNumber(1);
        expectWhole(portrait, "portrait");
        view.setPageNumber(2);
        expectWhole(landscape, "landscape after portrait");
        view.setPageNumber(3);
        expectWhole(portrait, "portrait after landscape");
    }
}
