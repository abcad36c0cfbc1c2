#include "registration/PreRegGForm.h"

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDate>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalBlocker>
#include <QValueAxis>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

TPreRegGraph* PreRegGraph = nullptr;

TPreRegGraph* preRegGraph(QWidget* owner)
{
    return ui::formInstance(PreRegGraph, owner);
}

namespace {

struct KindLook {
    const char* name;
    QColor series; // the square's edge and the legend
    QColor fill;
};
const KindLook looks[6] = {
    {"BB", Qt::red, QColor(0x00, 0xFF, 0x00)},
    {"HS", QColor(0x00, 0x80, 0x00), QColor(0xFF, 0x80, 0xFF)},
    {"FP", Qt::yellow, QColor(0x00, 0xFF, 0xFF)},
    {"AP", Qt::blue, QColor(0xC0, 0xC0, 0xC0)},
    {"SB", QColor(0x80, 0x80, 0x80), QColor(0xFF, 0xFF, 0x80)},
    {"FS", QColor(0xFF, 0x00, 0xFF), QColor(0x00, 0x80, 0xFF)},
};

template <class Axis>
Axis* axis(const QString& title)
{
    auto* a = new Axis;
    QFont font("Arial");
    font.setBold(true);
    a->setTitleText(title);
    a->setTitleFont(font);
    a->setTitleBrush(QColor(0x80, 0x00, 0x00));
    a->setTickType(QValueAxis::TicksDynamic);
    a->setTickAnchor(0);
    a->setTickInterval(1);
    a->setMinorTickCount(0);
    a->setLabelFormat("%d");
    return a;
}

} // namespace

TPreRegGraph::TPreRegGraph(QWidget* parent) : QDialog(parent)
{
    setObjectName("PreRegGraph");
    setWindowTitle("Match Pre-Registration");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(712, 600);

    Chart1 = new QChart;
    Chart1->setObjectName("Chart1");
    Chart1->setTitle("Colored Rectangles Mark Available Slots");
    QFont titleFont("Arial");
    titleFont.setBold(true);
    titleFont.setPointSize(12);
    Chart1->setTitleFont(titleFont);
    Chart1->setTitleBrush(QColor(0x00, 0x00, 0x80));
    Chart1->setBackgroundBrush(Qt::white);
    Chart1->setPlotAreaBackgroundBrush(Qt::white);
    Chart1->setPlotAreaBackgroundVisible(true);
    Chart1->legend()->setVisible(true);
    Chart1->legend()->setAlignment(Qt::AlignRight);
    // The days are labelled one by one, so that the match's first and last day keep their labels where
    // the others are thinned out.
    bottomAxis = axis<QCategoryAxis>("Match Date");
    bottomAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    leftAxis = axis<QValueAxis>("Relay Number");
    bottomAxis->setRange(-0.5, 10.5);
    leftAxis->setRange(-0.5, 25.5);
    Chart1->addAxis(bottomAxis, Qt::AlignBottom);
    Chart1->addAxis(leftAxis, Qt::AlignLeft);
    labelFont_ = bottomAxis->labelsFont();
    for (int i = 0; i < 6; ++i) {
        auto* shifted = new QValueAxis;
        shifted->setObjectName(QString("KindAxis%1").arg(i + 1));
        shifted->setRange(bottomAxis->min(), bottomAxis->max());
        shifted->setVisible(false);
        Chart1->addAxis(shifted, Qt::AlignBottom);
        kindAxes[size_t(i)] = shifted;
        auto* s = new QScatterSeries;
        s->setObjectName(QString("Series%1").arg(i + 1));
        s->setName(looks[i].name);
        s->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        s->setMarkerSize(6);
        s->setColor(looks[i].fill);
        s->setBorderColor(looks[i].series);
        s->setPointLabelsVisible(false);
        Chart1->addSeries(s);
        s->attachAxis(shifted);
        s->attachAxis(leftAxis);
        series[size_t(i)] = s;
    }
    connect(Chart1, &QChart::plotAreaChanged, this, [this] { fitTickLabels(); });
    chartView = new QChartView(Chart1);
    chartView->setObjectName("ChartView1");
    chartView->setRenderHint(QPainter::Antialiasing, false);

    auto* top = new QVBoxLayout(this);
    top->addWidget(chartView, 1);
    auto* panel = new QHBoxLayout;
    top->addLayout(panel);
    auto* show = new QGroupBox(" Show ");
    show->setObjectName("GroupBox1");
    auto* row = new QHBoxLayout(show);
    QCheckBox** named[6] = {&BBBox, &HSBox, &FPBox, &APBox, &SBBox, &FSBox};
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(looks[i].name);
        box->setObjectName(QString("%1Box").arg(looks[i].name));
        row->addWidget(box);
        boxes[size_t(i)] = box;
        *named[i] = box;
        connect(box, &QCheckBox::clicked, this, [this, i] { ui::RunCommand([this, i] { BoxClick(i + 1); }); });
    }
    panel->addWidget(show);
    panel->addStretch();
    Done = new QPushButton("Done");
    Done->setObjectName("Done");
    panel->addWidget(Done);
    connect(Done, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
}

