#pragma once
// "Match Pre-Registration": every free slot as a coloured square at (day of the month, relay), one series
// per Kind, each Kind shown or hidden by its box. The chart is the program's own drawing (ui::PointChart).

#include "platform/ui/PointChart.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <array>
#include <utility>

class QCheckBox;
class QPushButton;

class TPreRegGraph : public QDialog {
    Q_OBJECT
public:
    explicit TPreRegGraph(QWidget* parent = nullptr);

    // The Kinds by number: 1 "BB", 2 "HS", 3 "FP", 4 "AP", 5 "SB", 6 "FS".
    static QString kindName(int kind);

    void FormActivate();                       // every Kind cleared and plotted again
    void ClearSeries(int kind);                // removes the Kind's squares
    void PlotOpenSlots(int kind);              // adds the Kind's free slots and sets the axes
    void BoxClick(int kind);                   // a Kind's box clicked: plotted when checked, cleared when not
    int Execute();                             // activation, then shown modally until "Done"
    static QString DayOfMonthText(const QString& dateText);

    ui::PointChart* Chart1 = nullptr;
    std::array<ui::ChartSeries*, 6> series{}; // by Kind number - 1
    std::array<QCheckBox*, 6> boxes{};         // by Kind number - 1
    QCheckBox* BBBox = nullptr;
    QCheckBox* HSBox = nullptr;
    QCheckBox* FPBox = nullptr;
    QCheckBox* APBox = nullptr;
    QCheckBox* SBBox = nullptr;
    QCheckBox* FSBox = nullptr;
    QPushButton* Done = nullptr;

    // The days and relays the axes span (first and last), for every Kind that has slots.
    std::pair<int, int> dayAxisSpan() const { return spanDays_; }
    std::pair<int, int> relayAxisSpan() const { return spanRelays_; }

    // The range of the Kind plotted last.
    quint16 MaxRelay = 0;
    int MinDay = 0;
    int MaxDay = 0;

private:
    struct Range {
        bool any = false;
        int minDay = 0, maxDay = 0, maxRelay = 0;
        QDate firstDate, lastDate; // of the slots
    };
    std::array<Range, 6> ranges_{};
    std::pair<int, int> spanDays_{0, 10};
    std::pair<int, int> spanRelays_{0, 25};
    void setAxes();
    void placeKinds(); // the shift of each Kind's squares within its day
};

extern TPreRegGraph* PreRegGraph;
TPreRegGraph* preRegGraph(QWidget* owner);
