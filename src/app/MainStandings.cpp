// The standings windows of the main window: the run-time SQL of the event lists, the windows of the
// match's disciplines, their rebuilds, the status line, the window arrangement, Show > Standings,
// File > Change NS Names, and the refresh that carries other workstations' changes into the windows.
#include "app/Main.h"
#include "app/work/MatchOpening.h"

#include "app/APForm.h"
#include "app/BBForm.h"
#include "app/FPForm.h"
#include "app/NSChange.h"
#include "app/NSForm.h"
#include "app/SBForm1.h"
#include "app/SBForm2.h"
#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MdiChild.h"
#include "platform/ui/StatusPanels.h"
#include "results/windows/HighScoreForm.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// The windows of the list families.
enum class MatchWindowKind { BB, SB, FP, AP, NS };

// One event list: the query, its out-of-state twin and the condition of its SQL.
struct EventList {
    const char* query;
    const char* twin;
    const char* kind;
    const char* event; // nullptr: the condition is written out in condition
    const char* condition = nullptr;
};

// In the order OpenMatchViews sets and opens them.
const EventList apLists[] = {{"APP", "APPO", "AP", "P"},       {"APR", "APRO", "AP", "R"},
                             {"APU", "APUO", "AP", "U"},       {"APS", "APSO", "AP", "S"},
                             {"APUS", "APUSO", "AP", "US"},    {"APUSIS", "APUSISo", "AP", "USIS"},
                             {"APUAS", "APUASO", "AP", "UAS"}};
const EventList fpLists[] = {{"FPP", "FPPO", "FP", "P"}, {"FPAS", "FPASO", "FP", "PAS"}};
const EventList sbCombinedLists[] = {{"SBP", "SBPO", "SB", "P"},          {"SBU", "SBUO", "SB", "U"},
                                     {"SBR", "SBRO", "SB", "R"},          {"SBS", "SBSO", "SB", "S"},
                                     {"SBUS", "SBUSO", "SB", "US"},       {"SBUAS", "SBUASO", "SB", "UAS"},
                                     {"SBUFS", "SBUFSO", "FS", "UFS"},    {"SBUFSAS", "SBUFSASo", "FS", "UASFS"}};
const EventList sbSplitLists[] = {{"SBPA", "SBPAO", "SB", "PA"},  {"SBPS", "SBPSO", "SB", "PSS"},
                                  {"SBU", "SBUO", "SB", "U"},     {"SBR", "SBRO", "SB", "R"},
                                  {"SBS", "SBSO", "SB", "S"},     {"SBUS", "SBUSO", "SB", "US"},
                                  {"SBUAS", "SBUASO", "SB", "UAS"}, {"SBUFS", "SBUFSO", "FS", "UFS"}};
const EventList bbLists[] = {
    {"BBP", "BBPO", "BB", "P"},       {"BBU", "BBUO", "BB", "U"},     {"BBR", "BBRO", "BB", "R"},
    {"BBS", "BBSO", "BB", "S"},       {"BBUS", "BBUSO", "BB", "US"},  {"BBUAS", "BBUASO", "BB", "UAS"},
    {"BBUHS", "BBUHSO", "HS", "UHS"},
    {"BBUHSAS", "BBUHSASO", "HS", nullptr, "((Event = 'UHSAS') OR (Event = 'UASHS')) and (Kind = 'HS')"}};

// The queries each family closes and opens, with their twins.
struct Family {
    QList<QPair<QString, QString>> queries; // query, twin (empty for none)
    MatchWindowKind window;
};

const Family& family(const char* name)
{
    static const QHash<QString, Family> families = [] {
        QHash<QString, Family> f;
        f["BB"] = {{{"BBP", "BBPO"}, {"BBU", "BBUO"}, {"BBR", "BBRO"}, {"BBS", "BBSO"}, {"BBUS", "BBUSO"},
                    {"BBUAS", "BBUASO"}},
                   MatchWindowKind::BB};
        f["HS"] = {{{"BBUHS", "BBUHSO"}, {"BBUHSAS", "BBUHSASO"}}, MatchWindowKind::BB};
        f["SB"] = {{{"SBP", "SBPO"}, {"SBPA", "SBPAO"}, {"SBPS", "SBPSO"}, {"SBU", "SBUO"}, {"SBR", "SBRO"},
                    {"SBS", "SBSO"}, {"SBUS", "SBUSO"}, {"SBUAS", "SBUASO"}, {"SBUFS", "SBUFSO"},
                    {"SBUFSAS", "SBUFSASo"}},
                   MatchWindowKind::SB};
        f["FS"] = {{{"SBUFS", "SBUFSO"}, {"SBUFSAS", "SBUFSASo"}}, MatchWindowKind::SB};
        f["FP"] = {{{"FPP", "FPPO"}, {"FPAS", "FPASO"}}, MatchWindowKind::FP};
        f["AP"] = {{{"APP", "APPO"}, {"APR", "APRO"}, {"APU", "APUO"}, {"APS", "APSO"}, {"APUS", "APUSO"},
                    {"APUAS", "APUASO"}, {"APUSIS", "APUSISo"}},
                   MatchWindowKind::AP};
        f["NS"] = {{{"NS1", ""}, {"NS2", ""}, {"NS3", ""}, {"NS4", ""}}, MatchWindowKind::NS};
        return f;
    }();
    return *families.find(QString::fromLatin1(name));
}

