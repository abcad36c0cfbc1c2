/*
 * Shows the relays table as a list of slots to book, clear, add, delete, filter, count and print.
 * The list is the query RegQry, used for reading; changes go through separate table cursors placed
 * by the slot's key, after which the query is run again. applySort does that: it builds the SQL
 * from the sort and WherePart, opens it and refreshes count, colours and status. Filters act
 * through WherePart, the query's filter text, or a test per record on FilterField and FilterValue.
 * FormActivate must run before the window shows, and done closes the query and the tables.
 */
#include "registration/PreRegistrationForm.h"

#include "data/DateText.h"
#include "data/MatchData.h"
#include "data/RecordFilters.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/report/TextPrinter.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "registration/CardLabelRep.h"
#include "registration/NewRelay.h"
#include "registration/PreRegDlg.h"
#include "registration/PreRegFilt1Form.h"
#include "registration/PreRegFilt2Form.h"
#include "registration/PreRegFiltForm.h"
#include "registration/PreRegGForm.h"
#include "registration/RNEditForm.h"
#include "registration/RpageSetup.h"
#include "registration/SlotColors.h"
#include "registration/TrophyCountRep.h"
#include "registration/work/FilterTexts.h"
#include "registration/work/SlotList.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using slotbook::Sort;

TPreRegForm* PreRegForm = nullptr;

TPreRegForm* preRegForm(QWidget* owner)
{
    return ui::formInstance(PreRegForm, owner);
}

using regfilters::shownText;

namespace {

// The date as the book shows it, beside the ISO text it is stored and sorted as.
const QString shownDate = QStringLiteral("ShownDate");

// The cursors used for writing belong to the data module and are shared, so a method has to place
// them on the right row before it edits.
db::Table& relaysTable() { return *DataModule1->Relays; }
db::Table& registeredTable() { return *DataModule1->Registered; }

// True while a record is open for change, whether an existing one or a new one; such a record
// still needs a post or a cancel.
bool editing(const db::DataSet& dataSet)
{
    return dataSet.state() == db::DataSetState::Edit || dataSet.state() == db::DataSetState::Insert;
}

// Copies the competitor of the slot into the registry row being edited or inserted.
void copyCompetitor(const db::Table& slot, db::Table& shooters)
{
    // One list of names serves both tables, so each field listed must exist under the same name in
    // both. The two membership flags are not in it; BitBtn2Click sets them from check boxes.
    for (const char* name : {"TROVAnumber", "LastName", "FirstName", "Suffix", "Address", "City", "State", "Zip",
                             "Telephone", "Country", "HomeState", "Lady", "Junior", "Senior"})
        shooters.fieldByName(QString::fromLatin1(name))->setValue(slot.fieldByName(QString::fromLatin1(name))->value());
}

} // namespace

