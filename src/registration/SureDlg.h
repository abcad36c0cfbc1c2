#pragma once
// "Are You Sure?": asked before a restore or a floppy copy replaces match data that exists.

#include <QDialog>

class QFrame;
class QPushButton;

class TSureDlgForm : public QDialog {
    Q_OBJECT
public:
    explicit TSureDlgForm(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QPushButton* YesBtn = nullptr;
    QPushButton* NoBtn = nullptr;
};

// Created hidden on first use, kept for the rest of the run.
extern TSureDlgForm* SureDlgForm;
TSureDlgForm* sureDlgForm(QWidget* owner);
// Shows the question modally; true only for "Yes".
bool ConfirmReplaceMatchInfo(QWidget* owner);
