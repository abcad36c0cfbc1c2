// The registration, mailing-list and match-transfer commands of the main window.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "registration/PreRegSetupDlg.h"
#include "registration/PreRegistrationForm.h"

#include <QPushButton>

// Registration > "Setup": the relay schedule set-up, on a match that has a slot table.
void TMainForm::Setup1Click(QObject*)
{
    db::Table* relays = DataModule1 != nullptr ? DataModule1->Relays : nullptr;
    const bool wasOpen = relays != nullptr && relays->active();
    try {
        if (relays == nullptr)
            throw db::Error(QStringLiteral("No match is open."));
        relays->open();
    } catch (const db::Error&) {
        ui::MessageDlg("There is no pre-registration database to set up for this match.", ui::mtInformation, ui::mbOK);
        return;
    }
    TPreRegSetup* dialog = preRegSetup(this);
    if (!wasOpen)
        relays->close();
    dialog->Execute({HasBB, HasSB, HasFP, HasAP});
}

// Registration > "Pre-Register": the slot book, on a match whose slot table is set up.
void TMainForm::PreRegister1Click(QObject*)
{
    if (DataModule1 == nullptr) {
        ui::MessageDlg("There is no pre-registration database to open for this match.", ui::mtInformation, ui::mbOK);
        return;
    }
    db::Table* relays = DataModule1->Relays;
    db::Table* registered = DataModule1->Registered;
    struct CloseBoth {
        db::Table* a;
        db::Table* b;
        ~CloseBoth()
        {
            b->close();
            a->close();
        }
    } closeBoth{relays, registered};
    try {
        relays->open();
    } catch (const db::Error&) {
        ui::MessageDlg("There is no pre-registration database to open for this match.", ui::mtInformation, ui::mbOK);
        return;
    }
    try {
        registered->open();
    } catch (const db::Error&) {
        ui::MessageDlg("Can't open the registered shooters database.", ui::mtError, ui::mbOK);
        return;
    }
    if (relays->recordCount() < 2) {
        ui::MessageDlg("You have not set up the pre-registration table yet.", ui::mtInformation, ui::mbOK);
        return;
    }
    TPreRegForm* book = preRegForm(this);
    book->BitBtn2->setVisible(true);
    book->BitBtn3->setVisible(true);
    book->Execute();
}

// Registration > "Print Score Card Labels".
void TMainForm::PrintScoreCardLabels2Click(QObject* Sender)
{
    PrintScorecardlabels1Click(Sender);
}

// Registration > "Print Confirmation Letters".
void TMainForm::PrintConfirmationLetters1Click(QObject* Sender)
{
    ShowRegistrations1Click(Sender);
}

// Not built yet: each says so and changes nothing.
void TMainForm::SaveMatchtoFloppy1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::BackupMatches1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::RestoreMatches1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ImportShooterInfo1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ExportShooterInfo1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::PrintScorecardlabels1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ShowRegistrations1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::PrintRegistrationSummary1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ExportScorecarddb1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::ImportScorecarddb1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::MailingList1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::CurrentMatch1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::CreateList1Click(QObject*)
{
    CommandNotAvailable();
}

void TMainForm::Review1Click(QObject*)
{
    CommandNotAvailable();
}
