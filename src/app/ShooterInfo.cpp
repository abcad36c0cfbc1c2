/*
 * Builds and drives the dialog that lists registered members on one tab and non-members on
 * another, with adding, editing, deleting and sorting. The member tab shows the result of
 * Shooterqry, while changes go to the shared Shooters table, so a selected row is first found
 * again there by number and the query is reopened after the change. The non-member tab works
 * straight on the shared NShooters table and needs no such step. FormActivate opens the query and
 * FormClose closes it. Button and sort handlers run through ui::RunCommand.
 */
#include "app/ShooterInfo.h"

#include "app/AddShooterForm.h"
#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TShooterInfoForm* ShooterInfoForm = nullptr;

namespace {

// Each order has a matching set of red column titles, passed by the sort handlers below. This one
// is the starting order, so FormCreate reddens LastName to agree with it.
const QString byLastName = QStringLiteral("select * from Shooters order by LastName;");
const QString byNumber = QStringLiteral("select * from Shooters order by TROVAnumber;");
const QString byStateCity = QStringLiteral("select * from Shooters order by State, City;");

const QString memberNotFound = QStringLiteral("This competitor is no longer in the registry.");

// The members' columns in this order are also what the shooter export writes.
QList<ui::GridColumn> memberColumns()
{
    return {{"TROVAnumber", "TROVA number"}, {"TROVAmbr", "TROVA"}, {"NRAmbr", "NRA"}, {"LastName", "Last Name"},
            {"Suffix"},       {"FirstName", "First Name"},         {"Address"},     {"City"},
            {"State"},        {"Country"},                         {"Zip"},         {"Telephone"},
            {"HomeState"},    {"Lady"},                            {"Junior"},      {"Senior"}};
}

QList<ui::GridColumn> nonMemberColumns()
{
    return {{"TROVAnumber", "Temp Number"}, {"LastName", "Last Name"}, {"FirstName", "First Name"},
            {"Address"}, {"City"}, {"State"}, {"Zip"}, {"Telephone"},
            ui::GridColumn("HomeState", QString(), 0, Qt::AlignLeft | Qt::AlignVCenter, false)};
}

// "Pat O'Neil Jr" as the questions name a competitor.
QString nameOf(const db::DataSet& record)
{
    // The Suffix field is tested for presence before it is read, and an empty suffix is left out
    // so that the name does not end in a space.
    QStringList parts{record.fieldByName("FirstName")->asString(), record.fieldByName("LastName")->asString()};
    const QString suffix = record.fieldByName("Suffix") ? record.fieldByName("Suffix")->asString() : QString();
    if (!suffix.isEmpty())
        parts << suffix;
    return parts.join(QLatin1Char(' '));
}

QString nonMemberNameOf(const db::DataSet& record)
{
    return record.fieldByName("FirstName")->asString() + QLatin1Char(' ') + record.fieldByName("LastName")->asString();
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the dialog
    // could press Add or Delete.
    b->setAutoDefault(false);
    return b;
}

// Returns a data set to the n-th of its records (1-based), or its last when it has fewer.
void goToRecord(db::DataSet& set, int n)
{
    // The count starts at 1 because first() already stands on record 1. With n = 3 after the third
    // of three records was deleted, the second next() runs past the end, and last() below brings
    // the set back to record 2. An n of 0 or 1 stays on the first record.
    set.first();
    for (int i = 1; i < n && !set.eof(); ++i)
        set.next();
    if (set.eof())
        set.last();
}

} // namespace

