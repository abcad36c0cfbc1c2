#pragma once
// The classification chart: one page of the class limits of every family of events over a navy bar.

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

class TClassChartForm : public QDialog {
    Q_OBJECT
public:
    explicit TClassChartForm(QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Button1 = nullptr; // "Done"
};

extern TClassChartForm* ClassChartForm;
