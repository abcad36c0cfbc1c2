// "Graph" of the slot book: the free rows as squares per Kind at (day of the month, relay).
#include "SlotBookFixture.h"

#include "platform/db/Table.h"
#include "registration/PreRegGForm.h"
#include "support/QStringPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <deque>
#include <set>

using namespace regtest;

namespace {

class OpenSlotChart : public SlotBookTest {
protected:
    void TearDown() override
    {
        graph.reset();
        SlotBookTest::TearDown();
    }

    // Every slot of a Kind: days × relays × positions, those of booked (day, relay) filled.
    static void addKind(std::vector<Slot>& out, const char* kind, const QStringList& days, int relays, int positions,
                        const std::set<std::pair<QString, int>>& booked = {}, bool allBooked = false)
    {
        static std::deque<QByteArray> keep; // the texts the rows point at
        for (const QString& day : days)
            for (int r = 1; r <= relays; ++r)
                for (int p = 1; p <= positions; ++p) {
                    keep.push_back(day.toLatin1());
                    const bool full = allBooked || booked.count({day, r}) > 0;
                    out.push_back({keep.back().constData(), kind, r, p, full ? "77" : "", full ? "Busy" : ""});
                }
    }

    void show(const std::vector<Slot>& rows)
    {
        setSlots(rows);
        module().Relays->open();
        graph = std::make_unique<TPreRegGraph>();
        graph->FormActivate();
    }

