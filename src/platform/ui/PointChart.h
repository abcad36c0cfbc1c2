#pragma once
// A chart of points drawn as small squares, one series per colour, over two axes of whole numbers: the title
// above, each axis's title beside it, the legend on the right. paint() draws it on any painter, so that the
// window and a printed page show the same chart. The tick labels are fitted to the room: a smaller font
// first, then every step-th number; the numbers an axis keeps are labelled whatever the room, and no two
// labels overlap (one that would drops to a second row).

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <deque>

class QPainter;
class QPaintDevice;

namespace ui {

struct ChartSeries {
    QString name;
    QColor edge; // the square's edge and the legend's
    QColor fill;
    int markerSize = 6; // pixels
    double shift = 0;   // along the bottom axis, in its units: series with a point at one x stand side by side
    QList<QPointF> points;
};

struct ChartAxis {
    QString title;
    double min = 0, max = 10; // the span drawn
    QList<int> kept;          // numbers labelled whatever the room
};

class PointChart : public QWidget {
    Q_OBJECT
public:
    explicit PointChart(QWidget* parent = nullptr);

    QString title;
    QFont titleFont;
    QColor titleColor = Qt::black;
    QFont axisTitleFont;
    QColor axisTitleColor = Qt::black;
    QFont labelsFont; // the largest the tick labels take
    ChartAxis bottom;
    ChartAxis left;

    ChartSeries& addSeries(); // the reference stays good for the chart's life
    std::deque<ChartSeries>& series() { return series_; }

    // A tick label as fitted: its number, its text and where it is drawn.
    struct Label {
        int value = 0;
        QString text;
        QRectF rect;
    };
    struct AxisLayout {
        int step = 1;
        QFont font;
        QList<Label> labels;
    };
    struct Layout {
        QRectF plot;
        QRectF legend;
        AxisLayout bottom, left;
    };
    // The layout in a rectangle, measured for a device (the widget's when none).
    Layout layout(const QRectF& bounds, const QPaintDevice* device = nullptr) const;
    Layout layout() const { return layout(rect()); }
    void paint(QPainter& painter, const QRectF& bounds) const;
    // Where a series' point shows in the layout.
    QPointF mapToPosition(const Layout& l, QPointF value, const ChartSeries& s) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::deque<ChartSeries> series_;
};

} // namespace ui