db::Query* query(const QString& name)
{
    db::Query* q = DataModule1->query(name);
    if (!q)
        throw db::Error(QStringLiteral("The data module has no query %1.").arg(name));
    return q;
}

void setSqlAndOpen(db::Query* q, const QString& sql)
{
    q->close();
    q->setSql(sql);
    q->open();
}

bool isWindowOf(QWidget* form, MatchWindowKind kind)
{
    switch (kind) {
    case MatchWindowKind::BB: return qobject_cast<TBBMatch*>(form);
    case MatchWindowKind::SB: return qobject_cast<TSBMatch1*>(form) || qobject_cast<TSBMatch2*>(form);
    case MatchWindowKind::FP: return qobject_cast<TFPMatch*>(form);
    case MatchWindowKind::AP: return qobject_cast<TAPMatch*>(form);
    case MatchWindowKind::NS: return qobject_cast<TNSMatch*>(form);
    }
    return false;
}

// Where a rebuilt window stood, so that the new one stands there too: its place, its tab and the
// record each of its lists was on.
struct WindowPlace {
    QRect geometry;
    Qt::WindowStates state;
    int tab = -1;
    struct Cursor {
        QPointer<db::DataSet> dataSet;
        db::Bookmark bookmark;
        int recNo = 0;
    };
    QList<Cursor> cursors;
};

WindowPlace placeOf(QMdiSubWindow* child)
{
    WindowPlace place;
    place.geometry = child->geometry();
    place.state = child->windowState();
    if (auto* form = qobject_cast<TMatchWindow*>(child->widget())) {
        place.tab = form->PageControl1->currentIndex();
        for (ui::DataGrid* grid : form->grids())
            if (db::DataSet* set = grid->dataSet(); set && set->active())
                place.cursors.append({set, set->bookmark(), set->recNo()});
    }
    return place;
}

// Back to the record it was on, or when another workstation deleted it to the one that took its place.
void restoreCursors(const WindowPlace& place)
{
    for (const WindowPlace::Cursor& c : place.cursors) {
        if (!c.dataSet || !c.dataSet->active() || c.dataSet->isEmpty())
            continue;
        if (c.dataSet->bookmarkValid(c.bookmark))
            c.dataSet->gotoBookmark(c.bookmark);
        else
            c.dataSet->setRecNo(qMin(c.recNo, c.dataSet->recordCount()));
    }
}

} // namespace

// --- Event lists -------------------------------------------------------------------------------------

QString TMainForm::EventOrderClause() const
{
    const bool shootOffTable = DataModule1->SOffTable->exists();
    return shootOffTable ? QStringLiteral(" order by Kind ASC, Event ASC, Classnumber ASC, Total DESC, SOrank ASC, "
                                          "Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;")
                         : QStringLiteral(" order by Kind ASC, Event ASC, Classnumber ASC, Total DESC, ShootOff DESC, "
                                          "Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;");
}

namespace {

template <size_t N>
void openEventLists(const EventList (&lists)[N], bool stateMatch, const QString& order)
{
    for (const EventList& list : lists) {
        const QString condition =
            list.condition ? QString::fromLatin1(list.condition)
                           : QStringLiteral("(Event = %1) and (Kind = %2)")
                                 .arg(db::quoted(QString::fromLatin1(list.event)), db::quoted(QString::fromLatin1(list.kind)));
        const QString head = QStringLiteral("select * from ScoreCard where ") + condition;
        setSqlAndOpen(query(QString::fromLatin1(list.query)),
                      head + (stateMatch ? QStringLiteral(" and (InState = true)") : QString()) + order);
        if (stateMatch)
            setSqlAndOpen(query(QString::fromLatin1(list.twin)), head + QStringLiteral(" and (InState = false)") + order);
    }
}

} // namespace

