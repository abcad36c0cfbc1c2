#pragma once
// The main window: an MDI frame that holds every command of the program in its menus, a tool bar and a
// three-panel status bar, and the settings, folders and modes of the open match that every other form,
// report and calculated field reads through MainForm.

#include "data/MatchSettings.h"
#include "platform/ui/Dialogs.h"
// The preview class the main window registers with the report engine as it is created.
#include "results/MainPreview.h"
#include "results/QuickPrintSettings.h"

#include <QDate>
#include <QFont>
#include <QMainWindow>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace db {
class DataSet;
class Table;
}
class QMdiSubWindow;
namespace ui {
class StatusPanels;
class TSMIWizardDlg;
class TSMEWizardDlg;
struct GridCell;
struct CellColors;
} // namespace ui
namespace quickprint {
class TextRow;
}
namespace newsplaces {
struct NewsMatch;
}

// The category score tables: two kind slots per Kind (in-state or all cards, out-of-state), the event
// slots of a Kind and the class slots of an event.
inline constexpr int KindSlotCount = 14;
inline constexpr int EventSlotCount = 9;
inline constexpr int ClassSlotCount = 7;

// How a result view's frame orders its steps (TMainForm::RunResultView).
struct ResultViewSteps {
    bool menusBeforeWork = false;
    bool arrangeOnlyWhenMade = false;
};

// The main window holds the open match's settings (through OpenMatch), the club settings (through
// ClubDetails) and Quick Print's settings as its own members, under their names.
class TMainForm : public QMainWindow, public OpenMatch, public ClubDetails, public QuickPrintSettings {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- Components -------------------------------------------------------------------------------
    QMenuBar* MainMenu1 = nullptr;
    QToolBar* ToolBar2 = nullptr;
    ui::StatusPanels* StatusBar = nullptr;
    QMdiArea* ClientArea = nullptr; // the MDI children live here
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* showsortq1 = nullptr;

    // The dialogs' settings; each command shows them through the dialog seam.
    ui::FileDialogOptions OpenDialog;  // File > Open, locating "Shooters.db", Import Scorecard db
    ui::FileDialogOptions OpenDialog1; // Open QRP file
    ui::FileDialogOptions SaveDialog1; // Save Match to Floppy
    QFont FontDialog1;                 // Quick Print > Setup

    // ActionList1 holds the actions; menu items and tool buttons bound to an action follow its state.
    QObject* ActionList1 = nullptr;
    QAction* FileNew1 = nullptr;
    QAction* FileOpen1 = nullptr;
    QAction* FileExit1 = nullptr;
    QAction* HelpAbout1 = nullptr;
    QAction* NewScoreCard1 = nullptr;
    QAction* WindowCascade1 = nullptr;
    QAction* WindowTileHorizontal1 = nullptr;
    QAction* WindowTileVertical1 = nullptr;
    QAction* WindowMinimizeAll1 = nullptr;
    QAction* WindowArrangeAll1 = nullptr;
    QAction* EditCut1 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* FileClose1 = nullptr;
    QAction* FileSave1 = nullptr;
    QAction* FileSaveAs1 = nullptr;

    // Menus.
    QMenu* File1 = nullptr;
    QMenu* Registration1 = nullptr;
    QMenu* Score1 = nullptr;
    QMenu* Show1 = nullptr;
    QMenu* Floppy1 = nullptr;
    QMenu* QuickPrint1 = nullptr;
    QMenu* Print1 = nullptr;
    QMenu* Window1 = nullptr;
    QMenu* MatchReports1 = nullptr;
    QMenu* MailingList2 = nullptr;
    QMenu* PrintableForms1 = nullptr;
    QMenu* Find1 = nullptr;
    QMenu* Help1 = nullptr;