TPreRegForm::TPreRegForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("PreRegForm");
    setWindowTitle("Pre Registration Form");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    RegQry = new db::Query(DataModule1->Database2, this);
    RegQry->setObjectName("RegQry");
    regfilters::addShownDate(*RegQry);
    RegQrySrc = new db::DataSource(RegQry, this);
    RegQrySrc->setObjectName("RegQrySrc");

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    top->setMenuBar(MainMenu1);
    Filter1 = MainMenu1->addMenu("Filter");
    Filter1->setObjectName("Filter1");
    // A null name stands for a separator. The other names are the link to the handler table below,
    // so a new item needs an entry in both; without a handler it would appear in the menu and do
    // nothing.
    const std::pair<const char*, const char*> filters[] = {
        {"Date1", "Date"},           {"Kind1", "Kind"},       {"DateKind1", "Date and Kind"}, {nullptr, nullptr},
        {"ONDate1", "ON Date (Reg)"}, {"AfterDate2", "After Date"}, {"BeforeDate2", "Before Date"},
        {nullptr, nullptr},          {"TROVAnumber1", "TROVA number"}, {"Name1", "Name"},
        {"TROVAnumbers1", "TROVA numbers"}, {nullptr, nullptr}, {"Clear1", "Clear filters"}};
    const std::pair<const char*, void (TPreRegForm::*)()> handlers[] = {
        {"Date1", &TPreRegForm::Date1Click},           {"Kind1", &TPreRegForm::Kind1Click},
        {"DateKind1", &TPreRegForm::DateKind1Click},   {"ONDate1", &TPreRegForm::ONDate1Click},
        {"AfterDate2", &TPreRegForm::AfterDate2Click}, {"BeforeDate2", &TPreRegForm::BeforeDate2Click},
        {"TROVAnumber1", &TPreRegForm::TROVAnumber1Click}, {"Name1", &TPreRegForm::Name1Click},
        {"TROVAnumbers1", &TPreRegForm::TROVAnumbers1Click}, {"Clear1", &TPreRegForm::Clear1Click}};
    for (const auto& [name, caption] : filters) {
        if (name == nullptr) {
            Filter1->addSeparator();
            continue;
        }
        QAction* item = Filter1->addAction(caption);
        item->setObjectName(name);
        // qstrcmp compares the text, since two equal literals need not share one address.
        for (const auto& [handlerName, handler] : handlers)
            if (qstrcmp(handlerName, name) == 0)
                connect(item, &QAction::triggered, this, [this, h = handler] { ui::RunCommand([this, h] { (this->*h)(); }); });
    }
    for (QAction* item : Filter1->actions()) {
        if (item->objectName() == QLatin1String("Date1"))
            item->setStatusTip("Match Date");
        else if (item->objectName() == QLatin1String("ONDate1"))
            item->setStatusTip("Registration Date");
    }
    Labels1 = MainMenu1->addMenu("Labels");
    Labels1->setObjectName("Labels1");
    PrintLabels1 = Labels1->addAction("Print Labels");
    PrintLabels1->setObjectName("PrintLabels1");
    connect(PrintLabels1, &QAction::triggered, this, [this] { ui::RunCommand([this] { PrintLabels1Click(); }); });

    Panel4 = new QLabel;
    Panel4->setObjectName("Panel4");
    Panel4->setFixedHeight(28);
    // showStatus colours this label through its palette, and a label paints its palette background
    // only with this switched on.
    Panel4->setAutoFillBackground(true);
    Panel4->setAlignment(Qt::AlignCenter);
    top->addWidget(Panel4);

    auto* body = new QHBoxLayout;
    top->addLayout(body, 1);
    auto* column = new QWidget;
    column->setObjectName("ButtonColumn");
    column->setFixedWidth(89);
    // Needed for the white set in the palette below to be painted at all.
    column->setAutoFillBackground(true);
    QPalette white = column->palette();
    white.setColor(QPalette::Window, Qt::white);
    column->setPalette(white);
    auto* buttons = new QVBoxLayout(column);
    DBNavigator1 = new ui::DataNavigator;
    DBNavigator1->setObjectName("DBNavigator1");
    DBNavigator1->setDataSource(RegQrySrc);
    buttons->addWidget(DBNavigator1);
    // The member pointer is taken by reference, so the call both creates the button and fills the
    // member. The handler is captured by value because the parameter is gone by the time the
    // button is clicked.
    auto button = [this, buttons](QPushButton*& b, const char* name, const char* caption, const char* hint,
                                  void (TPreRegForm::*handler)()) {
        b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, handler] { ui::RunCommand([this, handler] { (this->*handler)(); }); });
    };
    button(BitBtn2, "BitBtn2", "Add", "Add a competitor in the highlighted slot.", &TPreRegForm::BitBtn2Click);
    button(BitBtn3, "BitBtn3", "Delete", "REmove a competitor from the highlighted slot.", &TPreRegForm::BitBtn3Click);
    button(BitBtn9, "BitBtn9", "Clear Notes", "", &TPreRegForm::BitBtn9Click);
    button(BitBtn10, "BitBtn10", "Edit Notes", "", &TPreRegForm::BitBtn10Click);
    button(BitBtn4, "BitBtn4", "Date", "Sort the list by date first, then by relay, then by position number.",
           &TPreRegForm::BitBtn4Click);
    button(BitBtn5, "BitBtn5", "Name", "Sort by name first, then date, and then relay.", &TPreRegForm::BitBtn5Click);
    button(BitBtn7, "BitBtn7", "Kind", "Sort by kind first, date next, relay next, then position.",
           &TPreRegForm::BitBtn7Click);
    button(BitBtn8, "BitBtn8", "Counts", "Count the entries for each class.", &TPreRegForm::BitBtn8Click);
    button(BitBtn6, "BitBtn6", "Print", "The list is printed as you see it here.", &TPreRegForm::BitBtn6Click);
    button(BitBtn11, "BitBtn11", "Graph", "Show a diagram of open relays.", &TPreRegForm::BitBtn11Click);
    button(BitBtn1, "BitBtn1", "Done", "Finished with this window.", &TPreRegForm::BitBtn1Click);
    buttons->addStretch();
    body->addWidget(column);

    ExDBGrid1 = new ui::DataGrid;
    ExDBGrid1->setObjectName("ExDBGrid1");
    ExDBGrid1->setReadOnly(true);
    ExDBGrid1->setRowHeight(17);
    ExDBGrid1->setFillWidth(true);
    ExDBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const Qt::Alignment centred = Qt::AlignCenter;
    // Spare4 holds the registration date: BitBtn2Click writes it when a slot is booked, and the
    // registration-date filters test it. The match date is shown through the ShownDate field, the
    // name cellColors looks for.
    ExDBGrid1->setColumns({{"TROVAnumber", "TROVA #"},
                           {"LastName", "Last Name", 120},
                           {"FirstName", "First Name", 120},
                           {"Suffix", "Suffix"},
                           {shownDate, "Date", 90, centred},
                           {"Relay", "Relay", 0, centred},
                           {"Kind", "Kind", 0, centred},
                           {"Position", "Position", 0, centred},
                           {"Time", "Time", 0, centred},
                           {"Notes", "Notes", 90},
                           {"Spare4", "Reg Date", 80}});
    ExDBGrid1->setDateText(shortDateText); // the form the registration-date filters read
    ExDBGrid1->setDataSource(RegQrySrc);
    // cellColors works from the row number and field name alone; a cell without a field keeps the
    // colours it came with.
    ExDBGrid1->setOnCellAttribute([this](const ui::GridCell& cell, ui::CellColors& colors) {
        if (cell.field != nullptr)
            colors = cellColors(cell.row, cell.field->fieldName(), cell.selected);
    });
    ExDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    DeleteCurrentPosition1 = PopupMenu1->addAction("Delete Current Slot");
    DeleteCurrentPosition1->setObjectName("DeleteCurrentPosition1");
    AddaSlot1 = PopupMenu1->addAction("Add a Slot");
    AddaSlot1->setObjectName("AddaSlot1");
    AddaSlot1->setStatusTip("Add or Change a relay");
    connect(DeleteCurrentPosition1, &QAction::triggered, this,
            [this] { ui::RunCommand([this] { DeleteCurrentPosition1Click(); }); });
    connect(AddaSlot1, &QAction::triggered, this, [this] { ui::RunCommand([this] { AddaSlot1Click(); }); });
    // A scroll area reports the point in the coordinates of its viewport, so it is mapped through
    // the viewport, not through the grid. Otherwise headers would shift the menu.
    connect(ExDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ExDBGrid1->viewport()->mapToGlobal(at)); });
    connect(ExDBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { ui::RunCommand([this] { ExDBGrid1DblClick(); }); });
    // Keeps the status line up to date as the current row changes. dataChangeDetached_ silences it
    // while BitBtn8Click has the book closed.
    connect(RegQry, &db::DataSet::currentChanged, this, [this] {
        if (!dataChangeDetached_)
            RegQrySrcDataChange();
    });
    body->addWidget(ExDBGrid1, 1);
    resize(1000, 640);
}

