#include "registration/PreRegistrationForm.h"

#include "data/DateText.h"
#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "registration/NewRelay.h"
#include "registration/PreRegDlg.h"
#include "registration/RNEditForm.h"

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

namespace {

// The date as the book shows it, beside the ISO text it is stored and sorted as.
const QString shownDate = QStringLiteral("ShownDate");

db::Table& relaysTable() { return *DataModule1->Relays; }
db::Table& registeredTable() { return *DataModule1->Registered; }

bool editing(const db::DataSet& dataSet)
{
    return dataSet.state() == db::DataSetState::Edit || dataSet.state() == db::DataSetState::Insert;
}

// Copies the competitor of the slot into the registry row being edited or inserted.
void copyCompetitor(const db::Table& slot, db::Table& shooters)
{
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
    RegQry->addCalcField(shownDate, db::FieldType::String, 30);
    RegQry->setOnCalcFields([](db::DataSet& row) {
        const QString stored = row.fieldByName(QStringLiteral("Date"))->asString();
        const QDate date = parseDateText(stored);
        row.fieldByName(shownDate)->setAsString(date.isValid() ? shortDateText(date) : stored);
    });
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
    const std::pair<const char*, const char*> filters[] = {
        {"Date1", "Date"},           {"Kind1", "Kind"},       {"DateKind1", "Date and Kind"}, {nullptr, nullptr},
        {"ONDate1", "ON Date (Reg)"}, {"AfterDate2", "After Date"}, {"BeforeDate2", "Before Date"},
        {nullptr, nullptr},          {"TROVAnumber1", "TROVA number"}, {"Name1", "Name"},
        {"TROVAnumbers1", "TROVA numbers"}, {nullptr, nullptr}, {"Clear1", "Clear filters"}};
    for (const auto& [name, caption] : filters) {
        if (name == nullptr) {
            Filter1->addSeparator();
            continue;
        }
        QAction* item = Filter1->addAction(caption);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, [this] { notAvailable(); });
    }
    Labels1 = MainMenu1->addMenu("Labels");
    Labels1->setObjectName("Labels1");
    PrintLabels1 = Labels1->addAction("Print Labels");
    PrintLabels1->setObjectName("PrintLabels1");
    connect(PrintLabels1, &QAction::triggered, this, [this] { PrintLabels1Click(); });

    Panel4 = new QLabel;
    Panel4->setObjectName("Panel4");
    Panel4->setFixedHeight(28);
    Panel4->setAutoFillBackground(true);
    Panel4->setAlignment(Qt::AlignCenter);
    top->addWidget(Panel4);

    auto* body = new QHBoxLayout;
    top->addLayout(body, 1);
    auto* column = new QWidget;
    column->setObjectName("ButtonColumn");
    column->setFixedWidth(89);
    column->setAutoFillBackground(true);
    QPalette white = column->palette();
    white.setColor(QPalette::Window, Qt::white);
    column->setPalette(white);
    auto* buttons = new QVBoxLayout(column);
    DBNavigator1 = new ui::DataNavigator;
    DBNavigator1->setObjectName("DBNavigator1");
    DBNavigator1->setDataSource(RegQrySrc);
    buttons->addWidget(DBNavigator1);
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
    ExDBGrid1->setDataSource(RegQrySrc);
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
    connect(ExDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ExDBGrid1->viewport()->mapToGlobal(at)); });
    connect(ExDBGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { ui::RunCommand([this] { ExDBGrid1DblClick(); }); });
    connect(RegQry, &db::DataSet::currentChanged, this, [this] { RegQrySrcDataChange(); });
    body->addWidget(ExDBGrid1, 1);
    resize(1000, 640);
}

TPreRegForm::~TPreRegForm()
{
    ExDBGrid1->setDataSource(nullptr);
    RegQry->close();
}

int TPreRegForm::Execute()
{
    FormActivate();
    setWindowState(windowState() | Qt::WindowMaximized);
    return ui::ShowModal(*this);
}

void TPreRegForm::FormActivate()
{
    if (!registeredTable().active())
        registeredTable().open();
    WherePart = QStringLiteral(" ");
    BitBtn4Click();
    ExDBGrid1->setToolTip(!BitBtn2->isHidden() ? QStringLiteral("Double click any slot to add competitor, Right click to add or delete a slot.")
                              : QString());
}

void TPreRegForm::applySort(Sort sort)
{
    sort_ = sort;
    RegQry->close();
    RegQry->setSql(slotbook::bookSql(sort, WherePart));
    RegQry->open();
    SortCaption = slotbook::sortCaption(sort);
    CountFilledSlots();
    const std::pair<QPushButton*, Sort> sorts[] = {{BitBtn4, Sort::Date}, {BitBtn5, Sort::Name}, {BitBtn7, Sort::Kind}};
    for (const auto& [b, s] : sorts)
        b->setStyleSheet(s == sort ? QStringLiteral("color: #FF00FF;") : QString());
}

