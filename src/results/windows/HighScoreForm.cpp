#include "results/windows/HighScoreForm.h"

#include "data/MatchData.h"
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <iterator>

namespace {

QLabel* band(QWidget* parent, const char* name, const QString& caption, const QColor& colour)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    QFont f(QStringLiteral("Arial"), 10);
    f.setBold(true);
    label->setFont(f);
    label->setFixedHeight(22);
    return label;
}

ui::DataGrid* grid(QWidget* parent, const char* name, const char* source)
{
    auto* g = new ui::DataGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setFont(QFont(QStringLiteral("Arial"), 9));
    QFont titles = g->font();
    titles.setBold(true);
    g->horizontalHeader()->setFont(titles);
    g->setRowHeight(19);
    // Every column in sight, as in the other result windows: no scroll bar across.
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setFitWidth(true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    g->setColumns({{"Kind"},
                   {"Event"},
                   {"Class"},
                   {"Shooter", {}, 200},
                   {"Total", {}, 0, right},
                   {"Converted", "Conv", 80, right},
                   {"ShootOff", "SO"},
                   {"Notes"}});
    g->setDataSource(DataModule1 ? DataModule1->dataSource(QString::fromLatin1(source)) : nullptr);
    return g;
}

} // namespace

THighScores::THighScores(const MatchSettings& match, QWidget* parent) : QWidget(parent), match_(match)
{
    setObjectName(QStringLiteral("HighScores"));
    setWindowTitle(QStringLiteral("High Scores"));
    Title = band(this, "Title", QStringLiteral("High Scores"), Qt::yellow);
    Title->setFixedHeight(28);
    LadyBand = band(this, "LadyBand", QStringLiteral("Lady"), Qt::cyan);
    SeniorBand = band(this, "SeniorBand", QStringLiteral("Senior"), Qt::cyan);
    JuniorBand = band(this, "JuniorBand", QStringLiteral("Junior"), Qt::cyan);
    ExDBGrid1 = grid(this, "ExDBGrid1", "HiLadySrc");
    ExDBGrid2 = grid(this, "ExDBGrid2", "HiSrSrc");
    ExDBGrid3 = grid(this, "ExDBGrid3", "HiJrSrc");
    resize(640, 460);
    FormActivate(this);
}

void THighScores::FormActivate(QObject*)
{
    for (ui::DataGrid* g : {ExDBGrid1, ExDBGrid2, ExDBGrid3}) {
        g->setColumnShown(QStringLiteral("Converted"), match_.Rounds > 40);
        if (match_.Rounds > 40)
            g->setFieldWidth(QStringLiteral("Converted"), 80);
    }
    FormResize(this);
}

// The height a band needs for its caption, titles and every row of its list (one row at least).
int THighScores::bandNeed(const ui::DataGrid* grid, const QLabel* caption) const
{
    const int rows = std::max(1, grid->model()->rowCount());
    return caption->height() + grid->horizontalHeader()->sizeHint().height()
           + rows * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth();
}

void THighScores::FormResize(QObject*)
{
    // The Lady and Senior bands take a third of the room below the title each, Junior the rest, when
    // that leaves each band room for every row it holds; otherwise each band gets the rows it holds
    // (the rest of the room to Junior), and when even that does not fit, a share in proportion to them.
    const int w = width();
    Title->setGeometry(0, 0, w, Title->height());
    const int top = Title->height();
    const int room = qMax(0, height() - top);
    const int needs[] = {bandNeed(ExDBGrid1, LadyBand), bandNeed(ExDBGrid2, SeniorBand),
                         bandNeed(ExDBGrid3, JuniorBand)};
    const int needed = needs[0] + needs[1] + needs[2];
    int heights[3];
    if (room / 3 >= *std::max_element(std::begin(needs), std::end(needs))) {
        heights[0] = heights[1] = room / 3;
    } else if (room >= needed) {
        heights[0] = needs[0];
        heights[1] = needs[1];
    } else {
        heights[0] = room * needs[0] / needed;
        heights[1] = room * needs[1] / needed;
    }
    heights[2] = room - heights[0] - heights[1];
    const struct {
        QLabel* caption;
        ui::DataGrid* grid;
    } bands[] = {{LadyBand, ExDBGrid1}, {SeniorBand, ExDBGrid2}, {JuniorBand, ExDBGrid3}};
    int at = top;
    for (int i = 0; i < 3; ++i) {
        const int captionHeight = bands[i].caption->height();
        bands[i].caption->setGeometry(0, at, w, captionHeight);
        bands[i].grid->setGeometry(0, at + captionHeight, w, qMax(0, heights[i] - captionHeight));
        at += heights[i];
    }
}

int THighScores::wantedHeight() const
{
    return Title->height() + bandNeed(ExDBGrid1, LadyBand) + bandNeed(ExDBGrid2, SeniorBand)
           + bandNeed(ExDBGrid3, JuniorBand);
}

void THighScores::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize(this);
}