void TMainForm::OpenMatchViews()
{
    TDataModule1* dm = DataModule1;
    const QString order = EventOrderClause();

    if (HighScoreAwards) {
        for (db::Query* q : {dm->HiLady, dm->HiSenior, dm->HiJunior})
            q->close();
        bool built = true;
        try {
            RebuildHighScoresTable();
        } catch (const std::exception& error) {
            // The standings are still shown, without the high scores.
            built = false;
            ui::ShowException(error);
        }
        if (built && OpenHighScoreViews())
            AddMdiChild(new THighScores(*this));
    }

    if (HasNSCards) {
        OpenNSViews();
        AddMdiChild(new TNSMatch(*this));
    }
    if (HasAP) {
        openEventLists(apLists, StateMatch, order);
        AddMdiChild(new TAPMatch(*this));
    }
    if (HasFP) {
        openEventLists(fpLists, StateMatch, order);
        AddMdiChild(new TFPMatch(*this));
    }
    if (HasSB) {
        if (Combine) {
            openEventLists(sbCombinedLists, StateMatch, order);
            AddMdiChild(new TSBMatch1(*this));
        } else {
            openEventLists(sbSplitLists, StateMatch, order);
            AddMdiChild(new TSBMatch2(*this));
        }
    }
    if (HasBB) {
        openEventLists(bbLists, StateMatch, order);
        AddMdiChild(new TBBMatch(*this));
    }
    StartLiveRefresh();
}

bool TMainForm::OpenHighScoreViews(bool evenEmpty)
{
    TDataModule1* dm = DataModule1;
    db::Table& high = *dm->HighScore;
    if (!high.active())
        high.open();
    WatchHighScores();
    if (high.recordCount() == 0 && !evenEmpty)
        return false;
    const QString order = EventOrderClause();
    const struct {
        db::Query* query;
        const char* flag;
    } lists[] = {{dm->HiLady, "Lady"}, {dm->HiSenior, "Senior"}, {dm->HiJunior, "Junior"}};
    for (const auto& list : lists) {
        list.query->close();
        list.query->setFilter(QString());
        setSqlAndOpen(list.query,
                      QStringLiteral("select * from highscores where (%1 = TRUE)").arg(QLatin1String(list.flag)) + order);
    }
    return true;
}

void TMainForm::RefreshHighScoresWindow(bool rebuildTable)
{
    TDataModule1* dm = DataModule1;
    // The result views show the winners their own command picked; only the standings view shows the
    // table as the cards make it.
    if (!HighScoreAwards || !MatchIsOpen() || !Standings1->isChecked())
        return;
    // Another workstation may be in the middle of making the file anew: it is read at the next change.
    if (!rebuildTable && !dm->HighScore->exists())
        return;
    THighScores* shown = nullptr;
    for (QMdiSubWindow* child : ClientArea->subWindowList())
        if (auto* form = qobject_cast<THighScores*>(child->widget()))
            shown = form;
    // A window that is shown keeps its place, its size and the active window: its grids follow their
    // lists as they are closed and opened again, even over a table that holds no row now.
    for (db::Query* q : {dm->HiLady, dm->HiSenior, dm->HiJunior})
        q->close();
    if (rebuildTable)
        RebuildHighScoresTable();
    else
        dm->HighScore->close(); // read again from the file as it is now
    if (!OpenHighScoreViews(shown != nullptr))
        return;
    if (shown) {
        shown->FormResize(); // the bands share the room by their rows
        return;
    }
    AddMdiChild(new THighScores(*this));
    ArrangeMatchWindows();
}

QMdiSubWindow* TMainForm::AddMdiChild(QWidget* form)
{
    return ui::showMdiChild(ClientArea, form);
}

// --- Close, open and refresh of the list families ---------------------------------------------------------