TPreRegForm::~TPreRegForm()
{
    // The grid lets go of the data source first, so closing the query no longer reaches it.
    ExDBGrid1->setDataSource(nullptr);
    RegQry->close();
}

int TPreRegForm::Execute()
{
    FormActivate();
    setWindowState(windowState() | Qt::WindowMaximized);
    return ui::ShowModal(*this);
}

// Also called after the count and label previews, not only at opening. It drops the two-number
// selection and returns to date order, while a filter text or record filter set earlier stays in
// force.
void TPreRegForm::FormActivate()
{
    // done closes this table at the end of every showing, so it is opened again here.
    if (!registeredTable().active())
        registeredTable().open();
    // Dropping the two-number where part leaves the mark only while a filter text or a record filter remains.
    if (WherePart.trimmed().length() > 0 && RegQry->filter().isEmpty() && recordFilter_ == RecordFilterKind::None) {
        RegQry->close();
        RegQry->setFiltered(false);
    }
    // A single blank means no where part; the test above trims it and finds length 0.
    WherePart = QStringLiteral(" ");
    BitBtn4Click();
    // isHidden, not isVisible: at this point the window may not be shown yet, and then none of its
    // buttons counts as visible. isHidden is true only for a button that was hidden on purpose.
    ExDBGrid1->setToolTip(!BitBtn2->isHidden() ? QStringLiteral("Double click any slot to add competitor, Right click to add or delete a slot.")
                              : QString());
}

// Every change of order and every reread of the book after an edit comes through here. The query
// is closed before its SQL changes, and the count follows the opening because it reads the new
// rows. The query's filter settings are left alone, so they apply to the new order too.
void TPreRegForm::applySort(Sort sort)
{
    // Remembered so that reopenAt can read the book again in the same order.
    sort_ = sort;
    RegQry->close();
    RegQry->setSql(slotbook::bookSql(sort, WherePart));
    RegQry->open();
    SortCaption = slotbook::sortCaption(sort);
    CountFilledSlots();
    const std::pair<QPushButton*, Sort> sorts[] = {{BitBtn4, Sort::Date}, {BitBtn5, Sort::Name}, {BitBtn7, Sort::Kind}};
    // The button of the sort in force is coloured; an empty style sheet gives the others their
    // normal look back.
    for (const auto& [b, s] : sorts)
        b->setStyleSheet(s == sort ? QStringLiteral("color: #FF00FF;") : QString());
}

void TPreRegForm::BitBtn4Click() { applySort(Sort::Date); }
void TPreRegForm::BitBtn5Click() { applySort(Sort::Name); }
void TPreRegForm::BitBtn7Click() { applySort(Sort::Kind); }

// Has to run after each reopening: paint_ holds one entry per row in the order of the query, and
// entries from an earlier read would colour the wrong rows.
quint16 TPreRegForm::CountFilledSlots()
{
    FilledCount = quint16(slotbook::countFilled(*RegQry));
    paint_ = slotbook::paintRows(*RegQry);
    showStatus();
    return FilledCount;
}

void TPreRegForm::showStatus()
{
    const bool filtered = RegQry->filtered();
    // A closed query counts as 0 rows. The filled count is the stored one, so a move of the cursor
    // does not count the book again.
    Panel4->setText(slotbook::statusText(SortCaption, RegQry->active() ? RegQry->recordCount() : 0, filtered, FilledCount));
    QPalette palette = Panel4->palette();
    palette.setColor(QPalette::Window, qColorOf(slotbook::statusColor(filtered)));
    Panel4->setPalette(palette);
}

void TPreRegForm::RegQrySrcDataChange()
{
    showStatus();
}

