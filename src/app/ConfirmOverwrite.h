#pragma once
// "Confirm Match Restart": asked before File > New replaces a match that already exists in its folder.

#include <QDialog>

class QPushButton;

class TConfirmOverwrite : public QDialog {
    Q_OBJECT
public:
    explicit TConfirmOverwrite(QWidget* parent = nullptr);

    QPushButton* YesBtn = nullptr;
    QPushButton* NoBtn = nullptr;
};

// Created on first use, kept for the rest of the run.
extern TConfirmOverwrite* ConfirmOverwrite;
TConfirmOverwrite* confirmOverwrite(QWidget* owner);
