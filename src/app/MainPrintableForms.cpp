// Printable Forms: pictures of the association's paper forms, each printed through the one-picture report;
// and the two charts of the tool bar.
#include "app/ClassChart.h"
#include "app/ConversionForm.h"
#include "app/Main.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FormInstance.h"
#include "results/reports/Membrship.h"

#include <QDir>

// Looks up a printable form by its menu action in one table and previews its picture, and opens
// two chart dialogs. Each form's click handler passes its own action to PrintFormPicture, which
// searches the table from PrintableForms for the row naming that action, then hands the row's
// caption and picture file to the report. Adding a form therefore takes both a table row and a
// handler. The two tool button handlers bypass the table and show their dialogs modally.
const std::vector<TMainForm::PrintableForm>& TMainForm::PrintableForms()
{
    // Built once, on the first call. The rows are filled by position, so the order of values must
    // follow the fields of PrintableForm. Actions and handlers are held as pointers to members,
    // not as objects, so the table needs no window to exist and serves whichever one applies them.
    static const std::vector<PrintableForm> forms = {
        {"USResidentTROVAMembership1", "US Resident TROVA Membership", &TMainForm::USResidentTROVAMembership1,
         &TMainForm::USResidentTROVAMembership1Click, "TROVA Mbrship.jpg", false},
        {"NonUSResidentTROVAMembership1", "Non US Resident TROVA Membership",
         &TMainForm::NonUSResidentTROVAMembership1, &TMainForm::NonUSResidentTROVAMembership1Click,
         "TROVA Mbrship2.jpg", false},
        {"MembershipRenewal1", "Membership Renewal", &TMainForm::MembershipRenewal1,
         &TMainForm::MembershipRenewal1Click, "Renewal.jpg", true},
        {"MatchPackageOrderForm1", "Match Package Order Form", &TMainForm::MatchPackageOrderForm1,
         &TMainForm::MatchPackageOrderForm1Click, "Match PKG Order.jpg", true},
        {"APRecordsForm1", "AP Records Form", &TMainForm::APRecordsForm1, &TMainForm::APRecordsForm1Click,
         "AP Records.jpg", false},
        {"BBRecordsForm1", "BB Records Form", &TMainForm::BBRecordsForm1, &TMainForm::BBRecordsForm1Click,
         "BB Records.jpg", false},
        {"SBRecordsForm1", "SB Records Form", &TMainForm::SBRecordsForm1, &TMainForm::SBRecordsForm1Click,
         "SB Records.jpg", false},
        {"FPRecordsForm1", "FP Records Form", &TMainForm::FPRecordsForm1, &TMainForm::FPRecordsForm1Click,
         "FP Records.jpg", false},
        {"HSRecordsForm1", "HS Records Form", &TMainForm::HSRecordsForm1, &TMainForm::HSRecordsForm1Click,
         "HS Records.jpg", false},
        {"BBRecordsProgramInstructionSheet1", "BB Records Program Instruction Sheet",
         &TMainForm::BBRecordsProgramInstructionSheet1, &TMainForm::BBRecordsProgramInstructionSheet1Click,
         "RecProgram.jpg", true},
        {"InstructionsforHostingaMatch1", "Instructions for Hosting a Match",
         &TMainForm::InstructionsforHostingaMatch1, &TMainForm::InstructionsforHostingaMatch1Click,
         "HowToHost.jpg", false},
        {"BidforStateorRegionalChampionship1", "Bid for State or Regional Championship",
         &TMainForm::BidforStateorRegionalChampionship1, &TMainForm::BidforStateorRegionalChampionship1Click,
         "BidChamp.jpg", true},
        {"OfficialProtestForm1", "Official Protest Form", &TMainForm::OfficialProtestForm1,
         &TMainForm::OfficialProtestForm1Click, "Protest.jpg", true},
        {"ScoreConversionChart1", "Score Conversion Chart", &TMainForm::ScoreConversionChart1,
         &TMainForm::ScoreConversionChart1Click, "Convert.jpg", true},
        {"MatchSignupSheet1", "Match Sign-up Sheet", &TMainForm::MatchSignupSheet1,
         &TMainForm::MatchSignupSheet1Click, "SignUp.jpg", false},
    };
    // The reference stays valid until the program ends, so callers may keep it or pointers to its
    // rows.
    return forms;
}