    // File
    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileCloseItem = nullptr;
    QAction* SaveMatchtoFloppy1 = nullptr;
    QAction* SaveASCIIScores1 = nullptr;
    QAction* ChangeNSNames1 = nullptr;
    QAction* HighLadyON1 = nullptr;
    QAction* HighLadyOFF1 = nullptr;
    QActionGroup* HighLadyGroup = nullptr;
    QAction* BackupMatches1 = nullptr;
    QAction* RestoreMatches1 = nullptr;
    QAction* ImportShooterInfo1 = nullptr;
    QAction* ExportShooterInfo1 = nullptr;
    QAction* FileExitItem = nullptr;
    // Registration
    QAction* PreRegister1 = nullptr;
    QAction* Setup1 = nullptr;
    QAction* PrintScoreCardLabels2 = nullptr;
    QAction* PrintConfirmationLetters1 = nullptr;
    QAction* PrintRegistrationSummary1 = nullptr;
    // Score
    QAction* EnterScore1 = nullptr;
    QAction* EditScoreCard1 = nullptr;
    QAction* DeleteScoreCard1 = nullptr;
    QAction* BuildSOffTableALL1 = nullptr;
    QAction* EnterShootoff1 = nullptr;
    QAction* ExportScorecarddb1 = nullptr;
    QAction* ImportScorecarddb1 = nullptr;
    QAction* ResetMatchResults1 = nullptr;
    // Show
    QAction* Standings1 = nullptr;
    QAction* Leaders1 = nullptr;
    QAction* Aggregate1 = nullptr;
    QAction* ShootOffs5 = nullptr;
    QAction* ClassChanges1 = nullptr;
    QAction* CastBullets1 = nullptr;
    QAction* ShooterInfo1 = nullptr;
    // Floppy
    QAction* Standings4 = nullptr;
    QAction* Leaders4 = nullptr;
    QAction* Aggregate4 = nullptr;
    // Quick Print
    QAction* Standings3 = nullptr;
    QAction* Leaders3 = nullptr;
    QAction* Aggregate3 = nullptr;
    QAction* ShootOffscrossClass1 = nullptr;
    QAction* ClassChanges3 = nullptr;
    QAction* CastBullets3 = nullptr;
    QAction* LandscapeMode1 = nullptr;
    QAction* Setup2 = nullptr;
    // Print
    QAction* Standings2 = nullptr;
    QAction* Leaders2 = nullptr;
    QAction* Aggregate2 = nullptr;
    QAction* ShootOffsALL1 = nullptr;
    QAction* ClassChanges2 = nullptr;
    QAction* CastBullets2 = nullptr;
    QAction* ShowState1 = nullptr;
    // Window
    QAction* WindowCascadeItem = nullptr;
    QAction* WindowTileItem = nullptr;
    QAction* WindowTileItem2 = nullptr;
    QAction* WindowMinimizeItem = nullptr;
    QAction* WindowArrangeItem = nullptr;
    // Match Reports
    QAction* MatchRecap1 = nullptr;
    QAction* emailReport1 = nullptr;
    QAction* TROVANews1 = nullptr;
    QAction* OpenQRPfile1 = nullptr;
    // Mailing List
    QAction* MailingList1 = nullptr;
    QAction* CurrentMatch1 = nullptr;
    QAction* CreateList1 = nullptr;
    QAction* Review1 = nullptr;
    // Printable Forms
    QAction* USResidentTROVAMembership1 = nullptr;
    QAction* NonUSResidentTROVAMembership1 = nullptr;
    QAction* MembershipRenewal1 = nullptr;
    QAction* MatchPackageOrderForm1 = nullptr;
    QAction* APRecordsForm1 = nullptr;
    QAction* BBRecordsForm1 = nullptr;
    QAction* SBRecordsForm1 = nullptr;
    QAction* FPRecordsForm1 = nullptr;
    QAction* HSRecordsForm1 = nullptr;
    QAction* BBRecordsProgramInstructionSheet1 = nullptr;
    QAction* InstructionsforHostingaMatch1 = nullptr;
    QAction* BidforStateorRegionalChampionship1 = nullptr;
    QAction* OfficialProtestForm1 = nullptr;
    QAction* ScoreConversionChart1 = nullptr;
    QAction* MatchSignupSheet1 = nullptr;
    // Find
    QAction* Competitor1 = nullptr;
    QAction* SRCompetitors1 = nullptr;
    QAction* JRCompetitors1 = nullptr;
    QAction* LadyCompetitors1 = nullptr;
    // Help
    QAction* HelpAboutItem = nullptr;
    QAction* QuickStartGuide1 = nullptr;
    QAction* WebPage1 = nullptr;
    QAction* TROVAWebPage1 = nullptr;
    QAction* Manual1 = nullptr;