void TPreRegForm::BitBtn4Click() { applySort(Sort::Date); }
void TPreRegForm::BitBtn5Click() { applySort(Sort::Name); }
void TPreRegForm::BitBtn7Click() { applySort(Sort::Kind); }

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
    Panel4->setText(slotbook::statusText(SortCaption, RegQry->active() ? RegQry->recordCount() : 0, filtered, FilledCount));
    QPalette palette = Panel4->palette();
    palette.setColor(QPalette::Window, slotbook::statusColor(filtered));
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
    if (selected || row < 0 || row >= paint_.size())
        return colors;
    const slotbook::RowPaint& paint = paint_.at(row);
    if (fieldName == QLatin1String("Kind") || fieldName == QLatin1String("Position"))
        colors.background = paint.kind;
    else if (fieldName == QLatin1String("Relay") || fieldName == QLatin1String("Time"))
        colors.background = paint.relay;
    else if (fieldName == shownDate)
        colors.background = paint.date;
    return colors;
}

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
    for (RegQry->first(); !RegQry->eof(); RegQry->next())
        if (slotbook::keyOf(*RegQry) == key)
            return;
    RegQry->first();
}

void TPreRegForm::BitBtn2Click()
{
    if (!RegQry->active() || RegQry->isEmpty())
        return;
    const slotbook::SlotKey key = slotbook::keyOf(*RegQry);
    TPreRegDialog* dialog = preRegDialog(this);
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
    if (result != ui::mrOk || !dialog->EntryAccepted || !editing(relays))
        return;

    const QString number = dialog->DBEdit1->text().trimmed();
    db::Table& shooters = *DataModule1->Shooters;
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
        shooters.append();
        copyCompetitor(relays, shooters);
        shooters.fieldByName("TROVAmbr")->setAsBoolean(dialog->CheckBox4->isChecked());
        shooters.fieldByName("NRAmbr")->setAsBoolean(dialog->CheckBox5->isChecked());
        shooters.post();
    } else if (dialog->CompetitorChanged) {
        shooters.edit();
        copyCompetitor(relays, shooters);
        shooters.post();
    }
    if (!shooters.findKey({number})) {
        ui::MessageDlg("Error updating the Registered Shooter database.", ui::mtWarning, ui::mbOK);
        return;
    }

    // The slot and the registration together, or neither.
    ui::BusyCursor busy;
    db::Transaction transaction(DataModule1->Database2);
    relays.fieldByName("Spare4")->setAsDate(dialog->DateEdit1->date());
    relays.post();
    dialog->writeRegistration(&shooters);
    if (!dialog->ReplacedNumber.isEmpty())
        slotbook::dropRegistrationIfUnbooked(relays, registered, dialog->ReplacedNumber);
    transaction.commit();
}

void TPreRegForm::ExDBGrid1DblClick()
{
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
    const slotbook::SlotKey key = slotbook::keyOf(*RegQry);
    const QString number = RegQry->fieldByName("TROVAnumber")->asString();
    {
        ui::BusyCursor busy;
        db::Transaction transaction(DataModule1->Database2);
        if (slotbook::locateSlot(relays, key) && relays.fieldByName("TROVAnumber")->asString() == number)
            slotbook::clearSlot(relays);
        slotbook::dropRegistrationIfUnbooked(relays, registered, number);
        transaction.commit();
    }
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
    const int rowNumber = RegQry->recNo();
    db::Table& relays = relaysTable();
    if (slotbook::locateSlot(relays, slotbook::keyOf(*RegQry))) {
        const QString number = relays.fieldByName("TROVAnumber")->asString();
        if (!number.trimmed().isEmpty()
            && ui::MessageDlg("Delete: Are you sure?", ui::mtWarning, ui::mbYesNo) != ui::mrYes)
            return;
        db::Table& registered = registeredTable();
        if (!registered.active())
            registered.open();
        db::Transaction transaction(DataModule1->Database2);
        relays.remove();
        slotbook::dropRegistrationIfUnbooked(relays, registered, number);
        transaction.commit();
    }
    applySort(sort_);
    RegQry->first();
    for (int row = 1; row < rowNumber && !RegQry->eof(); ++row)
        RegQry->next();
    if (RegQry->eof())
        RegQry->last();
    showStatus();
}

void TPreRegForm::AddaSlot1Click()
{
    const slotbook::SlotKey key = RegQry->active() && !RegQry->isEmpty() ? slotbook::keyOf(*RegQry) : slotbook::SlotKey{};
    TNewRelayForm* editor = newRelayForm(this);
    const int result = editor->Execute();
    // The editor wrote through a cursor of its own: the book's slot cursor reads the table again.
    if (relaysTable().active()) {
        relaysTable().close();
        relaysTable().open();
    }
    if (result == ui::mrOk)
        reopenAt(key);
}

void TPreRegForm::BitBtn9Click()
{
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

void TPreRegForm::notAvailable()
{
    ui::MessageDlg(QStringLiteral("This command is not available yet."), ui::mtInformation, ui::mbOK);
}

void TPreRegForm::BitBtn8Click() { notAvailable(); }
void TPreRegForm::BitBtn6Click() { notAvailable(); }
void TPreRegForm::BitBtn11Click() { notAvailable(); }
void TPreRegForm::PrintLabels1Click() { notAvailable(); }

void TPreRegForm::BitBtn1Click()
{
    done(ui::mrOk);
}

void TPreRegForm::done(int result)
{
    RegQry->close();
    relaysTable().close();
    registeredTable().close();
    QDialog::done(result);
}
