// The match commands of the main window: creating, opening and closing a match, its settings files, the
// upgrade of tables of an older layout and the record filters.
#include "app/Main.h"

#include "app/ConfirmOverwrite.h"
#include "app/MatchFormat.h"
#include "app/work/MatchFiles.h"
#include "app/work/MatchOpening.h"
#include "app/work/TableUpgrade.h"
#include "data/FmxUtils.h"
#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/StatusPanels.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <optional>
#include <vector>

namespace {

const QString matchIniName = QStringLiteral("match.ini");
const QString clubIniName = QStringLiteral("Vendro.ini");


QString programPath(const QString& name)
{
    return db::resolvePath(ui::programFolder(), name);
}

QString matchesFolder()
{
    return programPath(QStringLiteral("Matches"));
}

bool sameFolder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

IniRead readerOf(const ui::IniFile& ini)
{
    return [&ini](const QString& section, const QString& key, const QString& defaultValue) {
        return ini.ReadString(section, key, defaultValue);
    };
}

IniWrite writerOf(ui::IniFile& ini)
{
    return [&ini](const QString& section, const QString& key, const QString& value) { ini.WriteString(section, key, value); };
}

int wholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw db::Error(QStringLiteral("'%1' is not a valid integer value.").arg(text));
    return value;
}

// A place count of the "Match Format" dialog, held as the award settings hold it.
int placeCount(const QString& text)
{
    const int value = wholeNumber(text);
    if (!isPlaceCount(value))
        throw db::Error(QStringLiteral("'%1' is not a valid place count: it must be a whole number from 0 to 32767.").arg(text));
    return value;
}

void enableItems(std::initializer_list<QObject*> items, bool enabled)
{
    for (QObject* item : items) {
        if (auto* action = qobject_cast<QAction*>(item)) {
            action->setEnabled(enabled);
        } else if (auto* menu = qobject_cast<QMenu*>(item)) {
            menu->setEnabled(enabled);
            menu->menuAction()->setEnabled(enabled);
        } else if (auto* widget = qobject_cast<QWidget*>(item)) {
            widget->setEnabled(enabled);
        }
    }
}

void checkItems(std::initializer_list<QAction*> items, bool checked)
{
    for (QAction* item : items)
        item->setChecked(checked);
}

TMainForm::RecordFilterFn makeFilter(FilterRule rule, const QString& field, const QString& value)
{
    const RecordFilter filter{rule, field, value};
    return [filter](db::DataSet& dataSet) { return filter.accepts(dataSet.fieldByName(filter.field)->value()); };
}

// The program's empty template tables are what every new table is copied from: their folder is never
// taken for a match or for the registry.
bool refusedAsTemplate(const QString& folder, const QString& purpose)
{
    if (!sameFolder(folder, ui::templateFolder()))
        return false;
    ui::MessageDlg(QStringLiteral("The folder %1 holds the program's empty template tables and cannot %2.")
                       .arg(QDir::toNativeSeparators(folder), purpose),
                   ui::mtError, ui::mbOK);
    return true;
}

// A match that did not open leaves nothing that looks open: the menus, the status panels and the match's
// settings are those of a program without a match, so no later command writes them into its folder.
void showNoMatch(TMainForm& form)
{
    static_cast<MatchSettings&>(form) = MatchSettings::noMatch();
    form.HasNSCards = false;
    form.HighLadyON1->setChecked(false);
    form.HighLadyOFF1->setChecked(true);
    form.MatchFolder.clear();
    form.StatusBar->setPanelText(1, QString());
    form.StatusBar->setPanelText(2, QString());
    form.SetNoMatchMenuState();
}

// Opens the match of folder; a failure leaves no half-open match behind and is reported, and the
// command stops. False when the match is not open.
bool openOrReport(TMainForm& form, const QString& folder)
{
    try {
        return form.OpenMatchDatabase(folder);
    } catch (const std::exception& error) {
        form.CloseScoreDataSets();
        DataModule1->closeDataSets();
        DataModule1->Database2->close();
        DataModule1->Database1->close();
        showNoMatch(form);
        ui::ShowException(error);
        return false;
    }
}

} // namespace

void TableChangedCallback()
{
    RefreshPending = true;
}

// --- Settings files --------------------------------------------------------------------------------

QString TMainForm::ClubIni() const
{
    return QDir(DataFolder.isEmpty() ? matchesFolder() : DataFolder).filePath(clubIniName);
}

