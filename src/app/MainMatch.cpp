// The match commands of the main window: creating, opening and closing a match, its settings files, the
// upgrade of tables of an older layout and the record filters.
#include "app/Main.h"

#include "app/ConfirmOverwrite.h"
#include "app/MatchFiles.h"
#include "app/MatchFormat.h"
#include "app/TableUpgrade.h"
#include "data/FmxUtils.h"
#include "data/MatchData.h"
#include "platform/db/Leftovers.h"
#include "platform/db/OpenMark.h"
#include "platform/db/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Snapshot.h"
#include "platform/db/Table.h"
#include "platform/io/SafeFile.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/ProgramFolder.h"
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

// The template files of a new match, in the order they are copied.
const QStringList newMatchFiles = {
    "ScoreCard.db", "ScoreCard.val", "AggScores.db", "AggScores.val", "NShooters.db", "NShooters.px", "NShooters.val",
    "IMAgg.db",     "IMAgg.val",     "Relays.db",    "Relays.val",    "Registered.db", "Registered.px", "Registered.val"};

// Tables a match makes later (the shoot-off build, the high scores, the write-up): a restarted match
// must not inherit them from the match it replaces.
const QStringList laterMatchFiles = {"ShootOff.db",   "ShootOff.px",   "ShootOff.val", "HighScores.db",
                                     "HighScores.px", "HighScores.val", "MWriteup.db", "MWriteup.px",
                                     "MWriteup.val"};

QString programPath(const QString& name)
{
    return db::resolvePath(ui::programFolder(), name);
}

QString templateFolder()
{
    return programPath(QStringLiteral("Template"));
}

QString matchesFolder()
{
    return programPath(QStringLiteral("Matches"));
}

bool fileExists(const QString& folder, const QString& name)
{
    return QFileInfo(db::resolvePath(folder, name)).isFile();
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
    if (!sameFolder(folder, templateFolder()))
        return false;
    ui::MessageDlg(QStringLiteral("The folder %1 holds the program's empty template tables and cannot %2.")
                       .arg(QDir::toNativeSeparators(folder), purpose),
                   ui::mtError, ui::mbOK);
    return true;
}

// The open marks of every table of a match folder, taken exclusively: none is given while a workstation
// has a table of it open. Throws db::Error naming the table that is.
std::vector<std::unique_ptr<db::OpenMark>> markForReplacement(const QString& folder)
{
    std::vector<std::unique_ptr<db::OpenMark>> marks;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (file.isSymLink() || !db::Snapshot::isTableFile(file.absoluteFilePath()))
            continue;
        db::OpenMark::Outcome outcome;
        auto mark = db::OpenMark::take(file.absoluteFilePath(), db::OpenMark::Mode::Exclusive, &outcome);
        if (outcome == db::OpenMark::Outcome::Busy)
            throw db::Error(QStringLiteral("Cannot start a new match: %1 is open on another workstation.")
                                .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
        if (mark)
            marks.push_back(std::move(mark));
    }
    return marks;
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
    if (DataModule1) {
        DataModule1->RoundsFactor = 0;
        DataModule1->LocalMatch = false;
        DataModule1->SecondPlaceMin = 0;
        DataModule1->ThirdPlaceMin = 0;
        DataModule1->AwardPlaces = 0;
    }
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
    if (DataModule1) {
        DataModule1->RoundsFactor = roundsFactorFor(s.Rounds);
        DataModule1->LocalMatch = LocalMatch;
        DataModule1->SecondPlaceMin = qint16(s.SecondPlaceMin);
        DataModule1->ThirdPlaceMin = qint16(s.ThirdPlaceMin);
        DataModule1->AwardPlaces = qint16(s.AwardPlaces);
    }
    if (!s.unreadableDate.isEmpty())
        ui::MessageDlg(QStringLiteral("The match date \"%1\" in %2 is not a date; today's date is used instead.")
                           .arg(s.unreadableDate, QDir::toNativeSeparators(ini.fileName())),
                       ui::mtWarning, ui::mbOK);
    for (const MatchSettings::RefusedValue& refused : s.refusedValues) {
        const QString allowed = refused.key == QLatin1String("Rounds") ? QStringLiteral("40, 60 or 80")
                                                                       : QStringLiteral("a whole number from 0 to 32767");
        ui::MessageDlg(QStringLiteral("The %1 \"%2\" in %3 is not %4; %5 is used instead.")
                           .arg(refused.key, refused.text, QDir::toNativeSeparators(ini.fileName()), allowed)
                           .arg(refused.used),
                       ui::mtWarning, ui::mbOK);
    }
}

