/*
 * Edits one record of the Shooters table through plain Qt widgets, with two binding tables that
 * tie each box to its field and its ShooterValues member. Showing the dialog loads the record into
 * the boxes; OK writes them back and posts, while Update Match Data hands the old and new values
 * to UpdateMatchData(). Leaving the number box decides whether the number or the remaining data
 * stays open for typing. FormActivate has to run before that logic takes effect, and Cancel drops
 * the pending edit of the table.
 */
#include "app/AddShooterForm.h"

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TAddShooter* AddShooter = nullptr;

namespace {

// Ties one edit box to its object name, caption, database field and ShooterValues member. The
// loops that build, load, read and write all run over these rows, so a new field needs a row here
// and no further code in those loops.
struct EditBinding {
    QLineEdit* TAddShooter::*box;
    const char* name;
    const char* caption;
    const char* field;
    QString ShooterValues::*value;
};
// The row order is the order of the lines on the form, which is why DBEdit10 and DBEdit11 stand
// between lower numbers.
const EditBinding edits[] = {
    {&TAddShooter::DBEdit1, "DBEdit1", "TROVA Number", "TROVAnumber", &ShooterValues::number},
    {&TAddShooter::DBEdit2, "DBEdit2", "Last Name", "LastName", &ShooterValues::lastName},
    {&TAddShooter::DBEdit10, "DBEdit10", "Suffix (Jr, Sr, etc)", "Suffix", &ShooterValues::suffix},
    {&TAddShooter::DBEdit3, "DBEdit3", "First Name", "FirstName", &ShooterValues::firstName},
    {&TAddShooter::DBEdit4, "DBEdit4", "Address", "Address", &ShooterValues::address},
    {&TAddShooter::DBEdit5, "DBEdit5", "City", "City", &ShooterValues::city},
    {&TAddShooter::DBEdit6, "DBEdit6", "State", "State", &ShooterValues::state},
    {&TAddShooter::DBEdit11, "DBEdit11", "Country", "Country", &ShooterValues::country},
    {&TAddShooter::DBEdit7, "DBEdit7", "Postal Code", "Zip", &ShooterValues::zip},
    {&TAddShooter::DBEdit8, "DBEdit8", "Home State", "HomeState", &ShooterValues::homeState},
    {&TAddShooter::DBEdit9, "DBEdit9", "Telephone", "Telephone", &ShooterValues::telephone},
};

struct CheckBinding {
    QCheckBox* TAddShooter::*box;
    const char* name;
    const char* caption;
    const char* field;
    bool ShooterValues::*value;
};
const CheckBinding checks[] = {
    {&TAddShooter::DBCheckBox4, "DBCheckBox4", "TROVA mbr", "TROVAmbr", &ShooterValues::trovaMember},
    {&TAddShooter::DBCheckBox5, "DBCheckBox5", "NRA mbr", "NRAmbr", &ShooterValues::nraMember},
    {&TAddShooter::DBCheckBox1, "DBCheckBox1", "Lady", "Lady", &ShooterValues::lady},
    {&TAddShooter::DBCheckBox2, "DBCheckBox2", "Junior", "Junior", &ShooterValues::junior},
    {&TAddShooter::DBCheckBox3, "DBCheckBox3", "Senior", "Senior", &ShooterValues::senior},
};

// Null while there is no data module. The load, read and write helpers use the result as it is, so
// the dialog may be shown only when the module exists and Shooters is open.
db::Table* shooters()
{
    return DataModule1 ? DataModule1->Shooters : nullptr;
}

} // namespace

