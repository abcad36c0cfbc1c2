#pragma once
// The 60/40 conversion chart: its two pages side by side over a blue bar that prints either page.

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

class TConvChart : public QDialog {
    Q_OBJECT
public:
    explicit TConvChart(QWidget* parent = nullptr);

    QWidget* PicturePanel = nullptr; // the area the two pages share
    QLabel* Image1 = nullptr;        // totals 0 to 30
    QLabel* Image2 = nullptr;        // totals 31 to 60
    QWidget* Panel1 = nullptr;       // the bottom bar
    QPushButton* Button2 = nullptr;  // "Print Left Page"
    QPushButton* Button1 = nullptr;  // "Done"
    QPushButton* Button3 = nullptr;  // "Print Right Page"

    void FormActivate(QObject* Sender = nullptr);
    void FormResize(QObject* Sender = nullptr);
    void Button2Click(QObject* Sender = nullptr);
    void Button3Click(QObject* Sender = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

extern TConvChart* ConvChart;
