// Match Reports > Match Recap: the sanction fee counts, the club and director details and the fees, and
// the recap previewed.
#include "app/Main.h"
#include "data/DateText.h"
#include "data/MatchData.h"
#include "platform/db/Types.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "platform/ui/Screen.h"
#include "results/Recap.h"
#include "results/reports/MatchRecap.h"
#include "results/windows/JrSanctFeeDlg.h"
#include "results/windows/MatRecapDlg.h"
#include "results/windows/MatRecapDlg2.h"
#include "results/windows/MatRecapDlg3.h"

#include <QLineEdit>
#include <QRadioButton>

ClubDetails TMainForm::RecapClubDetails() const { return *this; }

void TMainForm::SetRecapClubDetails(const ClubDetails& c) { static_cast<ClubDetails&>(*this) = c; }

void TMainForm::MatchRecap1Click(QObject*)
{
    // The association's lines come with the installation; without them there is no recap to fill.
    recap::AssociationLines association;
    try {
        association = recap::readAssociationLines(ui::programFolder());
    } catch (const db::Error& e) {
        ui::MessageDlg(QString::fromUtf8(e.what()), ui::mtError, ui::mbOK);
        return;
    }
    TJRsanctFee* fee = ui::formInstance(JRsanctFee, this);
    ui::ShowModal(*fee); // the close box counts as OK: the answer is the button checked
    const bool juniorsOwe = fee->JRyes->isChecked();

    const bool oneDialog = recap::oneDialog(ui::screenHeight());
    TRecapDialogBase* fees = oneDialog ? static_cast<TRecapDialogBase*>(ui::formInstance(RecapDialog, this))
                                       : ui::formInstance(RecapDialog2, this);
    fees->setCounts(recap::countMemberEntries(*DataModule1, juniorsOwe));
    fees->Edit3->setText(shortDateText(CurrentMatchDate));
    fees->matchDate = CurrentMatchDate;
    fees->club = RecapClubDetails();
    fees->FormActivate();
    if (ui::ShowModal(*fees) != ui::mrOk)
        return;
    if (fees->ClubDataChanged) {
        SetRecapClubDetails(fees->clubDetails());
        SaveClubIni();
    }
    if (!oneDialog) {
        TRecapDialog3* director = ui::formInstance(RecapDialog3, this);
        director->club = RecapClubDetails();
        director->FormActivate();
        if (ui::ShowModal(*director) != ui::mrOk)
            return; // the club details saved already stay saved
        if (director->ClubDataChanged) {
            SetRecapClubDetails(director->clubDetails());
            SaveClubIni();
        }
    }

    recap::RecapValues values;
    values.club = RecapClubDetails();
    values.dateText = fees->Edit3->text();
    values.fees = fees->fees();
    values.renewals = fees->renewals();
    values.newMemberships = fees->newMemberships();
    values.association = association;
    // Each recap prints from a form of its own, so one still on screen keeps what it shows.
    TMatRecap form;
    form.fill(values);
    form.show();
}
