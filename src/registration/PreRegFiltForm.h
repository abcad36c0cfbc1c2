#pragma once
// "Filter Value": asks for a date, a Kind, or both, for a filter of the slot book or the registered list.
// The caller chooses the rows shown; the boxes keep their texts from one use to the next.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TPreRegFilter : public QDialog {
    Q_OBJECT
public:
    explicit TPreRegFilter(QWidget* parent = nullptr);

    // The rows shown (a label with its box) and the hint of the first box; then the dialog modally.
    int Execute(bool firstRow, bool secondRow, const QString& firstHint = {});

    virtual void FormActivate();
    void Edit1Change();
    void Edit2Change();
    virtual void Edit1Exit() {}
    virtual void Edit2Exit();

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "OK"
    QPushButton* BitBtn2 = nullptr; // "Cancel"

public slots:
    void done(int result) override; // leaving a box by OK runs its exit rule first

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TPreRegFilter* PreRegFilter;
TPreRegFilter* preRegFilter(QWidget* owner);