ui::CellColors TPreRegForm::cellColors(int row, const QString& fieldName, bool selected) const
{
    ui::CellColors colors;
    if (fieldName == QLatin1String("Kind"))
        colors.text = palette().color(QPalette::WindowText);
    // A selected row gets no background here, so the selection stays visible. The bounds check
    // covers a row the grid draws while paint_ is shorter than the list: with 40 entries, row 40
    // is left plain.
    if (selected || row < 0 || row >= paint_.size())
        return colors;
    const slotbook::RowPaint& paint = paint_.at(row);
    if (fieldName == QLatin1String("Kind") || fieldName == QLatin1String("Position"))
        colors.background = qColorOf(paint.kind);
    else if (fieldName == QLatin1String("Relay") || fieldName == QLatin1String("Time"))
        colors.background = qColorOf(paint.relay);
    else if (fieldName == shownDate)
        colors.background = qColorOf(paint.date);
    return colors;
}

// Besides answering, it moves the relays cursor to the slot highlighted in the book, and callers
// edit that row next. False means an empty book or a slot that no longer exists.
bool TPreRegForm::LocateSlot()
{
    if (!RegQry->active() || RegQry->isEmpty())
        return false;
    return slotbook::locateSlot(relaysTable(), slotbook::keyOf(*RegQry));
}

// Reads the book again in its sort and goes back to the slot it stood on (the first row when it is gone).
void TPreRegForm::reopenAt(const slotbook::SlotKey& key)
{
    applySort(sort_);
    // The new order may have moved the slot, so it is looked for by key, row by row, and not by
    // its old row number.
    for (RegQry->first(); !RegQry->eof(); RegQry->next())
        if (slotbook::keyOf(*RegQry) == key)
            return;
    RegQry->first();
}

// Books a competitor into the highlighted slot. The dialog works on the slot's record while it is
// in edit mode; the registry row is written next, and last the slot and its registration in one
// transaction.
void TPreRegForm::BitBtn2Click()
{
    if (!RegQry->active() || RegQry->isEmpty())
        return;
    // Taken before anything else, because reopening the book loses the current row.
    const slotbook::SlotKey key = slotbook::keyOf(*RegQry);
    TPreRegDialog* dialog = preRegDialog(this);
    // The registration is written further down by writeRegistration, inside the transaction with
    // the slot.
    dialog->PostsRegistration = false;
    db::Table& relays = relaysTable();
    db::Table& registered = registeredTable();
    if (!registered.active())
        registered.open();
    // A slot another workstation removed is left alone: nothing else goes into edit mode.
    if (!slotbook::locateSlot(relays, key)) {
        reopenAt(key);
        return;
    }
    relays.edit();
    // Runs on each way out from here on, exceptions included: a slot still in edit mode is
    // cancelled and the book is read again. It is declared before the transaction, so it is
    // destroyed after it and the book is reread only once the transaction has ended.
    struct Reopen {
        TPreRegForm* form;
        slotbook::SlotKey key;
        ~Reopen()
        {
            if (editing(*DataModule1->Relays))
                DataModule1->Relays->cancel();
            form->reopenAt(key);
        }
    } reopen{this, key};

    const int result = dialog->Execute();
    // Beyond OK, the dialog must have accepted the entry and the slot must still be in edit mode,
    // or the post below would have nothing to write.
    if (result != ui::mrOk || !dialog->EntryAccepted || !editing(relays))
        return;

    const QString number = dialog->DBEdit1->text().trimmed();
    db::Table& shooters = *DataModule1->Shooters;
    // The registry is closed again only when it was opened here; a table somebody else had open
    // stays open.
    const bool shootersOpened = !shooters.active();
    if (shootersOpened)
        shooters.open();
    struct CloseShooters {
        db::Table& table;
        bool opened;
        ~CloseShooters()
        {
            if (opened)
                table.close();
        }
    } closeShooters{shooters, shootersOpened};

    // The checks first: nothing is written when the competitor cannot be found.
    if (!dialog->NewCompetitor && !shooters.findKey({number})) {
        ui::MessageDlg("Error updating the Registered Shooter database.", ui::mtWarning, ui::mbOK);
        return;
    }
    // The registry is in another folder's database: its row is posted on its own, before the match's.
    if (dialog->NewCompetitor) {
        // A new competitor takes the slot's fields plus the two memberships, which come from the
        // dialog's check boxes.
        shooters.append();
        copyCompetitor(relays, shooters);
        shooters.fieldByName("TROVAmbr")->setAsBoolean(dialog->CheckBox4->isChecked());
        shooters.fieldByName("NRAmbr")->setAsBoolean(dialog->CheckBox5->isChecked());
        shooters.post();
    } else if (dialog->CompetitorChanged) {
        // Edits the row on which the findKey above left the cursor; that check has run whenever
        // the competitor is not new.
        shooters.edit();
        copyCompetitor(relays, shooters);
        shooters.post();
    }
    // Puts the cursor on the competitor, new or old, since writeRegistration is handed the table
    // itself.
    if (!shooters.findKey({number})) {
        ui::MessageDlg("Error updating the Registered Shooter database.", ui::mtWarning, ui::mbOK);
        return;
    }

    // The slot and the registration together, or neither.
    ui::BusyCursor busy;
    db::Transaction transaction(DataModule1->Database2);
    // The registration date goes in before the post, so it is saved with the rest of the slot.
    relays.fieldByName("Spare4")->setAsDate(dialog->DateEdit1->date());
    relays.post();
    dialog->writeRegistration(&shooters);
    // Comes after the post: until then the table would still show the slot as booked by the number
    // that was replaced. An empty ReplacedNumber means nobody was displaced.
    if (!dialog->ReplacedNumber.isEmpty())
        slotbook::dropRegistrationIfUnbooked(relays, registered, dialog->ReplacedNumber);
    transaction.commit();
}

