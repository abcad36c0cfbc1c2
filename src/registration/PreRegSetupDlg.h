#pragma once
// "Pre-Registration Setup": the figures of each day of the match (firing points and minutes of a relay
// per Kind, first and last relay start), Calc to turn them into relays and slots, Commit to rebuild the
// match's slot table from them.

#include "registration/work/RelaySchedule.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace ui {
class DateEdit;
}

class TPreRegSetup : public QDialog {
    Q_OBJECT
public:
    explicit TPreRegSetup(QWidget* parent = nullptr);

    // Each showing: Commit disabled, the Kinds of the match shown, one day. The day records stay.
    void FormActivate(const relays::MatchKinds& kinds);
    // Activation, then the dialog shown modally.
    int Execute(const relays::MatchKinds& kinds);

    void RxSpinEdit1Change();  // "# of days"
    void ShowSetupDay(int day); // a day button
    void SpreadFiringPoints();
    void BitBtn2Click(); // Calc
    void BitBtn3Click(); // Commit
    void BitBtn4Click(); // Help

    relays::RelaySchedule Schedule;
    const relays::RelaySchedule& SetupDays() const { return Schedule; }
    int CurrentDay() const { return Schedule.CurrentDay; }

    ui::DateEdit* DateEdit1 = nullptr;
    QSpinBox* RxSpinEdit1 = nullptr;                     // "# of days"
    std::array<QToolButton*, relays::DayCount> DayButtons{}; // ToolButton1, ToolButton3 ... ToolButton19
    std::array<QSpinBox*, relays::KindCount> FiringPointEdits{}; // by Kind: RxSpinEdit16 ... RxSpinEdit7
    std::array<QSpinBox*, relays::KindCount> MinutesEdits{};     // by Kind: RxSpinEdit6 ... RxSpinEdit8
    QSpinBox* RxSpinEdit12 = nullptr; // first start: hours, minutes
    QSpinBox* RxSpinEdit13 = nullptr;
    QSpinBox* RxSpinEdit14 = nullptr; // last start: hours, minutes
    QSpinBox* RxSpinEdit15 = nullptr;
    std::array<QLabel*, relays::KindCount> RelayFigures{};
    std::array<QLabel*, relays::KindCount> EntryFigures{};
    QLabel* TotalRelays = nullptr;
    QLabel* MaxEntries = nullptr;
    QPushButton* BitBtn1 = nullptr; // Close
    QPushButton* BitBtn2 = nullptr; // Calc
    QPushButton* BitBtn3 = nullptr; // Commit
    QPushButton* BitBtn4 = nullptr; // Help

private:
    void editChanged();
    void showFigures(int day);
    void setTotals(int relays, int entries);
    int days() const;

    relays::MatchKinds kinds_;
    QButtonGroup* dayGroup_ = nullptr;
    std::array<QWidget*, relays::KindCount> kindColumns_{};
    bool loading_ = false;
};

// Created on first use, kept hidden for the rest of the run.
extern TPreRegSetup* PreRegSetup;
TPreRegSetup* preRegSetup(QWidget* owner);
