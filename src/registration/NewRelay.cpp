/*
 * Builds and runs a modal editor for the relay slots: a grid over the table and a row of edit
 * boxes that are not bound to it. The boxes follow the current row until Insert or Edit switches
 * the form to editing, and from then on they hold the user's text. Nothing reaches the table
 * before PostClick has checked the boxes. The flag editing_ decides whether cursor moves may
 * refill the boxes, and inserting_ decides whether Post appends a row or changes the current one.
 */
#include "registration/NewRelay.h"

#include "data/DateText.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "registration/work/SlotBook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNewRelayForm* NewRelayForm = nullptr;

TNewRelayForm* newRelayForm(QWidget* owner)
{
    return ui::formInstance(NewRelayForm, owner);
}

namespace {

// One constant names the calculated field for its definition, its calculation and the grid column,
// which must agree.
const QString shownDate = QStringLiteral("ShownDate");

// Text that cannot be read as a date is returned unchanged, so an odd stored value stays visible.
QString shortDate(const QString& stored)
{
    const QDate date = parseDateText(stored);
    return date.isValid() ? shortDateText(date) : stored;
}

} // namespace

TNewRelayForm::TNewRelayForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("NewRelayForm");
    ui::setFixedDialog(*this, "Add or Change a relay");
    resize(540, 373);

    Slots = new db::Table(DataModule1->Database2, QStringLiteral("Relays.db"), this);
    Slots->setObjectName("Slots");
    // The grid shows this calculated text instead of "Date", so the stored ISO form is left alone.
    Slots->addCalcField(shownDate, db::FieldType::String, 30);
    Slots->setOnCalcFields([](db::DataSet& row) {
        row.fieldByName(shownDate)->setAsString(shortDate(row.fieldByName(QStringLiteral("Date"))->asString()));
    });
    SlotSrc = new db::DataSource(Slots, this);

    auto* top = new QVBoxLayout(this);
    ExDBGrid1 = new ui::DataGrid;
    ExDBGrid1->setObjectName("ExDBGrid1");
    ExDBGrid1->setReadOnly(true);
    ExDBGrid1->setColumns({{"Kind", "Kind"},
                           {"Relay", "Relay"},
                           {"Position", "Position"},
                           {shownDate, "Date", 90},
                           {"Time", "Time"},
                           {"Notes", "Notes", 180}});
    ExDBGrid1->setDataSource(SlotSrc);
    top->addWidget(ExDBGrid1, 1);

    auto* boxes = new QGridLayout;
    // The table holds the addresses of the member pointers, because the boxes are created only in
    // the loop. Each name gives both the label and the object name: "Kind" becomes "KindEdit". The
    // number limits the length of the text.
    const std::pair<QLineEdit**, std::pair<const char*, int>> edits[] = {
        {&KindEdit, {"Kind", 2}}, {&RelayEdit, {"Relay", 6}}, {&PositionEdit, {"Position", 6}},
        {&DateEdit, {"Date", 30}}, {&TimeEdit, {"Time", 10}}, {&NotesEdit, {"Notes", 50}}};
    int column = 0;
    for (const auto& [edit, spec] : edits) {
        *edit = new QLineEdit;
        (*edit)->setObjectName(QString::fromLatin1(spec.first) + "Edit");
        (*edit)->setMaxLength(spec.second);
        boxes->addWidget(new QLabel(spec.first), 0, column);
        boxes->addWidget(*edit, 1, column++);
    }
    top->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    DBNavigator1 = new ui::DataNavigator;
    DBNavigator1->setObjectName("DBNavigator1");
    DBNavigator1->setDataSource(SlotSrc);
    buttons->addWidget(DBNavigator1);
    auto button = [this, buttons](QPushButton*& b, const char* name, const char* caption, const char* hint) {
        b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        // In a dialog push buttons are auto-default unless told otherwise, and Enter in a box
        // would then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(InsertButton, "InsertButton", "Insert", "Insert record");
    button(DeleteButton, "DeleteButton", "Delete", "Delete record");
    button(EditButton, "EditButton", "Edit", "Edit record");
    button(PostButton, "PostButton", "Post", "Post edit");
    button(CancelButton, "CancelButton", "Cancel", "Cancel edit");
    buttons->addStretch();
    button(BitBtn1, "BitBtn1", "Done", "");
    top->addLayout(buttons);

    connect(InsertButton, &QPushButton::clicked, this, [this] { InsertClick(); });
    connect(EditButton, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(DeleteButton, &QPushButton::clicked, this, [this] { ui::RunCommand([this] { DeleteClick(); }); });
    connect(PostButton, &QPushButton::clicked, this, [this] { ui::RunCommand([this] { PostClick(); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    // The check for editing_ protects typed text: PostClick walks through the whole table to look
    // for duplicates, and each move could otherwise refill the boxes.
    connect(Slots, &db::DataSet::currentChanged, this, [this] {
        if (!editing_)
            showCurrent();
    });
    setEditing(false);
}

TNewRelayForm::~TNewRelayForm()
{
    // The grid is let go before the table closes. Both are children of the form and are deleted
    // only after this body has run.
    ExDBGrid1->setDataSource(nullptr);
    Slots->close();
}

int TNewRelayForm::Execute()
{
    Slots->open();
    Slots->first();
    // The form can be run again, so an edit left open when it was last closed is dropped here.
    setEditing(false);
    showCurrent();
    const int result = ui::ShowModal(*this);
    Slots->close();
    return result;
}

// Keeps the two states apart: either the boxes are writable with Post and Cancel enabled, or they
// are read-only with Insert, Edit and Delete enabled.
void TNewRelayForm::setEditing(bool editing)
{
    editing_ = editing;
    for (QLineEdit* edit : {KindEdit, RelayEdit, PositionEdit, DateEdit, TimeEdit, NotesEdit})
        edit->setReadOnly(!editing);
    PostButton->setEnabled(editing);
    CancelButton->setEnabled(editing);
    InsertButton->setEnabled(!editing);
    EditButton->setEnabled(!editing);
    DeleteButton->setEnabled(!editing);
}

void TNewRelayForm::showCurrent()
{
    // A closed or empty table has no row to read, and the boxes are blanked instead.
    const bool any = Slots->active() && !Slots->isEmpty();
    auto text = [this, any](const char* field) {
        return any ? Slots->fieldByName(QString::fromLatin1(field))->asString() : QString();
    };
    KindEdit->setText(text("Kind"));
    RelayEdit->setText(text("Relay"));
    PositionEdit->setText(text("Position"));
    DateEdit->setText(any ? shortDate(text("Date")) : QString());
    TimeEdit->setText(text("Time"));
    NotesEdit->setText(text("Notes"));
}

void TNewRelayForm::InsertClick()
{
    // The table is not touched yet. Cancel therefore only has to reset the flags and show the
    // current row again.
    inserting_ = true;
    setEditing(true);
    for (QLineEdit* edit : {KindEdit, RelayEdit, PositionEdit, DateEdit, TimeEdit, NotesEdit})
        edit->clear();
}

void TNewRelayForm::EditClick()
{
    if (Slots->isEmpty())
        return;
    inserting_ = false;
    // The boxes already show the current row, so there is nothing to load.
    setEditing(true);
}

void TNewRelayForm::CancelClick()
{
    inserting_ = false;
    setEditing(false);
    showCurrent();
}

void TNewRelayForm::DeleteClick()
{
    if (Slots->isEmpty() || ui::MessageDlg("Delete: Are you sure?", ui::mtWarning, ui::mbYesNo) != ui::mrYes)
        return;
    Slots->remove();
    showCurrent();
}

// Text that is no number goes to slotRefusal as 0, so "3a" as relay is judged as relay 0. On a
// refusal the form stays in editing with the text as typed.
bool TNewRelayForm::PostClick()
{
    const QString kind = KindEdit->text().trimmed().toUpper();
    bool relayOk = false, positionOk = false;
    const int relay = RelayEdit->text().trimmed().toInt(&relayOk);
    const int position = PositionEdit->text().trimmed().toInt(&positionOk);
    // The row being changed is left out of the duplicate search, or it would collide with its own
    // key. A new slot has no row to leave out and passes a default bookmark.
    const db::Bookmark edited = inserting_ ? db::Bookmark{} : Slots->bookmark();
    const auto taken = [this, &edited](const slotbook::SlotKey& key) {
        // The search moves the table's cursor, so the place is kept and restored. This matters
        // because edit() below works on the current row. An empty table has no valid place to
        // return to.
        const db::Bookmark place = Slots->bookmark();
        bool found = false;
        for (Slots->first(); !Slots->eof() && !found; Slots->next())
            found = !(Slots->bookmark() == edited) && slotbook::keyOf(*Slots) == key;
        if (place.isValid())
            Slots->gotoBookmark(place);
        return found;
    };
    const QString refusal = slotbook::slotRefusal(kind, relayOk ? relay : 0, positionOk ? position : 0, DateEdit->text(),
                                                  TimeEdit->text().trimmed(), taken);
    if (!refusal.isEmpty()) {
        ui::MessageDlg(refusal, ui::mtWarning, ui::mbOK);
        return false;
    }
    if (inserting_)
        Slots->append();
    else
        Slots->edit();
    Slots->fieldByName("Kind")->setAsString(kind);
    Slots->fieldByName("Relay")->setAsInteger(relay);
    Slots->fieldByName("Position")->setAsInteger(position);
    // The date is stored as year, month, day, whatever its typed form: 5 March 2024 becomes
    // "2024-03-05".
    Slots->fieldByName("Date")->setAsString(parseDateText(DateEdit->text()).toString(Qt::ISODate));
    Slots->fieldByName("Time")->setAsString(TimeEdit->text().trimmed());
    Slots->fieldByName("Notes")->setAsString(NotesEdit->text());
    Slots->post();
    inserting_ = false;
    setEditing(false);
    // Cursor changes during the post were ignored while editing_ was set, so the boxes are filled
    // from the row here.
    showCurrent();
    return true;
}