    ui::ChartSeries& series(const char* kind)
    {
        for (int k = 1; k <= 6; ++k)
            if (TPreRegGraph::kindName(k) == kind)
                return *graph->series[size_t(k - 1)];
        throw std::logic_error("no such Kind");
    }
    QCheckBox& box(const char* kind) { return *graph->findChild<QCheckBox*>(QString(kind) + "Box"); }
    // The span of an axis; it is drawn half a step wider, so the squares on its ends show whole.
    std::pair<double, double> days() const { return span(graph->dayAxisSpan(), graph->Chart1->bottom); }
    std::pair<double, double> relays() const { return span(graph->relayAxisSpan(), graph->Chart1->left); }
    static std::pair<double, double> span(std::pair<int, int> s, const ui::ChartAxis& axis)
    {
        EXPECT_DOUBLE_EQ(axis.min, s.first - 0.5);
        EXPECT_DOUBLE_EQ(axis.max, s.second + 0.5);
        return {s.first, s.second};
    }
    void showAt(QSize size)
    {
        graph->resize(size);
        graph->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // The day axis's labels as drawn: each whole, at its own day, none over another.
    QStringList dayLabels()
    {
        const ui::PointChart::Layout l = graph->Chart1->layout();
        QStringList texts;
        const QFontMetricsF metrics(l.bottom.font);
        for (qsizetype i = 0; i < l.bottom.labels.size(); ++i) {
            const ui::PointChart::Label& label = l.bottom.labels[i];
            SCOPED_TRACE(label.text.toStdString());
            texts << label.text;
            EXPECT_GE(label.rect.width() + 0.5, metrics.horizontalAdvance(label.text));
            EXPECT_NEAR(label.rect.center().x(), graph->Chart1->mapToPosition(l, QPointF(label.value, 0), {}).x(), 0.5);
            for (qsizetype j = 0; j < i; ++j)
                EXPECT_FALSE(label.rect.intersects(l.bottom.labels[j].rect)) << "over " << l.bottom.labels[j].text.toStdString();
        }
        return texts;
    }

    std::unique_ptr<TPreRegGraph> graph;
};

const QStringList may{"2004-05-14", "2004-05-15", "2004-05-16"};

TEST_F(OpenSlotChart, BigBoreOverThreeDaysWithOneRelayBooked)
{
    std::vector<Slot> rows;
    addKind(rows, "BB", may, 20, 2, {{"2004-05-15", 5}});
    show(rows);
    EXPECT_EQ(days(), std::make_pair(14.0, 16.0));
    EXPECT_EQ(relays(), std::make_pair(1.0, 20.0));
    const QList<QPointF> points = series("BB").points;
    EXPECT_EQ(points.size(), 3 * 20 * 2 - 2);
    EXPECT_FALSE(points.contains(QPointF(15, 5)));
    EXPECT_EQ(points.count(QPointF(14, 5)), 2);
    EXPECT_EQ(points.count(QPointF(16, 20)), 2);
    EXPECT_TRUE(box("BB").isChecked());
    for (const char* other : {"HS", "FP", "AP", "SB", "FS"}) {
        EXPECT_FALSE(box(other).isChecked()) << other;
        EXPECT_TRUE(series(other).points.isEmpty()) << other;
    }
    // The slot table is handed back as it was: open, unfiltered.
    EXPECT_TRUE(module().Relays->active());
    EXPECT_FALSE(module().Relays->filtered());
    EXPECT_TRUE(module().Relays->filter().isEmpty());
}

TEST_F(OpenSlotChart, AFullyBookedKindKeepsItsBoxAndItsRangeAKindWithoutSlotsDoesNot)
{
    std::vector<Slot> rows;
    addKind(rows, "HS", {"2004-05-20", "2004-05-21"}, 6, 2, {}, true);
    show(rows);
    EXPECT_TRUE(box("HS").isChecked());
    EXPECT_TRUE(series("HS").points.isEmpty());
    EXPECT_FALSE(box("FP").isChecked());
    EXPECT_EQ(days(), std::make_pair(20.0, 21.0));
    EXPECT_EQ(relays(), std::make_pair(1.0, 6.0));
    // Checking a Kind without rows plots nothing and unchecks it again.
    box("FP").click();
    EXPECT_FALSE(box("FP").isChecked());
    EXPECT_EQ(relays(), std::make_pair(1.0, 6.0));
}

TEST_F(OpenSlotChart, TheAxesSpanEveryKindAndUncheckingLeavesThemAlone)
{
    std::vector<Slot> rows;
    addKind(rows, "BB", may, 25, 1);
    addKind(rows, "FS", {"2004-05-17"}, 5, 1); // plotted after Big Bore
    show(rows);
    EXPECT_EQ(relays(), std::make_pair(1.0, 25.0));
    EXPECT_EQ(days(), std::make_pair(14.0, 17.0));
    EXPECT_EQ(series("FS").points.size(), 5);

    box("BB").click(); // unchecked
    EXPECT_TRUE(series("BB").points.isEmpty());
    EXPECT_EQ(relays(), std::make_pair(1.0, 25.0));
    EXPECT_EQ(days(), std::make_pair(14.0, 17.0));
    box("BB").click(); // checked again: plotted again
    EXPECT_EQ(series("BB").points.size(), 75);

    // Shown again, the chart is cleared and plotted from the table as it is then.
    graph->FormActivate();
    EXPECT_EQ(series("BB").points.size(), 75);
    EXPECT_EQ(series("FS").points.size(), 5);
}

TEST_F(OpenSlotChart, AMonthEndPlotsItsDaysOfTheMonthAndAnUnreadableDateIsLeftOut)
{
    std::vector<Slot> rows;
    addKind(rows, "SB", {"2004-04-30", "2004-05-01", "2004-05-02"}, 2, 1);
    rows.push_back({"5/3/2004", "SB", 9, 1});
    show(rows);
    QList<double> xs;
    for (const QPointF& p : series("SB").points)
        if (!xs.contains(p.x()))
            xs << p.x();
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (QList<double>{1, 2, 30}));
    EXPECT_EQ(days(), std::make_pair(1.0, 30.0));
    EXPECT_EQ(relays(), std::make_pair(1.0, 2.0));
}

// A month-end match with BB and SB on the same days and relays, in the window's design size: every tick
// label of both axes shows its number whole, the axes keep their ranges, and the two Kinds' squares of one
// day and relay stand apart.
TEST_F(OpenSlotChart, AMonthEndChartShowsEveryTickLabelWholeAndTheKindsApart)
{
    const QStringList monthEnd{"2004-04-30", "2004-05-01", "2004-05-02"};
    std::vector<Slot> rows;
    addKind(rows, "BB", monthEnd, 25, 1);
    addKind(rows, "SB", monthEnd, 25, 1);
    show(rows);
    showAt(QSize(712, 600));
    EXPECT_EQ(days(), std::make_pair(1.0, 30.0));
    EXPECT_EQ(relays(), std::make_pair(1.0, 25.0));

    const ui::PointChart::Layout layout = graph->Chart1->layout();
    QList<int> numbers;
    for (const ui::PointChart::AxisLayout* axis : {&layout.bottom, &layout.left}) {
        const QFontMetricsF metrics(axis->font);
        EXPECT_GE(axis->font.pointSizeF(), 6);
        for (qsizetype i = 0; i < axis->labels.size(); ++i) {
            const ui::PointChart::Label& label = axis->labels[i];
            SCOPED_TRACE(label.text.toStdString());
            numbers << label.text.toInt();
            // Drawn in full, and clear of the label before it.
            EXPECT_GE(label.rect.width() + 0.5, metrics.horizontalAdvance(label.text));
            EXPECT_GE(label.rect.height() + 0.5, metrics.height());
            if (i > 0) {
                EXPECT_FALSE(label.rect.intersects(axis->labels[i - 1].rect)) << "a label over another";
            }
        }
    }
    // The days' labels (1 to 30) and the relays' (1 to 25) are there, every second one where all would not
    // fit whole.
    EXPECT_TRUE(numbers.contains(30));
    EXPECT_TRUE(numbers.contains(24));
    EXPECT_GE(numbers.size(), 25);

    const QPointF bb = graph->Chart1->mapToPosition(layout, QPointF(30, 7), series("BB"));
    const QPointF sb = graph->Chart1->mapToPosition(layout, QPointF(30, 7), series("SB"));
    EXPECT_GE(std::abs(bb.x() - sb.x()), series("BB").markerSize) << "the squares overlap";
    EXPECT_DOUBLE_EQ(bb.y(), sb.y());
    // The points themselves stay on the day.
    EXPECT_TRUE(series("BB").points.contains(QPointF(30, 7)));
    EXPECT_TRUE(series("SB").points.contains(QPointF(30, 7)));
    const QString folder = qEnvironmentVariable("VENDRO_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(graph->grab().toImage().save(folder + "/open-slot-chart-month-end.png"));
    }
}

// A match from 31 January to 1 February: its days of the month are 31 and 1, so the axis runs from 1 to 31
// and its labels must be thinned; both days of the match keep theirs, drawn whole, at their days, and no
// other label crowds them.
TEST_F(OpenSlotChart, AMonthEndMatchKeepsTheLabelsOfItsFirstAndLastDay)
{
    std::vector<Slot> rows;
    addKind(rows, "BB", {"2005-01-31", "2005-02-01"}, 3, 1);
    show(rows);
    for (const QSize size : {QSize(712, 600), QSize(520, 420)}) {
        SCOPED_TRACE(size.width());
        showAt(size);
        EXPECT_EQ(days(), std::make_pair(1.0, 31.0));
        const QStringList labels = dayLabels();
        EXPECT_LT(labels.size(), 31) << "the labels were not thinned: the case is not shown";
        EXPECT_TRUE(labels.contains("1")) << labels.join(' ').toStdString();
        EXPECT_TRUE(labels.contains("31")) << labels.join(' ').toStdString();
        // The neighbours of the first and last day are not labelled.
        EXPECT_FALSE(labels.contains("2"));
        EXPECT_FALSE(labels.contains("30"));
    }
}

// Three days across a month's end (30 January to 1 February): the middle day, 31, is a day of the match
// too and keeps its label beside 30, though the axis from 1 to 31 is thinned.
TEST_F(OpenSlotChart, EveryDayOfAMatchKeepsItsLabel)
{
    struct Case {
        QStringList dates;
        QStringList labelled;
    } cases[] = {
        {{"2005-01-30", "2005-01-31", "2005-02-01"}, {"1", "30", "31"}},
        {{"2005-02-27", "2005-02-28", "2005-03-01", "2005-03-02"}, {"1", "2", "27", "28"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dates.join(' ').toStdString());
        std::vector<Slot> rows;
        addKind(rows, "HS", c.dates, 4, 1);
        show(rows);
        for (const QSize size : {QSize(712, 600), QSize(520, 420)}) {
            SCOPED_TRACE(size.width());
            showAt(size);
            const QStringList labels = dayLabels();
            EXPECT_LT(labels.size(), 25) << "the labels were not thinned: the case is not shown";
            for (const QString& day : c.labelled)
                EXPECT_TRUE(labels.contains(day)) << day.toStdString() << " in " << labels.join(' ').toStdString();
        }
        graph.reset();
    }
}

TEST_F(OpenSlotChart, TheWindowAndItsSeriesLookAsDesigned)
{
    show({});
    EXPECT_EQ(graph->windowTitle(), "Match Pre-Registration");
    EXPECT_EQ(graph->Chart1->title, "Colored Rectangles Mark Available Slots");
    EXPECT_EQ(graph->Chart1->bottom.title, "Match Date");
    EXPECT_EQ(graph->Chart1->left.title, "Relay Number");
    // At design the axes run to 10 and 25 and step by 1 where their labels have the room.
    const ui::PointChart::Layout design = graph->Chart1->layout(QRectF(0, 0, 712, 1100));
    EXPECT_EQ(design.bottom.step, 1);
    EXPECT_EQ(design.left.step, 1);
    EXPECT_EQ(design.bottom.labels.size(), 11);
    EXPECT_EQ(design.left.labels.size(), 26);
    struct Look {
        const char* kind;
        QColor edge;
        QColor fill;
    } looks[] = {{"BB", Qt::red, QColor(0, 255, 0)},          {"HS", QColor(0, 128, 0), QColor(255, 128, 255)},
                 {"FP", Qt::yellow, QColor(0, 255, 255)},     {"AP", Qt::blue, QColor(192, 192, 192)},
                 {"SB", QColor(128, 128, 128), QColor(255, 255, 128)}, {"FS", QColor(255, 0, 255), QColor(0, 128, 255)}};
    for (const Look& l : looks) {
        ui::ChartSeries& s = series(l.kind);
        EXPECT_EQ(s.name, l.kind);
        EXPECT_EQ(s.edge, l.edge) << l.kind;
        EXPECT_EQ(s.fill, l.fill) << l.kind;
        EXPECT_EQ(s.markerSize, 6);
    }
    // The boxes from left to right.
    QStringList order;
    for (QCheckBox* b : graph->boxes)
        order << b->text();
    EXPECT_EQ(order, (QStringList{"BB", "HS", "FP", "AP", "SB", "FS"}));
    EXPECT_EQ(TPreRegGraph::DayOfMonthText("5/14/2004"), "14");
    EXPECT_EQ(TPreRegGraph::DayOfMonthText("5/4/2004"), "4");
    EXPECT_EQ(TPreRegGraph::DayOfMonthText("14.5.2004"), "14");
}

// A free slot is drawn as a square 6 pixels wide, filled with its Kind's fill inside its Kind's edge, and the
// legend names every Kind; the chart drawn on a page is the one the window shows.
TEST_F(OpenSlotChart, ASlotIsASquareOfItsKindsColoursOnTheScreenAndOnPaper)
{
    std::vector<Slot> rows;
    addKind(rows, "AP", {"2004-05-14"}, 3, 1, {{"2004-05-14", 1}, {"2004-05-14", 3}});
    show(rows);
    showAt(QSize(712, 600));
    ASSERT_EQ(series("AP").points, (QList<QPointF>{QPointF(14, 2)}));
    QImage page(graph->Chart1->size(), QImage::Format_RGB32);
    {
        QPainter painter(&page);
        graph->Chart1->paint(painter, page.rect());
    }
    EXPECT_TRUE(page == graph->Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32)) << "the page differs";
    const ui::PointChart::Layout l = graph->Chart1->layout(page.rect(), &page);
    const QPoint at = graph->Chart1->mapToPosition(l, QPointF(14, 2), series("AP")).toPoint();
    const QRgb silver = qRgb(192, 192, 192), blue = qRgb(0, 0, 255);
    EXPECT_EQ(page.pixel(at), silver);
    // Its edge: 6 pixels from side to side; nothing of it beyond.
    int left = at.x(), right = at.x();
    while (page.pixel(left - 1, at.y()) == silver || page.pixel(left - 1, at.y()) == blue)
        --left;
    while (page.pixel(right + 1, at.y()) == silver || page.pixel(right + 1, at.y()) == blue)
        ++right;
    EXPECT_EQ(right - left + 1, 6);
    EXPECT_EQ(page.pixel(left, at.y()), blue);
    EXPECT_EQ(page.pixel(right, at.y()), blue);
    // The legend: a square of each Kind's colours beside its name, from the top in Kind order.
    EXPECT_EQ(graph->Chart1->series().size(), 6u);
    int legendSquares = 0;
    for (int y = int(l.legend.top()); y < int(l.legend.bottom()); ++y)
        if (page.pixel(int(l.legend.left()) + 3, y) == silver)
            ++legendSquares;
    EXPECT_GT(legendSquares, 0) << "no AP square in the legend";
}

// With VENDRO_SCREENSHOTS set to a folder, the chart of a small match is saved there as a picture.
TEST_F(OpenSlotChart, Screenshot)
{
    std::vector<Slot> rows;
    addKind(rows, "BB", may, 12, 2, {{"2004-05-15", 5}, {"2004-05-14", 2}});
    addKind(rows, "SB", {"2004-05-15", "2004-05-16"}, 8, 2, {{"2004-05-16", 3}});
    addKind(rows, "AP", {"2004-05-14"}, 6, 2);
    show(rows);
    graph->show();
    const QImage shot = graph->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("VENDRO_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(shot.save(folder + "/open-slot-chart.png"));
    }
}

} // namespace
