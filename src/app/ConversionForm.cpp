/*
 * Shows the two halves of the 60/40 chart side by side above a button bar, and sends either half
 * to a print preview. The screen pictures are drawn once in the constructor, while printing draws
 * its page afresh at a higher resolution. Pictures and buttons are placed by hand in FormResize,
 * which runs on each show and resize.
 */
#include "app/ConversionForm.h"

#include "app/ChartPages.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "results/reports/Membrship.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TConvChart* ConvChart = nullptr;

namespace {

constexpr int barHeight = 48;
constexpr int buttonInset = 150;

// Uses drawChartPage()'s default resolution, finer than the 100 used on screen. The report form is
// a shared instance, so duplex is switched off on each call and not left as an earlier use set it.
void printPage(const ChartPage& page)
{
    TMbrshipForm* form = ui::formInstance(MbrshipForm, nullptr);
    form->setPicture(drawChartPage(page));
    form->page.duplex = false;
    form->preview();
}

} // namespace

TConvChart::TConvChart(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConvChart"));
    setWindowTitle(QStringLiteral("60/40 Conversion Chart"));
    resize(900, 700);

    PicturePanel = new QWidget(this);
    PicturePanel->setObjectName(QStringLiteral("PicturePanel"));
    Image1 = new QLabel(PicturePanel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(drawChartPage(conversionChartLeft(), 100)));
    Image2 = new QLabel(PicturePanel);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    Image2->setPixmap(QPixmap::fromImage(drawChartPage(conversionChartRight(), 100)));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    QPalette bar = Panel1->palette();
    bar.setColor(QPalette::Window, Qt::blue);
    Panel1->setPalette(bar);
    Panel1->setFixedHeight(barHeight);
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, Panel1);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->adjustSize();
        // No layout manages the bar, so each button must get its size here, at least 120 pixels
        // wide.
        b->resize(std::max(b->width(), 120), b->height());
        return b;
    };
    Button2 = button("Button2", QStringLiteral("Print Left Page"));
    Button1 = button("Button1", QStringLiteral("Done"));
    Button3 = button("Button3", QStringLiteral("Print Right Page"));
    connect(Button1, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    connect(Button2, &QPushButton::clicked, this, [this] { ui::RunCommand([this] { Button2Click(Button2); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { ui::RunCommand([this] { Button3Click(Button3); }); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PicturePanel, 1);
    layout->addWidget(Panel1);
    setWindowState(Qt::WindowMaximized);
}

void TConvChart::FormActivate(QObject*)
{
    FormResize(this);
}

// Gives each picture half the panel with a one-pixel gap: in 901 pixels the first covers 0 to 449
// and the second 451 to 900. On a bar 900 wide, buttons of 120 stand at 150, 390 and 630, which
// leaves the outer two the same distance from the edges.
void TConvChart::FormResize(QObject*)
{
    const int w = PicturePanel->width();
    const int h = PicturePanel->height();
    Image1->setGeometry(0, 0, w / 2, h);
    Image2->setGeometry(Image1->width() + 1, 0, w / 2, h);
    const int barWidth = Panel1->width();
    const int top = (barHeight - Button1->height()) / 2;
    Button1->move((barWidth - Button1->width()) / 2, top);
    Button2->move(buttonInset, top);
    Button3->move(barWidth - buttonInset - Button3->width(), top);
}

void TConvChart::Button2Click(QObject*)
{
    printPage(conversionChartLeft());
}

void TConvChart::Button3Click(QObject*)
{
    printPage(conversionChartRight());
}

void TConvChart::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Settles the layout first, because FormResize reads the panels' sizes and would otherwise
    // work with those from before the resize.
    if (layout())
        layout()->activate();
    FormResize(this);
}

void TConvChart::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate(this);
}