QString TPreRegGraph::kindName(int kind)
{
    return kind >= 1 && kind <= 6 ? QString::fromLatin1(looks[kind - 1].name) : QString();
}

QString TPreRegGraph::DayOfMonthText(const QString& dateText)
{
    const int slash = dateText.indexOf('/');
    if (slash < 0)
        return dateText.left(2);
    QString day = dateText.mid(slash + 1, 2);
    if (day.contains('/'))
        day = day.left(1);
    return day;
}

void TPreRegGraph::FormActivate()
{
    for (int kind = 1; kind <= 6; ++kind) {
        ClearSeries(kind);
        PlotOpenSlots(kind);
    }
    Chart1->update();
}

int TPreRegGraph::Execute()
{
    FormActivate();
    return ui::ShowModal(*this);
}

void TPreRegGraph::ClearSeries(int kind)
{
    series.at(size_t(kind - 1))->clear();
    placeKinds();
}

void TPreRegGraph::BoxClick(int kind)
{
    if (boxes.at(size_t(kind - 1))->isChecked())
        PlotOpenSlots(kind);
    else
        ClearSeries(kind);
}

void TPreRegGraph::PlotOpenSlots(int kind)
{
    db::Table& relays = *DataModule1->Relays;
    const QSignalBlocker quiet(relays);
    // The slot table is handed back unfiltered and on its record on every way out.
    struct Restore {
        db::Table& t;
        db::Bookmark place;
        ~Restore()
        {
            try {
                t.close();
                t.setFilter({});
                t.setFiltered(false);
                t.open();
                if (place.isValid() && t.bookmarkValid(place))
                    t.gotoBookmark(place);
            } catch (const std::exception&) {
                // The error that ended the plotting is the one the user sees.
            }
        }
    } restore{relays, relays.active() ? relays.bookmark() : db::Bookmark()};

    MinDay = MaxDay = 0;
    MaxRelay = 0;
    Range range;
    relays.close();
    relays.setFilter("Kind = '" + kindName(kind) + "'");
    relays.setFiltered(true);
    relays.open();
    QCheckBox* box = boxes.at(size_t(kind - 1));
    QScatterSeries* s = series.at(size_t(kind - 1));
    QList<QPointF> points;
    for (relays.first(); !relays.eof(); relays.next()) {
        // The day of the month from the stored ISO date; a slot whose date cannot be read is left out.
        const QDate date = QDate::fromString(relays.fieldByName("Date")->asString(), Qt::ISODate);
        if (!date.isValid())
            continue;
        const int day = date.day();
        const int relay = relays.fieldByName("Relay")->asInteger();
        if (!range.any) {
            range.minDay = range.maxDay = day;
            range.firstDate = range.lastDate = date;
            range.any = true;
        }
        range.firstDate = std::min(range.firstDate, date);
        range.lastDate = std::max(range.lastDate, date);
        range.minDay = std::min(range.minDay, day);
        range.maxDay = std::max(range.maxDay, day);
        range.maxRelay = std::max(range.maxRelay, relay);
        if (relays.fieldByName("TROVAnumber")->asString().isEmpty())
            points << QPointF(day, relay);
    }
    const QSignalBlocker boxQuiet(box);
    box->setChecked(range.any);
    ranges_.at(size_t(kind - 1)) = range;
    if (range.any) {
        s->append(points);
        MinDay = range.minDay;
        MaxDay = range.maxDay;
        MaxRelay = quint16(range.maxRelay);
        setAxes();
    }
}

