#pragma once
// "Find Shooters Scorecards": finds every card of one competitor by number and leaves the score-card
// table filtered to them for Edit and Delete ScoreCard.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPickScoreCard : public QDialog {
    Q_OBJECT
public:
    explicit TPickScoreCard(QWidget* parent = nullptr);

    // Run by the command before it shows the dialog: Continue disabled, the tables unfiltered, the boxes
    // emptied.
    void FormActivate();
    // Find: the competitor's name and cards of the number typed.
    void Button3Click();
    void Button1Click();
    // Removes the record filters of Shooters, NShooters and ScoreCards.
    static void ClearShooterFilters();

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

extern TPickScoreCard* PickScoreCard;
TPickScoreCard* pickScoreCardForm(QWidget* owner);
