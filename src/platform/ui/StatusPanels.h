#pragma once
// A status bar of panels side by side, each of a set width in pixels and showing one text; the last one
// also takes the room left at the right end.

#include <QStatusBar>

class QLabel;

namespace ui {

class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(int panelCount, QWidget* parent = nullptr);

    int panelCount() const { return int(panels_.size()); }
    int panelWidth(int panel) const;
    void setPanelWidth(int panel, int width);
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    QLabel* panel(int panel) const { return panels_.at(panel); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLabel*> panels_;
    QList<int> widths_;
};

} // namespace ui
