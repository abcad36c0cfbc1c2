// File > Import and Export Shooter Info, Score > Export and Import Scorecard db: the competitor registry
// and the score cards in and out of the program.
#include "app/Main.h"
#include "app/ShooterInfo.h"
#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormInstance.h"
#include "platform/ui/SMEWizardDlg.h"
#include "platform/ui/SMIWizardDlg.h"
#include "registration/ScoreCardImport.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The registry for a wizard: Shooters, and NShooters while a match is connected, opened for the command
// and closed again afterwards when they were closed before. Database1 and Database2 are never closed or
// pointed elsewhere: with a match open the registry is its own; before any match Database1 is given the
// data folder of the program. The table is upgraded only when its file lacks a column.
class RegistryForExchange {
public:
    explicit RegistryForExchange(TMainForm& form)
    {
        if (DataModule1 == nullptr)
            throw db::Error(QStringLiteral("The competitor registry is not available."));
        TDataModule1& dm = *DataModule1;
        // Noted before anything is opened, because the destructor closes exactly what these flags
        // say was closed at the start.
        shootersWereOpen_ = dm.Shooters->active();
        nonMembersWereOpen_ = dm.NShooters->active();
        if (!dm.Database1->connected()) {
            if (dm.Database1->folder().isEmpty())
                dm.Database1->setParams(withPath(dm.Database1->params(),
                                                 QDir(ui::programFolder()).filePath(QStringLiteral("Matches"))));
            dm.Database1->open();
            connectedHere_ = true;
        }
        try {
            if (!dm.Shooters->active())
                dm.Shooters->open();
        } catch (const db::MissingColumnError&) {
            // The table could not be opened for want of a column, so it is upgraded in the folder
            // of Database1 and opened once more; an error from this second attempt goes to the
            // caller.
            form.UpgradeShootersTable(dm.Database1->folder());
            dm.Shooters->open();
        }
        if (dm.Database2->connected() && !dm.NShooters->active())
            dm.NShooters->open();
    }
    // Undoes the constructor in reverse: the tables first, then the database they are read
    // through. The module is tested again because it may have gone while the wizard was up.
    ~RegistryForExchange()
    {
        if (DataModule1 == nullptr)
            return;
        TDataModule1& dm = *DataModule1;
        if (!shootersWereOpen_)
            dm.Shooters->close();
        if (!nonMembersWereOpen_)
            dm.NShooters->close();
        // Closed only when the constructor connected it; a connection that existed before the
        // command stays.
        if (connectedHere_)
            dm.Database1->close();
    }
    // A copy would run the destructor a second time and close the tables while the first guard
    // still needs them.
    RegistryForExchange(const RegistryForExchange&) = delete;
    RegistryForExchange& operator=(const RegistryForExchange&) = delete;

private:
    // Replaces the path in a copy of the parameters. The name before the first "=" is compared
    // trimmed and without regard to case, so {"path = C:/Old", "USER=x"} with folder D:/New
    // becomes {"Path=D:/New", "USER=x"}. Several path lines all go, and the new one comes first.
    static QStringList withPath(QStringList params, const QString& folder)
    {
        params.erase(std::remove_if(params.begin(), params.end(),
                                    [](const QString& line) {
                                        return line.section(QLatin1Char('='), 0, 0).trimmed().compare(
                                                   QLatin1String("PATH"), Qt::CaseInsensitive) == 0;
                                    }),
                     params.end());
        params.prepend(QStringLiteral("Path=") + folder);
        return params;
    }
    bool shootersWereOpen_ = false;
    bool nonMembersWereOpen_ = false;
    bool connectedHere_ = false;
};

} // namespace

// The folder lies beside the club's ini file: C:/Club/Club.ini gives C:/Club/Presets. Only the
// name is built here; the folder is not created.
QString TMainForm::PresetsFolder() const
{
    return QFileInfo(ClubIni()).dir().filePath(QStringLiteral("Presets"));
}

void TMainForm::ImportShooterInfo1Click(QObject*)
{
    // Comes first because it throws when there is no DataModule1, which is used unchecked below,
    // and because it keeps the registry open until the wizard and the closing message are done.
    RegistryForExchange registry(*this);
    ui::TSMIWizardDlg* wizard = ui::formInstance(SMIWizardDlg1, this);
    wizard->setPresetsFolder(PresetsFolder());
    wizard->setDataSet(DataModule1->Shooters);
    // Proposed: the columns as Export Shooter Info writes them, the Shooter Info grid's.
    QStringList exported;
    // Hidden columns are left out and the grid's order is kept, so the proposal follows the grid
    // as it stands now.
    for (const ui::GridColumn& column : ui::formInstance(ShooterInfoForm, this)->ExDBGrid1->columns())
        if (column.visible)
            exported << column.fieldName;
    wizard->setSourceColumns(exported);
    wizard->setKeyFields({QStringLiteral("TROVAnumber")});
    wizard->setRequiredFields({QStringLiteral("TROVAnumber"), QStringLiteral("LastName"), QStringLiteral("FirstName")});
    const ui::ImportOutcome outcome = wizard->Execute();
    // A wizard that did not run its import ends without a message.
    if (outcome.ran)
        ui::MessageDlg(QStringLiteral("Imported: %1 added, %2 already in the registry (unchanged).")
                           .arg(outcome.added)
                           .arg(outcome.unchanged),
                       ui::mtInformation, ui::mbOK);
}

