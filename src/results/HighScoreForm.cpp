/*
 * Shows three score lists stacked below a title, for ladies, seniors and juniors, each a coloured
 * caption band over a grid fed from its own source in the data module. The constructor builds the
 * children, then calls FormActivate, which fits the Converted column to the match's rounds and
 * goes on to FormResize. Later size changes reach FormResize through resizeEvent, so all positions
 * are worked out in one place.
 */
#include "results/HighScoreForm.h"

#include "data/MatchData.h"
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QLabel>

namespace {

QLabel* band(QWidget* parent, const char* name, const QString& caption, const QColor& colour)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    // Without this a child label does not paint its palette's Window colour, and the band would
    // show no colour.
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
    g->setFillWidth(true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    g->setColumns({{"Kind"}, {"Event"}, {"Class"}, {"Shooter", {}, 200}, {"Total", {}, 0, right},
                   {"Converted", "Conv", 80, right}, {"ShootOff", "SO"}, {"Notes"}});
    // DataModule1 may be null: the grid is then handed a null source instead of the lookup going
    // through a null pointer.
    g->setDataSource(DataModule1 ? DataModule1->dataSource(QString::fromLatin1(source)) : nullptr);
    return g;
}

} // namespace

THighScores::THighScores(int rounds, QWidget* parent) : QWidget(parent), rounds_(rounds)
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
    // Must come last: it runs on into FormResize, which dereferences the title, the three bands
    // and the three grids.
    FormActivate(this);
}

void THighScores::FormActivate(QObject*)
{
    for (ui::DataGrid* g : {ExDBGrid1, ExDBGrid2, ExDBGrid3}) {
        // The limit is strict: 40 rounds hide Converted, 41 show it at the width grid() gave it.
        g->setColumnShown(QStringLiteral("Converted"), rounds_ > 40);
        if (rounds_ > 40)
            g->setFieldWidth(QStringLiteral("Converted"), 80);
    }
    FormResize(this);
}

void THighScores::FormResize(QObject*)
{
    // The Lady and Senior bands take a third of the room below the title each, Junior the rest.
    const int w = width();
    Title->setGeometry(0, 0, w, Title->height());
    const int top = Title->height();
    const int room = qMax(0, height() - top);
    // At the initial height of 460 the title takes 28, leaving 432 and thirds of 144: the bands
    // start at 28, 172 and 316. The division drops remainders, so with 433 left Junior gets 145.
    const int third = room / 3;
    const struct {
        QLabel* caption;
        ui::DataGrid* grid;
        int top;
        int height;
    } bands[] = {{LadyBand, ExDBGrid1, top, third},
                 {SeniorBand, ExDBGrid2, top + third, third},
                 {JuniorBand, ExDBGrid3, top + 2 * third, room - 2 * third}};
    for (const auto& b : bands) {
        const int captionHeight = b.caption->height();
        b.caption->setGeometry(0, b.top, w, captionHeight);
        // A band's share includes its caption: of 144 pixels the caption takes 22 and the grid
        // 122. A share smaller than the caption gives the grid height 0, not a negative one.
        b.grid->setGeometry(0, b.top + captionHeight, w, qMax(0, b.height - captionHeight));
    }
}

void THighScores::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize(this);
}