TShooterInfoForm::TShooterInfoForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShooterInfoForm"));
    setWindowTitle(QStringLiteral("Shooter Info"));
    resize(900, 560);

    Shooterqry = new db::Query(DataModule1->Database1, this);
    Shooterqry->setObjectName(QStringLiteral("Shooterqry"));
    Shooterqry->setSql(byLastName);
    ShQrySrc = new db::DataSource(Shooterqry, this);
    ShQrySrc->setObjectName(QStringLiteral("ShQrySrc"));

    Panel4 = new QLabel(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    // A label does not paint its own background by default, so the yellow palette would not show
    // without this.
    Panel4->setAutoFillBackground(true);
    QPalette yellow = Panel4->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    Panel4->setPalette(yellow);
    Panel4->setAlignment(Qt::AlignCenter);
    Panel4->setMinimumHeight(28);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    ExDBGrid1 = new ui::DataGrid(TabSheet1);
    ExDBGrid1->setObjectName(QStringLiteral("ExDBGrid1"));
    ExDBGrid1->setDataSource(ShQrySrc);
    ExDBGrid1->setColumns(memberColumns());
    // Members are changed through the editor and the Shooters table; this grid only displays the
    // query's rows.
    ExDBGrid1->setReadOnly(true);
    ExDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ExDBGrid1->setToolTip(QStringLiteral("Right Click to change sort order."));
    // Makes the grid emit customContextMenuRequested, which opens the sort menu connected further
    // down.
    ExDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBNavigator1 = new ui::DataNavigator(TabSheet1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(ShQrySrc);
    BitBtn1 = button("BitBtn1", QStringLiteral("Add"), TabSheet1);
    BitBtn3 = button("BitBtn3", QStringLiteral("Edit"), TabSheet1);
    BitBtn2 = button("BitBtn2", QStringLiteral("Delete"), TabSheet1);
    auto* members = new QVBoxLayout(TabSheet1);
    members->addWidget(ExDBGrid1, 1);
    auto* memberButtons = new QHBoxLayout;
    memberButtons->addWidget(DBNavigator1);
    memberButtons->addSpacing(20);
    memberButtons->addWidget(BitBtn1);
    memberButtons->addWidget(BitBtn3);
    memberButtons->addStretch();
    memberButtons->addWidget(BitBtn2);
    members->addLayout(memberButtons);
    PageControl1->addTab(TabSheet1, QStringLiteral("TROVA Members"));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    ExDBGrid2 = new ui::DataGrid(TabSheet2);
    ExDBGrid2->setObjectName(QStringLiteral("ExDBGrid2"));
    // The source belongs to the data module, so this tab shares its current record with whatever
    // else uses that source.
    ExDBGrid2->setDataSource(DataModule1->NShootersSrc);
    ExDBGrid2->setColumns(nonMemberColumns());
    // Non-members are corrected in place: a typed cell is posted as it is left.
    ExDBGrid2->setReadOnly(false);
    DBNavigator2 = new ui::DataNavigator(TabSheet2);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));
    DBNavigator2->setDataSource(DataModule1->NShootersSrc);
    NSDeleteBtn = button("NSDeleteBtn", QStringLiteral("Delete"), TabSheet2);
    auto* nonMembers = new QVBoxLayout(TabSheet2);
    nonMembers->addWidget(ExDBGrid2, 1);
    auto* nonMemberButtons = new QHBoxLayout;
    nonMemberButtons->addWidget(DBNavigator2);
    nonMemberButtons->addSpacing(20);
    nonMemberButtons->addWidget(NSDeleteBtn);
    nonMemberButtons->addStretch();
    nonMembers->addLayout(nonMemberButtons);
    PageControl1->addTab(TabSheet2, QStringLiteral("Non Members -- Current Match"));

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(44);
    BitBtn4 = button("BitBtn4", QStringLiteral("Done"), Panel2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel4);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Panel2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto sortItem = [this](const char* name, const QString& caption, void (TShooterInfoForm::*handler)(QObject*)) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // The action and handler are captured by value because sortItem's parameters are gone by
        // the time the item is chosen.
        connect(action, &QAction::triggered, this, [this, action, handler] {
            ui::RunCommand([&] { (this->*handler)(action); });
        });
        return action;
    };
    SortbyLastName1 = sortItem("SortbyLastName1", QStringLiteral("Sort by Last Name"), &TShooterInfoForm::SortbyLastName1Click);
    SortbyTROVANumber1 =
        sortItem("SortbyTROVANumber1", QStringLiteral("Sort by TROVA Number"), &TShooterInfoForm::SortbyTROVANumber1Click);
    SortbyStateCity1 =
        sortItem("SortbyStateCity1", QStringLiteral("Sort by State, City"), &TShooterInfoForm::SortbyStateCity1Click);
    // For a scrolling view the requested position is in viewport coordinates, so the viewport, and
    // not the grid, maps it to the screen.
    connect(ExDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ExDBGrid1->viewport()->mapToGlobal(at)); });

    const auto bindButton = [this](QPushButton* b, void (TShooterInfoForm::*handler)(QObject*)) {
        connect(b, &QPushButton::clicked, this, [this, b, handler] { ui::RunCommand([&] { (this->*handler)(b); }); });
    };
    bindButton(BitBtn1, &TShooterInfoForm::BitBtn1Click);
    bindButton(BitBtn3, &TShooterInfoForm::BitBtn3Click);
    bindButton(BitBtn2, &TShooterInfoForm::BitBtn2Click);
    bindButton(NSDeleteBtn, &TShooterInfoForm::NSDeleteBtnClick);
    connect(BitBtn4, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    // Connected after both tabs are added, since adding the first tab already emits
    // currentChanged.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(PageControl1); });
    connect(DBNavigator1, &ui::DataNavigator::clicked, this, [this] { DBNavigator1Click(DBNavigator1); });
    connect(DBNavigator2, &ui::DataNavigator::clicked, this, [this] { DBNavigator2Click(DBNavigator2); });
    // Runs last because it needs the grid's columns, Panel2 and BitBtn4 to exist.
    FormCreate(this);
}

