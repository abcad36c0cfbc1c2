#pragma once
// The dialog of Find > Competitor: the competitor's first and last name.

#include <QDialog>

class QLineEdit;

class TNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit TNameDlg(QWidget* parent = nullptr);
    void FormActivate(QObject* Sender = nullptr);

    QLineEdit* Edit1 = nullptr; // first name
    QLineEdit* Edit2 = nullptr; // last name
};

extern TNameDlg* NameDlg;