namespace {

void closeFamily(const Family& f, bool stateMatch)
{
    for (const auto& [name, twin] : f.queries) {
        query(name)->close();
        if (stateMatch && !twin.isEmpty())
            query(twin)->close();
    }
}

// An event list's order hangs on whether "ShootOff.db" exists, which the shoot-off build changes while
// the match is open: a list reopened takes the order of now (ties by SORank once the table is there),
// its condition kept. A list without SQL yet, and the NS lists, keep theirs.
void takeOrder(db::Query* q, const QString& order)
{
    const QString sql = q->sql();
    const qsizetype at = sql.indexOf(QLatin1String(" order by "), 0, Qt::CaseInsensitive);
    if (at < 0 || QStringView(sql).mid(at) == order)
        return;
    q->close();
    q->setSql(sql.left(at) + order);
}

void openFamily(const Family& f, bool stateMatch, const std::array<QString, 4>& nsNames, const QString& order)
{
    for (int i = 0; i < f.queries.size(); ++i) {
        const auto& [name, twin] = f.queries[i];
        if (f.window == MatchWindowKind::NS && nsNames[size_t(i)].isEmpty())
            continue;
        QList<db::Query*> lists{query(name)};
        if (stateMatch && !twin.isEmpty())
            lists << query(twin);
        for (db::Query* q : lists) {
            if (f.window != MatchWindowKind::NS)
                takeOrder(q, order);
            q->open();
        }
    }
}

QMdiSubWindow* findWindow(QMdiArea* area, MatchWindowKind kind)
{
    for (QMdiSubWindow* child : area->subWindowList())
        if (isWindowOf(child->widget(), kind))
            return child;
    return nullptr;
}

QWidget* newWindow(MatchWindowKind kind, const OpenMatch& match)
{
    switch (kind) {
    case MatchWindowKind::BB: return new TBBMatch(match);
    case MatchWindowKind::SB: return match.Combine ? static_cast<QWidget*>(new TSBMatch1(match)) : new TSBMatch2(match);
    case MatchWindowKind::FP: return new TFPMatch(match);
    case MatchWindowKind::AP: return new TAPMatch(match);
    case MatchWindowKind::NS: return new TNSMatch(match);
    }
    return nullptr;
}

// The window of families closed, its lists opened again and the window made anew when it was open (true
// then). The window goes before its lists close, so that its grids do not follow them for nothing.
bool rebuildWindowOf(QMdiArea* area, std::initializer_list<const char*> families, const OpenMatch& match,
                     const QString& order)
{
    const MatchWindowKind kind = family(*families.begin()).window;
    QMdiSubWindow* child = findWindow(area, kind);
    delete child;
    for (const char* name : families)
        closeFamily(family(name), match.StateMatch);
    for (const char* name : families)
        openFamily(family(name), match.StateMatch, match.NSNames, order);
    if (child)
        ui::showMdiChild(area, newWindow(kind, match));
    return child != nullptr;
}

} // namespace