    // Tool bar, left to right.
    QToolButton* ToolButton9 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton8 = nullptr;
    QToolButton* ToolButton10 = nullptr;
    QToolButton* ToolButton11 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QToolButton* ToolButton12 = nullptr;
    QToolButton* ToolButton33 = nullptr;

    // --- State of the open match and of the program's run ----------------------------------------
    // The open match's settings (LocalMatch, StateMatch, HomeState, HasBB, Rounds, CurrentMatchDate,
    // HighScoreAwards, HasNSCards, NSNames, ...) are the members of the base OpenMatch, read from
    // "match.ini" when the match opens; without a match they are MatchSettings::noMatch().
    QString MatchFolder; // without a trailing separator
    QString ShootersFolder;
    QString FilterValue;
    QString FilterField;
    // The club settings (ClubName, DirectorName, ...) are the members of the base ClubDetails.
    QString DataFolder;             // folder of the club settings file
    qint32 Width1 = 0;
    qint32 Width2 = 0;
    qint32 Width3 = 0;
    bool SaveASCIIMode = false;
    // Quick Print's settings (QPOrient, QPPitch, QPFont, QPFontSize) are the members of the base
    // QuickPrintSettings.
    quint8 OutputMode = 0;
    bool FloppyMode = false;
    quint16 EventHighScores[KindSlotCount][EventSlotCount] = {};
    quint16 AwardCutoffScores[KindSlotCount][EventSlotCount][ClassSlotCount] = {};
    quint16 ClassTopScores[KindSlotCount][EventSlotCount][ClassSlotCount] = {};

    // --- Start-up, status bar, settings ------------------------------------------------------------
    void FormCreate(QObject* Sender = nullptr);
    void SetDefaultStatusWidths();
    void ShowHintInStatusBar(const QString& hint);
    void StatusBarClick(QObject* Sender = nullptr);
    // The menus of a program without an open match, as at start-up.
    void SetNoMatchMenuState();
    // Whether a match's tables are open (its folder's database is connected).
    bool MatchIsOpen() const;
    // Run after every command: Backup and Restore Matches stay disabled while a match is open.
    void EnforceMenuRules();

