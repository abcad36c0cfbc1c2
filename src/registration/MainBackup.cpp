// File > Backup Matches, Restore Matches and Save Match to Floppy.
#include "app/Main.h"
#include "platform/sys/DriveA.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/BusyCursor.h"
#include "registration/BkupForm.h"
#include "registration/SureDlg.h"
#include "registration/work/MatchBackup.h"
#include "registration/work/RestoreJournal.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// The data folder in use: the registry's folder of the match last opened, else "Matches" of the program.
QString dataFolderInUse(const TMainForm& form)
{
    return form.DataFolder.isEmpty() ? QDir(ui::programFolder()).filePath("Matches") : form.DataFolder;
}

} // namespace

void TMainForm::BackupMatches1Click(QObject*)
{
    // The form is local, so each command starts with a fresh one; it must be prepared before
    // ShowModal, which holds the command until the form closes.
    TBackupForm form(this);
    form.PrepareBackup(dataFolderInUse(*this));
    ui::ShowModal(form);
}

void TMainForm::RestoreMatches1Click(QObject*)
{
    TBackupForm form(this);
    form.PrepareRestore(dataFolderInUse(*this));
    ui::ShowModal(form);
}

void TMainForm::SaveMatchtoFloppy1Click(QObject*)
{
    CopyMatchFiles();
}

// The save dialog only serves to pick a folder: for D:/Copy/ScoreCard.db the target is D:/Copy,
// and the file name is dropped.
void TMainForm::CopyMatchFiles()
{
    ui::FileDialogOptions options = SaveDialog1;
    options.fileName = "ScoreCard.db";
    options.initialDir = ui::driveAFolder(dataFolderInUse(*this));
    const QString chosen = ui::GetSaveFileName(options, this);
    if (chosen.isEmpty())
        return;
    // Held in an optional so that the busy cursor can be ended before a dialog and, for the
    // replace question, started again after it.
    std::optional<ui::BusyCursor> busy(std::in_place);
    MatchCopyRequest request;
    request.shootersFolder = ShootersFolder;
    request.matchFolder = MatchFolder;
    request.targetFolder = QFileInfo(chosen).absolutePath();
    // The callback refers to busy, which is declared before request and so outlives it.
    request.confirmReplace = [this, &busy] {
        busy.reset();
        const bool yes = ConfirmReplaceMatchInfo(this);
        busy.emplace();
        return yes;
    };
    try {
        const MatchCopyResult result = CopyMatchFolder(request);
        busy.reset();
        if (!result.leftAlone.isEmpty())
            ui::MessageDlg(QStringLiteral("These folders in %1 were not left there by this program and were not touched; they may be deleted:\n%2")
                               .arg(QDir::toNativeSeparators(request.targetFolder), result.leftAlone.join(QLatin1Char('\n'))),
                           ui::mtWarning, ui::mbOK);
        // A declined copy ends without a message, unless noMatchFiles is set as well, which is
        // tested first.
        if (result.noMatchFiles)
            ui::MessageDlg("There are no files to copy.", ui::mtWarning, ui::mbOK);
        else if (!result.declined)
            ui::MessageDlg(QStringLiteral("%1 files copied to %2.").arg(result.files).arg(QDir::toNativeSeparators(request.targetFolder)),
                           ui::mtInformation, ui::mbOK);
    } catch (const std::exception& error) {
        // The exception may come with the cursor still busy or already ended; resetting an empty
        // optional does nothing, so both cases work.
        busy.reset();
        ui::ShowException(error);
    }
}

void TMainForm::CheckInterruptedRestores()
{
    QStringList dataFolders{QDir(ui::programFolder()).filePath("Matches")};
    if (!DataFolder.isEmpty())
        dataFolders << DataFolder;
    // Any answer but Yes counts as no.
    const auto finishOther = [](const QString& question) {
        return ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) == ui::mrYes;
    };
    // The recovery runs once, before the first message is shown; the loop then only reports what
    // it returned.
    for (const QString& message : RecoverInterruptedRestores(dataFolders, finishOther).messages)
        ui::MessageDlg(message, ui::mtWarning, ui::mbOK);
}
