#pragma once
// "Filter Value": an association number, or a last and a first name, for the number and name filters.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPreRegFilter2 : public QDialog {
    Q_OBJECT
public:
    explicit TPreRegFilter2(QWidget* parent = nullptr);

    // Shows the number row, or the two name rows; then the dialog modally.
    int Execute(bool numberRow, bool nameRows);

    void FormActivate();
    void Edit1Exit();

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // the number
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr; // last name
    QLabel* Label3 = nullptr;
    QLineEdit* Edit3 = nullptr; // first name
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TPreRegFilter2* PreRegFilter2;
TPreRegFilter2* preRegFilter2(QWidget* owner);