void TMainForm::LoadMatchIni()
{
    const ui::IniFile ini(db::resolvePath(MatchFolder, matchIniName));
    const MatchSettings s = readMatchSettings(readerOf(ini));
    // The one read of the match's settings: every member of the base at once.
    static_cast<MatchSettings&>(*this) = s;
    enableItems({Score1}, HasBB || HasSB || HasFP || HasAP);

    StatusBar->setPanelText(1, QString::number(s.Rounds) + QStringLiteral(" Rounds"));
    // The module's calculated fields read these members, also of a module made after the window.
    if (DataModule1)
        DataModule1->setOpenMatch(this);
    if (!s.unreadableDate.isEmpty())
        ui::MessageDlg(QStringLiteral("The match date \"%1\" in %2 is not a date; today's date is used instead.")
                           .arg(s.unreadableDate, QDir::toNativeSeparators(ini.fileName())),
                       ui::mtWarning, ui::mbOK);
    for (const MatchSettings::RefusedValue& refused : s.refusedValues)
        ui::MessageDlg(QStringLiteral("The %1 \"%2\" in %3 is not %4; %5 is used instead.")
                           .arg(refused.key, refused.text, QDir::toNativeSeparators(ini.fileName()), refused.allowed,
                                refused.used),
                       ui::mtWarning, ui::mbOK);
}

MatchSettings TMainForm::CurrentMatchSettings() const
{
    MatchSettings s = *this;
    // What the read found wrong in the file is no setting.
    s.unreadableDate.clear();
    s.refusedValues.clear();
    return s;
}

void TMainForm::SaveMatchIni()
{
    // A match folder deleted or moved away is never made again by writing its settings.
    if (!MatchFolder.isEmpty() && QFileInfo(MatchFolder).isDir()) {
        MatchSettings s = CurrentMatchSettings();
        s.CurrentMatchDate = CurrentMatchDate.isValid() ? CurrentMatchDate : QDate::currentDate();
        ui::IniFile ini(db::resolvePath(MatchFolder, matchIniName));
        writeSavedMatchSettings(s, writerOf(ini));
    }
    SaveClubIni();
}

void TMainForm::LoadClubIni()
{
    const ui::IniFile ini(db::resolvePath(QFileInfo(ClubIni()).absolutePath(), clubIniName));
    const ClubSettings c = readClubSettings(readerOf(ini));
    static_cast<ClubDetails&>(*this) = c;
    for (int i = 0; i < 4; ++i)
        NSNames[i] = c.NSNames.value(i);
}

void TMainForm::SaveClubIni()
{
    ClubSettings c;
    static_cast<ClubDetails&>(c) = *this;
    c.NSNames = QStringList(NSNames.begin(), NSNames.end());
    const QString folder = QFileInfo(ClubIni()).absolutePath();
    QDir().mkpath(folder);
    ui::IniFile ini(db::resolvePath(folder, clubIniName));
    writeClubSettings(c, writerOf(ini));
}

// --- Table files --------------------------------------------------------------------------------------

void TMainForm::UpgradeShootersTable(const QString& folder)
{
    upgradeShootersTable(*DataModule1, folder);
}

void TMainForm::UpgradeMailingListTable(const QString& folder)
{
    upgradeMailingListTable(*DataModule1, folder);
}

void TMainForm::UpgradeAggScoresTable(const QString& folder)
{
    upgradeAggScoresTable(*DataModule1, folder);
}

void TMainForm::UpgradeScoreCardTable(const QString& folder)
{
    upgradeScoreCardTable(*DataModule1, folder);
}

void TMainForm::CreateWriteupTable(const QString& folder)
{
    createWriteupTable(folder);
}

void TMainForm::CloseScoreDataSets()
{
    if (!DataModule1)
        return;
    const QList<db::DataSet*> dataSets = DataModule1->Database2->dataSets();
    for (db::DataSet* dataSet : dataSets)
        dataSet->close();
}

// --- Record filters -------------------------------------------------------------------------------------

TMainForm::RecordFilterFn TMainForm::FilterWildcard() const
{
    return makeFilter(FilterRule::Wildcard, FilterField, FilterValue);
}

TMainForm::RecordFilterFn TMainForm::FilterExactText() const
{
    return makeFilter(FilterRule::ExactText, FilterField, FilterValue);
}

TMainForm::RecordFilterFn TMainForm::FilterExactNumber() const
{
    return makeFilter(FilterRule::ExactNumber, FilterField, FilterValue);
}

// --- Opening a match --------------------------------------------------------------------------------------