    // --- Handlers of the menus and tool buttons ---------------------------------------------------
    // File
    void FileNew1Execute(QObject* Sender = nullptr);
    void FileOpen1Execute(QObject* Sender = nullptr);
    void FileCloseItemClick(QObject* Sender = nullptr);
    void SaveMatchtoFloppy1Click(QObject* Sender = nullptr);
    void SaveASCIIScores1Click(QObject* Sender = nullptr);
    void ChangeNSNames1Click(QObject* Sender = nullptr);
    void HighLadyON1Click(QObject* Sender = nullptr);
    void HighLadyOFF1Click(QObject* Sender = nullptr);
    void BackupMatches1Click(QObject* Sender = nullptr);
    void RestoreMatches1Click(QObject* Sender = nullptr);
    void ImportShooterInfo1Click(QObject* Sender = nullptr);
    void ExportShooterInfo1Click(QObject* Sender = nullptr);
    void FileExit1Execute(QObject* Sender = nullptr);
    // Registration
    void PreRegister1Click(QObject* Sender = nullptr);
    void Setup1Click(QObject* Sender = nullptr);
    void PrintScoreCardLabels2Click(QObject* Sender = nullptr);
    void PrintScorecardlabels1Click(QObject* Sender = nullptr);
    void PrintConfirmationLetters1Click(QObject* Sender = nullptr);
    void ShowRegistrations1Click(QObject* Sender = nullptr);
    void PrintRegistrationSummary1Click(QObject* Sender = nullptr);
    // Score
    void NewScoreCard1Execute(QObject* Sender = nullptr);
    void EditScoreCard1Click(QObject* Sender = nullptr);
    void DeleteScoreCard1Click(QObject* Sender = nullptr);
    void BuildSOffTableALL1Click(QObject* Sender = nullptr);
    void BuildSOffTableInClass1Click(QObject* Sender = nullptr);
    void EnterShootoff1Click(QObject* Sender = nullptr);
    void ExportScorecarddb1Click(QObject* Sender = nullptr);
    void ImportScorecarddb1Click(QObject* Sender = nullptr);
    void ResetMatchResults1Click(QObject* Sender = nullptr);
    // Show
    void Standings1Click(QObject* Sender = nullptr);
    void Leaders1Click(QObject* Sender = nullptr);
    void Aggregate1Click(QObject* Sender = nullptr);
    void ShootOffs5Click(QObject* Sender = nullptr);
    void ClassChanges1Click(QObject* Sender = nullptr);
    void CastBullets1Click(QObject* Sender = nullptr);
    void ShooterInfo1Click(QObject* Sender = nullptr);
    // Floppy
    void Standings4Click(QObject* Sender = nullptr);
    void Leaders4Click(QObject* Sender = nullptr);
    void Aggregate4Click(QObject* Sender = nullptr);
    // Quick Print
    void Standings3Click(QObject* Sender = nullptr);
    void Leaders3Click(QObject* Sender = nullptr);
    void Aggregate3Click(QObject* Sender = nullptr);
    void ShootOffscrossClass1Click(QObject* Sender = nullptr);
    void ClassChanges3Click(QObject* Sender = nullptr);
    void CastBullets3Click(QObject* Sender = nullptr);
    void LandscapeMode1Click(QObject* Sender = nullptr);
    void Setup2Click(QObject* Sender = nullptr);
    // Print
    void Standings2Click(QObject* Sender = nullptr);
    void Leaders2Click(QObject* Sender = nullptr);
    void Aggregate2Click(QObject* Sender = nullptr);
    void ShootOffsALL1Click(QObject* Sender = nullptr);
    void ClassChanges2Click(QObject* Sender = nullptr);
    void CastBullets2Click(QObject* Sender = nullptr);
    void ShowState1Click(QObject* Sender = nullptr);
    // Window
    void WindowCascade1Execute(QObject* Sender = nullptr);
    void WindowTileHorizontal1Execute(QObject* Sender = nullptr);
    void WindowTileVertical1Execute(QObject* Sender = nullptr);
    void WindowMinimizeAll1Execute(QObject* Sender = nullptr);
    void WindowArrangeAll1Execute(QObject* Sender = nullptr);
    // Match Reports
    void MatchRecap1Click(QObject* Sender = nullptr);
    void emailReport1Click(QObject* Sender = nullptr);
    void TROVANews1Click(QObject* Sender = nullptr);
    void OpenQRPfile1Click(QObject* Sender = nullptr);
    // Mailing List
    void MailingList1Click(QObject* Sender = nullptr);
    void CurrentMatch1Click(QObject* Sender = nullptr);
    void CreateList1Click(QObject* Sender = nullptr);
    void Review1Click(QObject* Sender = nullptr);
    // Printable Forms
    void USResidentTROVAMembership1Click(QObject* Sender = nullptr);
    void NonUSResidentTROVAMembership1Click(QObject* Sender = nullptr);
    void MembershipRenewal1Click(QObject* Sender = nullptr);
    void MatchPackageOrderForm1Click(QObject* Sender = nullptr);
    void APRecordsForm1Click(QObject* Sender = nullptr);
    void BBRecordsForm1Click(QObject* Sender = nullptr);
    void SBRecordsForm1Click(QObject* Sender = nullptr);
    void FPRecordsForm1Click(QObject* Sender = nullptr);
    void HSRecordsForm1Click(QObject* Sender = nullptr);
    void BBRecordsProgramInstructionSheet1Click(QObject* Sender = nullptr);
    void InstructionsforHostingaMatch1Click(QObject* Sender = nullptr);
    void BidforStateorRegionalChampionship1Click(QObject* Sender = nullptr);
    void OfficialProtestForm1Click(QObject* Sender = nullptr);
    void ScoreConversionChart1Click(QObject* Sender = nullptr);
    void MatchSignupSheet1Click(QObject* Sender = nullptr);
    // Find
    void Competitor1Click(QObject* Sender = nullptr);
    void SRCompetitors1Click(QObject* Sender = nullptr);
    void JRCompetitors1Click(QObject* Sender = nullptr);
    void LadyCompetitors1Click(QObject* Sender = nullptr);
    // Help
    void HelpAbout1Execute(QObject* Sender = nullptr);
    void QuickStartGuide1Click(QObject* Sender = nullptr);
    void WebPage1Click(QObject* Sender = nullptr);
    void TROVAWebPage1Click(QObject* Sender = nullptr);
    void Manual1Click(QObject* Sender = nullptr);
    // Tool buttons of their own
    void ToolButton4Click(QObject* Sender = nullptr);
    void ToolButton6Click(QObject* Sender = nullptr);
    void ToolButton12Click(QObject* Sender = nullptr);
    void ToolButton33Click(QObject* Sender = nullptr);
    // Pop-up menu
    void showsortq1Click(QObject* Sender = nullptr);

