#pragma once
// "Status Bar Setup": the widths of the three status panels, or the program's defaults.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TSBSetup : public QDialog {
    Q_OBJECT
public:
    explicit TSBSetup(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr; // left
    QLineEdit* Edit2 = nullptr; // center
    QLineEdit* Edit3 = nullptr; // right
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DefaultsBtn = nullptr; // "Set Program Defaults"

    QLineEdit* WidthEdit(int panel) const;
};

// Created on first use and kept for the rest of the run.
extern TSBSetup* SBSetup;
TSBSetup* SBSetupDialog(QWidget* owner);
