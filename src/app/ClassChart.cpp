/*
 * Shows the classification chart as a scaled picture above a bar with a Done button. The
 * constructor does all the work: it draws the page once, when the form is created, and the label
 * then only rescales that image.
 */
#include "app/ClassChart.h"

#include "app/ChartPages.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TClassChartForm* ClassChartForm = nullptr;

TClassChartForm::TClassChartForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ClassChartForm"));
    setWindowTitle(QStringLiteral("Class Chart"));
    // A tool window with a caption and no border icons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(drawChartPage(classChartPage(), 100)));
    // Same proportions as the 750 by 990 image drawn above, so at its smallest size the chart
    // isn't distorted.
    Image1->setMinimumSize(600, 792);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // A plain child widget doesn't paint its own background, so without this the navy colour set
    // below would not appear.
    Panel1->setAutoFillBackground(true);
    QPalette bar = Panel1->palette();
    bar.setColor(QPalette::Window, QColor(0, 0, 128)); // navy
    Panel1->setPalette(bar);
    Button1 = new QPushButton(QStringLiteral("Done"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    auto* barLayout = new QHBoxLayout(Panel1);
    barLayout->addStretch();
    barLayout->addWidget(Button1);
    barLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Image1, 1);
    layout->addWidget(Panel1);
}