    // --- Refresh between workstations and the match settings --------------------------------------
    void ApplicationIdle();
    void Timer1Timer(QObject* Sender = nullptr);
    // Writes "match.ini" and the club settings file.
    void SaveMatchIni();

    // --- Matches: folders, settings files, table upgrades -----------------------------------------
    // The club settings file: "Vendro.ini" in DataFolder, or in "Matches" of the program folder while
    // DataFolder is empty.
    QString ClubIni() const;
    void LoadMatchIni();
    void LoadClubIni();
    void SaveClubIni();
    void UpgradeShootersTable(const QString& folder);
    void UpgradeMailingListTable(const QString& folder);
    void UpgradeAggScoresTable(const QString& folder);
    void UpgradeScoreCardTable(const QString& folder);
    void CreateWriteupTable(const QString& folder);
    void CloseScoreDataSets();
    // False only when the user gave up locating "Shooters.db"; any other failure throws db::Error.
    bool OpenMatchDatabase(const QString& folder);
    void ShowOpenedMatch();
    // The match's files are made in a temporary folder beside it, and finish (when given) completes that
    // folder (File > New writes "match.ini" there); only a folder made whole takes the match's place, so
    // a failure part way (a full disk) leaves no half match and an earlier match as it was.
    bool CreateMatchDirectory(const QDate& date, const std::function<void(const QString& folder)>& finish = {});
    // Record filters for a table or query, made from FilterField and FilterValue as they are now: the
    // filter keeps them, whatever a later command sets.
    using RecordFilterFn = std::function<bool(db::DataSet&)>;
    RecordFilterFn FilterWildcard() const;
    RecordFilterFn FilterExactText() const;
    RecordFilterFn FilterExactNumber() const;

    // --- Mailing list (the forms and reports are in registration/) ----------------------------------
    // Opens MailLst in the registry's folder; while Database1 has no folder, in "Matches" of the program
    // folder. A missing list is made from the template, an older layout upgraded; any other failure
    // throws db::Error and nothing is renamed.
    void OpenMailingListTable();
    // The same for Shooters (Create List's left pane).
    void OpenMailingListRegistry();
    // The two label prints of the menu.
    void PrintMailingList(bool currentMatchOnly, const QString& title);