TShooterInfoForm::~TShooterInfoForm()
{
    // The query and its source are children created before the tabs, and Qt deletes children in
    // that order. Detaching here keeps the grid from outliving a source it still points to.
    ExDBGrid1->setDataSource(nullptr);
    ExDBGrid2->setDataSource(nullptr);
}

void TShooterInfoForm::FormCreate(QObject*)
{
    ExDBGrid1->setTitleColor(QStringLiteral("LastName"), Qt::red);
    FormResize(this);
}

// BitBtn4 is in no layout, so it is centred by hand whenever the size may have changed. In the
// panel's 44 pixels of height, a button 24 high gets y = 10.
void TShooterInfoForm::FormResize(QObject*)
{
    BitBtn4->move((Panel2->width() - BitBtn4->width()) / 2, (Panel2->height() - BitBtn4->height()) / 2);
}

void TShooterInfoForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize(this);
}

void TShooterInfoForm::FormActivate(QObject*)
{
    // An already open query is kept as it is, with its current row; only the count is taken again.
    if (!Shooterqry->active())
        Shooterqry->open();
    FormResize(this);
    EntriesText = QStringLiteral("No. of entries: ") + QString::number(Shooterqry->recordCount());
    showEntries();
}

// Closing drops the rows, so the next FormActivate reads the registry afresh. The SQL text stays,
// and with it the last chosen sort order.
void TShooterInfoForm::FormClose(QObject*)
{
    Shooterqry->close();
}

void TShooterInfoForm::PageControl1Change(QObject*)
{
    showEntries();
}

// The count covers the members' query only, so the label is blanked on the non-member tab.
void TShooterInfoForm::showEntries()
{
    Panel4->setText(PageControl1->currentWidget() == TabSheet1 ? EntriesText : QString());
}

void TShooterInfoForm::DBNavigator1Click(QObject*)
{
    ExDBGrid1->viewport()->update();
}

void TShooterInfoForm::DBNavigator2Click(QObject*)
{
    ExDBGrid2->viewport()->update();
}

// Rereads the list after a change made through the Shooters table and updates the count. The old
// row is lost, so callers that want to return to it save recNo() beforehand.
void TShooterInfoForm::reopenQuery()
{
    Shooterqry->close();
    Shooterqry->open();
    EntriesText = QStringLiteral("No. of entries: ") + QString::number(Shooterqry->recordCount());
    showEntries();
}

// On success Shooters stands on the competitor selected in the list, ready for edit() or remove().
// Otherwise the user is told, the list is reread and the caller must stop.
bool TShooterInfoForm::findSelectedShooter()
{
    db::Table* shooters = DataModule1->Shooters;
    // An empty list gives an empty number, which counts as not found below without a key search.
    const QString number = Shooterqry->isEmpty() ? QString() : Shooterqry->fieldByName("TROVAnumber")->asString();
    // Another workstation may have removed the record since the list was read.
    shooters->refresh();
    if (number.isEmpty() || !shooters->findKey({number})) {
        ui::MessageDlg(memberNotFound, ui::mtInformation, ui::mbOK);
        reopenQuery();
        return false;
    }
    return true;
}

