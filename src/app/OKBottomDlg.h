#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// "Confirm": asks about one card of Delete ScoreCard. Yes deletes it (modal result OK), No keeps it
// (Cancel), Done asks about no more cards (Abort).
class TOKBottomDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOKBottomDlg(QWidget* parent = nullptr);

    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DoneBtn = nullptr;
};

extern TOKBottomDlg* OKBottomDlg;
TOKBottomDlg* okBottomDlg(QWidget* owner);