    // --- Backup, restore and the floppy copy ----------------------------------------------------
    // Save Match to Floppy: the registry files into the chosen folder, the match's files into "Match" of it.
    void CopyMatchFiles();
    // At the start: finishes or undoes a restore that ended half way, in the data folder or wherever it
    // went, and tells the user what became of it.
    void CheckInterruptedRestores();

    // --- Data exchange: score cards and the competitor registry in and out ------------------------
    // The wizards, made on first use and kept.
    ui::TSMIWizardDlg* SMIWizardDlg1 = nullptr;
    ui::TSMEWizardDlg* SMEWizardDlg1 = nullptr;
    // The folder the wizards keep their presets in: "Presets" of the data folder.
    QString PresetsFolder() const;

    // --- Printable forms ---------------------------------------------------------------------------
    // One row per item of the Printable Forms menu, in menu order: the picture it prints from "forms" of
    // the program folder.
    struct PrintableForm {
        const char* name;
        const char* caption;
        QAction* TMainForm::*member;
        void (TMainForm::*handler)(QObject*);
        const char* file;
        bool separatorAfter;
    };
    static const std::vector<PrintableForm>& PrintableForms();
    // Loads the item's picture into the one-picture report and previews it.
    void PrintFormPicture(const QAction* item);

    // --- Standings windows and the refresh between workstations ----------------------------------
    void ShowMatchStatus();
    // Gives the event lists of the open match their SQL, opens them and creates the standings windows
    // (and the high scores); then starts Timer1 and the table-changed callbacks.
    void OpenMatchViews();
    void ArrangeMatchWindows();
    // The order clause of the event lists: by SORank while "ShootOff.db" exists, else by ShootOff. The
    // lists take it when they are reopened, so a shoot-off table built or removed shows without a reopen.
    QString EventOrderClause() const;
    // The close, open and refresh of each list family; each works when its discipline is absent.
    void CloseBBViews();
    void OpenBBViews();
    void RefreshBBWindow();
    void CloseHSViews();
    void OpenHSViews();
    void RefreshHSWindow();
    void CloseSBViews();
    void OpenSBViews();
    void RefreshSBWindow();
    void CloseFSViews();
    void OpenFSViews();
    void RefreshFSWindow();
    void CloseFPViews();
    void OpenFPViews();
    void RefreshFPWindow();
    void CloseAPViews();
    void OpenAPViews();
    void RefreshAPWindow();
    void CloseNSViews();
    void OpenNSViews();
    void RefreshNSWindow();
    // Every family's refresh in turn, after a command that changed cards or their order in every Kind.
    void RefreshStandingsWindows();
    // The high-score lists of the standings view over "HighScores.DB" as it stands: every lady, senior
    // and junior row in the event lists' order. False when the table holds no row, unless evenEmpty.
    bool OpenHighScoreViews(bool evenEmpty = false);
    // While the live refresh runs and high-score awards are on: another workstation's change of
    // "HighScores.DB" shows in the High Scores window at the next refresh.
    void WatchHighScores();
    // The High Scores window of the standings view shown anew, where it stood, while high-score awards
    // are on: after this workstation changed cards the table is rebuilt from them first (not picked);
    // for another workstation's change the table is only read again.
    void RefreshHighScoresWindow(bool rebuildTable);
    // The cell colours of every standings grid.
    void MatchGridCellAttribute(const ui::GridCell& cell, ui::CellColors& colors) const;
    // Puts a form into the frame as an MDI child window (its close box minimizes it) and shows it.
    QMdiSubWindow* AddMdiChild(QWidget* form);
    // The view switch: closes the match and opens it again from MatchFolder, alone (for a result view)
    // or with its standings windows. False when it could not be opened again: then no match is open and
    // the failure was shown. ReopenMatchViews ends in File > Open's menu state with Show > Standings
    // checked, also when building the views failed.
    bool ReopenMatchDatabase();
    bool ReopenMatchViews();
    // File > Open's menus of an open match.
    void SetMatchOpenMenuState();
    // Timer1 on and TableChangedCallback registered on ScoreCards, Shooters and Aggregates.
    void StartLiveRefresh();
    void RefreshAllSessions();
    // Opens the match of folder like OpenMatchDatabase; a failure or a cancel leaves no match open
    // (the failure shown). False when the match is not open.
    bool OpenMatchDatabaseOrReport(const QString& folder);
    // File > Change NS Names writes these names into the non-sanctioned cards (leaves ScoreCards
    // unfiltered, on its first card).
    void ApplyNSEventNames();
    // High lady, senior and junior.
    void BuildHighScoresTable();
    void PickHighLadySeniorJunior();
    void MarkHighLady(const QString& FilterText);
    void MarkHighSenior(const QString& FilterText);
    void MarkHighJunior(const QString& FilterText);
    void BuildAndPickHighScores(const std::function<void()>& read);

