// The registration, mailing-list and match-transfer commands of the main window.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "registration/CardLabelRep.h"
#include "registration/PreRegSetupDlg.h"
#include "registration/PreRegistrationForm.h"
#include "registration/RegistrationForm.h"
#include "registration/RpageSetup.h"
#include "platform/db/Query.h"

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

namespace {

// Opens the slot and registration tables for the book or the list; false, with the reason shown, when the
// match has no slot table set up. Both tables are closed again by the caller's guard.
bool openSlotTables()
{
    if (DataModule1 == nullptr) {
        ui::MessageDlg("There is no pre-registration database to open for this match.", ui::mtInformation, ui::mbOK);
        return false;
    }
    try {
        DataModule1->Relays->open();
    } catch (const db::Error&) {
        ui::MessageDlg("There is no pre-registration database to open for this match.", ui::mtInformation, ui::mbOK);
        return false;
    }
    try {
        DataModule1->Registered->open();
    } catch (const db::Error&) {
        ui::MessageDlg("Can't open the registered shooters database.", ui::mtError, ui::mbOK);
        return false;
    }
    if (DataModule1->Relays->recordCount() < 2) {
        ui::MessageDlg("You have not set up the pre-registration table yet.", ui::mtInformation, ui::mbOK);
        return false;
    }
    return true;
}

struct CloseSlotTables {
    ~CloseSlotTables()
    {
        if (DataModule1 != nullptr) {
            DataModule1->Registered->close();
            DataModule1->Relays->close();
        }
    }
};

} // namespace

// Registration > "Pre-Register": the slot book, on a match whose slot table is set up.
void TMainForm::PreRegister1Click(QObject*)
{
    CloseSlotTables closeAfter;
    if (!openSlotTables())
        return;
    TPreRegForm* book = preRegForm(this);
    book->BitBtn2->setVisible(true);
    book->BitBtn3->setVisible(true);
    book->Execute();
}

// Registration > "Print Confirmation Letters" shows this list: the registered competitors.
void TMainForm::ShowRegistrations1Click(QObject*)
{
    CloseSlotTables closeAfter;
    if (!openSlotTables())
        return;
    TRegistrations list(this);
    list.Execute();
}

// Registration > "Print Registration Summary": every registration, in the order the list used last.
void TMainForm::PrintRegistrationSummary1Click(QObject*)
{
    if (DataModule1 == nullptr || !MatchIsOpen()) {
        ui::MessageDlg("You need to open a match first.", ui::mtWarning, ui::mbOK);
        return;
    }
    db::Query* registrations = DataModule1->RegQry;
    const bool wasOpen = registrations->active();
    if (!wasOpen)
        registrations->open();
    struct CloseAfter {
        db::Query* query;
        bool close;
        ~CloseAfter()
        {
            if (close)
                query->close();
        }
    } closeAfter{registrations, !wasOpen};
    previewRegistrationSummary(*registrations, QStringLiteral("Registration Summary"));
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

// Registration > "Print Score Card Labels": every booked slot of the match.
void TMainForm::PrintScorecardlabels1Click(QObject*)
{
    const QString noTable = QStringLiteral("There is no pre-registration database to open for this match.");
    if (DataModule1 == nullptr) {
        ui::MessageDlg(noTable, ui::mtInformation, ui::mbOK);
        return;
    }
    db::Table& relays = *DataModule1->Relays;
    struct CloseAfter {
        db::Table& t;
        ~CloseAfter() { t.close(); }
    } closeAfter{relays};
    try {
        relays.open();
    } catch (const db::Error&) {
        ui::MessageDlg(noTable, ui::mtInformation, ui::mbOK);
        return;
    }
    if (relays.recordCount() < 2) {
        ui::MessageDlg("You have not set up the pre-registration table yet.", ui::mtInformation, ui::mbOK);
        return;
    }
    TCardLabels labels(DataModule1->Database2);
    if (!labelpage::run(labels, TCardLabels::LabelWidth, this))
        return;
    labels.FilterOn = false;
    labels.previewLabels();
}