void TPreRegGraph::setAxes()
{
    Range all;
    for (const Range& r : ranges_) {
        if (!r.any)
            continue;
        all.minDay = all.any ? std::min(all.minDay, r.minDay) : r.minDay;
        all.maxDay = all.any ? std::max(all.maxDay, r.maxDay) : r.maxDay;
        all.maxRelay = std::max(all.maxRelay, r.maxRelay);
        all.firstDate = all.any ? std::min(all.firstDate, r.firstDate) : r.firstDate;
        all.lastDate = all.any ? std::max(all.lastDate, r.lastDate) : r.lastDate;
        all.any = true;
    }
    matchDays_ = all.any ? std::pair{all.firstDate.day(), all.lastDate.day()} : std::pair{0, 0};
    // Half a step beyond the first and last day and relay, so the squares there show whole rather than
    // cut in half by the edge of the plot; the ticks stay on the whole numbers of the span.
    spanDays_ = {all.minDay, all.maxDay};
    spanRelays_ = {1, std::max(1, all.maxRelay)};
    bottomAxis->setRange(all.minDay - 0.5, all.maxDay + 0.5);
    leftAxis->setRange(0.5, spanRelays_.second + 0.5);
    placeKinds();
    fitTickLabels();
}

void TPreRegGraph::placeKinds()
{
    // The Kinds that show squares share the width of a day, each in its own place across it.
    std::vector<size_t> shown;
    for (size_t i = 0; i < series.size(); ++i)
        if (series[i]->count() > 0)
            shown.push_back(i);
    const double place = shown.empty() ? 0 : 0.8 / double(shown.size());
    for (size_t i = 0; i < kindAxes.size(); ++i) {
        double shift = 0;
        for (size_t j = 0; j < shown.size(); ++j)
            if (shown[j] == i)
                shift = (double(j) - (double(shown.size()) - 1) / 2) * place;
        // A square at day d shows at d + shift on the visible axis.
        kindAxes[i]->setRange(bottomAxis->min() - shift, bottomAxis->max() - shift);
    }
}

void TPreRegGraph::fitTickLabels()
{
    const QRectF area = Chart1->plotArea();
    if (fitting_ || area.width() <= 0 || area.height() <= 0)
        return;
    fitting_ = true;
    // The chart cuts a tick label to the room between two ticks, less its padding and the text's margins,
    // and shows "..." for it; the labels take a smaller font first, down to a size still read easily,
    // and then fewer ticks.
    const auto fit = [this](QValueAxis* axis, double length, bool across) -> int {
        const auto labels = [axis](int step) {
            return std::max(1, int(std::floor(axis->max() / step) - std::ceil(axis->min() / step)) + 1);
        };
        const auto room = [&](const QFont& font, int step) {
            const QFontMetricsF metrics(font);
            const double label = across ? std::max(metrics.horizontalAdvance(QString::number(int(std::floor(axis->max())))),
                                                   metrics.horizontalAdvance(QString::number(int(std::ceil(axis->min())))))
                                        : metrics.height();
            return length / labels(step) >= label + 20;
        };
        QFont font = labelFont_;
        const double largest = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
        for (int step : {1, 2, 5, 10, 20, 50})
            for (double size = largest; size >= 6; size -= 0.5) {
                font.setPointSizeF(size);
                if (room(font, step) || (step == 50 && size - 0.5 < 6)) {
                    axis->setLabelsFont(font);
                    axis->setTickInterval(step);
                    return step;
                }
            }
        return 50;
    };
    labelDays(fit(bottomAxis, area.width(), true));
    fit(leftAxis, area.height(), false);
    fitting_ = false;
}

void TPreRegGraph::labelDays(int step)
{
    // Every step-th day of the month, and the match's first and last day always: a thinned day too near
    // one of those two gives way to it.
    const int from = int(std::ceil(bottomAxis->min()));
    const int to = int(std::floor(bottomAxis->max()));
    const auto matchDay = [this](int day) { return matchDays_.first > 0 && (day == matchDays_.first || day == matchDays_.second); };
    QList<int> days;
    for (int day = from; day <= to; ++day) {
        bool labelled = matchDay(day);
        if (!labelled && day % step == 0) {
            labelled = true;
            for (int kept : {matchDays_.first, matchDays_.second})
                if (matchDays_.first > 0 && std::abs(day - kept) < step)
                    labelled = false;
        }
        if (labelled)
            days << day;
    }
    for (const QString& label : bottomAxis->categoriesLabels())
        bottomAxis->remove(label);
    bottomAxis->setStartValue(bottomAxis->min());
    for (int day : days)
        bottomAxis->append(QString::number(day), day);
}
