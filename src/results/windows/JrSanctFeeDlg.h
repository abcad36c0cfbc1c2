#pragma once
// "Sanction Fees": whether the club owes the sanction fee for its junior entries.

#include <QDialog>

class QPushButton;
class QRadioButton;

class TJRsanctFee : public QDialog {
    Q_OBJECT
public:
    explicit TJRsanctFee(QWidget* parent = nullptr);
    QRadioButton* JRyes = nullptr; // checked when the form is made
    QRadioButton* JRno = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
};

extern TJRsanctFee* JRsanctFee;