#define VENDRO_LIST_FAMILY(name)                                                                                       \
    void TMainForm::Close##name##Views()                                                                               \
    {                                                                                                                  \
        closeFamily(family(#name), StateMatch);                                                                        \
    }                                                                                                                  \
    void TMainForm::Open##name##Views()                                                                                \
    {                                                                                                                  \
        openFamily(family(#name), StateMatch, NSNames, EventOrderClause());                                            \
    }                                                                                                                  \
    void TMainForm::Refresh##name##Window()                                                                            \
    {                                                                                                                  \
        if (rebuildWindowOf(ClientArea, {#name}, *this, EventOrderClause()))                                           \
            ArrangeMatchWindows();                                                                                     \
    }
VENDRO_LIST_FAMILY(BB)
VENDRO_LIST_FAMILY(HS)
VENDRO_LIST_FAMILY(SB)
VENDRO_LIST_FAMILY(FS)
VENDRO_LIST_FAMILY(FP)
VENDRO_LIST_FAMILY(AP)
VENDRO_LIST_FAMILY(NS)
#undef VENDRO_LIST_FAMILY

void TMainForm::RefreshStandingsWindows()
{
    // The seven rebuilds in turn end with each window made anew once and the windows arranged: the Big
    // Bore window shows the Half Scale lists too and the Small Bore window the Field Silhouette ones, so
    // each window is rebuilt once with all its families and the windows arranged once.
    const QString order = EventOrderClause();
    bool rebuilt = false;
    for (const auto families : {std::initializer_list<const char*>{"BB", "HS"}, {"SB", "FS"}, {"AP"}, {"FP"}, {"NS"}})
        rebuilt = rebuildWindowOf(ClientArea, families, *this, order) || rebuilt;
    if (rebuilt)
        ArrangeMatchWindows();
}

// --- Status line, arrangement, menus ------------------------------------------------------------------------

void TMainForm::ShowMatchStatus()
{
    const QString level = InternationalMatch ? QStringLiteral("International - ")
                          : RegionalMatch    ? QStringLiteral("Regional - ")
                          : StateMatch       ? QStringLiteral("State - ")
                                             : QStringLiteral("Local - ");
    const int entries = DataModule1->ScoreCards->active() ? DataModule1->ScoreCards->recordCount() : 0;
    StatusBar->setPanelText(1, level + QStringLiteral("Rounds: ") + QString::number(Rounds) + QStringLiteral(" - Entries: ")
                                   + QString::number(entries));
}

void TMainForm::ArrangeMatchWindows()
{
    const QScreen* shown = screen();
    const int screenHeight = shown ? shown->geometry().height() : 768;
    if (ClientArea->subWindowList().size() > 3 || screenHeight <= 550 || StateMatch)
        ui::cascadeWindows(ClientArea);
    else
        tileSubWindows(true);
}

bool TMainForm::ReopenMatchDatabase()
{
    FileCloseItemClick();
    return OpenMatchDatabaseOrReport(MatchFolder);
}

bool TMainForm::ReopenMatchViews()
{
    if (!ReopenMatchDatabase())
        return false;
    try {
        ShowMatchStatus();
        OpenMatchViews();
        ArrangeMatchWindows();
    } catch (...) {
        SetMatchOpenMenuState();
        throw;
    }
    SetMatchOpenMenuState();
    return true;
}

void TMainForm::Standings1Click(QObject*)
{
    ui::BusyCursor busy;
    ReopenMatchViews();
}

void TMainForm::ChangeNSNames1Click(QObject*)
{
    LoadClubIni();
    TNSChangeN* dialog = NSChangeNDialog(this);
    dialog->FormShow(QStringList(NSNames.begin(), NSNames.end()));
    if (ui::ShowModal(*dialog) != ui::mrOk)
        return;
    const QStringList names = dialog->names();
    for (int i = 0; i < 4; ++i)
        NSNames[size_t(i)] = names.value(i);
    SaveClubIni();
    if (!DataModule1->ScoreCards->active())
        return;
    ui::BusyCursor busy;
    ApplyNSEventNames();
    ReopenMatchViews();
}

// --- The refresh between workstations ---------------------------------------------------------------------


void TMainForm::StartLiveRefresh()
{
    TDataModule1* dm = DataModule1;
    Timer1->start();
    for (db::Table* table : {dm->ScoreCards, dm->Shooters, dm->Aggregates})
        if (table->active())
            table->registerTableChanged(TableChangedCallback);
    WatchHighScores();
}

void TMainForm::WatchHighScores()
{
    // Another workstation rebuilds the high scores after it has committed its cards, so the change of
    // the cards alone may come before the new rows: the file is watched for itself.
    db::Table* high = DataModule1 ? DataModule1->HighScore : nullptr;
    if (high && high->active() && Timer1->isActive() && HighScoreAwards)
        high->registerTableChanged([this] { highScoresChanged_ = true; });
}

void TMainForm::RefreshAllSessions()
{
    // A folder on another workstation that went away shows as one clear failure, not as lists that
    // quietly stop changing.
    if (MatchIsOpen() && !QFileInfo(MatchFolder).isDir())
        throw db::Error(QStringLiteral("The match folder %1 cannot be reached. The standings are brought up to date "
                                       "again when it is back.")
                            .arg(QDir::toNativeSeparators(MatchFolder)));
    for (db::Session* session : db::Session::sessions())
        session->checkRefresh();
}

void TMainForm::refreshFailed(const std::exception& error)
{
    refreshPaused_ = true;
    if (refreshFailing_)
        return;
    refreshFailing_ = true;
    ui::ShowException(error);
}

void TMainForm::Timer1Timer(QObject*)
{
    try {
        RefreshAllSessions();
    } catch (const std::exception& error) {
        refreshFailed(error);
        return;
    }
    // The idle refresh tries again; a failure that persists stays silent.
    refreshPaused_ = false;
}

void TMainForm::ApplicationIdle()
{
    TDataModule1* dm = DataModule1;
    if (!dm || !MatchIsOpen() || refreshPaused_)
        return;
    try {
        if (!QFileInfo(MatchFolder).isDir())
            RefreshAllSessions(); // reports the folder that went away
        for (db::Table* table : {dm->ScoreCards, dm->Shooters, dm->Aggregates}) {
            if (!table->active() || table->state() != db::DataSetState::Browse)
                continue;
            if (table == dm->ScoreCards)
                dm->Session1->checkRefresh();
            table->repairCursor();
        }
        if (RefreshPending) {
            RefreshAllSessions();
            for (db::Table* table : {dm->ScoreCards, dm->Shooters, dm->Aggregates})
                if (table->active() && table->state() == db::DataSetState::Browse)
                    table->refresh();
            // What the commands derive from the cards follows another workstation's cards: its first
            // non-sanctioned card among them.
            if (!HasNSCards)
                HasNSCards = matchHoldsNSCards(*dm);
            // Each window of the match's disciplines is built again where it stood, with its tab and
            // rows; the Half Scale lists of the Big Bore window come along.
            const struct {
                bool has;
                QList<const char*> families;
            } rebuilds[] = {{HasBB, {"BB", "HS"}}, {HasSB, {"SB"}}, {HasFP, {"FP"}}, {HasAP, {"AP"}}, {HasNSCards, {"NS"}}};
            const QString order = EventOrderClause();
            QMdiSubWindow* active = ClientArea->activeSubWindow();
            QPointer<QWidget> activeForm = active ? active->widget() : nullptr;
            const bool activeWasRebuilt = activeForm && qobject_cast<TMatchWindow*>(activeForm.data());
            MatchWindowKind activeKind = MatchWindowKind::BB;
            for (MatchWindowKind k : {MatchWindowKind::BB, MatchWindowKind::SB, MatchWindowKind::FP, MatchWindowKind::AP,
                                      MatchWindowKind::NS})
                if (activeWasRebuilt && isWindowOf(activeForm, k))
                    activeKind = k;
            for (const auto& rebuild : rebuilds) {
                if (!rebuild.has)
                    continue;
                const MatchWindowKind kind = family(rebuild.families.first()).window;
                QMdiSubWindow* old = findWindow(ClientArea, kind);
                const WindowPlace place = old ? placeOf(old) : WindowPlace();
                for (const char* name : rebuild.families)
                    closeFamily(family(name), StateMatch);
                for (const char* name : rebuild.families)
                    openFamily(family(name), StateMatch, NSNames, order);
                if (!old)
                    continue;
                delete old;
                QMdiSubWindow* child = AddMdiChild(newWindow(kind, *this));
                child->setGeometry(place.geometry);
                if (place.state & Qt::WindowMinimized)
                    child->showMinimized();
                else if (place.state & Qt::WindowMaximized)
                    child->showMaximized();
                if (auto* form = qobject_cast<TMatchWindow*>(child->widget()); form && place.tab >= 0)
                    form->PageControl1->setCurrentIndex(place.tab);
                restoreCursors(place);
            }
            // The window the user was in stays the active one.
            if (activeForm && !activeWasRebuilt) {
                if (QMdiSubWindow* child = ui::mdiChildOf(activeForm))
                    ClientArea->setActiveSubWindow(child);
            } else if (activeWasRebuilt) {
                if (QMdiSubWindow* child = findWindow(ClientArea, activeKind)) {
                    ClientArea->setActiveSubWindow(child);
                }
            }
            // The high scores as the workstation that changed the cards made them.
            highScoresChanged_ = false;
            RefreshHighScoresWindow(false);
            // The count of cards follows the cards another workstation added or deleted.
            ShowMatchStatus();
            RefreshPending = false;
        }
        if (highScoresChanged_) {
            highScoresChanged_ = false;
            RefreshHighScoresWindow(false);
        }
        refreshFailing_ = false;
    } catch (const std::exception& error) {
        refreshFailed(error);
    }
}

// --- Cell colours ---------------------------------------------------------------------------------------------

void TMainForm::MatchGridCellAttribute(const ui::GridCell& cell, ui::CellColors& colors) const
{
    if (cell.selected || !cell.field)
        return;
    const QString name = cell.field->fieldName();
    auto is = [&name](const char* field) { return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0; };
    if (is("Chicken") || is("Pig") || is("Turkey") || is("Ram")) {
        colors.background = Qt::yellow;
    } else if (is("Class") || is("ShootOff")) {
        colors.background = Qt::cyan; // aqua
    } else if (is("Total") || is("Converted")) {
        colors.background = QColor(0, 255, 0); // lime
    } else if (is("Shooter")) {
        if (cell.text.contains(QLatin1String("(N")))
            colors.text = QColor(255, 0, 0);
        else if (cell.text.contains(QLatin1String(" NRA")))
            colors.text = QColor(0, 0, 255);
        else
            colors.text = palette().color(QPalette::WindowText);
    }
}
