#pragma once
// "Shoot Off Scores": the shoot-off table in an editable grid, narrowed to one Kind and one event by
// two rows of tool buttons, where the director types the stage scores, prints the shoot-off sheet,
// removes the ties the reverse animal count settles and analyses the places; "Update" closes it with
// OK for the write-back to the score cards, "Close" leaves without it after a question.

#include "platform/ui/DataGrid.h"
#include "shootoff/work/CategoryScores.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace db {
class DataSet;
}

class TSOffScoreForm : public QDialog {
    Q_OBJECT
public:
    // The match and the category cells (refreshed by the caller) that the removal of ties reads.
    TSOffScoreForm(const OpenMatch& match, const shootoff::CategoryCells& cells, QWidget* parent = nullptr);
    ~TSOffScoreForm() override;

    // Activation, maximized, then shown modally; the modal result.
    int Execute();

    void FormCreate();
    void FormActivate();
    void FormResize();
    void FormCloseQuery(bool& CanClose);
    void FormClose();
    void BitBtn1Click(); // "Update"
    void BitBtn2Click(); // "Analyze"
    void BitBtn3Click(); // "Close"
    void ToolButton1Click(); // "ALL"
    void ToolButton3Click();  // "BB"
    void ToolButton5Click();  // "HS"
    void ToolButton7Click();  // "SB"
    void ToolButton29Click(); // "FS"
    void ToolButton9Click();  // "FP"
    void ToolButton11Click(); // "AP"
    void ToolButton13Click(); // "NS"
    // The seven event buttons share one handler: the event is the button's caption.
    void EventButtonClick(QToolButton* button);
    void SpeedButton1Click(); // "Print"
    void SpeedButton2Click(); // "Remove the Reverse Animal Count Ties"
    void PageControl1Change();

    void ApplyFilter(const QString& Text);
    void DisableEventButtons();
    void EnableEventButtons();
    void RaiseEventButtons();
    // The record filter the analysis installs on SOffTable and SortQ: FilterField's text equals
    // FilterValue without its asterisks, case aside; an empty pattern passes nothing.
    bool FilterExactText(db::DataSet& DataSet) const;
    // Posts a value typed into the "Data" grid and not yet entered; false when it is refused. Every
    // button of the form runs this first and does nothing on false.
    bool PostPendingEdit();

    // The match the form was made for (its level and disciplines).
    const OpenMatch& match() const { return match_; }
    // The category cells the caller refreshed before showing the form.
    const shootoff::CategoryCells& cells() const { return cells_; }
    bool StateMatch() const { return shootoff::isState(match_); }
    // The number of rows SOffTable shows, as the status panel says it.
    void ShowRecordCount();

    QWidget* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QWidget* Panel4 = nullptr;
    QWidget* ToolBar1 = nullptr;
    QWidget* ToolBar2 = nullptr;
    QButtonGroup* KindGroup = nullptr;
    QButtonGroup* EventGroup = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* ToolButton5 = nullptr;
    QToolButton* ToolButton7 = nullptr;
    QToolButton* ToolButton29 = nullptr;
    QToolButton* ToolButton9 = nullptr;
    QToolButton* ToolButton11 = nullptr;
    QToolButton* ToolButton13 = nullptr;
    QToolButton* ToolButton14 = nullptr;
    QToolButton* ToolButton16 = nullptr;
    QToolButton* ToolButton18 = nullptr;
    QToolButton* ToolButton20 = nullptr;
    QToolButton* ToolButton22 = nullptr;
    QToolButton* ToolButton24 = nullptr;
    QToolButton* ToolButton27 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    ui::DataGrid* ExDBGrid1 = nullptr;
    ui::DataGrid* ExDBGrid2 = nullptr;
    ui::DataNavigator* DBNavigator1 = nullptr;
    ui::DataNavigator* DBNavigator2 = nullptr;
    QLabel* Panel3 = nullptr;
    QWidget* Panel5 = nullptr;

    // The seven event buttons, left to right.
    QList<QToolButton*> eventButtons() const;

    bool MayClose = false;
    QString KindFilter;
    QString EventFilter;
    QString FilterCaption;
    QString FilterValue;
    QString FilterField;
    bool SortQWasActive = false;

public slots:
    void done(int result) override; // asks FormCloseQuery first

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct KindRule;
    void kindClick(const KindRule& rule);
    void buildButtons();
    void buildPages();
    // Runs a button's handler once the pending edit is posted; a refused post puts the group's buttons
    // back as they were. False when the handler did not run or failed (its error shown).
    bool press(QButtonGroup* group, const std::function<void()>& handler);
    void restoreButton(QButtonGroup* group, QAbstractButton* before);

    OpenMatch match_;
    shootoff::CategoryCells cells_;
    QAbstractButton* pressedBefore_ = nullptr; // the group's button down when a press began
};

extern TSOffScoreForm* SOffScoreForm;
