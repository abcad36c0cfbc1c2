/*
 * Declares a dialog with a line edit and two buttons, and a function that hands one out for an
 * owner widget.
 */
#pragma once
// "Relay Notes": the note of one slot.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TRNotesEdit : public QDialog {
    Q_OBJECT
public:
    explicit TRNotesEdit(QWidget* parent = nullptr);
    QLineEdit* DBEdit1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

extern TRNotesEdit* RNotesEdit;
TRNotesEdit* rNotesEdit(QWidget* owner);
