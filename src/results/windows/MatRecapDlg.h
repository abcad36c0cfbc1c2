#pragma once
// "Match Recap Dialog": the club, the scheduled date, the sanction fee counts and membership fees, and
// the match director, checked and corrected before the recap prints. On a large screen one dialog holds
// all three panels; on a small one TRecapDialog2 (club and fees) and TRecapDialog3 (director) share them.

#include "results/Recap.h"

#include <QDate>
#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QToolButton;

class TRecapDialogBase : public QDialog {
    Q_OBJECT
public:
    enum Panel { ClubPanel = 1, FeePanel = 2, DirectorPanel = 4 };
    TRecapDialogBase(const QString& objectName, int panels, int clientHeight, QWidget* parent);

    // The club settings the fields are filled from, and the date the calendar opens on when the date
    // field reads as none.
    ClubDetails club;
    QDate matchDate;
    // A club, director or date field was edited since the dialog was last activated.
    bool ClubDataChanged = false;

    // Fills the club and director fields of the dialog's panels from club, empties the membership fees
    // and clears ClubDataChanged; the counts and the date are left as the command put them.
    void FormActivate(QObject* Sender = nullptr);
    void PopupCalBtnFromClick(QObject* Sender = nullptr);
    // OK: only when every fee field reads as an amount; otherwise a warning and the dialog stays open.
    void Button1Click(QObject* Sender = nullptr);

    // The counts into the fee fields, in recap::recapKinds() order.
    void setCounts(const std::array<int, recap::KindCount>& counts);
    // club with the fields of this dialog's panels in place.
    ClubDetails clubDetails() const;
    // The fee amounts as typed (an empty field 0; call after OK).
    std::array<double, recap::KindCount> fees() const;
    double renewals() const;
    double newMemberships() const;

    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr, *Edit6 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit19 = nullptr,
              *Edit20 = nullptr, *Edit21 = nullptr, *Edit23 = nullptr;
    QLineEdit *Edit9 = nullptr, *Edit10 = nullptr, *Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr,
              *Edit14 = nullptr, *Edit15 = nullptr, *Edit16 = nullptr, *Edit17 = nullptr, *Edit18 = nullptr,
              *Edit22 = nullptr;
    QToolButton* PopupCalBtnFrom = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // Cancel

private:
    int panels_;
};

class TRecapDialog : public TRecapDialogBase {
    Q_OBJECT
public:
    explicit TRecapDialog(QWidget* parent = nullptr);
};

extern TRecapDialog* RecapDialog;