// For editing, Shooters must already stand on the record, so findSelectedShooter has to succeed
// first. Adding needs no position.
void TShooterInfoForm::runEditor(bool editing)
{
    TAddShooter* editor = ui::formInstance(AddShooter, this);
    // "Update Match Data" only concerns a competitor already in the registry.
    editor->Panel3->setVisible(editing);
    editor->Match = Match;
    db::Table* shooters = DataModule1->Shooters;
    if (editing)
        shooters->edit();
    else
        shooters->insert();
    // The record is put in edit or insert state before the editor is activated and shown.
    editor->FormActivate(editor);
    ui::ShowModal(*editor);
    // A record still in edit or insert after the dialog closes was not posted. It is cancelled so
    // that the shared table does not keep a half-typed change.
    if (shooters->state() != db::DataSetState::Browse)
        shooters->cancel();
    reopenQuery();
}

void TShooterInfoForm::BitBtn1Click(QObject*)
{
    runEditor(false);
}

void TShooterInfoForm::BitBtn3Click(QObject*)
{
    // Taken before the editor runs, because runEditor reopens the query. It is a position, not an
    // identity: if the edit changes the sort field, another competitor may now stand in that row.
    const int row = Shooterqry->recNo();
    if (!findSelectedShooter())
        return;
    runEditor(true);
    goToRecord(*Shooterqry, row);
}

void TShooterInfoForm::BitBtn2Click(QObject*)
{
    if (Shooterqry->isEmpty())
        return;
    const int row = Shooterqry->recNo();
    if (ui::MessageDlg(QStringLiteral("Delete %1?").arg(nameOf(*Shooterqry)), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    // Looked up only after the answer, since the record may have disappeared while the question
    // was open. It also places Shooters on the record that remove() deletes.
    if (!findSelectedShooter())
        return;
    DataModule1->Shooters->remove();
    reopenQuery();
    goToRecord(*Shooterqry, row);
}

void TShooterInfoForm::NSDeleteBtnClick(QObject*)
{
    db::Table* nonMembers = DataModule1->NShooters;
    // The active() test comes first so that a closed table is not asked for its records.
    if (!nonMembers->active() || nonMembers->isEmpty())
        return;
    if (ui::MessageDlg(QStringLiteral("Delete %1?").arg(nonMemberNameOf(*nonMembers)), ui::mtConfirmation, ui::mbYesNo) !=
        ui::mrYes)
        return;
    // Checked after the answer for the same reason as with members. The refresh drops the vanished
    // row from the grid before the message appears.
    if (nonMembers->currentRecordDeleted()) {
        nonMembers->refresh();
        ui::MessageDlg(memberNotFound, ui::mtInformation, ui::mbOK);
        return;
    }
    nonMembers->remove();
}

// The new text is set while the query is closed, then run by open(). Titles outside redTitles get
// an invalid QColor, which replaces the red left by the previous order; a field used by a new
// order must therefore be added to the loop's list.
void TShooterInfoForm::sortBy(const QString& sql, const QStringList& redTitles)
{
    Shooterqry->close();
    Shooterqry->setSql(sql);
    Shooterqry->open();
    for (const char* field : {"LastName", "TROVAnumber", "City", "State"})
        ExDBGrid1->setTitleColor(QString::fromLatin1(field),
                                 redTitles.contains(QLatin1String(field)) ? QColor(Qt::red) : QColor());
}

void TShooterInfoForm::SortbyLastName1Click(QObject*)
{
    sortBy(byLastName, {QStringLiteral("LastName")});
}

void TShooterInfoForm::SortbyTROVANumber1Click(QObject*)
{
    sortBy(byNumber, {QStringLiteral("TROVAnumber")});
}

void TShooterInfoForm::SortbyStateCity1Click(QObject*)
{
    sortBy(byStateCity, {QStringLiteral("City"), QStringLiteral("State")});
}
