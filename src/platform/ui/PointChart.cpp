/*
 * Computes the whole geometry of the chart in layout() and draws from the result in paint(), with
 * mapToPosition turning values into places in that layout. The title, legend and axis titles get
 * their room first, and the tick labels are then fitted to the plot that remains. Lengths are
 * scaled and fonts measured for one device, so a layout is good only for the device it was made
 * for. paint() works out the places of the axis titles and legend entries again from the same
 * constants, so a change of spacing in one must be made in the other.
 */
#include "platform/ui/PointChart.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Lengths at the screen's 96 dots an inch, scaled to the device drawn on.
constexpr double margin = 8;
constexpr double tickLength = 4;
constexpr double labelGap = 20; // the least room between two labels of thinned numbers
constexpr double keptGap = 2;  // the least room beside a kept number's label
constexpr double smallestLabel = 6; // points: still read easily
// Kept ascending: fit takes the first step that works and falls back on the last.
const int steps[] = {1, 2, 5, 10, 20, 50};

// At 600 dots an inch the scale is 6.25, so a margin of 8 becomes 50 device pixels. A device that
// reports no resolution is drawn unscaled.
double scaleOf(const QPaintDevice* device)
{
    return device->logicalDpiX() > 0 ? device->logicalDpiX() / 96.0 : 1.0;
}

} // namespace

PointChart::PointChart(QWidget* parent) : QWidget(parent)
{
    // Qt then does not clear the widget before painting, which relies on paint() filling its whole
    // bounds.
    setAttribute(Qt::WA_OpaquePaintEvent);
    labelsFont = font();
}

ChartSeries& PointChart::addSeries()
{
    // Adding at the end of a deque leaves references to its elements valid, which addSeries
    // promises; a vector would move them.
    series_.emplace_back();
    return series_.back();
}