// Finds the row by the identity of the action, not by its text. An action that has no row prints
// nothing and reports nothing.
void TMainForm::PrintFormPicture(const QAction* item)
{
    for (const PrintableForm& form : PrintableForms()) {
        // The member pointer is applied to this window to get its actual action. For
        // FPRecordsForm1 the first seven rows are passed over and the eighth matches, giving the
        // title "FP Records Form" and the file "forms/FP Records.jpg".
        if (this->*form.member != item)
            continue;
        TMbrshipForm* report = ui::formInstance(MbrshipForm, nullptr);
        // Its PDF copy and saved report take the form's name.
        report->reportTitle = QString::fromLatin1(form.caption);
        // Title and picture are both set before the preview is prepared. The file name is read as
        // Latin-1, so a table entry should keep to plain ASCII, and its spaces and letter case
        // must match the file on disk where the file system tells case apart.
        report->loadPicture(QDir(ui::programFolder()).filePath(QStringLiteral("forms/") + QString::fromLatin1(form.file)));
        report->prepareAndPreview();
        return;
    }
}

void TMainForm::USResidentTROVAMembership1Click(QObject*)
{
    // The handler names its action itself and ignores the sender, so a call from elsewhere with
    // another sender or none prints the same form.
    PrintFormPicture(USResidentTROVAMembership1);
}

void TMainForm::NonUSResidentTROVAMembership1Click(QObject*)
{
    PrintFormPicture(NonUSResidentTROVAMembership1);
}

void TMainForm::MembershipRenewal1Click(QObject*)
{
    PrintFormPicture(MembershipRenewal1);
}

void TMainForm::MatchPackageOrderForm1Click(QObject*)
{
    PrintFormPicture(MatchPackageOrderForm1);
}

void TMainForm::APRecordsForm1Click(QObject*)
{
    PrintFormPicture(APRecordsForm1);
}

void TMainForm::BBRecordsForm1Click(QObject*)
{
    PrintFormPicture(BBRecordsForm1);
}

void TMainForm::SBRecordsForm1Click(QObject*)
{
    PrintFormPicture(SBRecordsForm1);
}

void TMainForm::FPRecordsForm1Click(QObject*)
{
    PrintFormPicture(FPRecordsForm1);
}

void TMainForm::HSRecordsForm1Click(QObject*)
{
    PrintFormPicture(HSRecordsForm1);
}

void TMainForm::BBRecordsProgramInstructionSheet1Click(QObject*)
{
    PrintFormPicture(BBRecordsProgramInstructionSheet1);
}

void TMainForm::InstructionsforHostingaMatch1Click(QObject*)
{
    PrintFormPicture(InstructionsforHostingaMatch1);
}

void TMainForm::BidforStateorRegionalChampionship1Click(QObject*)
{
    PrintFormPicture(BidforStateorRegionalChampionship1);
}

void TMainForm::OfficialProtestForm1Click(QObject*)
{
    PrintFormPicture(OfficialProtestForm1);
}

void TMainForm::ScoreConversionChart1Click(QObject*)
{
    // Prints the picture "Convert.jpg" through the report; the ConvChart dialog of
    // ToolButton4Click is a separate path.
    PrintFormPicture(ScoreConversionChart1);
}

void TMainForm::MatchSignupSheet1Click(QObject*)
{
    PrintFormPicture(MatchSignupSheet1);
}

void TMainForm::ToolButton4Click(QObject*)
{
    // Blocks until the dialog is closed; its result is not used, as nothing here depends on how it
    // was closed.
    ui::ShowModal(*ui::formInstance(ConvChart, this));
}

void TMainForm::ToolButton12Click(QObject*)
{
    ui::ShowModal(*ui::formInstance(ClassChartForm, this));
}