TAddShooter::TAddShooter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddShooter"));
    ui::setFixedDialog(*this, QStringLiteral("Add or Edit Shooter Info"));

    for (const CheckBinding& c : checks) {
        auto* box = new QCheckBox(QString::fromLatin1(c.caption), this);
        box->setObjectName(QString::fromLatin1(c.name));
        this->*c.box = box;
    }
    auto* fields = new QFormLayout;
    for (const EditBinding& e : edits) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(e.name));
        this->*e.box = box;
        fields->addRow(QString::fromLatin1(e.caption), box);
    }
    // QLineEdit has no signal for gaining the focus, so eventFilter() watches for it and calls
    // DBEdit1Enter.
    DBEdit1->installEventFilter(this);

    GroupBox1 = new QGroupBox(QStringLiteral("Special Attributes"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* attributes = new QHBoxLayout(GroupBox1);
    for (QCheckBox* box : {DBCheckBox1, DBCheckBox2, DBCheckBox3}) {
        box->setParent(GroupBox1);
        attributes->addWidget(box);
    }

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Button1 = new QPushButton(QStringLiteral("Update Match Data"), Panel3);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Without this the button would become the default while it has the focus, and Enter would
    // start the match update instead of OK.
    Button1->setAutoDefault(false);
    auto* panel = new QHBoxLayout(Panel3);
    panel->addStretch();
    panel->addWidget(Button1);
    panel->addStretch();

    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* members = new QHBoxLayout;
    members->addWidget(DBCheckBox4);
    members->addWidget(DBCheckBox5);
    members->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(members);
    layout->addLayout(fields);
    layout->addWidget(GroupBox1);
    layout->addWidget(Panel3);
    layout->addLayout(buttons);
    setMinimumWidth(440);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(BitBtn2); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(DBEdit1, &QLineEdit::editingFinished, this, [this] { DBEdit1Exit(DBEdit1); });
    FormCreate(this);
}

void TAddShooter::FormCreate(QObject*)
{
    Activated = false;
}

// Resets the dialog for the current record. The focus moves before the flags are reset, because
// taking it from the number box can run DBEdit1Exit, whose locks the following lines then undo.
// NumberOnEntry is read after loadBoxes(), so it holds this record's number and not the previous
// one's.
void TAddShooter::FormActivate(QObject*)
{
    loadBoxes();
    DBCheckBox4->setFocus();
    NumberChanged = false;
    DBEdit1->setReadOnly(false);
    setDataReadOnly(false);
    NumberOnEntry = DBEdit1->text();
    Button1->setEnabled(DataModule1 && DataModule1->ScoreCards->active());
    Activated = true;
}

void TAddShooter::DBEdit1Enter(QObject*)
{
    NumberOnEntry = DBEdit1->text();
}

// Chooses which side stays open. With "TX12" on entry, typing "tx12" becomes "TX12" and counts as
// unchanged: the number is locked and the other data opened. Typing "tx13" becomes "TX13" and
// locks the other data instead, provided Panel3 is offered. Before the first activation it does
// nothing, as no record has been loaded yet.
void TAddShooter::DBEdit1Exit(QObject*)
{
    if (!Activated)
        return;
    DBEdit1->setText(DBEdit1->text().toUpper());
    // isHidden() is true only when the panel itself was hidden; isVisible() would also be false
    // while the whole dialog is off the screen.
    NumberChanged = DBEdit1->text() != NumberOnEntry && !Panel3->isHidden();
    if (NumberChanged) {
        setDataReadOnly(true);
    } else {
        DBEdit1->setReadOnly(true);
        setDataReadOnly(false);
    }
}

void TAddShooter::BitBtn1Click(QObject*)
{
    if (postBoxes())
        done(ui::mrOk);
}

void TAddShooter::BitBtn2Click(QObject*)
{
    if (db::Table* t = shooters())
        t->cancel();
    done(ui::mrCancel);
}

// Escape and the window's close button arrive here in a QDialog. Passing them to Cancel makes sure
// the table's pending edit is dropped on these ways out too.
void TAddShooter::reject()
{
    BitBtn2Click(this);
}

void TAddShooter::Button1Click(QObject*)
{
    if (!DataModule1 || !DataModule1->ScoreCards->active())
        return;
    // The number box may still have the focus: its change counts as if it had been left.
    DBEdit1Exit(DBEdit1);
    // Must be taken before writeRecord() overwrites the fields, or the old and new values would be
    // the same.
    const ShooterValues before = stored();
    ui::BusyCursor busy;
    const ShooterValues after = boxes();
    db::Table* t = shooters();
    try {
        // The registry record is posted by the update, in the one transaction of the registry and the match.
        if (t->state() == db::DataSetState::Browse)
            t->edit();
        writeRecord(after);
        UpdateMatchData(*DataModule1, Match, before, after);
    } catch (const std::exception& error) {
        // Neither the registry nor the match was changed; the dialog stays open with what was typed, and
        // the record holds what is stored (what the next try starts from).
        if (t->state() != db::DataSetState::Browse)
            t->cancel();
        // The busy cursor goes before the message opens, since the object itself lives until the
        // method returns.
        busy.restore();
        ui::ShowException(error);
        return;
    }
    done(ui::mrOk);
}

// Each show reloads the boxes, so one dialog object can serve one record after another.
void TAddShooter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate(this);
}