PointChart::Layout PointChart::layout(const QRectF& bounds, const QPaintDevice* device) const
{
    const QPaintDevice* dev = device != nullptr ? device : this;
    const double scale = scaleOf(dev);
    const QFontMetricsF titleMetrics(titleFont, dev);
    const QFontMetricsF axisMetrics(axisTitleFont, dev);
    const QFontMetricsF labelMetrics(labelsFont, dev);
    Layout l;

    double legendText = 0;
    double marker = 0;
    for (const ChartSeries& s : series_) {
        legendText = std::max(legendText, labelMetrics.horizontalAdvance(s.name));
        marker = std::max(marker, s.markerSize * scale);
    }
    // Three margins: two between plot and legend, one for the gap beside the marker and some
    // slack. With a marker of 6 and names up to 60 wide at scale 1, 90 pixels are reserved.
    const double legendWidth = series_.empty() ? 0 : marker + legendText + 3 * margin * scale;
    const double top = bounds.top() + (2 * margin) * scale + (title.isEmpty() ? 0 : titleMetrics.height());
    const double right = bounds.right() - margin * scale - legendWidth;
    // The outermost whole numbers stand for the widest label. They are measured in labelsFont
    // because the fitted size is not known until the plot has its size.
    const double leftLabels = std::max(labelMetrics.horizontalAdvance(QString::number(int(std::floor(left.max)))),
                                       labelMetrics.horizontalAdvance(QString::number(int(std::ceil(left.min)))));
    const double plotLeft = bounds.left() + (1.5 * margin + tickLength + 2) * scale + axisMetrics.height() + leftLabels;
    // Two rows of labels below: a kept label that would overlap its neighbour drops to the second.
    const double plotBottom =
        bounds.bottom() - (1.5 * margin + tickLength + 2) * scale - axisMetrics.height() - 2 * labelMetrics.height();
    // At least one pixel each way, so that a very small rectangle does not turn the plot inside
    // out.
    l.plot = QRectF(QPointF(plotLeft, top), QPointF(std::max(right, plotLeft + 1), std::max(plotBottom, top + 1)));
    const double legendHeight = double(series_.size()) * labelMetrics.height() * 1.4;
    l.legend = QRectF(right + 2 * margin * scale, l.plot.center().y() - legendHeight / 2, legendWidth - 2 * margin * scale,
                      legendHeight);

    const auto fit = [&](const ChartAxis& axis, bool across) {
        AxisLayout fitted;
        fitted.font = labelsFont;
        const double length = across ? l.plot.width() : l.plot.height();
        // An empty or reversed span gets no labels, and perUnit is not divided by zero.
        if (axis.max <= axis.min)
            return fitted;
        const double perUnit = length / (axis.max - axis.min);
        // Only whole numbers inside the span count: 0.5 to 10.2 gives 1 to 10. A kept number
        // outside it is not labelled.
        const int from = int(std::ceil(axis.min));
        const int to = int(std::floor(axis.max));
        const auto kept = [&](int n) { return axis.kept.contains(n); };
        const auto labelled = [&](int step) {
            // Every step-th number and the kept ones; a thinned number too near a kept one gives way to it.
            QList<int> numbers;
            for (int n = from; n <= to; ++n) {
                bool shown = kept(n);
                // With step 5 and 7 kept, 5 and 10 lie nearer than 5 to it and give way, so 0 to
                // 15 is labelled 0, 7, 15. With step 1 nothing is dropped.
                if (!shown && n % step == 0)
                    shown = std::none_of(axis.kept.begin(), axis.kept.end(), [&](int k) { return std::abs(n - k) < step; });
                if (shown)
                    numbers << n;
            }
            return numbers;
        };
        const auto extent = [&](const QFontMetricsF& m, int n) {
            return across ? m.horizontalAdvance(QString::number(n)) : m.height();
        };
        const auto fits = [&](const QFont& font, int step, bool keptToo) {
            const QFontMetricsF m(font, dev);
            const QList<int> numbers = labelled(step);
            for (qsizetype i = 1; i < numbers.size(); ++i) {
                const int a = numbers[i - 1], b = numbers[i];
                const bool bothKept = kept(a) && kept(b);
                // Two kept neighbours may still go on separate rows, so the second pass does not
                // let them decide the font or step.
                if (bothKept && !keptToo)
                    continue;
                // Labels are centred on their numbers, so two neighbours need half of each width
                // plus the gap. Labels 14 wide need 34 pixels at scale 1, or 16 when both are
                // kept; at 10 pixels a unit, step 2 is too close and step 5 fits.
                const double room = (extent(m, a) + extent(m, b)) / 2 + (bothKept ? keptGap : labelGap) * scale;
                if ((b - a) * perUnit < room)
                    return false;
            }
            return true;
        };
        // A font set in pixels has no point size (-1), so the search starts from 9 points.
        const double largest = labelsFont.pointSizeF() > 0 ? labelsFont.pointSizeF() : 9;
        bool found = false;
        // First so that the kept labels stand side by side in one row; else with them on two rows.
        for (bool keptToo : {true, false}) {
            for (int step : steps) {
                // All sizes are tried before the next step, so the font shrinks before numbers are
                // left out. From 9 points that is 9, 8.5 and so on down to 6.
                for (double size = largest; size >= smallestLabel && !found; size -= 0.5) {
                    QFont font = labelsFont;
                    font.setPointSizeF(size);
                    if (fits(font, step, keptToo)) {
                        fitted.font = font;
                        fitted.step = step;
                        found = true;
                    }
                }
                if (found)
                    break;
            }
            if (found)
                break;
        }
        // Reached when no combination fits, and also when labelsFont is smaller than 6 points, as
        // the size loop then never runs.
        if (!found) {
            fitted.font.setPointSizeF(smallestLabel);
            fitted.step = steps[std::size(steps) - 1];
        }
        const QFontMetricsF m(fitted.font, dev);
        // Where the last label of each row ends; the start value lies far to the left, so the
        // first label goes in the first row.
        double rowEnds[2] = {-1e9, -1e9};
        for (int n : labelled(fitted.step)) {
            Label label{n, QString::number(n), {}};
            const double width = m.horizontalAdvance(label.text);
            if (across) {
                const double x = l.plot.left() + (n - axis.min) * perUnit;
                int row = 0;
                // Labels 20 wide at 100 and 115, scale 1: the first ends at 110 and the second
                // would start at 105, before 112, so it drops. One at 130 starts at 120 and
                // returns to the first row.
                while (row < 1 && x - width / 2 < rowEnds[row] + keptGap * scale)
                    ++row;
                label.rect = QRectF(x - width / 2, l.plot.bottom() + (tickLength + 2) * scale + row * m.height(), width,
                                    m.height());
                rowEnds[row] = label.rect.right();
            } else {
                // Device y grows downward, so larger values are subtracted from the bottom edge.
                // The labels are right-aligned beside the ticks.
                const double y = l.plot.bottom() - (n - axis.min) * perUnit;
                label.rect = QRectF(l.plot.left() - (tickLength + 2) * scale - width, y - m.height() / 2, width, m.height());
            }
            fitted.labels << label;
        }
        return fitted;
    };
    l.bottom = fit(bottom, true);
    l.left = fit(left, false);
    return l;
}

QPointF PointChart::mapToPosition(const Layout& l, QPointF value, const ChartSeries& s) const
{
    // The shift is in axis units: on a span of 0 to 10 over 200 pixels from 50, x 4 with shift
    // 0.25 lands at 135. Values outside the span map outside the plot; an empty span puts them at
    // its left or bottom edge.
    const double x = bottom.max > bottom.min ? (value.x() + s.shift - bottom.min) / (bottom.max - bottom.min) : 0;
    const double y = left.max > left.min ? (value.y() - left.min) / (left.max - left.min) : 0;
    return {l.plot.left() + x * l.plot.width(), l.plot.bottom() - y * l.plot.height()};
}