bool TMainForm::OpenMatchDatabase(const QString& folder)
{
    MatchOpeningSteps steps;
    steps.readSettings = [this] { LoadMatchIni(); };
    steps.locateRegistry = [this](const QString& registryFolder) -> std::optional<QString> {
        ui::MessageDlg(QStringLiteral("Could not find the Shooter Information File (Shooters.db). Please use the next "
                                      "dialog box to show the program where it is located."),
                       ui::mtInformation, ui::mbOK);
        ui::FileDialogOptions options = OpenDialog;
        options.filterIndex = 2;
        options.fileName = QStringLiteral("Shooters.db");
        options.initialDir = registryFolder;
        const QString chosen = ui::GetOpenFileName(options, this);
        if (chosen.isEmpty())
            return std::nullopt;
        const QString chosenFolder = QFileInfo(chosen).absolutePath();
        return refusedAsTemplate(chosenFolder, QStringLiteral("hold the Shooter Information File")) ? registryFolder
                                                                                                    : chosenFolder;
    };
    steps.registryFound = [this](const QString&) {
        const QString pathLine = DataModule1->Database1->params().value(0);
        DataFolder = pathLine.mid(pathLine.indexOf(QLatin1Char('=')) + 1);
        LoadClubIni();
        StatusBar->setPanelText(2, QDir::toNativeSeparators(MatchFolder));
    };
    steps.scanned = [this](bool hasNSCards) {
        // The filter the scan asked is left as the window's own, as the record filters read it.
        FilterValue = QStringLiteral("N*");
        FilterField = QStringLiteral("Kind");
        HasNSCards = hasNSCards;
    };
    if (openMatchFiles(*DataModule1, folder, ShootersFolder, steps))
        return true;
    showNoMatch(*this);
    return false;
}

bool TMainForm::OpenMatchDatabaseOrReport(const QString& folder)
{
    if (openOrReport(*this, folder))
        return true;
    // A cancel leaves nothing that looks open either.
    showNoMatch(*this);
    return false;
}

// --- Creating a match ------------------------------------------------------------------------------------

bool TMainForm::CreateMatchDirectory(const QDate& date, const std::function<void(const QString& folder)>& finish)
{
    const auto confirmReplace = [this] { return ui::ShowModal(*confirmOverwrite(this)) == ui::mrYes; };
    return createMatchFolder(matchesFolder(), date, MatchFolder, confirmReplace, finish);
}

void TMainForm::FileNew1Execute(QObject*)
{
    LoadClubIni();
    TMatFormat* dialog = matFormat(this);
    dialog->HomeState->setText(ClubState);
    dialog->FormActivate(QStringList(NSNames.begin(), NSNames.end()));
    if (ui::ShowModal(*dialog) != ui::mrOk)
        return;

    const QStringList names = dialog->nsNames();
    for (int i = 0; i < 4; ++i)
        NSNames[i] = names.value(i);
    SaveClubIni();

    // Every value of the dialog is read before anything is made, so a mistyped one leaves no half-made
    // match behind.
    const QString dateText = dialog->MatchDate->text();
    const QDate date = parseDateText(dateText);
    if (!date.isValid())
        throw db::Error(QStringLiteral("'%1' is not a valid date.").arg(dateText));
    MatchSettings s;
    s.setLevel(dialog->matchLevel());
    s.HomeState = dialog->HomeState->text();
    s.HasBB = dialog->BBMatch->isChecked();
    s.HasSB = dialog->SBMatch->isChecked();
    s.HasFP = dialog->FPMatch->isChecked();
    s.HasAP = dialog->APMatch->isChecked();
    s.Combine = true;
    s.HighScoreAwards = dialog->AwardLSJ->isChecked();
    static const int roundsByIndex[] = {40, 60, 80};
    s.Rounds = roundsByIndex[qBound(0, dialog->roundsIndex(), 2)];
    s.SecondPlaceMin = placeCount(dialog->Second->text());
    s.ThirdPlaceMin = placeCount(dialog->Third->text());
    s.AwardPlaces = placeCount(dialog->Awards->text());
    s.CurrentMatchDate = date;

    // A restarted match starts from a settings file of its own, with no key left from the old one; it is
    // written with the match's tables, so a match never exists without it.
    const auto writeSettings = [&s](const QString& folder) {
        ui::IniFile ini(QDir(folder).filePath(matchIniName));
        writeNewMatchSettings(s, writerOf(ini));
    };
    if (!CreateMatchDirectory(date, writeSettings)) {
        ui::ShowMessage(QStringLiteral("Could not create the new match."));
        return;
    }

    HighLadyON1->setChecked(s.HighScoreAwards);
    HighLadyOFF1->setChecked(!s.HighScoreAwards);
    // The window holds the new match's settings as written; the open reads them back from the file.
    static_cast<MatchSettings&>(*this) = s;

    SaveClubIni();
    if (!openOrReport(*this, MatchFolder))
        return;

    ShowState1->setChecked(LocalMatch);
    ShowState1Click(ShowState1);
    ShowMatchStatus();
    OpenMatchViews();
    ArrangeMatchWindows();

    enableItems({Score1, Show1, ToolButton6, Print1, QuickPrint1, MatchReports1, Find1, Registration1, MatchRecap1,
                SaveMatchtoFloppy1, SaveASCIIScores1, emailReport1, TROVANews1},
               true);
    enableItems({FileNew1, FileOpen1}, false);
    Standings1->setChecked(true);
    Leaders1->setChecked(false);
    EnforceMenuRules();
}