    // --- Quick Print (the texts are made in results/QuickPrintText) --------------------------------
    // Sends one list's text to the printer, or to the file "<title>.txt" (fileName when given) in the
    // "A:" folder. False when it could not: QPLastError then says why (empty when the printer was
    // missing, which is warned of once per command).
    bool QuickPrintTextFile(const QString& title, const QString& text, bool toFile, const QString& fileName = {});
    // The writers: each makes its list's text from the rows and sends it on.
    void PrintScoreListText(const std::vector<quickprint::TextRow>& rows, const QString& title);
    bool PrintClassChangesText(const std::vector<quickprint::TextRow>& rows, const QString& title);
    bool PrintHighScoreText(const std::vector<quickprint::TextRow>& rows, const QString& title);
    bool QPNoPrinterWarned = false;
    QString QPLastError;

    // --- Award picking (the work is in results/Awards) ---------------------------------------------
    // The settings of the open match as its "match.ini" holds them.
    MatchSettings CurrentMatchSettings() const;
    // The open match as the award, tie, shoot-off and news work reads it.
    OpenMatch AwardSettings() const;
    void ClearAwardFlags();
    void PickBBWinners();
    void PickHSWinners();
    void PickFSWinners();
    void PickSBWinners();
    void PickFPWinners();
    void PickAPWinners();
    void PickNSWinners();
    // The pickers' rule operations on the form's state. PickEventChampion: SortQ open on the event's
    // award list, ScoreCards filtered to the same group. RankAndPickClass: ScoreCards filtered to the
    // class group; WhereText selects the class list, OrderClause picks the report-rank places.
    // PickClassPlaces: SortQ open on the class list, ScoreCards filtered to the same group. A list row's
    // card is looked up in the group; the changed cards are posted in one transaction and ScoreCards
    // keeps its filter.
    void PickEventChampion(const QString& Kind, const QString& Event);
    void RankAndPickClass(const QString& WhereText, const QString& OrderClause);
    void PickClassPlaces();
    // Tie marking (the work is in results/TieMarking).
    void MarkFPTies();
    void MarkBBTies();
    void MarkFSTies();
    void MarkHSTies();
    void MarkAPTies();
    void MarkSBTies();
    // Writes the NS names into their cards first, then marks the ties of N1 to N4.
    void MarkNSTies();
    // Deletes the shoot-off rows of table's view (filtered to one Kind and residency) of event below the
    // award cut of their class.
    void PruneToAwardPlaces(db::Table& table, const QString& event);
    // The frame of a result view (Show > Leaders, Tied Scores, the aggregate views, Find): under the busy
    // cursor mark() runs (it clears the award flags, and picks for Leaders), the match is closed and
    // reopened without its standings, the status line is written, work() makes the view's windows and
    // says whether it made one, the windows are arranged and the menus take the view's state with
    // viewItem checked (none when null). When work() fails the menus still take that state; with
    // menusBeforeWork they take it before the work instead. A reopen that fails leaves the no-match menus.
    void RunResultView(QObject* Sender, QAction* viewItem, const std::function<void()>& mark,
                       const std::function<bool()>& work, ResultViewSteps steps = {});
    void SetResultViewMenuState(QAction* viewItem);
    // BuildHighScoresTable; when it fails, the table's files are deleted and it is built once more,
    // the first failure unreported.
    void RebuildHighScoresTable();