void PointChart::paint(QPainter& painter, const QRectF& bounds) const
{
    const QPaintDevice* dev = painter.device();
    const double scale = scaleOf(dev);
    // Computed afresh at every paint, so changed fields show the next time. They are plain
    // members, so changing one does not itself ask for a repaint.
    const Layout l = layout(bounds, dev);
    painter.save();
    painter.fillRect(bounds, Qt::white);

    painter.setFont(titleFont);
    painter.setPen(titleColor);
    painter.drawText(QRectF(bounds.left(), bounds.top() + margin * scale, bounds.width(), QFontMetricsF(titleFont, dev).height()),
                     Qt::AlignCenter, title);

    // The grid and ticks at the labelled numbers, the frame, the labels.
    const QPen grid(QColor(0xD8, 0xD8, 0xD8), 0);
    // Width 0 is a cosmetic pen: one device pixel, whatever the scale.
    const QPen line(QColor(0x40, 0x40, 0x40), 0);
    for (const Label& label : l.bottom.labels) {
        // Each label is centred on its number, so its centre gives the tick's place, in the second
        // row as well.
        const double x = label.rect.center().x();
        painter.setPen(grid);
        painter.drawLine(QPointF(x, l.plot.top()), QPointF(x, l.plot.bottom()));
        painter.setPen(line);
        painter.drawLine(QPointF(x, l.plot.bottom()), QPointF(x, l.plot.bottom() + tickLength * scale));
    }
    for (const Label& label : l.left.labels) {
        const double y = label.rect.center().y();
        painter.setPen(grid);
        painter.drawLine(QPointF(l.plot.left(), y), QPointF(l.plot.right(), y));
        painter.setPen(line);
        painter.drawLine(QPointF(l.plot.left() - tickLength * scale, y), QPointF(l.plot.left(), y));
    }
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(l.plot);
    painter.setPen(Qt::black);
    for (const AxisLayout* axis : {&l.bottom, &l.left}) {
        painter.setFont(axis->font);
        for (const Label& label : axis->labels)
            painter.drawText(label.rect, Qt::AlignCenter, label.text);
    }

    // The axes' titles: under the labels' two rows, and up the left side.
    const QFontMetricsF axisMetrics(axisTitleFont, dev);
    const QFontMetricsF labelMetrics(labelsFont, dev);
    painter.setFont(axisTitleFont);
    painter.setPen(axisTitleColor);
    // Half a margin below the label rows; layout() reserved one and a half, so a full margin stays
    // free under the title.
    const double under = l.plot.bottom() + (tickLength + 2 + margin / 2) * scale + 2 * labelMetrics.height();
    painter.drawText(QRectF(l.plot.left(), under, l.plot.width(), axisMetrics.height()), Qt::AlignCenter, bottom.title);
    painter.save();
    // After the turn, x runs up the page and y to the right, so a rectangle centred on x = 0 is
    // centred on the plot's height.
    painter.translate(bounds.left() + margin * scale, l.plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-l.plot.height() / 2, 0, l.plot.height(), axisMetrics.height()), Qt::AlignCenter, left.title);
    painter.restore();

    // The squares, inside the plot.
    painter.save();
    // Cuts off points beyond the span and the parts of squares that cross the frame. The restore
    // after the loop lifts the clip for the legend.
    painter.setClipRect(l.plot);
    for (const ChartSeries& s : series_) {
        const double side = s.markerSize * scale;
        painter.setPen(QPen(s.edge, 0));
        painter.setBrush(s.fill);
        for (const QPointF& p : s.points) {
            const QPointF at = mapToPosition(l, p, s);
            // The one-pixel edge is drawn around the rectangle and adds a pixel, so a side of 6
            // takes a rectangle of 5.
            painter.drawRect(QRectF(at.x() - side / 2, at.y() - side / 2, side - 1, side - 1));
        }
    }
    painter.restore();

    // The legend: each series' square and name.
    painter.setFont(labelsFont);
    double y = l.legend.top();
    // The same 1.4 label heights that layout() used for the legend's height; the entries fill it
    // exactly.
    const double entry = labelMetrics.height() * 1.4;
    for (const ChartSeries& s : series_) {
        const double side = s.markerSize * scale;
        painter.setPen(QPen(s.edge, 0));
        painter.setBrush(s.fill);
        painter.drawRect(QRectF(l.legend.left(), y + (entry - side) / 2, side - 1, side - 1));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(l.legend.left() + side + margin * scale / 2, y, l.legend.width(), entry),
                         Qt::AlignLeft | Qt::AlignVCenter, s.name);
        y += entry;
    }
    painter.restore();
}

void PointChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

} // namespace ui
