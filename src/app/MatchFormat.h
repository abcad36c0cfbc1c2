#pragma once
// The "Match Format" dialog of File > New: the level, disciplines, rounds, award places, event names, home
// state and date of a new match.

#include "data/MatchSettings.h"

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class TMatFormat : public QDialog {
    Q_OBJECT
public:
    enum MatchTypeIndex { Local = 0, State = 1, Regional = 2, International = 3 };

    explicit TMatFormat(QWidget* parent = nullptr);

    // What the dialog does each time File > New shows it: the event names from the club settings, today's
    // date, "Local" with its presets.
    void FormActivate(const QStringList& nsNames);

    // The presets of a match level: rounds, award places, which lines show, the Kind boxes.
    void MatchTypeClick();
    // "OK" is offered only while at least one discipline is checked.
    void KindClick();
    // The calendar: the date of MatchDate into "Select a Date", the chosen date back on OK.
    void BrowseClick();

    int matchTypeIndex() const;
    // The level "Match Type" chooses (Local while none is chosen, as its presets take it).
    MatchLevel matchLevel() const;
    void setMatchTypeIndex(int index);
    int roundsIndex() const;
    void setRoundsIndex(int index);
    QStringList nsNames() const;

    QButtonGroup* MatchType = nullptr;
    QRadioButton* MatchTypeButtons[4] = {};
    QCheckBox* BBMatch = nullptr;
    QCheckBox* SBMatch = nullptr;
    QCheckBox* FPMatch = nullptr;
    QCheckBox* APMatch = nullptr;
    QButtonGroup* RoundsPerMatch = nullptr;
    QRadioButton* RoundsButtons[3] = {};
    QLineEdit* Second = nullptr;
    QLineEdit* Third = nullptr;
    QLineEdit* Awards = nullptr;
    QLineEdit* NSName[4] = {};
    QLineEdit* HomeState = nullptr;
    QLineEdit* MatchDate = nullptr;
    QPushButton* BrowseButton = nullptr;
    QCheckBox* AwardLSJ = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    QWidget* SecondLine = nullptr;
    QWidget* ThirdLine = nullptr;
    QWidget* AwardsLine = nullptr;
    QGroupBox* EventNames = nullptr;
};

// Created on first use, kept for the rest of the run.
extern TMatFormat* MatFormat;
TMatFormat* matFormat(QWidget* owner);