void TMainForm::ExportShooterInfo1Click(QObject*)
{
    RegistryForExchange registry(*this);
    TShooterInfoForm* info = ui::formInstance(ShooterInfoForm, this);
    // Declared after registry and so destroyed before it: the query is closed while its database
    // is still connected. It also stands before the open, so a failed open is followed by a close
    // too.
    struct CloseAfter {
        db::Query* query;
        ~CloseAfter() { query->close(); }
    } closeAfter{info->Shooterqry};
    info->Shooterqry->open();
    ui::TSMEWizardDlg* wizard = ui::formInstance(SMEWizardDlg1, this);
    wizard->setPresetsFolder(PresetsFolder());
    wizard->setDataSet(DataModule1->Shooters);
    wizard->setTableName(QStringLiteral("Shooters"));
    // Fields and order come from the grid, while the rows come from the Shooters table set above.
    wizard->setColumnsFromGrid(*info->ExDBGrid1);
    wizard->Execute();
}

void TMainForm::ExportScorecarddb1Click(QObject*)
{
    if (!MatchIsOpen()) {
        ui::MessageDlg(QStringLiteral("You need to open a match first."), ui::mtWarning, ui::mbOK);
        return;
    }
    db::Table* cards = DataModule1->ScoreCards;
    // Score cards already open are in use elsewhere in the program, so only a table opened by this
    // command is closed at its end.
    const bool wasOpen = cards->active();
    if (!wasOpen)
        cards->open();
    struct CloseAfter {
        db::Table* table;
        bool close;
        ~CloseAfter()
        {
            if (close)
                table->close();
        }
    } closeAfter{cards, !wasOpen};
    // Both export commands use this one wizard, so data set, table name and columns are each set
    // again before it runs.
    ui::TSMEWizardDlg* wizard = ui::formInstance(SMEWizardDlg1, this);
    wizard->setPresetsFolder(PresetsFolder());
    wizard->setDataSet(cards);
    wizard->setTableName(QStringLiteral("ScoreCard"));
    wizard->setColumnsFromDataSet();
    wizard->Execute();
}

// Runs in a fixed order: pick the folders, read and settle the tables, ask about duplicates and
// changes, then write. Each refusal returns before write() is reached.
void TMainForm::ImportScorecarddb1Click(QObject*)
{
    if (!MatchIsOpen()) {
        ui::MessageDlg(QStringLiteral("You need to open a match first."), ui::mtWarning, ui::mbOK);
        return;
    }
    // The five dialogs first; a cancelled one skips its table only. The file picked only gives the folder.
    std::array<QString, exchange::ImportTableCount> folders;
    bool any = false;
    // The canonical form resolves links and "..", so the match's own folder is recognised even
    // when it was reached by another path.
    const QString ownFolder = QFileInfo(MatchFolder).canonicalFilePath();
    for (int i = 0; i < exchange::ImportTableCount; ++i) {
        // A fresh copy for each table, so the name, folder and filter set for one dialog do not
        // carry over to the next.
        ui::FileDialogOptions options = OpenDialog;
        options.fileName = exchange::importFileNames()[i];
        options.filterIndex = 1;
        // The first dialog gets no starting folder but keeps the filter of OpenDialog; the later
        // ones keep its starting folder and get this filter instead.
        if (i == 0) {
            options.initialDir.clear();
        } else {
            options.filter = QStringLiteral("AggScores.db|AggScores.db");
        }
        const QString path = ui::GetOpenFileName(options, this);
        if (path.isEmpty())
            continue;
        const QString folder = QFileInfo(path).absolutePath();
        // Picking the open match's folder ends the whole command, not just this table, and drops
        // the folders picked before; nothing has been read yet.
        if (QFileInfo(folder).canonicalFilePath() == ownFolder) {
            ui::MessageDlg(QStringLiteral("These are the open match's own tables."), ui::mtWarning, ui::mbOK);
            return;
        }
        // A cancelled table keeps its empty string here, and that is what read() is given for it
        // below.
        folders[i] = folder;
        any = true;
    }
    if (!any)
        return;

    ui::BusyCursor busy;
    exchange::ScoreCardImport import(*DataModule1);
    for (int i = 0; i < exchange::ImportTableCount; ++i)
        import.read(i, folders[i]);
    import.settle();
    // Taken after settle(), and before any question, so that one test can decide whether a dialog
    // is coming.
    const int duplicates = import.duplicateCards();
    const QStringList placeless = import.placelessCards();
    // The busy cursor is ended only when there is something to ask or show; otherwise it stays
    // through the writing.
    if (duplicates > 0 || !import.notes().isEmpty() || !placeless.isEmpty())
        busy.restore();
    if (duplicates > 0) {
        // Any answer but Yes drops the whole import, not only the duplicates.
        if (ui::MessageDlg(QStringLiteral("%1 of these score cards are already in this match. Import them again?")
                               .arg(duplicates),
                           ui::mtConfirmation, ui::mbYesNo)
            != ui::mrYes)
            return;
    }
    // Called even when both lists are empty, so its answer decides every import that gets this
    // far.
    if (!ui::confirmImportChanges(import.notes(),
                                  QStringLiteral("These Field Pistol P cards are of class C, which the event does not "
                                                 "award (its classes are INT to B); they are imported as they are and "
                                                 "take no place:"),
                                  placeless))
        return;
    import.write();
    // The status and the open windows are brought up to date only after the writing, so that they
    // show the imported cards.
    ShowMatchStatus();
    RefreshStandingsWindows();
    RefreshHighScoresWindow(true);
}