bool TAddShooter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBEdit1 && event->type() == QEvent::FocusIn)
        DBEdit1Enter(DBEdit1);
    return QDialog::eventFilter(watched, event);
}

// Trims every text and uppercases the number again, because the text may not have passed through
// DBEdit1Exit: " tx12 " gives "TX12".
ShooterValues TAddShooter::boxes() const
{
    ShooterValues v;
    for (const EditBinding& e : edits)
        v.*e.value = (this->*e.box)->text().trimmed();
    v.number = v.number.toUpper();
    for (const CheckBinding& c : checks)
        v.*c.value = (this->*c.box)->isChecked();
    return v;
}

ShooterValues TAddShooter::stored() const
{
    ShooterValues v;
    db::Table* t = shooters();
    for (const EditBinding& e : edits)
        v.*e.value = t->fieldByName(QString::fromLatin1(e.field))->asString();
    for (const CheckBinding& c : checks)
        v.*c.value = t->fieldByName(QString::fromLatin1(c.field))->asBoolean();
    return v;
}

// The length limit comes from the field's size, so the box can't take more than the column holds.
// The minimum of 1 keeps a field that reports size 0 from getting a box that accepts no text.
void TAddShooter::loadBoxes()
{
    const ShooterValues v = stored();
    db::Table* t = shooters();
    for (const EditBinding& e : edits) {
        QLineEdit* box = this->*e.box;
        box->setText(v.*e.value);
        box->setMaxLength(std::max(1, t->fieldByName(QString::fromLatin1(e.field))->size()));
    }
    for (const CheckBinding& c : checks)
        (this->*c.box)->setChecked(v.*c.value);
}

// Only fills the record's buffer, so the table must already be in an edit or insert state; posting
// is left to the caller.
void TAddShooter::writeRecord(const ShooterValues& values)
{
    db::Table* t = shooters();
    for (const EditBinding& e : edits)
        t->fieldByName(QString::fromLatin1(e.field))->setAsString(values.*e.value);
    for (const CheckBinding& c : checks)
        t->fieldByName(QString::fromLatin1(c.field))->setAsBoolean(values.*c.value);
}

// Calls edit() only from Browse, so a newly inserted record stays an insert. After a refusal the
// record is still being edited, and the next OK goes straight to writing the boxes again.
bool TAddShooter::postBoxes()
{
    db::Table* t = shooters();
    try {
        if (t->state() == db::DataSetState::Browse)
            t->edit();
        writeRecord(boxes());
        t->post();
        return true;
    } catch (const std::exception& error) {
        ui::ShowException(error);
        return false;
    }
}

// The number box is skipped by comparing member pointers, as DBEdit1Exit controls it separately. A
// check box has no read-only mode, so those three are disabled instead.
void TAddShooter::setDataReadOnly(bool readOnly)
{
    for (const EditBinding& e : edits)
        if (e.box != &TAddShooter::DBEdit1)
            (this->*e.box)->setReadOnly(readOnly);
    // The membership boxes stay open either way.
    for (QCheckBox* box : {DBCheckBox1, DBCheckBox2, DBCheckBox3})
        box->setEnabled(!readOnly);
}
