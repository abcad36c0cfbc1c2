#pragma once
// "Select a Date": a month calendar with a title and buttons for the previous and the next month.

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

class TBrDateForm : public QDialog {
    Q_OBJECT
public:
    explicit TBrDateForm(QWidget* parent = nullptr);

    void SetDate(const QDate& date);
    QDate GetDate() const;

    // One month back or forward, keeping the day where the month has it, else its last day.
    void PrevMonthClick();
    void NextMonthClick();

    QLabel* Title = nullptr;
    QPushButton* PrevMonth = nullptr;
    QPushButton* NextMonth = nullptr;
    QCalendarWidget* Calendar = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void updateTitle();
};

// Created on first use, kept for the rest of the run; the match dialogs and the recap dialogs share it.
extern TBrDateForm* BrDateForm;
TBrDateForm* brDateForm(QWidget* owner);
