#pragma once
// "Edit Score": a grid over the picked cards of one competitor. Every post of a card from it (Post Change,
// Done, leaving a row) recomputes the card's total, residency and class as Post Change does; a card whose
// Kind or Event must change is deleted and entered again.

#include "app/work/ScoreCardPosting.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class DataGrid;
}

class TEditScore : public QDialog {
    Q_OBJECT
public:
    explicit TEditScore(QWidget* parent = nullptr);
    ~TEditScore() override;

    // Run by the command before it shows the dialog: the competitor's name, the current card in edit.
    void FormActivate(const OpenMatch& match);
    // Done: the pending change posted (a refused one is shown and the dialog stays), then closes with OK.
    void Button1Click();
    // Post Change: the current card posted with its totals, residency and class, and put into edit again.
    void BitBtn1Click();
    // After the dialog closed by any way: a change still pending is posted as Done posts it; one that
    // cannot be posted is shown and dropped.
    void finishEditing();

    QLabel* Label2 = nullptr;
    ui::DataGrid* ExDBGrid1 = nullptr;
    QCheckBox* ForceReport = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitMemo();
    int memoHeight(int lines) const;
    // Posts the current card when it is being edited; false (after the message) when it is refused.
    bool postPending();
    void showForceReport();
    const OpenMatch* match_; // the open match of the last FormActivate (it outlives the dialog)
};

// Made for each Edit ScoreCard and freed after it.
extern TEditScore* EditScore;
TEditScore* editScoreForm(QWidget* owner);
