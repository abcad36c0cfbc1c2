/*
 * Builds the main MDI window in code, restores its saved settings and routes its commands. The
 * constructor makes the actions first, then the menus and tool bar that borrow them, then the
 * status bar, and FormCreate last, because it sets widgets made earlier. A click on a bound item,
 * button or action passes through runHandler, which runs a member function and then reapplies the
 * menu rules. Enabled state flows one way, from an action to the menu items and buttons tied to
 * it. Status widths and the Show State tick are kept in the registry, and unusable values fall
 * back to defaults.
 */
#include "app/Main.h"

#include "app/About.h"
#include "app/SBSetup.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/sys/Idle.h"
#include "platform/sys/Registry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MdiChild.h"
#include "platform/ui/StatusPanels.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

// The first window constructed claims this pointer, and its destructor clears it. A second window
// would leave it alone at both ends.
TMainForm* MainForm = nullptr;
bool RefreshPending = false;

namespace {

const QString statusBarKey = QStringLiteral("StatusBar");
const QString printKey = QStringLiteral("Print");

// The value names here must match the ones readStatusBarSettings asks for. If one is renamed on
// this side only, the reader finds it missing and drops all three widths for the defaults.
void writeStatusWidths(ui::RegistryKey& key, int width1, int width2, int width3)
{
    key.writeInteger(QStringLiteral("Width1"), width1);
    key.writeInteger(QStringLiteral("Width2"), width2);
    key.writeInteger(QStringLiteral("Width3"), width3);
}

// The short hint is the tool tip; the long hint (after "|", or the whole hint) goes to the status bar.
void setHint(QAction* action, const QString& hint)
{
    // indexOf gives -1 when there is no bar, and the whole hint then serves as both texts.
    // "New|Create a new Match" has its bar at 3, so the tool tip is "New" and the status tip is
    // "Create a new Match".
    const int bar = hint.indexOf(QLatin1Char('|'));
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

void setHint(QWidget* widget, const QString& hint)
{
    // Same split as for an action. Qt sends a widget's status tip as a StatusTip event when the
    // pointer enters it, and TMainForm::event picks that up and shows it in panel 0.
    const int bar = hint.indexOf(QLatin1Char('|'));
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// Windows side by side or one above the other, as the tile commands show them.
QIcon windowsIcon(int layout)
{
    // Layout 0 draws a cascade, 1 draws two windows one above the other, and any other number
    // draws two side by side. The transparent fill is needed because a new QPixmap starts with
    // undefined contents.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(30, 50, 110));
    painter.setBrush(QColor(220, 230, 250));
    if (layout == 0) {
        // The squares start at 3, 8 and 13, so the last one ends at 13 + 16 = 29 and stays within
        // the 32 pixels. The filled brush lets each one cover part of the one before.
        for (int i = 0; i < 3; ++i)
            painter.drawRect(3 + 5 * i, 3 + 5 * i, 16, 14);
    } else if (layout == 1) {
        painter.drawRect(3, 3, 25, 12);
        painter.drawRect(3, 17, 25, 12);
    } else {
        painter.drawRect(3, 3, 12, 25);
        painter.drawRect(17, 3, 12, 25);
    }
    return QIcon(pixmap);
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    // Assigning through a MatchSettings reference overwrites only that part of the window object.
    // It comes first so that the building steps and FormCreate below start from the settings of no
    // open match.
    static_cast<MatchSettings&>(*this) = MatchSettings::noMatch();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("TROVA Match Software"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);

    ClientArea = new QMdiArea(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setBackground(QApplication::palette().brush(QPalette::Dark));
    setCentralWidget(ClientArea);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The interval is in milliseconds, so the timer ticks every 20 seconds once it runs. It is
    // only set up here; SetNoMatchMenuState stops it again during FormCreate.
    Timer1->setInterval(20000);
    connect(Timer1, &QTimer::timeout, this, [this] { runHandler(&TMainForm::Timer1Timer, Timer1); });

    // The filter text is a run of caption and pattern pairs, separated by bars. This one offers
    // two choices, each matching a single file name instead of an extension.
    OpenDialog.filter = QStringLiteral("Score Cards|ScoreCard.db|Competitor|Shooters.db");
    OpenDialog1.filter = QStringLiteral("Quick Report Files|*.QRP");

    // The order matters. buildMenus and buildToolBar copy text, shortcuts and enabled state from
    // the actions, so those must exist and be complete by then.
    buildActions();
    buildMenus();
    buildToolBar();
    buildStatusBar();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    showsortq1 = addItem(PopupMenu1, "showsortq1", QStringLiteral("show sortq"), &TMainForm::showsortq1Click);
    // With this policy Qt emits customContextMenuRequested instead of letting QMainWindow show its
    // own menu for hiding tool bars. The position arrives in window coordinates, while popup
    // expects screen coordinates, hence mapToGlobal.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(mapToGlobal(pos)); });

    // The size has to be set before FormCreate, because SetDefaultStatusWidths works out the panel
    // widths from width().
    resize(DesignedClientWidth, DesignedClientHeight);
    if (!MainForm)
        MainForm = this;
    // The data module reads the open match from the window's own members (LoadMatchIni points a
    // module made later).
    if (DataModule1)
        DataModule1->setOpenMatch(this);
    // Runs last, since it unticks, greys and resizes widgets that the steps above create.
    FormCreate(this);
}

TMainForm::~TMainForm()
{
    // The idle handler set in FormCreate captures this window, so it is taken away before anything
    // is torn down. Left in place, it could call ApplicationIdle on a destroyed object.
    ui::setIdleHandler({}, {});
    if (MainForm == this)
        MainForm = nullptr;
    // The module is detached only if it still points at this window's own match members. A module
    // that has since been pointed at another match keeps it.
    if (DataModule1 && &DataModule1->openMatch() == static_cast<const OpenMatch*>(this))
        DataModule1->setOpenMatch(nullptr);
}

// --- Building the window ------------------------------------------------------------------------------

void TMainForm::runHandler(Handler handler, QObject* sender)
{
    // The handler runs inside RunCommand, and the rules are applied after it because a command may
    // have opened a match or switched items back on. The sender is handed on, so one handler can
    // tell which control started it.
    ui::RunCommand([&] { (this->*handler)(sender); });
    EnforceMenuRules();
}

void TMainForm::bind(QAction* action, Handler handler)
{
    // Qt flips a checkable action before it emits triggered. For an unticked item, checked arrives
    // as true, so setChecked(false) restores the old state and the handler sees the tick as it was
    // before the click. setChecked does not emit triggered, so this cannot loop.
    connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
        // A check mark changes only when the command sets it.
        if (action->isCheckable())
            action->setChecked(!checked);
        runHandler(handler, action);
    });
}

QAction* TMainForm::makeAction(const char* name, const QString& caption, Handler handler)
{
    // ActionList1 is the parent and therefore the owner, so it must exist before the first call.
    // With a null handler nothing is connected, and triggering the action does nothing.
    auto* action = new QAction(caption, ActionList1);
    action->setObjectName(QString::fromLatin1(name));
    if (handler)
        bind(action, handler);
    return action;
}

QMenu* TMainForm::addMenu(const char* name, const QString& caption)
{
    QMenu* menu = MainMenu1->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    // The menu's title entry is a QAction of its own, so it is named separately. Both objects
    // carry the same name, and a lookup by name has to give the type to tell them apart.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* TMainForm::addItem(QMenu* menu, const char* name, const QString& caption, Handler handler)
{
    // The menu owns the item it creates here, so the members that store the returned pointer must
    // not delete it.
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    bind(item, handler);
    return item;
}

// A menu item bound to an action: it shows the action's caption and shortcut, follows its enabled state
// and runs it.
QAction* TMainForm::addActionItem(QMenu* menu, const char* name, QAction* action, const QString& caption)
{
    // An empty caption means the action's own text is used. EnterScore1 passes one, so the menu
    // reads "New ScoreCard" although the action is called "NewScoreCard".
    QAction* item = menu->addAction(caption.isEmpty() ? action->text() : caption);
    item->setObjectName(QString::fromLatin1(name));
    // Qt fires a shortcut only for an action that some widget holds, and makeAction adds its
    // action to none. The copy on this menu item is what answers the key. It is taken once, so a
    // shortcut set on the action later would not reach the item.
    item->setShortcut(action->shortcut());
    item->setStatusTip(action->statusTip());
    item->setEnabled(action->isEnabled());
    // The changed signal covers any property of the action, but only the enabled state is passed
    // on. The link is one way, so code should enable or disable the action and not the item.
    connect(action, &QAction::changed, item, [item, action] { item->setEnabled(action->isEnabled()); });
    // The item is not bound to a handler itself. It triggers the action, whose own binding calls
    // runHandler, so the command runs once. A disabled action ignores trigger().
    connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    return item;
}

QToolButton* TMainForm::addToolButton(const char* name, const QString& hint, QAction* action, Handler handler)
{
    auto* button = new QToolButton(ToolBar2);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    setHint(button, hint);
    // A button works in one of two ways. With an action it follows that action's enabled state and
    // triggers it, the handler argument is ignored and the command's sender is the action. Without
    // one it calls the handler directly, with the button as sender.
    if (action) {
        button->setEnabled(action->isEnabled());
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        connect(button, &QToolButton::clicked, action, [action] { action->trigger(); });
    } else {
        connect(button, &QToolButton::clicked, this, [this, button, handler] { runHandler(handler, button); });
    }
    ToolBar2->addWidget(button);
    return button;
}

void TMainForm::buildActions()
{
    // A plain QObject that serves as parent for the actions. Being a child of the window, it takes
    // them along when the window is destroyed.
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    FileNew1 = makeAction("FileNew1", QStringLiteral("&New"), &TMainForm::FileNew1Execute);
    FileNew1->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    FileOpen1 = makeAction("FileOpen1", QStringLiteral("&Open"), &TMainForm::FileOpen1Execute);
    FileOpen1->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    FileExit1 = makeAction("FileExit1", QStringLiteral("E&xit"), &TMainForm::FileExit1Execute);
    HelpAbout1 = makeAction("HelpAbout1", QStringLiteral("&About..."), &TMainForm::HelpAbout1Execute);
    NewScoreCard1 = makeAction("NewScoreCard1", QStringLiteral("NewScoreCard"), &TMainForm::NewScoreCard1Execute);
    NewScoreCard1->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    WindowCascade1 = makeAction("WindowCascade1", QStringLiteral("&Cascade"), &TMainForm::WindowCascade1Execute);
    // The hint has no bar, so tool tip and status tip become the same text. buildToolBar reads
    // both back for the matching button.
    setHint(WindowCascade1, QStringLiteral("Cascade"));
    WindowTileHorizontal1 = makeAction("WindowTileHorizontal1", QStringLiteral("Tile &Horizontally"),
                                       &TMainForm::WindowTileHorizontal1Execute);
    setHint(WindowTileHorizontal1, QStringLiteral("Tile Horizontally"));
    WindowTileVertical1 = makeAction("WindowTileVertical1", QStringLiteral("Tile &Vertically"),
                                     &TMainForm::WindowTileVertical1Execute);
    setHint(WindowTileVertical1, QStringLiteral("Tile Vertically"));
    WindowMinimizeAll1 = makeAction("WindowMinimizeAll1", QStringLiteral("&Minimize All"),
                                    &TMainForm::WindowMinimizeAll1Execute);
    setHint(WindowMinimizeAll1, QStringLiteral("Minimize All"));
    WindowArrangeAll1 = makeAction("WindowArrangeAll1", QStringLiteral("&Arrange All"),
                                   &TMainForm::WindowArrangeAll1Execute);
    setHint(WindowArrangeAll1, QStringLiteral("Arrange All"));
    // Kept in the action list without a menu item, a button or a handler.
    EditCut1 = makeAction("EditCut1", QStringLiteral("Cu&t"), nullptr);
    EditCopy1 = makeAction("EditCopy1", QStringLiteral("&Copy"), nullptr);
    EditPaste1 = makeAction("EditPaste1", QStringLiteral("&Paste"), nullptr);
    FileClose1 = makeAction("FileClose1", QStringLiteral("&Close"), nullptr);
    FileSave1 = makeAction("FileSave1", QStringLiteral("&Save"), nullptr);
    FileSaveAs1 = makeAction("FileSaveAs1", QStringLiteral("Save &As..."), nullptr);
}

void TMainForm::buildMenus()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    File1 = addMenu("File1", QStringLiteral("&File"));
    FileNewItem = addActionItem(File1, "FileNewItem", FileNew1);
    FileOpenItem = addActionItem(File1, "FileOpenItem", FileOpen1);
    FileCloseItem = addItem(File1, "FileCloseItem", QStringLiteral("&Close"), &TMainForm::FileCloseItemClick);
    File1->addSeparator();
    SaveMatchtoFloppy1 = addItem(File1, "SaveMatchtoFloppy1", QStringLiteral("Save Match to Floppy"),
                                 &TMainForm::SaveMatchtoFloppy1Click);
    SaveMatchtoFloppy1->setEnabled(false);
    SaveASCIIScores1 = addItem(File1, "SaveASCIIScores1", QStringLiteral("Save ASCII Scores"),
                               &TMainForm::SaveASCIIScores1Click);
    SaveASCIIScores1->setEnabled(false);
    File1->addSeparator();
    ChangeNSNames1 = addItem(File1, "ChangeNSNames1", QStringLiteral("Change NS Names"),
                             &TMainForm::ChangeNSNames1Click);
    File1->addSeparator();
    HighLadyON1 = addItem(File1, "HighLadyON1", QStringLiteral("High Lady ON"), &TMainForm::HighLadyON1Click);
    HighLadyOFF1 = addItem(File1, "HighLadyOFF1", QStringLiteral("High Lady OFF"), &TMainForm::HighLadyOFF1Click);
    HighLadyGroup = new QActionGroup(this);
    HighLadyGroup->setObjectName(QStringLiteral("HighLadyGroup"));
    // With the optional policy, a click on the ticked item really unticks it, so bind receives
    // false and puts the tick back. Under the plain exclusive policy Qt would keep the tick but
    // report true, and bind would then clear it.
    HighLadyGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* item : {HighLadyON1, HighLadyOFF1}) {
        item->setCheckable(true);
        HighLadyGroup->addAction(item);
    }
    HighLadyOFF1->setChecked(true);
    File1->addSeparator();
    BackupMatches1 = addItem(File1, "BackupMatches1", QStringLiteral("Backup Matches"),
                             &TMainForm::BackupMatches1Click);
    RestoreMatches1 = addItem(File1, "RestoreMatches1", QStringLiteral("Restore Matches"),
                              &TMainForm::RestoreMatches1Click);
    File1->addSeparator();
    ImportShooterInfo1 = addItem(File1, "ImportShooterInfo1", QStringLiteral("Import Shooter Info"),
                                 &TMainForm::ImportShooterInfo1Click);
    ExportShooterInfo1 = addItem(File1, "ExportShooterInfo1", QStringLiteral("Export Shooter Info"),
                                 &TMainForm::ExportShooterInfo1Click);
    File1->addSeparator();
    FileExitItem = addActionItem(File1, "FileExitItem", FileExit1);

    Registration1 = addMenu("Registration1", QStringLiteral("Registration"));
    PreRegister1 = addItem(Registration1, "PreRegister1", QStringLiteral("Pre-Register"),
                           &TMainForm::PreRegister1Click);
    Registration1->addSeparator();
    Setup1 = addItem(Registration1, "Setup1", QStringLiteral("Setup"), &TMainForm::Setup1Click);
    Registration1->addSeparator();
    PrintScoreCardLabels2 = addItem(Registration1, "PrintScoreCardLabels2", QStringLiteral("Print Score Card Labels"),
                                    &TMainForm::PrintScoreCardLabels2Click);
    PrintConfirmationLetters1 = addItem(Registration1, "PrintConfirmationLetters1",
                                        QStringLiteral("Print Confirmation Letters"),
                                        &TMainForm::PrintConfirmationLetters1Click);
    PrintRegistrationSummary1 = addItem(Registration1, "PrintRegistrationSummary1",
                                        QStringLiteral("Print Registration Summary"),
                                        &TMainForm::PrintRegistrationSummary1Click);

    Score1 = addMenu("Score1", QStringLiteral("Score"));
    EnterScore1 = addActionItem(Score1, "EnterScore1", NewScoreCard1, QStringLiteral("New ScoreCard"));
    // The separator is created and hidden at once, so the new and edit items appear with no line
    // between them.
    Score1->addSeparator()->setVisible(false);
    EditScoreCard1 = addItem(Score1, "EditScoreCard1", QStringLiteral("Edit ScoreCard"),
                             &TMainForm::EditScoreCard1Click);
    Score1->addSeparator();
    DeleteScoreCard1 = addItem(Score1, "DeleteScoreCard1", QStringLiteral("Delete ScoreCard"),
                               &TMainForm::DeleteScoreCard1Click);
    Score1->addSeparator();
    BuildSOffTableALL1 = addItem(Score1, "BuildSOffTableALL1", QStringLiteral("Build S Off Table"),
                                 &TMainForm::BuildSOffTableALL1Click);
    EnterShootoff1 = addItem(Score1, "EnterShootoff1", QStringLiteral("Enter Shootoff Score"),
                             &TMainForm::EnterShootoff1Click);
    Score1->addSeparator();
    ExportScorecarddb1 = addItem(Score1, "ExportScorecarddb1", QStringLiteral("Export Scorecard db"),
                                 &TMainForm::ExportScorecarddb1Click);
    ImportScorecarddb1 = addItem(Score1, "ImportScorecarddb1", QStringLiteral("Import Scorecard db"),
                                 &TMainForm::ImportScorecarddb1Click);
    Score1->addSeparator();
    ResetMatchResults1 = addItem(Score1, "ResetMatchResults1", QStringLiteral("Reset Match Results"),
                                 &TMainForm::ResetMatchResults1Click);

    Show1 = addMenu("Show1", QStringLiteral("Show"));
    Standings1 = addItem(Show1, "Standings1", QStringLiteral("Standings"), &TMainForm::Standings1Click);
    Leaders1 = addItem(Show1, "Leaders1", QStringLiteral("Leaders"), &TMainForm::Leaders1Click);
    Aggregate1 = addItem(Show1, "Aggregate1", QStringLiteral("Aggregate"), &TMainForm::Aggregate1Click);
    ShootOffs5 = addItem(Show1, "ShootOffs5", QStringLiteral("Tied Scores"), &TMainForm::ShootOffs5Click);
    ClassChanges1 = addItem(Show1, "ClassChanges1", QStringLiteral("Class Changes"), &TMainForm::ClassChanges1Click);
    CastBullets1 = addItem(Show1, "CastBullets1", QStringLiteral("Cast Bullets"), &TMainForm::CastBullets1Click);
    for (QAction* item : {Standings1, Leaders1, Aggregate1, ShootOffs5, ClassChanges1, CastBullets1})
        item->setCheckable(true);
    Show1->addSeparator();
    ShooterInfo1 = addItem(Show1, "ShooterInfo1", QStringLiteral("Shooter Info"), &TMainForm::ShooterInfo1Click);

    Floppy1 = addMenu("Floppy1", QStringLiteral("Floppy"));
    Standings4 = addItem(Floppy1, "Standings4", QStringLiteral("Standings"), &TMainForm::Standings4Click);
    Leaders4 = addItem(Floppy1, "Leaders4", QStringLiteral("Leaders"), &TMainForm::Leaders4Click);
    Aggregate4 = addItem(Floppy1, "Aggregate4", QStringLiteral("Aggregate"), &TMainForm::Aggregate4Click);

    QuickPrint1 = addMenu("QuickPrint1", QStringLiteral("Quick Print"));
    Standings3 = addItem(QuickPrint1, "Standings3", QStringLiteral("Standings"), &TMainForm::Standings3Click);
    Leaders3 = addItem(QuickPrint1, "Leaders3", QStringLiteral("Leaders"), &TMainForm::Leaders3Click);
    Aggregate3 = addItem(QuickPrint1, "Aggregate3", QStringLiteral("Aggregate"), &TMainForm::Aggregate3Click);
    ShootOffscrossClass1 = addItem(QuickPrint1, "ShootOffscrossClass1", QStringLiteral("Tied Scores"),
                                   &TMainForm::ShootOffscrossClass1Click);
    ClassChanges3 = addItem(QuickPrint1, "ClassChanges3", QStringLiteral("Class Changes"),
                            &TMainForm::ClassChanges3Click);
    CastBullets3 = addItem(QuickPrint1, "CastBullets3", QStringLiteral("Cast Bullets"), &TMainForm::CastBullets3Click);
    QuickPrint1->addSeparator();
    LandscapeMode1 = addItem(QuickPrint1, "LandscapeMode1", QStringLiteral("Landscape Mode"),
                             &TMainForm::LandscapeMode1Click);
    LandscapeMode1->setCheckable(true);
    // Only a starting value. readQuickPrintSettings sets the tick again from QPOrient when
    // FormCreate runs.
    LandscapeMode1->setChecked(true);
    Setup2 = addItem(QuickPrint1, "Setup2", QStringLiteral("Setup"), &TMainForm::Setup2Click);

    Print1 = addMenu("Print1", QStringLiteral("Print"));
    Standings2 = addItem(Print1, "Standings2", QStringLiteral("Standings"), &TMainForm::Standings2Click);
    Leaders2 = addItem(Print1, "Leaders2", QStringLiteral("Leaders"), &TMainForm::Leaders2Click);
    Aggregate2 = addItem(Print1, "Aggregate2", QStringLiteral("Aggregate"), &TMainForm::Aggregate2Click);
    ShootOffsALL1 = addItem(Print1, "ShootOffsALL1", QStringLiteral("Tied Scores"), &TMainForm::ShootOffsALL1Click);
    ClassChanges2 = addItem(Print1, "ClassChanges2", QStringLiteral("Class Changes"), &TMainForm::ClassChanges2Click);
    CastBullets2 = addItem(Print1, "CastBullets2", QStringLiteral("Cast Bullets"), &TMainForm::CastBullets2Click);
    Print1->addSeparator();
    ShowState1 = addItem(Print1, "ShowState1", QStringLiteral("Show State"), &TMainForm::ShowState1Click);
    ShowState1->setCheckable(true);

    Window1 = addMenu("Window1", QStringLiteral("&Window"));
    WindowCascadeItem = addActionItem(Window1, "WindowCascadeItem", WindowCascade1);
    WindowTileItem = addActionItem(Window1, "WindowTileItem", WindowTileHorizontal1);
    WindowTileItem2 = addActionItem(Window1, "WindowTileItem2", WindowTileVertical1);
    WindowMinimizeItem = addActionItem(Window1, "WindowMinimizeItem", WindowMinimizeAll1);
    WindowArrangeItem = addActionItem(Window1, "WindowArrangeItem", WindowArrangeAll1);
    // The window entries are rebuilt each time the menu is about to open, so titles, numbers and
    // the tick match the windows present at that moment.
    connect(Window1, &QMenu::aboutToShow, this, &TMainForm::fillWindowList);

    MatchReports1 = addMenu("MatchReports1", QStringLiteral("Match Reports"));
    MatchRecap1 = addItem(MatchReports1, "MatchRecap1", QStringLiteral("Match Recap"), &TMainForm::MatchRecap1Click);
    MatchReports1->addSeparator();
    emailReport1 = addItem(MatchReports1, "emailReport1", QStringLiteral("Standings Report"),
                           &TMainForm::emailReport1Click);
    TROVANews1 = addItem(MatchReports1, "TROVANews1", QStringLiteral("TROVA News"), &TMainForm::TROVANews1Click);
    MatchReports1->addSeparator();
    OpenQRPfile1 = addItem(MatchReports1, "OpenQRPfile1", QStringLiteral("Open QRP file"),
                           &TMainForm::OpenQRPfile1Click);

    MailingList2 = addMenu("MailingList2", QStringLiteral("Mailing List"));
    MailingList1 = addItem(MailingList2, "MailingList1", QStringLiteral("Print Mailing List"),
                           &TMainForm::MailingList1Click);
    setHint(MailingList1, QStringLiteral("Prints Addresses on AVERY 5160 form."));
    CurrentMatch1 = addItem(MailingList2, "CurrentMatch1", QStringLiteral("Current Match"),
                            &TMainForm::CurrentMatch1Click);
    MailingList2->addSeparator();
    CreateList1 = addItem(MailingList2, "CreateList1", QStringLiteral("Create List"), &TMainForm::CreateList1Click);
    Review1 = addItem(MailingList2, "Review1", QStringLiteral("Review List"), &TMainForm::Review1Click);

    PrintableForms1 = addMenu("PrintableForms1", QStringLiteral("Printable Forms"));
    // This menu is driven by the PrintableForms table. Each entry holds a pointer to the member
    // that stores the new item, along with its name, caption and handler, so another form needs a
    // table entry and no change in this loop.
    for (const PrintableForm& form : PrintableForms()) {
        this->*form.member = addItem(PrintableForms1, form.name, QString::fromLatin1(form.caption), form.handler);
        if (form.separatorAfter)
            PrintableForms1->addSeparator();
    }

    Find1 = addMenu("Find1", QStringLiteral("Find"));
    Competitor1 = addItem(Find1, "Competitor1", QStringLiteral("Competitor"), &TMainForm::Competitor1Click);
    Find1->addSeparator();
    SRCompetitors1 = addItem(Find1, "SRCompetitors1", QStringLiteral("SR Competitors"),
                             &TMainForm::SRCompetitors1Click);
    JRCompetitors1 = addItem(Find1, "JRCompetitors1", QStringLiteral("JR Competitors"),
                             &TMainForm::JRCompetitors1Click);
    LadyCompetitors1 = addItem(Find1, "LadyCompetitors1", QStringLiteral("Lady Competitors"),
                               &TMainForm::LadyCompetitors1Click);

    Help1 = addMenu("Help1", QStringLiteral("&Help"));
    HelpAboutItem = addActionItem(Help1, "HelpAboutItem", HelpAbout1);
    QuickStartGuide1 = addItem(Help1, "QuickStartGuide1", QStringLiteral("Quick Start Guide"),
                               &TMainForm::QuickStartGuide1Click);
    Help1->addSeparator();
    WebPage1 = addItem(Help1, "WebPage1", QStringLiteral("Tavrel Software Web Page"), &TMainForm::WebPage1Click);
    TROVAWebPage1 = addItem(Help1, "TROVAWebPage1", QStringLiteral("TROVA Web Page"), &TMainForm::TROVAWebPage1Click);
    Help1->addSeparator();
    Manual1 = addItem(Help1, "Manual1", QStringLiteral("Manual"), &TMainForm::Manual1Click);
    setHint(Manual1, QStringLiteral("Open the manual."));
}

void TMainForm::buildToolBar()
{
    ToolBar2 = addToolBar(QStringLiteral("ToolBar2"));
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    ToolBar2->setIconSize(QSize(24, 24));
    QStyle* s = style();
    ToolButton9 = addToolButton("ToolButton9", QStringLiteral("New|Create a new Match"), FileNew1, nullptr);
    ToolButton9->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    ToolButton1 = addToolButton("ToolButton1", QStringLiteral("Open|Open a Match"), FileOpen1, nullptr);
    ToolButton1->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    ToolBar2->addSeparator();
    // Joins the action's two texts back into one hint, which addToolButton splits again: "Cascade"
    // and "Cascade" become "Cascade|Cascade". This relies on buildActions having set the hints
    // first.
    ToolButton8 = addToolButton("ToolButton8", WindowCascade1->toolTip() + QLatin1Char('|') + WindowCascade1->statusTip(),
                                WindowCascade1, nullptr);
    ToolButton8->setIcon(windowsIcon(0));
    ToolButton10 = addToolButton("ToolButton10",
                                 WindowTileHorizontal1->toolTip() + QLatin1Char('|') + WindowTileHorizontal1->statusTip(),
                                 WindowTileHorizontal1, nullptr);
    ToolButton10->setIcon(windowsIcon(1));
    ToolButton11 = addToolButton("ToolButton11",
                                 WindowTileVertical1->toolTip() + QLatin1Char('|') + WindowTileVertical1->statusTip(),
                                 WindowTileVertical1, nullptr);
    ToolButton11->setIcon(windowsIcon(2));
    ToolBar2->addSeparator();
    ToolButton4 = addToolButton("ToolButton4", QStringLiteral("Show 60/40 Conversion Chart."), nullptr,
                                &TMainForm::ToolButton4Click);
    ToolButton4->setIcon(ui::letterIcon(QStringLiteral("60/40"), QColor(40, 110, 60)));
    ToolButton6 = addToolButton("ToolButton6", QStringLiteral("Show Shooter Data."), nullptr,
                                &TMainForm::ToolButton6Click);
    ToolButton6->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    ToolButton12 = addToolButton("ToolButton12", QStringLiteral("Show Classification Chart"), nullptr,
                                 &TMainForm::ToolButton12Click);
    ToolButton12->setIcon(ui::letterIcon(QStringLiteral("CL"), QColor(30, 60, 130)));
    ToolBar2->addSeparator();
    ToolButton33 = addToolButton("ToolButton33", QStringLiteral("Open the Manual."), nullptr,
                                 &TMainForm::ToolButton33Click);
    ToolButton33->setIcon(s->standardIcon(QStyle::SP_DialogHelpButton));
}

void TMainForm::buildStatusBar()
{
    StatusBar = new ui::StatusPanels(3, this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setHint(static_cast<QWidget*>(StatusBar), QStringLiteral("Click here to change the width settings."));
    for (int i = 0; i < 3; ++i)
        StatusBar->panel(i)->setToolTip(StatusBar->toolTip());
    setStatusBar(StatusBar);
    // A click on the bar opens the width dialog through runHandler, in the same way as a menu
    // command.
    connect(StatusBar, &ui::StatusPanels::clicked, this, [this] { runHandler(&TMainForm::StatusBarClick, StatusBar); });
}

bool TMainForm::event(QEvent* event)
{
    // Hints go to panel 0; the other panels keep the match status and folder.
    if (event->type() == QEvent::StatusTip) {
        // An empty tip comes when the pointer leaves the item that showed it, and passing it on
        // clears panel 0.
        ShowHintInStatusBar(static_cast<QStatusTipEvent*>(event)->tip());
        // The event must stop here. QMainWindow would answer it with showMessage on the status
        // bar, and Qt hides the bar's ordinary widgets while such a message shows.
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The base class decides first. The previews are closed only if the event is still accepted
    // afterwards, so a refused close leaves them open.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        TQRmyPreviewInterface::CloseAll();
}

// --- Start-up ---------------------------------------------------------------------------------------

void TMainForm::FormCreate(QObject*)
{
    FloppyMode = false;
    // The three settings readers come before SetNoMatchMenuState and can run in any order among
    // themselves, since each touches its own widgets and values.
    readStatusBarSettings();
    readQuickPrintSettings();
    readShowStateSetting();
    SetNoMatchMenuState();
    HasNSCards = false;
    DataFolder.clear();
    ShootersFolder.clear();
    SaveASCIIMode = false;
    RefreshPending = false;
    // The handler captures this window and stays registered until the destructor replaces it with
    // an empty one.
    ui::setIdleHandler([this] { ApplicationIdle(); }, ui::ShowException);
    // Every preview the report engine opens from now on is the program's own preview window.
    TQRmyPreviewInterface::Register();
    // The size comes from sizeof, which covers a whole table only while these members are real
    // arrays of plain values. Turning one into a pointer or a container would make these lines
    // clear the wrong bytes.
    std::memset(EventHighScores, 0, sizeof EventHighScores);
    std::memset(AwardCutoffScores, 0, sizeof AwardCutoffScores);
    std::memset(ClassTopScores, 0, sizeof ClassTopScores);
}

void TMainForm::SetDefaultStatusWidths()
{
    const int w = width();
    // Half the window goes to panel 0, half of that to panel 1 and the remainder to panel 2, so
    // rounding is not lost. A width of 1001 gives 500, 250 and 251.
    StatusBar->setPanelWidth(0, w / 2);
    StatusBar->setPanelWidth(1, StatusBar->panelWidth(0) / 2);
    StatusBar->setPanelWidth(2, w - StatusBar->panelWidth(0) - StatusBar->panelWidth(1));
    // The members are read back from the panels, so they hold the widths in effect. Callers that
    // save the defaults write these three members straight afterwards.
    Width1 = StatusBar->panelWidth(0);
    Width2 = StatusBar->panelWidth(1);
    Width3 = StatusBar->panelWidth(2);
}

void TMainForm::readStatusBarSettings()
{
    // There are three outcomes. Without a stored key the defaults are used and saved; if the key
    // exists but does not open, the defaults are used and nothing is written; otherwise the stored
    // widths are checked and applied.
    if (!ui::RegistryKey::exists(statusBarKey)) {
        SetDefaultStatusWidths();
        ui::RegistryKey key(statusBarKey);
        writeStatusWidths(key, Width1, Width2, Width3);
        return;
    }
    ui::RegistryKey key(statusBarKey);
    if (!key.isOpen()) {
        SetDefaultStatusWidths();
        return;
    }
    const auto w1 = key.readInteger(QStringLiteral("Width1"));
    const auto w2 = key.readInteger(QStringLiteral("Width2"));
    const auto w3 = key.readInteger(QStringLiteral("Width3"));
    // One missing or negative number rejects the whole set, because the widths belong together:
    // 500, 250 and -1 lead to three defaults, not one. Zero is accepted.
    if (!w1 || !w2 || !w3 || *w1 < 0 || *w2 < 0 || *w3 < 0) {
        // A damaged value: the defaults are used and written back.
        SetDefaultStatusWidths();
        writeStatusWidths(key, Width1, Width2, Width3);
        return;
    }
    Width1 = *w1;
    Width2 = *w2;
    Width3 = *w3;
    StatusBar->setPanelWidth(0, Width1);
    StatusBar->setPanelWidth(1, Width2);
    StatusBar->setPanelWidth(2, Width3);
}

void TMainForm::readQuickPrintSettings()
{
    QuickPrintSettings::read();
    // The tick shows whether QPOrient is 1; any other value leaves it clear. The settings must be
    // read first, or the tick would show the old value.
    LandscapeMode1->setChecked(QPOrient == 1);
}

void TMainForm::readShowStateSetting()
{
    if (!ui::RegistryKey::exists(printKey)) {
        ShowState1->setChecked(false);
        ui::RegistryKey key(printKey);
        key.writeBool(QStringLiteral("ShowState"), false);
        return;
    }
    ui::RegistryKey key(printKey);
    if (!key.isOpen()) {
        ShowState1->setChecked(false);
        return;
    }
    // A key without a readable ShowState value counts as off.
    ShowState1->setChecked(key.readBool(QStringLiteral("ShowState")).value_or(false));
}

void TMainForm::SetNoMatchMenuState()
{
    // Disabling a menu greys its title, and Qt then also ignores the shortcuts of its items. With
    // Score1 off, Ctrl+S does not start a new score card.
    for (QMenu* menu : {Score1, Show1, Print1, QuickPrint1, Find1, Floppy1, Registration1})
        menu->setEnabled(false);
    // These four sit in menus that stay open to the user without a match, so they are greyed one
    // by one. Open QRP file and the mailing list commands beside them remain usable.
    for (QAction* item : {MatchRecap1, emailReport1, TROVANews1, CurrentMatch1})
        item->setEnabled(false);
    MatchReports1->setEnabled(true);
    ToolButton6->setEnabled(true);
    // Enabling the two actions is enough. Their File menu items and tool buttons follow through
    // the changed signal.
    FileNew1->setEnabled(true);
    FileOpen1->setEnabled(true);
    BackupMatches1->setEnabled(true);
    RestoreMatches1->setEnabled(true);
    Standings1->setChecked(false);
    Leaders1->setChecked(false);
    Timer1->stop();
    // Must come after the lines that enable backup and restore. If the database is still connected
    // at this point, both are greyed again.
    EnforceMenuRules();
}

bool TMainForm::MatchIsOpen() const
{
    // The tests run from left to right, so a data module or database that does not exist yet
    // simply counts as no open match. That matters during construction, when FormCreate already
    // asks.
    return DataModule1 && DataModule1->Database2 && DataModule1->Database2->connected();
}

void TMainForm::EnforceMenuRules()
{
    // A restore must never write over the files of the open match.
    if (MatchIsOpen()) {
        BackupMatches1->setEnabled(false);
        RestoreMatches1->setEnabled(false);
    }
}

void TMainForm::ShowHintInStatusBar(const QString& hint)
{
    StatusBar->setPanelText(0, hint);
}

// --- Status bar, settings, About, Exit --------------------------------------------------------------

void TMainForm::StatusBarClick(QObject*)
{
    TSBSetup* dialog = SBSetupDialog(this);
    // The edits start from the widths the panels have now, not from Width1 to Width3.
    for (int i = 0; i < 3; ++i)
        dialog->WidthEdit(i)->setText(QString::number(StatusBar->panelWidth(i)));
    const int result = ui::ShowModal(*dialog);
    if (result == ui::mrOk) {
        // All three texts are parsed before any panel changes, so one bad entry leaves the bar and
        // the registry as they were. An empty text, "12.5" and "-3" are refused, while "0" passes.
        int widths[3];
        for (int i = 0; i < 3; ++i) {
            const QString text = dialog->WidthEdit(i)->text().trimmed();
            bool ok = false;
            widths[i] = text.toInt(&ok);
            if (!ok || widths[i] < 0) {
                ui::MessageDlg(QStringLiteral("'%1' is not a valid width. Please type a whole number of pixels.")
                                   .arg(dialog->WidthEdit(i)->text()),
                               ui::mtWarning, ui::mbOK);
                return;
            }
        }
        for (int i = 0; i < 3; ++i)
            StatusBar->setPanelWidth(i, widths[i]);
        ui::RegistryKey key(statusBarKey);
        // If the key does not open, the new widths still apply to the bar but are not stored for
        // the next start.
        if (key.isOpen()) {
            writeStatusWidths(key, widths[0], widths[1], widths[2]);
        }
    } else if (result == ui::mrYes) {
        SetDefaultStatusWidths();
        ui::RegistryKey key(statusBarKey);
        writeStatusWidths(key, Width1, Width2, Width3);
    }
}

void TMainForm::HighLadyON1Click(QObject*)
{
    HighScoreAwards = true;
    // The handler has to set the tick itself: the group cleared OFF when ON was clicked, and bind
    // then took the new tick off ON. Flag and ticks are both in place before SaveMatchIni runs.
    HighLadyON1->setChecked(true);
    HighLadyOFF1->setChecked(false);
    SaveMatchIni();
}

void TMainForm::HighLadyOFF1Click(QObject*)
{
    HighScoreAwards = false;
    HighLadyOFF1->setChecked(true);
    HighLadyON1->setChecked(false);
    SaveMatchIni();
}

void TMainForm::HelpAbout1Execute(QObject*)
{
    ui::ShowModal(*AboutBoxDialog(this));
}

void TMainForm::FileExit1Execute(QObject*)
{
    // Goes through closeEvent like the window's own close button, so the previews are closed on
    // this path too.
    close();
}

void TMainForm::showsortq1Click(QObject*) {}

// --- The standard window commands -------------------------------------------------------------------

void TMainForm::WindowCascade1Execute(QObject*)
{
    ui::cascadeWindows(ClientArea);
}

void TMainForm::tileSubWindows(bool horizontally)
{
    ui::tileWindows(ClientArea, horizontally);
}

void TMainForm::WindowTileHorizontal1Execute(QObject*)
{
    tileSubWindows(true);
}

void TMainForm::WindowTileVertical1Execute(QObject*)
{
    tileSubWindows(false);
}

void TMainForm::WindowMinimizeAll1Execute(QObject*)
{
    for (QMdiSubWindow* window : ClientArea->subWindowList())
        window->showMinimized();
    // Minimizing alone does not line the windows up, so they are arranged once all of them are
    // small.
    WindowArrangeAll1Execute();
}

void TMainForm::WindowArrangeAll1Execute(QObject*)
{
    // The minimized windows line up along the bottom of the frame.
    const QRect area = ClientArea->viewport()->rect();
    int left = 0;
    // QRect::bottom() is the last row inside the area, hence the + 1 to get its lower edge.
    // Windows are placed from left to right, upwards from this edge.
    int bottom = area.bottom() + 1;
    for (QMdiSubWindow* window : ClientArea->subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // Starts a new row above when the window would stick out on the right. In an area 500 wide
        // and 400 high, windows of 200 by 30 go to (0, 370) and (200, 370); the third would end at
        // 600, so it goes to (0, 340). The test for left > 0 keeps a window wider than the area
        // from skipping a row.
        if (left > 0 && left + size.width() > area.width()) {
            left = 0;
            bottom -= size.height();
        }
        window->move(left, bottom - size.height());
        left += size.width();
    }
}

void TMainForm::fillWindowList()
{
    for (QAction* action : windowListActions_) {
        // removeAction only takes the entry out of the menu, so each one is also deleted here. The
        // separator is in the list too and goes the same way.
        Window1->removeAction(action);
        action->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = ClientArea->subWindowList();
    // Without windows the menu ends at its fixed items, with no separator left hanging below them.
    if (windows.isEmpty())
        return;
    windowListActions_ << Window1->addSeparator();
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        // The number is filled in before the title, so a percent sign and digit in a title are not
        // taken for a placeholder. The ampersand makes the first digit the access key, so the
        // tenth entry shares "1" with the first.
        QAction* action = Window1->addAction(QStringLiteral("&%1 %2").arg(number++).arg(window->windowTitle()));
        action->setCheckable(true);
        action->setChecked(window == ClientArea->activeSubWindow());
        // The entry holds a plain pointer to its window, so it depends on the list being rebuilt
        // at each opening of the menu.
        connect(action, &QAction::triggered, this, [this, window] {
            // Activating a minimized window would leave it minimized, so it is restored first.
            // Other windows keep their size, including a maximized one.
            if (window->isMinimized())
                window->showNormal();
            ClientArea->setActiveSubWindow(window);
        });
        windowListActions_ << action;
    }
}
