#include "registration/PreRegGForm.h"

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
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

} // namespace

TPreRegGraph::TPreRegGraph(QWidget* parent) : QDialog(parent)
{
    setObjectName("PreRegGraph");
    setWindowTitle("Match Pre-Registration");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(712, 600);

    Chart1 = new ui::PointChart;
    Chart1->setObjectName("Chart1");
    Chart1->title = "Colored Rectangles Mark Available Slots";
    Chart1->titleFont = QFont("Arial");
    Chart1->titleFont.setBold(true);
    Chart1->titleFont.setPointSize(12);
    Chart1->titleColor = QColor(0x00, 0x00, 0x80);
    Chart1->axisTitleFont = QFont("Arial");
    Chart1->axisTitleFont.setBold(true);
    Chart1->axisTitleColor = QColor(0x80, 0x00, 0x00);
    Chart1->bottom.title = "Match Date";
    Chart1->left.title = "Relay Number";
    Chart1->bottom.min = -0.5;
    Chart1->bottom.max = 10.5;
    Chart1->left.min = -0.5;
    Chart1->left.max = 25.5;
    for (int i = 0; i < 6; ++i) {
        ui::ChartSeries& s = Chart1->addSeries();
        s.name = looks[i].name;
        s.edge = looks[i].series;
        s.fill = looks[i].fill;
        s.markerSize = 6;
        series[size_t(i)] = &s;
    }

    auto* top = new QVBoxLayout(this);
    top->addWidget(Chart1, 1);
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
    series.at(size_t(kind - 1))->points.clear();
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
    ui::ChartSeries* s = series.at(size_t(kind - 1));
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
        s->points << points;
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
    // Every day of the match keeps its label where the others are thinned out: the days of the month from
    // its first day to its last.
    QSet<int> matchDays;
    for (QDate d = all.firstDate; all.any && d <= all.lastDate && matchDays.size() < 31; d = d.addDays(1))
        matchDays.insert(d.day());
    Chart1->bottom.kept = QList<int>(matchDays.begin(), matchDays.end());
    std::sort(Chart1->bottom.kept.begin(), Chart1->bottom.kept.end());
    // Half a step beyond the first and last day and relay, so the squares there show whole rather than
    // cut in half by the edge of the plot; the ticks stay on the whole numbers of the span.
    spanDays_ = {all.minDay, all.maxDay};
    spanRelays_ = {1, std::max(1, all.maxRelay)};
    Chart1->bottom.min = all.minDay - 0.5;
    Chart1->bottom.max = all.maxDay + 0.5;
    Chart1->left.min = 0.5;
    Chart1->left.max = spanRelays_.second + 0.5;
    placeKinds();
}

void TPreRegGraph::placeKinds()
{
    // The Kinds that show squares share the width of a day, each in its own place across it, so that
    // Kinds with a free slot on the same day and relay show side by side instead of one over the other.
    std::vector<size_t> shown;
    for (size_t i = 0; i < series.size(); ++i)
        if (!series[i]->points.isEmpty())
            shown.push_back(i);
    const double place = shown.empty() ? 0 : 0.8 / double(shown.size());
    for (size_t i = 0; i < series.size(); ++i) {
        double shift = 0;
        for (size_t j = 0; j < shown.size(); ++j)
            if (shown[j] == i)
                shift = (double(j) - (double(shown.size()) - 1) / 2) * place;
        series[i]->shift = shift;
    }
    Chart1->update();
}
