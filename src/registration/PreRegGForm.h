#pragma once
// "Match Pre-Registration": every free slot as a coloured square at (day of the month, relay), one series
// per Kind, each Kind shown or hidden by its box.

#include <QDate>
#include <QDialog>
#include <QFont>
#include <QString>

#include <array>
#include <utility>

class QCategoryAxis;
class QCheckBox;
class QChart;
class QChartView;
class QPushButton;
class QScatterSeries;
class QValueAxis;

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

    QChartView* chartView = nullptr;
    QChart* Chart1 = nullptr;
    std::array<QScatterSeries*, 6> series{};
    std::array<QCheckBox*, 6> boxes{};         // by Kind number - 1
    QCheckBox* BBBox = nullptr;
    QCheckBox* HSBox = nullptr;
    QCheckBox* FPBox = nullptr;
    QCheckBox* APBox = nullptr;
    QCheckBox* SBBox = nullptr;
    QCheckBox* FSBox = nullptr;
    QPushButton* Done = nullptr;
    QCategoryAxis* bottomAxis = nullptr; // a label for each day shown, at the day
    QValueAxis* leftAxis = nullptr;
    // Each Kind's squares hang on a hidden copy of the day axis, shifted a little, so that Kinds with a
    // free slot on the same day and relay show side by side instead of one over the other.
    std::array<QValueAxis*, 6> kindAxes{};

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
    std::pair<int, int> matchDays_{0, 0}; // the days of the month of the match's first and last day
    std::array<Range, 6> ranges_{};
    std::pair<int, int> spanDays_{0, 10};
    std::pair<int, int> spanRelays_{0, 25};
    void setAxes();
    void placeKinds();     // the shift of each Kind's squares within its day
    void fitTickLabels();  // a font, or a step between labels, at which every tick label shows whole
    void labelDays(int step); // the day axis's labels: every step-th day, and the match's first and last
    QFont labelFont_;
    bool fitting_ = false;
};

extern TPreRegGraph* PreRegGraph;
TPreRegGraph* preRegGraph(QWidget* owner);
