/*
 * Paints a silhouette target as a pixmap and builds a small frameless window that shows it beside
 * a title and a start-up text. The window's constructor asks for the drawing at 64 pixels, lays
 * everything out inside one framed panel and centres itself on the primary screen. It neither
 * shows itself nor sets the global pointer, so both are left to the code that makes it.
 */
#include "app/splash.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

TSplashScreen* SplashScreen = nullptr;

QPixmap ProgramPicture(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes below use a 100 by 100 grid whatever the size: at 64 pixels a unit is 0.64 pixel.
    painter.scale(size / 100.0, size / 100.0);
    // Rings of a target with a ram's silhouette standing on the stand in front of it.
    const QColor rings[] = {QColor(30, 60, 130), Qt::white, QColor(30, 60, 130), Qt::white};
    // Largest first, since each disc covers the middle of the one before; the radii are 48, 37, 26
    // and 15.
    for (int i = 0; i < 4; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(rings[i]);
        const double r = 48 - i * 11;
        painter.drawEllipse(QPointF(50, 50), r, r);
    }
    QPainterPath ram;
    ram.moveTo(22, 62);
    ram.lineTo(26, 48);
    ram.cubicTo(34, 42, 56, 42, 66, 46);
    ram.lineTo(72, 38);
    ram.cubicTo(78, 32, 86, 36, 84, 44);
    ram.lineTo(80, 52);
    ram.lineTo(72, 52);
    ram.lineTo(70, 62);
    ram.lineTo(66, 62);
    ram.lineTo(64, 54);
    ram.lineTo(34, 54);
    ram.lineTo(30, 62);
    ram.closeSubpath();
    painter.setBrush(Qt::black);
    painter.drawPath(ram);
    // The bar's top at 62 is the level of the ram's feet, so both must move together.
    painter.fillRect(QRectF(14, 62, 72, 4), QColor(90, 60, 30));
    return pixmap;
}

TSplashScreen::TSplashScreen(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowTitle(QStringLiteral("TROVA Match Software"));
    setFixedSize(280, 160);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(palette);

    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setPixmap(ProgramPicture(64));
    auto* title = new QLabel(QStringLiteral("TROVA Match Software"), panel);
    title->setObjectName(QStringLiteral("ProductName"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 2);
    title->setFont(titleFont);
    title->setWordWrap(true);
    auto* lines = new QLabel(QStringLiteral("Score cards and results of handgun metallic silhouette matches.\n\n"
                                            "Starting..."),
                             panel);
    lines->setWordWrap(true);
    lines->setObjectName(QStringLiteral("Comments"));

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(lines);
    text->addStretch();
    auto* row = new QHBoxLayout(panel);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    // Relies on the fixed size set above: on an available area of 1920 by 1040 at the origin,
    // (959, 519) less (139, 79) puts the corner at (820, 440).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
