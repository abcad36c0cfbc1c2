#pragma once
// The About box: the program's picture, its title and version.

#include <QDialog>

class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    void FormCreate(QObject* Sender = nullptr);

    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;
};

// Created on first use and kept for the rest of the run.
extern TAboutBox* AboutBox;
TAboutBox* AboutBoxDialog(QWidget* owner);
