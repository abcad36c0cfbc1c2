#pragma once
// "NS Change Name": the display names of the four non-sanctioned events.

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;

class TNSChangeN : public QDialog {
    Q_OBJECT
public:
    explicit TNSChangeN(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // Fills the edits from the names, each time the dialog is shown.
    void FormShow(const QStringList& names);
    // The four edits' texts.
    QStringList names() const;

private:
    QLineEdit* edit(int i) const;
};

// Created on first use and kept for the rest of the run.
extern TNSChangeN* NSChangeN;
TNSChangeN* NSChangeNDialog(QWidget* owner);
