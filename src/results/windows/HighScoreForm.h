#pragma once
// "High Scores": the lady, senior and junior lists, one band and grid each under a title bar.

#include "data/MatchSettings.h"
#include "platform/ui/MdiChild.h"

#include <QWidget>

class QLabel;
namespace ui {
class DataGrid;
}

class THighScores : public QWidget, public ui::WantedHeight {
    Q_OBJECT
public:
    // match: the open match's settings as the window is made (the converted score is shown above 40
    // rounds).
    explicit THighScores(const MatchSettings& match, QWidget* parent = nullptr);

    QLabel* Title = nullptr;
    QLabel* LadyBand = nullptr;
    QLabel* SeniorBand = nullptr;
    QLabel* JuniorBand = nullptr;
    ui::DataGrid* ExDBGrid1 = nullptr; // HiLady
    ui::DataGrid* ExDBGrid2 = nullptr; // HiSenior
    ui::DataGrid* ExDBGrid3 = nullptr; // HiJunior

    void FormActivate(QObject* Sender = nullptr);
    void FormResize(QObject* Sender = nullptr);

    // As high as holds every row of each list in its band.
    int wantedHeight() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int bandNeed(const ui::DataGrid* grid, const QLabel* caption) const;
    MatchSettings match_;
};