MatchSettings TMainForm::CurrentMatchSettings() const
{
    MatchSettings s = *this;
    // What the read found wrong in the file is no setting.
    s.unreadableDate.clear();
    s.refusedValues.clear();
    // The award numbers as the data module holds them for the work that reads them there.
    if (DataModule1) {
        s.SecondPlaceMin = DataModule1->SecondPlaceMin;
        s.ThirdPlaceMin = DataModule1->ThirdPlaceMin;
        s.AwardPlaces = DataModule1->AwardPlaces;
    }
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
    DataModule1->Shooters->close();
    upgradeTableFile(ShootersUpgrade, folder, templateFolder(), *DataModule1->Shooters, DataModule1->Session1);
}

void TMainForm::UpgradeMailingListTable(const QString& folder)
{
    DataModule1->MailLst->close();
    upgradeTableFile(MailingListUpgrade, folder, templateFolder(), *DataModule1->MailLst, DataModule1->Session1);
}

void TMainForm::UpgradeAggScoresTable(const QString& folder)
{
    DataModule1->Aggregates->close();
    upgradeTableFile(AggScoresUpgrade, folder, templateFolder(), *DataModule1->Aggregates, DataModule1->Session1);
}

void TMainForm::UpgradeScoreCardTable(const QString& folder)
{
    DataModule1->ScoreCards->close();
    upgradeTableFile(ScoreCardUpgrade, folder, templateFolder(), *DataModule1->ScoreCards, DataModule1->Session1);
}