void TPreRegForm::ExDBGrid1DblClick()
{
    // A hidden Add button switches double-click booking off as well, and so does a registration
    // that is still being edited.
    if (!BitBtn2->isHidden() && !editing(registeredTable()))
        BitBtn2Click();
}

void TPreRegForm::BitBtn3Click()
{
    if (ui::MessageDlg("Delete: Are you sure?", ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    if (!RegQry->active() || RegQry->isEmpty())
        return;
    db::Table& relays = relaysTable();
    db::Table& registered = registeredTable();
    if (!registered.active())
        registered.open();
    // Slot and number are both noted from the book as the user sees it, to be compared with the
    // table below.
    const slotbook::SlotKey key = slotbook::keyOf(*RegQry);
    const QString number = RegQry->fieldByName("TROVAnumber")->asString();
    {
        ui::BusyCursor busy;
        db::Transaction transaction(DataModule1->Database2);
        // The slot is emptied only while it still holds the number the user saw; one rebooked in
        // the meantime is left alone. The registration is checked after the clearing, so this slot
        // no longer speaks for keeping it.
        if (slotbook::locateSlot(relays, key) && relays.fieldByName("TROVAnumber")->asString() == number)
            slotbook::clearSlot(relays);
        slotbook::dropRegistrationIfUnbooked(relays, registered, number);
        transaction.commit();
    }
    // Under a filter the emptied slot may no longer match, for example when the filter is its
    // TROVA number, so the book starts at the top. Without one it goes back to the same slot.
    if (RegQry->filtered()) {
        applySort(sort_);
        RegQry->first();
    } else {
        reopenAt(key);
    }
}

void TPreRegForm::DeleteCurrentPosition1Click()
{
    if (!RegQry->active() || RegQry->isEmpty())
        return;
    // The slot will be gone, so the place is remembered as a row number and not as a key.
    const int rowNumber = RegQry->recNo();
    db::Table& relays = relaysTable();
    if (slotbook::locateSlot(relays, slotbook::keyOf(*RegQry))) {
        const QString number = relays.fieldByName("TROVAnumber")->asString();
        // An empty slot is removed without a question; only a booked one asks.
        if (!number.trimmed().isEmpty()
            && ui::MessageDlg("Delete: Are you sure?", ui::mtWarning, ui::mbYesNo) != ui::mrYes)
            return;
        db::Table& registered = registeredTable();
        if (!registered.active())
            registered.open();
        // The slot and a registration left without bookings go together, and in this order, so the
        // removed slot is not counted as a booking.
        db::Transaction transaction(DataModule1->Database2);
        relays.remove();
        slotbook::dropRegistrationIfUnbooked(relays, registered, number);
        transaction.commit();
    }
    applySort(sort_);
    RegQry->first();
    // Steps to the row that moved up into the gap: after removing row 5 of 20, four steps from the
    // first row reach row 5. After removing row 20 the steps run past the end, and last() settles
    // on row 19.
    for (int row = 1; row < rowNumber && !RegQry->eof(); ++row)
        RegQry->next();
    if (RegQry->eof())
        RegQry->last();
    showStatus();
}

void TPreRegForm::AddaSlot1Click()
{
    // An empty book has no current row to take a key from, so a default key stands in.
    const slotbook::SlotKey key = RegQry->active() && !RegQry->isEmpty() ? slotbook::keyOf(*RegQry) : slotbook::SlotKey{};
    TNewRelayForm* editor = newRelayForm(this);
    const int result = editor->Execute();
    // The editor wrote through a cursor of its own: the book's slot cursor reads the table again.
    if (relaysTable().active()) {
        relaysTable().close();
        relaysTable().open();
    }
    // Only an accepted change rereads the book; otherwise the list is left as it was.
    if (result == ui::mrOk)
        reopenAt(key);
}

void TPreRegForm::BitBtn9Click()
{
    // LocateSlot also places the relays cursor, and edit below acts on whatever row that cursor is
    // on.
    if (!LocateSlot())
        return;
    const slotbook::SlotKey key = slotbook::keyOf(*RegQry);
    db::Table& relays = relaysTable();
    relays.edit();
    relays.fieldByName("Notes")->clear();
    relays.post();
    reopenAt(key);
}

void TPreRegForm::BitBtn10Click()
{
    if (!LocateSlot())
        return;
    const slotbook::SlotKey key = slotbook::keyOf(*RegQry);
    TRNotesEdit* editor = rNotesEdit(this);
    db::Table& relays = relaysTable();
    // The slot stays in edit mode while the notes window is open, so both outcomes have to end it:
    // OK posts, anything else cancels.
    relays.edit();
    editor->DBEdit1->setText(relays.fieldByName("Notes")->asString());
    editor->DBEdit1->setFocus();
    if (ui::ShowModal(*editor) == ui::mrOk) {
        relays.fieldByName("Notes")->setAsString(editor->DBEdit1->text());
        relays.post();
    } else {
        relays.cancel();
    }
    reopenAt(key);
}

// ---- Counts, the printed list, the chart and the labels ------------------------------------------------

void TPreRegForm::BitBtn8Click()
{
    db::Query& sortQ = *DataModule1->SortQ;
    // SortQ is shared through the data module, so its SQL is saved here and put back by
    // restoreAfterCounts.
    const QString sortQSql = sortQ.sql();
    // Stays off until restoreAfterCounts, so a second count cannot start while the first is
    // running.
    BitBtn8->setEnabled(false);
    try {
        ui::BusyCursor busy;
        RegQry->close();
        dataChangeDetached_ = true;
        if (TrophyCount == nullptr)
            TrophyCount = new TTrophyCount;
        // One read of the slot table, so every number on the page comes from the same moment.
        sortQ.close();
        // An old filter on the shared query would leave slots out of the counts.
        sortQ.setFilter({});
        sortQ.setFiltered(false);
        sortQ.setSql(QStringLiteral("select * from relays"));
        sortQ.open();
        const trophycount::Counts counts = trophycount::countSlots(sortQ);
        sortQ.close();
        TrophyCount->setCounts(counts);
        // The preview waits for the user, so the normal cursor returns before it opens.
        busy.restore();
        TrophyCount->previewModal();
    } catch (...) {
        // Clean-up has to happen on failure too. It has its own try block so that a second error
        // from it does not replace the first.
        try {
            restoreAfterCounts(sortQSql);
        } catch (const std::exception&) {
            // The error that ended the counts is the one shown.
        }
        // The inner handler has finished by now, so this rethrows the error that ended the counts.
        throw;
    }
    restoreAfterCounts(sortQSql);
}

// Ends the counting on success and failure alike. Each data set is closed before its filter or SQL
// is changed, and the flag is cleared before FormActivate so that the status line follows the
// reopened book.
void TPreRegForm::restoreAfterCounts(const QString& sortQSql)
{
    db::Query& sortQ = *DataModule1->SortQ;
    sortQ.close();
    sortQ.setFilter({});
    sortQ.setFiltered(false);
    sortQ.setSql(sortQSql);
    db::Table& relays = relaysTable();
    relays.close();
    relays.setFilter({});
    relays.setFiltered(false);
    relays.open();
    dataChangeDetached_ = false;
    BitBtn8->setEnabled(true);
    // Back from the preview the book is activated again, which drops the two-number where part.
    FormActivate();
}

void TPreRegForm::BitBtn6Click()
{
    // The book's own query is passed, so the print has the same filter and order as the screen.
    PrintSlotList(*RegQry, QStringLiteral("Pre-registration: ") + SortCaption);
}

void TPreRegForm::PrintSlotList(db::DataSet& query, const QString& title)
{
    report::TextJob job;
    job.title = title;
    job.settings.fontName = QStringLiteral("Courier");
    // The list is made of plain text lines, and its columns line up only when every character has
    // the same width.
    job.settings.pitch = report::TextPrintSettings::Pitch::Fixed;
    job.settings.pointSize = 11;
    job.settings.landscape = true;
    // Asked before the rows are read, so no work is done without a printer. The printing itself
    // can still fail, and then the same message appears.
    if (!report::textPrinterAvailable()) {
        ui::MessageDlg(QStringLiteral("There is no default printer currently selected."), ui::mtWarning, ui::mbOK);
        return;
    }
    const std::vector<slotlist::SlotRow> rows = slotlist::readRows(query);
    job.lines = slotlist::listLines(title, slotlist::headers(query), rows);
    ui::BusyCursor busy;
    if (!report::printTextJob(job)) {
        busy.restore();
        ui::MessageDlg(QStringLiteral("There is no default printer currently selected."), ui::mtWarning, ui::mbOK);
    }
}

void TPreRegForm::BitBtn11Click()
{
    preRegGraph(this)->Execute();
}

void TPreRegForm::PrintLabels1Click()
{
    db::Table& relays = relaysTable();
    if (!relays.active())
        relays.open();
    if (relays.recordCount() <= 1)
        return;
    TCardLabels labels(DataModule1->Database2);
    // Nothing is printed when the page set-up is not accepted; the book then stays exactly as it
    // is.
    if (!labelpage::run(labels, TCardLabels::LabelWidth, this))
        return;
    // The labels read the database for themselves, so the book's where part and filters are copied
    // over to give the same selection.
    labels.WherePart = WherePart;
    if (RegQry->filtered()) {
        labels.FilterOn = true;
        labels.FilterText = RegQry->filter();
        // Set for both kinds of record filter, the exact one included; FilterRuleUsed tells which
        // of the two rules applies.
        labels.UseWildcard = recordFilter_ != RecordFilterKind::None;
        labels.FilterRuleUsed = recordFilter_ == RecordFilterKind::Exact ? FilterRule::MatchExact : FilterRule::Wildcard;
        labels.FilterField = FilterField;
        labels.FilterValue = FilterValue;
    }
    labels.previewLabels();
    // Back from the preview the book is activated again, which drops the two-number where part.
    FormActivate();
}

void TPreRegForm::BitBtn1Click()
{
    done(ui::mrOk);
}

// QDialog leads Escape and the close button of the window here as well as Done, so the query and
// the tables are closed however the window ends.
void TPreRegForm::done(int result)
{
    RegQry->close();
    relaysTable().close();
    registeredTable().close();
    QDialog::done(result);
}

// ---- Filters ------------------------------------------------------------------------------------------

namespace {


const char* const wildcardHint = "You may use * as a wildcard in this box.";
const char* const noWildcardHint = "You may not use wildcards in this box.";
const char* const noDateMatch = "There is nothing in the database's date field that matches.";
const char* const noKindMatch = "There is nothing in the database's kind field that matches.";

// Returns void, so a handler can warn and leave in one statement with return warn(...).
void warn(const QString& text)
{
    ui::MessageDlg(text, ui::mtWarning, ui::mbOK);
}

} // namespace

// Called for the records of the query while this filter is installed. It reads FilterField and
// FilterValue at each call, so those two may change only while the query is closed. The text
// compared is the one from shownText, not the raw field.
bool TPreRegForm::FilterWildcard(db::DataSet& row) const
{
    return filterAccepts(FilterRule::Wildcard, FilterValue, shownText(row, FilterField));
}

bool TPreRegForm::MatchExact(db::DataSet& row) const
{
    return filterAccepts(FilterRule::MatchExact, FilterValue, shownText(row, FilterField));
}

bool TPreRegForm::anyRow(const std::function<bool(db::DataSet&)>& test)
{
    return regfilters::anyRow(*RegQry, test);
}

// Uses the same rule and text as the date filter itself, so a date accepted here also finds rows
// there.
bool TPreRegForm::DateExists(const QString& value)
{
    return anyRow([&value](db::DataSet& row) { return filterAccepts(FilterRule::Wildcard, value, shownText(row, "Date")); });
}

bool TPreRegForm::KindExists(const QString& value)
{
    return anyRow([&value](db::DataSet& row) { return filterAccepts(FilterRule::MatchExact, value, shownText(row, "Kind")); });
}

// The one place that changes both the installed test and recordFilter_, which FormActivate and
// PrintLabels1Click rely on to know what is in force. None installs an empty function, which
// removes the test.
void TPreRegForm::setRecordFilter(RecordFilterKind kind)
{
    recordFilter_ = kind;
    switch (kind) {
    case RecordFilterKind::None: RegQry->setOnFilterRecord({}); break;
    case RecordFilterKind::Wildcard:
        RegQry->setOnFilterRecord([this](db::DataSet& row) { return FilterWildcard(row); });
        break;
    case RecordFilterKind::Exact: RegQry->setOnFilterRecord([this](db::DataSet& row) { return MatchExact(row); }); break;
    }
}

// The change is made while the query is closed, so no record is ever tested against a half-set
// filter. The SQL stays as it was; callers that want date order run the sort afterwards.
void TPreRegForm::refilter(const std::function<void()>& change)
{
    RegQry->close();
    change();
    RegQry->setFiltered(true);
    RegQry->open();
}

void TPreRegForm::Date1Click()
{
    TPreRegFilter* dialog = preRegFilter(this);
    if (dialog->Execute(true, false, wildcardHint) != ui::mrOk)
        return;
    const QString date = dialog->Edit1->text();
    // Checked before anything is changed, so a date without a match leaves the book and its
    // present filter as they were.
    if (!DateExists(date))
        return warn(noDateMatch);
    refilter([&] {
        RegQry->setFilter({});
        FilterField = QStringLiteral("Date");
        FilterValue = date;
        setRecordFilter(RecordFilterKind::Wildcard);
    });
    BitBtn4Click();
}

void TPreRegForm::Kind1Click()
{
    TPreRegFilter* dialog = preRegFilter(this);
    if (dialog->Execute(false, true) != ui::mrOk)
        return;
    const QString kind = dialog->Edit2->text();
    if (!KindExists(kind))
        return warn(noKindMatch);
    // The Kind replaces whatever record filter was in force (a date, a number): the book shows every
    // slot of that Kind.
    refilter([&] {
        // The Kind goes into the filter text, so no test per record is needed and an earlier one
        // is removed.
        RegQry->setFilter(QStringLiteral("Kind = ") + db::quoted(kind));
        setRecordFilter(RecordFilterKind::None);
    });
    BitBtn4Click();
}

void TPreRegForm::DateKind1Click()
{
    TPreRegFilter* dialog = preRegFilter(this);
    if (dialog->Execute(true, true, wildcardHint) != ui::mrOk)
        return;
    const QString date = dialog->Edit1->text();
    const QString kind = dialog->Edit2->text();
    if (!DateExists(date))
        return warn(noDateMatch);
    // One row must have both, or the filter would show nothing.
    if (!anyRow([&](db::DataSet& row) {
            return filterAccepts(FilterRule::Wildcard, date, shownText(row, "Date"))
                   && filterAccepts(FilterRule::MatchExact, kind, shownText(row, "Kind"));
        }))
        return warn(noKindMatch);
    refilter([&] {
        // The two conditions take different routes: the Kind through the filter text, the date
        // through the record test, since only that test understands wildcards.
        RegQry->setFilter(QStringLiteral("Kind = ") + db::quoted(kind));
        FilterField = QStringLiteral("Date");
        FilterValue = date;
        setRecordFilter(RecordFilterKind::Wildcard);
    });
    BitBtn4Click();
}

void TPreRegForm::ONDate1Click()
{
    TPreRegFilter* dialog = preRegFilter(this);
    if (dialog->Execute(true, false, wildcardHint) != ui::mrOk)
        return;
    const QString date = dialog->Edit1->text();
    // No check for a match comes first, so a date on which nobody registered gives an empty book.
    refilter([&] {
        RegQry->setFilter({});
        FilterField = QStringLiteral("Spare4");
        FilterValue = date;
        setRecordFilter(RecordFilterKind::Wildcard);
    });
    BitBtn4Click();
}

bool TPreRegForm::dateFilter(const char* compare, const char* extra)
{
    TPreRegFilter* dialog = preRegFilter(this);
    if (dialog->Execute(true, false, noWildcardHint) != ui::mrOk)
        return false;
    // The typed form is turned into ISO text, year first, whose alphabetical order is also the
    // order of the dates.
    const QDate date = parseDateText(dialog->Edit1->text());
    if (!date.isValid()) {
        warn(QStringLiteral("That is not a date."));
        return false;
    }
    // The dates alone decide: a date, Kind or number filter in force before is dropped with its text.
    refilter([&] {
        // For After this gives (Spare4 > D) with D the quoted date, and extra is added behind the
        // bracket. The date itself is excluded both ways. All three values go through one arg
        // call, so a percent sign in one is not taken for a place marker.
        RegQry->setFilter(QStringLiteral("(Spare4 %1 %2)%3")
                              .arg(QLatin1String(compare), db::quoted(date.toString(Qt::ISODate)), QLatin1String(extra)));
        setRecordFilter(RecordFilterKind::None);
    });
    BitBtn4Click();
    return true;
}

void TPreRegForm::AfterDate2Click()
{
    dateFilter(">", "");
}

void TPreRegForm::BeforeDate2Click()
{
    // The addition is meant for slots without a registration date, which are not to pass as early
    // ones.
    dateFilter("<", " and (Spare4 <> null)");
}

void TPreRegForm::TROVAnumber1Click()
{
    TPreRegFilter2* dialog = preRegFilter2(this);
    if (dialog->Execute(true, false) != ui::mrOk)
        return;
    const QString number = dialog->Edit1->text();
    if (!anyRow([&](db::DataSet& row) { return filterAccepts(FilterRule::MatchExact, number, shownText(row, "TROVAnumber")); }))
        return warn(QStringLiteral("That TROVA number is not in the database."));
    refilter([&] {
        RegQry->setFilter({});
        FilterField = QStringLiteral("TROVAnumber");
        FilterValue = number;
        setRecordFilter(RecordFilterKind::Exact);
    });
    // refilter kept the SQL, so the present order stays; only count, colours and status have to be
    // renewed.
    CountFilledSlots();
}

void TPreRegForm::Name1Click()
{
    TPreRegFilter2* dialog = preRegFilter2(this);
    if (dialog->Execute(false, true) != ui::mrOk)
        return;
    const QString last = dialog->Edit2->text();
    const QString first = dialog->Edit3->text();
    // The filter text compares names exactly, so the check does too: it never passes a name the filter
    // would then not show.
    const bool found = anyRow([&](db::DataSet& row) { return regfilters::nameMatches(row, last, first); });
    if (!found)
        return warn(QStringLiteral("That Name is not in the database."));
    refilter([&] {
        RegQry->setFilter(regfilters::nameFilter(last, first));
    });
    CountFilledSlots();
}

void TPreRegForm::TROVAnumbers1Click()
{
    TPreRegFilter1* dialog = preRegFilter1(this);
    if (dialog->Execute(true, true) != ui::mrOk)
        return;
    const QString numbers[] = {dialog->Edit1->text(), dialog->Edit2->text()};
    // Each number is checked and reported separately, and one hit is enough to go on. If the first
    // is found and the second is not, there is one warning and the book shows the first
    // competitor's slots.
    bool any = false;
    for (const QString& number : numbers) {
        const bool found = anyRow([&](db::DataSet& row) {
            return filterAccepts(FilterRule::MatchExact, number, shownText(row, "TROVAnumber"));
        });
        if (!found)
            warn(QStringLiteral("Could not locate TROVA Number") + number);
        any = any || found;
    }
    if (!any)
        return;
    RegQry->close();
    // This selection goes into the SQL, unlike the other filters, and takes effect when
    // BitBtn4Click builds the query anew.
    WherePart = QStringLiteral(" where ((TROVANUMBER = %1) OR (TROVANUMBER = %2))").arg(db::quoted(numbers[0]), db::quoted(numbers[1]));
    RegQry->setFilter({});
    // Switched on although the filter text is empty, so that the status line, deleting and the
    // labels treat the book as filtered.
    RegQry->setFiltered(true);
    BitBtn4Click();
}

void TPreRegForm::Clear1Click()
{
    // Resets all the places a filter can live in, the text, the record test, the flag and the
    // where part, before the book is read again.
    RegQry->close();
    RegQry->setFilter({});
    setRecordFilter(RecordFilterKind::None);
    RegQry->setFiltered(false);
    WherePart = QStringLiteral(" ");
    BitBtn4Click();
}
