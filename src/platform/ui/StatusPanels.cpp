/*
 * A status bar made of sunken text panels that reports a left click on a panel or on the bar
 * itself through one signal, clicked(). Labels and widths sit in two parallel lists under the same
 * index, which the methods do not check.
 */
#include "platform/ui/StatusPanels.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace ui {

StatusPanels::StatusPanels(int panelCount, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < panelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Plain text keeps markup in a panel's text from being interpreted.
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(0);
        label->installEventFilter(this);
        // The last panel reaches to the right end of the bar.
        addWidget(label, i == panelCount - 1 ? 1 : 0);
        // Both lists need their entry before setPanelWidth() is called, as it accesses them by
        // index.
        panels_.append(label);
        widths_.append(0);
        setPanelWidth(i, 50);
    }
}

int StatusPanels::panelWidth(int panel) const
{
    return widths_.at(panel);
}

void StatusPanels::setPanelWidth(int panel, int width)
{
    // Kept as given: -5 is returned by panelWidth() although the label gets 0.
    widths_[panel] = width;
    QLabel* label = panels_.at(panel);
    if (panel == panelCount() - 1) {
        label->setMinimumWidth(qMax(0, width));
        label->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        label->setFixedWidth(qMax(0, width));
    }
}

QString StatusPanels::panelText(int panel) const
{
    return panels_.at(panel)->text();
}

void StatusPanels::setPanelText(int panel, const QString& text)
{
    panels_.at(panel)->setText(text);
}

void StatusPanels::mouseReleaseEvent(QMouseEvent* event)
{
    QStatusBar::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

bool StatusPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit clicked();
        // Consumes the release; passed on, it could reach the bar and emit clicked() twice.
        return true;
    }
    return QStatusBar::eventFilter(watched, event);
}

} // namespace ui