// --- Opening and closing a match ----------------------------------------------------------------------------

void TMainForm::FileOpen1Execute(QObject*)
{
    ui::FileDialogOptions options = OpenDialog;
    options.filterIndex = 1;
    options.initialDir = matchesFolder();
    options.fileName = QStringLiteral("ScoreCard.db");
    const QString chosen = ui::GetOpenFileName(options, this);
    if (chosen.isEmpty())
        return;
    const QString folder = QFileInfo(chosen).absolutePath();
    if (refusedAsTemplate(folder, QStringLiteral("be opened as a match")))
        return;

    MatchFolder = QDir::cleanPath(folder);
    if (!openOrReport(*this, MatchFolder))
        return;

    ShowOpenedMatch();
}

// The match just opened: its score cards read afresh, its status, views and windows, the menus of an open
// match, the refresh timer and the table-changed callbacks.
void TMainForm::ShowOpenedMatch()
{
    TDataModule1* dm = DataModule1;
    // The names leave the cards open and unfiltered, read again only when a name was written.
    if (dm->ScoreCards->active() && HasNSCards)
        ApplyNSEventNames();
    HighLadyON1->setChecked(HighScoreAwards);
    HighLadyOFF1->setChecked(!HighScoreAwards);
    ShowMatchStatus();
    OpenMatchViews();
    ArrangeMatchWindows();

    SetMatchOpenMenuState();
    Timer1->start();

    dm->ScoreCards->registerTableChanged(TableChangedCallback);
    dm->Shooters->registerTableChanged(TableChangedCallback);
    dm->Aggregates->registerTableChanged(TableChangedCallback);
}

void TMainForm::SetMatchOpenMenuState()
{
    enableItems({Score1, Show1, ToolButton6, Print1, QuickPrint1, MatchReports1, Floppy1, Find1, MatchRecap1,
                SaveMatchtoFloppy1, CurrentMatch1, SaveASCIIScores1, emailReport1, TROVANews1, Registration1},
               true);
    enableItems({FileOpen1, FileNew1, BackupMatches1, RestoreMatches1}, false);
    Standings1->setChecked(true);
    checkItems({Leaders1, Aggregate1, ShootOffs5, ClassChanges1, CastBullets1}, false);
    EnforceMenuRules();
}

void TMainForm::FileCloseItemClick(QObject*)
{
    Timer1->stop();
    enableItems({Score1, Show1, Print1, QuickPrint1, Find1, Registration1, emailReport1, TROVANews1, Floppy1,
                CurrentMatch1, MatchRecap1},
               false);
    enableItems({ToolButton6, MatchReports1, FileOpen1, FileNew1, BackupMatches1, RestoreMatches1}, true);
    checkItems({Leaders1, Aggregate1, ClassChanges1, CastBullets1, Standings1}, false);

    // The match is closed even when its settings cannot be written; the failure is reported after.
    std::exception_ptr saveFailure;
    try {
        SaveMatchIni();
    } catch (...) {
        saveFailure = std::current_exception();
    }
    CloseScoreDataSets();
    const QList<QMdiSubWindow*> windows = ClientArea->subWindowList();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        delete *it;
    if (DataModule1) {
        DataModule1->Database2->close();
        DataModule1->Database1->close();
    }
    StatusBar->setPanelText(1, QString());
    StatusBar->setPanelText(2, QString());
    if (saveFailure)
        std::rethrow_exception(saveFailure);
}