void TMainForm::CreateWriteupTable(const QString& folder)
{
    const QString from = templateFolder();
    CopyFileTo(db::resolvePath(from, "ScoreCard.db"), db::resolvePath(folder, "MWriteup.db"));
    CopyFileTo(db::resolvePath(from, "ScoreCard.val"), db::resolvePath(folder, "MWriteup.val"));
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
    TDataModule1* dm = DataModule1;
    CloseScoreDataSets();
    dm->Database1->close();
    dm->Database2->close();
    // Nothing is opened for writing where another workstation works without this one's locks.
    db::refuseUnsharedLocks(folder);
    dm->Session1->setPrivateFolder(folder);
    LoadMatchIni();
    dm->Database2->setParams({QStringLiteral("Path=") + folder});
    if (ShootersFolder.isEmpty())
        ShootersFolder = QFileInfo(folder).absolutePath();

    while (!fileExists(ShootersFolder, QStringLiteral("shooters.db"))) {
        ui::MessageDlg(QStringLiteral("Could not find the Shooter Information File (Shooters.db). Please use the next "
                                      "dialog box to show the program where it is located."),
                       ui::mtInformation, ui::mbOK);
        ui::FileDialogOptions options = OpenDialog;
        options.filterIndex = 2;
        options.fileName = QStringLiteral("Shooters.db");
        options.initialDir = ShootersFolder;
        const QString chosen = ui::GetOpenFileName(options, this);
        if (chosen.isEmpty()) {
            dm->closeDataSets();
            showNoMatch(*this);
            return false;
        }
        const QString chosenFolder = QFileInfo(chosen).absolutePath();
        if (!refusedAsTemplate(chosenFolder, QStringLiteral("hold the Shooter Information File")))
            ShootersFolder = chosenFolder;
    }

    if (!sameFolder(ShootersFolder, folder))
        db::refuseUnsharedLocks(ShootersFolder);
    dm->Database1->setParams({QStringLiteral("Path=") + ShootersFolder});
    const QString pathLine = dm->Database1->params().value(0);
    DataFolder = pathLine.mid(pathLine.indexOf(QLatin1Char('=')) + 1);
    LoadClubIni();
    StatusBar->setPanelText(2, QDir::toNativeSeparators(MatchFolder));
    // What a commit killed half way left beside the tables, before any of them is opened here; its
    // journals may lie beside the registry as well.
    db::removeStaleSuperJournals(folder, {ShootersFolder});

    // Only a file that lacks a declared column is taken for an older layout; a locked, busy, damaged
    // or foreign file is reported by the engine and left as it is.
    if (!fileExists(folder, QStringLiteral("MWriteup.db")))
        CreateWriteupTable(folder);

    dm->Database2->open();
    dm->ScoreCards->setOnFilterRecord({});
    dm->ScoreCards->setFiltered(false);
    try {
        dm->ScoreCards->open();
    } catch (const db::MissingColumnError&) {
        dm->Database2->close();
        UpgradeScoreCardTable(folder);
        dm->Database2->open();
        dm->ScoreCards->open();
    }

    // Whether the match holds non-sanctioned cards: a card of a Kind "N*". The cards are read once,
    // unfiltered, and the filter's own rule is asked of each (a large match opens noticeably faster).
    FilterValue = QStringLiteral("N*");
    FilterField = QStringLiteral("Kind");
    const RecordFilterFn nonSanctioned = FilterWildcard();
    HasNSCards = false;
    for (dm->ScoreCards->first(); !dm->ScoreCards->eof() && !HasNSCards; dm->ScoreCards->next())
        HasNSCards = nonSanctioned(*dm->ScoreCards);
    dm->ScoreCards->first();

    try {
        dm->Aggregates->open();
    } catch (const db::MissingColumnError&) {
        UpgradeAggScoresTable(folder);
        dm->Aggregates->open();
    }

    dm->Database1->open();
    try {
        dm->Shooters->open();
    } catch (const db::MissingColumnError&) {
        dm->Database1->close();
        UpgradeShootersTable(ShootersFolder);
        dm->Database1->open();
        dm->Shooters->open();
    }

    dm->NShooters->open();
    return true;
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
    const QString matches = matchesFolder();
    const QString name = matchFolderName(date);
    const QString folder = QDir(matches).filePath(name);
    if (!QDir().mkpath(matches))
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(matches)));
    MatchFolder = QDir::cleanPath(folder);
    const bool existed = QFileInfo(folder).isDir();

    if (existed && fileExists(folder, QStringLiteral("ScoreCard.db"))) {
        if (ui::ShowModal(*confirmOverwrite(this)) != ui::mrYes) {
            MatchFolder.clear();
            return false;
        }
    }

    // Nothing is replaced under another workstation's feet: every table of the old match is marked as a
    // restore marks it, and the marks are held until the old match has left its place.
    std::vector<std::unique_ptr<db::OpenMark>> marks;
    if (existed) {
        db::refuseUnsharedLocks(folder);
        marks = markForReplacement(folder);
    }

    // Built whole under a hidden name first, then put in place by renames; the work folder goes with
    // everything in it on a failure. Owned while this command runs, so that a cleanup on another
    // workstation leaves it alone, and finished or undone by the next start after a kill.
    std::optional<db::WorkFolder> work;
    try {
        work.emplace(matches, QStringLiteral(".") + name + newMatchWorkInfix);
    } catch (const std::exception&) {
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    }
    const QString fresh = QDir(work->path()).filePath(newMatchBuilt);
    try {
        if (!QDir().mkdir(fresh))
            throw db::Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(fresh)));
        const QString from = templateFolder();
        for (const QString& file : newMatchFiles)
            CopyFileIntoFolder(db::resolvePath(from, file), fresh);
        if (finish)
            finish(fresh);
        // The rest of the old folder (the copies an upgrade kept, a club's own files) moves on with it;
        // the tables the old match made later do not.
        if (existed)
            carryOverMatchFiles(folder, fresh, laterMatchFiles);
        io::writeFileSafely(QDir(work->path()).filePath(newMatchWhole), QByteArray());
    } catch (const std::exception& error) {
        // Told as the match's folder: the temporary one is gone with the failure.
        throw db::Error(QString::fromUtf8(error.what())
                            .replace(QDir::toNativeSeparators(fresh), QDir::toNativeSeparators(folder))
                            .replace(QDir::toNativeSeparators(work->path()), QDir::toNativeSeparators(folder)));
    }

    const QString replaced = QDir(work->path()).filePath(newMatchReplaced);
    if (existed) {
        io::fileStep(folder);
        if (!QDir().rename(folder, replaced))
            throw db::Error(QStringLiteral("Cannot replace the folder %1: a file of it is in use.").arg(QDir::toNativeSeparators(folder)));
        // Let go while the folder's name is free, so that no mark a later open takes there is removed.
        marks.clear();
    }
    io::fileStep(folder);
    if (!QDir().rename(fresh, folder)) {
        if (existed)
            QDir().rename(replaced, folder);
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    }
    // The old match goes; what cannot be removed now goes at the next start.
    removeFolderStepwise(work->path());
    return true;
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
    const int level = dialog->matchTypeIndex();
    s.LocalMatch = level == TMatFormat::Local;
    s.StateMatch = level == TMatFormat::State;
    s.RegionalMatch = level == TMatFormat::Regional;
    s.InternationalMatch = level == TMatFormat::International;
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
    Rounds = s.Rounds;
    DataModule1->SecondPlaceMin = qint16(s.SecondPlaceMin);
    DataModule1->ThirdPlaceMin = qint16(s.ThirdPlaceMin);
    DataModule1->AwardPlaces = qint16(s.AwardPlaces);
    CurrentMatchDate = date;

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
    if (dm->ScoreCards->active() && HasNSCards) {
        ApplyNSEventNames();
        dm->ScoreCards->close();
        dm->ScoreCards->setFilter(QString());
        dm->ScoreCards->setFiltered(false);
        dm->ScoreCards->open();
    }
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