    // --- Score cards (the work is in app/ScoreCardPosting) -----------------------------------------
    // Rebuilds the standings window of a card's Kind ("BB" to "AP").
    void RefreshCardWindow(const QString& kind);

    // --- Shoot-offs (the work is in shootoff/) -----------------------------------------------------
    void CalcEventHighScores();
    void CalcClassTopScores();
    void CalcAwardCutoffScores();
    // ClearAwardFlags, then the tie marker of every discipline of the match.
    void MarkTiedScores();

    // --- Aggregate views (the work is in results/AggregateViews) -----------------------------------
    // Rebuilds "IMAgg.DB" for the scope "BOTH", "IN" or "OUT"; IMAqry ends open.
    void BuildIronManAggregates(const QString& scope);

    // --- Match Reports: the Standings Report, the news and its class places (results/NewsPlaces,
    // results/MatchReportLists, results/IMRep) ------------------------------------------------------
    // Builds and previews the Standings Report (Sender emailReport1) or the news (TROVANews1).
    void InternationalMatchReport1Click(QObject* Sender = nullptr);
    // The write-up steps of the news: each marks its discipline's class places outside an International match.
    void BBMatchWriteup1Click(QObject* Sender = nullptr);
    void HalfScaleMatchWriteup1Click(QObject* Sender = nullptr);
    void SBMatchWriteup1Click(QObject* Sender = nullptr);
    void FieldPistolMatchWriteup1Click(QObject* Sender = nullptr);
    void APMatchWriteup1Click(QObject* Sender = nullptr);
    void MarkBBClassPlaces();
    void MarkHSClassPlaces();
    void MarkSBClassPlaces();
    void MarkFSClassPlaces();
    void MarkFPClassPlaces();
    void MarkAPClassPlaces();
    // The open match as the news class places see it.
    newsplaces::NewsMatch NewsSettings() const;
    // Match Recap (results/Recap): the 14 club settings it shows and changes.
    ClubDetails RecapClubDetails() const;
    void SetRecapClubDetails(const ClubDetails& details);

    // Default size of the window as designed, before it is maximized.
    static constexpr int DesignedClientWidth = 1024;
    static constexpr int DesignedClientHeight = 720;

protected:
    bool event(QEvent* event) override;
    // Closing the main window closes the report previews with it, so the program ends.
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (TMainForm::*)(QObject*);
    QMenu* addMenu(const char* name, const QString& caption);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, Handler handler);
    QAction* addActionItem(QMenu* menu, const char* name, QAction* action, const QString& caption = QString());
    QAction* makeAction(const char* name, const QString& caption, Handler handler);
    QToolButton* addToolButton(const char* name, const QString& hint, QAction* action, Handler handler);
    void bind(QAction* action, Handler handler);
    void runHandler(Handler handler, QObject* sender);
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void fillWindowList();
    void readStatusBarSettings();
    void readQuickPrintSettings();
    // Quick Print: the start of each command; a list whose failure ends the command.
    void QuickPrintBegin();
    bool writeOrFail(const QString& title, const QString& text, bool toFile, const QString& fileName = {});
    void readShowStateSetting();
    void tileSubWindows(bool horizontally);

    QList<QAction*> windowListActions_;

    // The refresh between workstations: a failure is shown once, then the idle refresh pauses until the
    // next timer pass, and no further box comes until a refresh succeeds.
    bool refreshFailing_ = false;
    bool refreshPaused_ = false;
    bool highScoresChanged_ = false; // another workstation committed to "HighScores.DB"
    void refreshFailed(const std::exception& error);
};

extern TMainForm* MainForm;
// Set when another workstation changed a table of the match; the idle handler rebuilds the windows.
extern bool RefreshPending;
// Registered on the match's tables by File > Open: another workstation changed one of them.
void TableChangedCallback();
