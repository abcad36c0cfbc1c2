/*
 * Runs the dialog that books a competitor into the current row of Relays, together with the
 * competitor's registration. Activation loads the slot and its registration into unbound boxes and
 * keeps copies of what it loaded. Leaving the number box looks the number up in Shooters and
 * Registered and refills the boxes, and OK compares them with the kept copies to learn what
 * changed. OK then writes the registration, if this dialog is to do so, and fills the slot's
 * fields without posting them. The dialog can close only after MayClose is set, which OK does at
 * the very end and Cancel at once.
 */
#include "registration/PreRegDlg.h"

#include "data/DateText.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/db/Values.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "registration/work/SlotBook.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TPreRegDialog* PreRegDialog = nullptr;

TPreRegDialog* preRegDialog(QWidget* owner)
{
    return ui::formInstance(PreRegDialog, owner);
}

namespace {

// The limit is shared by the validators on the ticket boxes and by badNumbers, so typing and the
// final check agree.
constexpr int MaxTickets = 32767;

// Reads the row Relays stands on, so the caller has to place the table on the slot before the
// dialog runs.
db::Field* slotField(const char* name)
{
    return DataModule1->Relays->fieldByName(QString::fromLatin1(name));
}

db::Field* registrationField(const char* name)
{
    return DataModule1->Registered->fieldByName(QString::fromLatin1(name));
}

// Two records of one table, value for value; an empty list stands for no record.
bool sameRecord(const QVariantList& a, const QVariantList& b)
{
    // A missing record against an existing one differs here by length. Two empty lists are equal:
    // there was no record before and there is none now.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!db::sameValue(a[i], b[i]))
            return false;
    return true;
}

bool editing(const db::DataSet* dataSet)
{
    return dataSet->state() == db::DataSetState::Edit || dataSet->state() == db::DataSetState::Insert;
}

} // namespace

TPreRegDialog::TPreRegDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("PreRegDialog");
    ui::setFixedDialog(*this, "Pre Registraton Dialog");
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    int row = 0;
    // The row counter is captured by reference and moves on with each box. The label goes into the
    // given column and the box into the next, so column 2 fills columns 2 and 3.
    auto line = [this, grid, &row](QLineEdit*& edit, const char* name, const char* caption, int maxLength, int column = 0) {
        edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setMaxLength(maxLength);
        auto* label = new QLabel(caption);
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        ++row;
        return edit;
    };
    auto box = [](QCheckBox*& check, const char* name, const char* caption) {
        check = new QCheckBox(caption);
        check->setObjectName(name);
        return check;
    };

    auto* members = new QHBoxLayout;
    members->addWidget(box(CheckBox4, "CheckBox4", "TROVA member"));
    members->addWidget(box(CheckBox5, "CheckBox5", "NRA member"));
    members->addStretch();
    grid->addLayout(members, row++, 0, 1, 2);
    line(DBEdit1, "DBEdit1", "TROVA #", 20);
    line(DBEdit2, "DBEdit2", "Last Name", 40);
    line(DBEdit3, "DBEdit3", "First Name", 30);
    line(DBEdit4, "DBEdit4", "Suffix (Jr, Sr, etc)", 5);
    line(DBEdit5, "DBEdit5", "Address", 100);
    line(DBEdit6, "DBEdit6", "City", 40);
    line(DBEdit7, "DBEdit7", "State", 40);
    line(DBEdit8, "DBEdit8", "Postal Code", 10);
    line(DBEdit9, "DBEdit9", "Telephone", 15);
    line(DBEdit10, "DBEdit10", "Country", 50);
    line(DBEdit24, "DBEdit24", "Home State", 40);
    auto* categories = new QHBoxLayout;
    categories->addWidget(box(CheckBox1, "CheckBox1", "Lady"));
    categories->addWidget(box(CheckBox2, "CheckBox2", "Junior"));
    categories->addWidget(box(CheckBox3, "CheckBox3", "Senior"));
    categories->addStretch();
    grid->addLayout(categories, row++, 0, 1, 2);

    auto combo = [grid, &row](QComboBox*& comboBox, const char* name, const char* caption, const QStringList& items,
                              int maxLength) {
        comboBox = new QComboBox;
        comboBox->setObjectName(name);
        comboBox->setEditable(true);
        // Typed values are kept out of the drop-down list, which would otherwise grow while the
        // dialog is reused.
        comboBox->setInsertPolicy(QComboBox::NoInsert);
        // What is typed is what is stored: completing "U" to the first item that begins with it ("US")
        // would book the wrong event or class.
        comboBox->setCompleter(nullptr);
        comboBox->addItems(items);
        comboBox->lineEdit()->setMaxLength(maxLength);
        auto* label = new QLabel(caption);
        label->setBuddy(comboBox);
        grid->addWidget(label, row, 0);
        grid->addWidget(comboBox, row, 1);
        ++row;
    };
    combo(DBComboBox1, "DBComboBox1", "Category", {"P", "R", "S", "US", "U", "UAS", "PAS", "USIS"}, 50);
    combo(DBComboBox2, "DBComboBox2", "Class", {"INT", "AAA", "AA", "A", "B", "C"}, 3);

    // The registration's boxes, beside the competitor's.
    const int competitorRows = row;
    // The second pair of columns starts again at the top of the same grid.
    row = 0;
    auto* banquet = new QLabel("Banquet Tickets");
    grid->addWidget(banquet, row++, 2, 1, 2);
    line(DBEdit17, "DBEdit17", "Adult", 6, 2);
    line(DBEdit18, "DBEdit18", "Junior", 6, 2);
    line(DBEdit19, "DBEdit19", "Raffle Tickets", 6, 2);
    // A validator limits only what is typed, not what setText puts in, and it lets a box stay
    // empty. badNumbers therefore checks again on OK.
    for (QLineEdit* tickets : {DBEdit17, DBEdit18, DBEdit19})
        tickets->setValidator(new QIntValidator(0, MaxTickets, tickets));
    line(DBEdit11, "DBEdit11", "Amount", 20, 2);
    DBEdit11->setValidator(new QDoubleValidator(DBEdit11));
    line(DBEdit21, "DBEdit21", "Check #", 15, 2);
    grid->addWidget(box(DBCheckBox1, "DBCheckBox1", "Credit"), row++, 3);
    DateEdit1 = new ui::DateEdit;
    DateEdit1->setObjectName("DateEdit1");
    DateEdit1->setFormat(shortDateText, parseDateText);
    auto* processed = new QLabel("Processed");
    processed->setBuddy(DateEdit1);
    grid->addWidget(processed, row, 2);
    grid->addWidget(DateEdit1, row++, 3);
    line(DBEdit16, "DBEdit16", "Kind", 2, 2);
    line(DBEdit20, "DBEdit20", "Notes", 50, 2);
    line(DBEdit12, "DBEdit12", "Relay", 11, 2);
    line(DBEdit13, "DBEdit13", "Position", 11, 2);
    line(DBEdit15, "DBEdit15", "Date", 30, 2);
    line(DBEdit14, "DBEdit14", "Time", 10, 2);
    // These boxes describe the slot itself and are only shown. writeSlot does not write them back.
    for (QLineEdit* shown : {DBEdit16, DBEdit12, DBEdit13, DBEdit15, DBEdit14}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    row = std::max(row, competitorRows);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton("OK");
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("Cancel");
    BitBtn2->setObjectName("BitBtn2");
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { ui::RunCommand([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ui::RunCommand([this] { BitBtn2Click(); }); });
    // clicked is sent for the user's clicks but not for setChecked, so the two handlers can set
    // each other's box without calling each other.
    connect(CheckBox4, &QCheckBox::clicked, this, [this] { CheckBox4Click(); });
    connect(CheckBox5, &QCheckBox::clicked, this, [this] { CheckBox5Click(); });
    // editingFinished comes on Enter or when the box loses the focus. BitBtn1Click does the same
    // conversion again and does not depend on it.
    for (QComboBox* upper : {DBComboBox1, DBComboBox2})
        connect(upper->lineEdit(), &QLineEdit::editingFinished, upper,
                [upper] { upper->setEditText(upper->currentText().trimmed().toUpper()); });
    // The filter turns focus changes of the number box into DBEdit1Enter and DBEdit1Exit.
    DBEdit1->installEventFilter(this);
}

bool TPreRegDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBEdit1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // A message box or another window taking the focus for a while is no entry and no exit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::RunCommand([this, event] { event->type() == QEvent::FocusIn ? DBEdit1Enter() : DBEdit1Exit(); });
    }
    // The event is passed on in every case, so the box still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

int TPreRegDialog::Execute()
{
    // The boxes are filled before the window is shown, so the user does not see the previous
    // entry.
    FormActivate();
    return ui::ShowModal(*this);
}

// Prepares the reused dialog for one entry. The kept copies must be taken after the boxes are
// filled, because BitBtn1Click treats each difference from them as a change by the user.
void TPreRegDialog::FormActivate()
{
    db::Table* shooters = DataModule1->Shooters;
    // Remembers who opened the table, so that done() closes it only when it was closed before.
    ShootersOpenedHere = !shooters->active();
    if (ShootersOpenedHere)
        shooters->open();
    if (!DataModule1->Registered->active())
        DataModule1->Registered->open();
    // All flags start again at false. A MayClose left over from the last entry would let Escape or
    // the window's close button end this one.
    NewCompetitor = CompetitorChanged = RegistrationChanged = EntryAccepted = MayClose = false;
    registrationFound_ = registrationPending_ = false;
    lookedUpNumber_.clear();
    lookedUpRecord_.clear();
    ReplacedNumber.clear();
    // setChecked does not run the click handlers, so both membership boxes are set by hand to a
    // valid pair.
    CheckBox5->setChecked(false);
    CheckBox4->setChecked(true);
    loadSlot();
    DateEdit1->setDate(QDate::currentDate());
    // Taken as text after today's date has been set, so only a later edit of the box counts as a
    // change.
    processedAtActivation_ = DateEdit1->text();
    DBEdit1->setFocus(Qt::OtherFocusReason);

    // A filled slot: its registration, when there is one.
    showRegistration({});
    const QString number = DBEdit1->text().trimmed();
    // The number the slot was booked under. DBEdit1Exit compares each number entered later with
    // it; it is empty for a free slot.
    slotNumber_ = number;
    if (!number.isEmpty() && lookUpRegistration(number))
        showRegistration(registrationOfRow());
    loadedRegistration_ = registrationShown();
}

// Leaves Registered on the row it finds, which registrationOfRow then reads. The number and a copy
// of the whole record are kept so that writeRegistration can tell whether the record has changed
// since.
bool TPreRegDialog::lookUpRegistration(const QString& number)
{
    db::Table* registered = DataModule1->Registered;
    registrationFound_ = registered->findKey({number});
    lookedUpNumber_ = number;
    lookedUpRecord_ = registrationFound_ ? registered->currentRecord() : QVariantList();
    return registrationFound_;
}

void TPreRegDialog::loadSlot()
{
    const std::pair<QLineEdit*, const char*> texts[] = {
        {DBEdit1, "TROVAnumber"}, {DBEdit2, "LastName"},  {DBEdit3, "FirstName"}, {DBEdit4, "Suffix"},
        {DBEdit5, "Address"},     {DBEdit6, "City"},      {DBEdit7, "State"},     {DBEdit8, "Zip"},
        {DBEdit9, "Telephone"},   {DBEdit10, "Country"},  {DBEdit24, "HomeState"}, {DBEdit20, "Notes"},
        {DBEdit16, "Kind"},       {DBEdit12, "Relay"},    {DBEdit13, "Position"}, {DBEdit14, "Time"}};
    for (const auto& [edit, field] : texts)
        edit->setText(slotField(field)->asString());
    const QString date = slotField("Date")->asString();
    const QDate day = parseDateText(date);
    // A stored date that cannot be parsed is shown as it stands.
    DBEdit15->setText(day.isValid() ? shortDateText(day) : date);
    DBComboBox1->setEditText(slotField("Event")->asString());
    DBComboBox2->setEditText(slotField("Class")->asString());
    // A slot booked before keeps its competitor's categories.
    const bool booked = !DBEdit1->text().trimmed().isEmpty();
    // In a slot without a number the three categories are unticked, whatever the row holds.
    CheckBox1->setChecked(booked && slotField("Lady")->asBoolean());
    CheckBox2->setChecked(booked && slotField("Junior")->asBoolean());
    CheckBox3->setChecked(booked && slotField("Senior")->asBoolean());
    // The starting point for finding competitor changes. DBEdit1Exit replaces it when it loads
    // another competitor.
    loadedCompetitor_ = competitorShown();
}

// Going back into the number box withdraws what the last exit concluded: a planned registration, a
// new competitor, a changed one. DBEdit1Exit decides afresh for the number it then finds.
void TPreRegDialog::DBEdit1Enter()
{
    if (registrationPending_) {
        registrationPending_ = false;
        RegistrationChanged = false;
    }
    NewCompetitor = false;
    CompetitorChanged = false;
}

// Turns the number into a loaded competitor. It asks first if a booked one would be replaced, then
// fills the boxes from the registry or clears them for a new competitor, and at last looks up the
// registration.
void TPreRegDialog::DBEdit1Exit()
{
    const QString number = DBEdit1->text().trimmed().toUpper();
    DBEdit1->setText(number);
    // Another number over a booked competitor replaces them only when the user says so.
    if (!slotNumber_.isEmpty() && number != slotNumber_ && ReplacedNumber != slotNumber_) {
        // The name comes from the row in Relays, not from the boxes, which may already show
        // somebody else. An emptied number box gets here too, as it also differs from the booked
        // number.
        const QString booked = QStringLiteral("%1 %2 (%3)").arg(slotField("FirstName")->asString(),
                                                               slotField("LastName")->asString(), slotNumber_);
        if (ui::MessageDlg(QStringLiteral("Replace %1 in this slot?").arg(booked.trimmed()), ui::mtWarning,
                           ui::mbYesNo) != ui::mrYes) {
            // After a no, the boxes go back to the slot as stored. That works because the row
            // keeps its old values until writeSlot runs.
            loadSlot();
            if (lookUpRegistration(slotNumber_)) {
                showRegistration(registrationOfRow());
                loadedRegistration_ = registrationShown();
            }
            registrationPending_ = false;
            return;
        }
        // Keeps the question from coming twice. With "T100" booked, entering "T200" asks; after a
        // yes, "T300" does not ask again, since the replaced number is still "T100".
        ReplacedNumber = slotNumber_;
    }
    // Returning to the booked number takes the replacement back, so another number after that is
    // asked about again.
    if (number == slotNumber_)
        ReplacedNumber.clear();
    // The old findings are dropped before the new search. With an empty number the method returns
    // further down with both flags false.
    registrationPending_ = false;
    registrationFound_ = false;
    db::Table* shooters = DataModule1->Shooters;
    // A number known to the registry overwrites the name, address, category and membership boxes,
    // even when the number itself was not changed. Notes, event and class belong to the slot and
    // stay.
    if (!number.isEmpty() && shooters->findKey({number})) {
        const std::pair<QLineEdit*, const char*> copied[] = {
            {DBEdit2, "LastName"}, {DBEdit3, "FirstName"}, {DBEdit4, "Suffix"},    {DBEdit5, "Address"},
            {DBEdit6, "City"},     {DBEdit7, "State"},     {DBEdit8, "Zip"},       {DBEdit9, "Telephone"},
            {DBEdit10, "Country"}, {DBEdit24, "HomeState"}};
        for (const auto& [edit, field] : copied)
            edit->setText(shooters->fieldByName(QString::fromLatin1(field))->asString());
        CheckBox1->setChecked(shooters->fieldByName("Lady")->asBoolean());
        CheckBox2->setChecked(shooters->fieldByName("Junior")->asBoolean());
        CheckBox3->setChecked(shooters->fieldByName("Senior")->asBoolean());
        CheckBox4->setChecked(shooters->fieldByName("TROVAmbr")->asBoolean());
        CheckBox5->setChecked(shooters->fieldByName("NRAmbr")->asBoolean());
        // Makes the two membership boxes a valid pair after loading. If both are ticked, CheckBox5
        // is cleared; if neither is, CheckBox4 is ticked.
        CheckBox4Click();
        // Values from the registry are the new starting point, so loading them is not mistaken for
        // an edit.
        loadedCompetitor_ = competitorShown();
    } else if (!number.isEmpty()) {
        // The number is not in the registry. The focus goes to the last name, and details of the
        // competitor shown before are cleared so that they cannot be saved under the new number.
        DBEdit2->setFocus(Qt::OtherFocusReason);
        NewCompetitor = true;
        for (QLineEdit* edit : {DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10, DBEdit24})
            edit->clear();
        for (QCheckBox* check : {CheckBox1, CheckBox2, CheckBox3})
            check->setChecked(false);
        loadedCompetitor_ = competitorShown();
    }
    if (number.isEmpty())
        return;

    if (lookUpRegistration(number)) {
        showRegistration(registrationOfRow());
    } else {
        // The row is created only by an accepted OK.
        registrationPending_ = true;
        RegistrationChanged = true;
        // A new registration starts with zero tickets, no amount, no check number and no credit.
        showRegistration({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString(), QString(), false});
    }
    // Taken for a found and for a new registration alike. A new one is written even if left
    // untouched, because registrationPending_ alone counts as a change.
    loadedRegistration_ = registrationShown();
}

// Exactly one of the two boxes stays ticked. Ticking this one clears the other, and it cannot be
// unticked while the other is clear.
void TPreRegDialog::CheckBox4Click()
{
    if (CheckBox4->isChecked())
        CheckBox5->setChecked(false);
    else if (!CheckBox5->isChecked())
        CheckBox4->setChecked(true);
}

void TPreRegDialog::CheckBox5Click()
{
    // The counterpart of CheckBox4Click: unticking this box ticks CheckBox4, so a member kind is
    // always chosen.
    if (CheckBox5->isChecked())
        CheckBox4->setChecked(false);
    else
        CheckBox4->setChecked(true);
}

TPreRegDialog::Registration TPreRegDialog::registrationOfRow()
{
    Registration row;
    row.adult = QString::number(registrationField("BQtickA")->asInteger());
    row.junior = QString::number(registrationField("BQtickJ")->asInteger());
    row.raffle = QString::number(registrationField("Rtick")->asInteger());
    const db::Field* amount = registrationField("Amount");
    // No amount and an amount of zero look different: null gives an empty box, 0 gives "0.00" with
    // a decimal point or comma by locale. writeRegistration keeps the difference by clearing the
    // field for an empty box.
    row.amount = amount->isNull() ? QString() : QLocale().toString(amount->asFloat(), 'f', 2);
    row.checkNo = registrationField("CheckNo")->asString();
    row.credit = registrationField("Ccard")->asBoolean();
    return row;
}

// Only what is gathered here can count as a change of the competitor on OK: address to country and
// the three categories. The name, suffix and home state are not part of it.
TPreRegDialog::Competitor TPreRegDialog::competitorShown() const
{
    Competitor shown;
    for (QLineEdit* edit : {DBEdit5, DBEdit6, DBEdit7, DBEdit8, DBEdit9, DBEdit10})
        shown.address << edit->text();
    shown.lady = CheckBox1->isChecked();
    shown.junior = CheckBox2->isChecked();
    shown.senior = CheckBox3->isChecked();
    return shown;
}

// The texts are kept, not their values, so turning "5" into "05" already counts as a change.
TPreRegDialog::Registration TPreRegDialog::registrationShown() const
{
    return {DBEdit17->text(), DBEdit18->text(), DBEdit19->text(), DBEdit11->text(), DBEdit21->text(),
            DBCheckBox1->isChecked()};
}

void TPreRegDialog::showRegistration(const Registration& registration)
{
    DBEdit17->setText(registration.adult);
    DBEdit18->setText(registration.junior);
    DBEdit19->setText(registration.raffle);
    DBEdit11->setText(registration.amount);
    DBEdit21->setText(registration.checkNo);
    DBCheckBox1->setChecked(registration.credit);
}

bool TPreRegDialog::EntryComplete() const
{
    return incompleteFields().isEmpty();
}

// Returns the captions of the empty boxes, joined for the message; an empty string means complete.
// Spaces alone count as empty. Suffix, telephone, country and home state may be left out.
QString TPreRegDialog::incompleteFields() const
{
    QStringList missing;
    const std::pair<QLineEdit*, const char*> required[] = {
        {DBEdit1, "TROVA #"}, {DBEdit2, "Last Name"}, {DBEdit3, "First Name"}, {DBEdit5, "Address"},
        {DBEdit6, "City"},    {DBEdit7, "State"},     {DBEdit8, "Postal Code"}};
    for (const auto& [edit, caption] : required)
        if (edit->text().trimmed().isEmpty())
            missing << QString::fromLatin1(caption);
    if (!DateEdit1->date().isValid())
        missing << QStringLiteral("Processed");
    return missing.join(QStringLiteral(", "));
}

// Returns the message for the first bad box, or an empty string. An empty ticket box counts as 0
// and an empty amount is allowed. "40000" is a whole number but above 32767, so it is refused.
QString TPreRegDialog::badNumbers() const
{
    const std::pair<QLineEdit*, const char*> tickets[] = {
        {DBEdit17, "Banquet Tickets Adult"}, {DBEdit18, "Banquet Tickets Junior"}, {DBEdit19, "Raffle Tickets"}};
    for (const auto& [edit, caption] : tickets) {
        bool ok = true;
        const int count = edit->text().trimmed().isEmpty() ? 0 : edit->text().trimmed().toInt(&ok);
        if (!ok || count < 0 || count > MaxTickets)
            return QStringLiteral("%1 must be a whole number from 0 to %2.").arg(QString::fromLatin1(caption)).arg(MaxTickets);
    }
    bool ok = true;
    if (!DBEdit11->text().trimmed().isEmpty())
        QLocale().toDouble(DBEdit11->text().trimmed(), &ok);
    if (!ok)
        return QStringLiteral("Amount must be a number.");
    // A date typed that is no day of the calendar (31 February) is named as such; an empty box is one
    // still to fill in.
    const QString processed = DateEdit1->text().trimmed();
    if (!processed.isEmpty() && !DateEdit1->date().isValid())
        return QStringLiteral("Processed: %1 is not a date.").arg(processed);
    return {};
}

// Checks first and writes last. Each refusal returns before any flag or table is changed, and the
// dialog stays open with the entry.
void TPreRegDialog::BitBtn1Click()
{
    // OK may be reached without the boxes having finished their own clean-up, so number, event and
    // class are put into stored form here.
    DBEdit1->setText(DBEdit1->text().trimmed().toUpper());
    for (QComboBox* upper : {DBComboBox1, DBComboBox2})
        upper->setEditText(upper->currentText().trimmed().toUpper());
    // Bad values are reported before missing ones. A mistyped date is invalid for both checks and
    // would otherwise be reported as a box to fill in.
    const QString refused = badNumbers();
    if (!refused.isEmpty()) {
        ui::MessageDlg(refused, ui::mtWarning, ui::mbOK);
        return;
    }
    const QString missing = incompleteFields();
    if (!missing.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Please fill in: %1.").arg(missing), ui::mtWarning, ui::mbOK);
        return;
    }
    // What changed, against the rows as they were loaded; setting "Processed" at activation is no change.
    const bool processedChanged = DateEdit1->text() != processedAtActivation_;
    const Competitor shown = competitorShown();
    // A new competitor is not also marked as changed; NewCompetitor already says that the whole
    // record is new.
    if (!NewCompetitor)
        CompetitorChanged = CompetitorChanged || processedChanged || shown.address != loadedCompetitor_.address
                            || shown.lady != loadedCompetitor_.lady || shown.junior != loadedCompetitor_.junior
                            || shown.senior != loadedCompetitor_.senior;
    const Registration registration = registrationShown();
    // Computed from scratch on each OK, so a value typed back to what was loaded is no longer a
    // change.
    RegistrationChanged = registrationPending_ || processedChanged || registration.adult != loadedRegistration_.adult
                          || registration.junior != loadedRegistration_.junior
                          || registration.raffle != loadedRegistration_.raffle
                          || registration.amount != loadedRegistration_.amount
                          || registration.checkNo != loadedRegistration_.checkNo
                          || registration.credit != loadedRegistration_.credit;
    EntryAccepted = true;
    // With PostsRegistration off, nothing is written to Registered here and the flags keep what
    // was found. If writeRegistration throws, the slot is not filled and the dialog stays open.
    if (PostsRegistration && RegistrationChanged && (registrationPending_ || registrationFound_)) {
        writeRegistration();
        registrationPending_ = false;
    }
    writeSlot();
    // Has to be set before done(), which does nothing without it.
    MayClose = true;
    done(ui::mrOk);
}

// Saves the registration boxes under the number entered, either into the existing record or into a
// new one. When a registry row is given, name and address are copied from it; without one those
// fields are not touched.
void TPreRegDialog::writeRegistration(const db::Table* registryRow)
{
    db::Table* registered = DataModule1->Registered;
    const QString number = DBEdit1->text().trimmed();
    // The registration as the file holds it now, locked until the caller's transaction commits: what
    // another workstation did to it while the entry was open (created, changed or deleted it, as it
    // booked or removed the competitor) is never written over; the entry is refused, naming the record.
    slotbook::lockForWriteInTransaction(*registered);
    // The search comes after the lock, so the record compared below is the one that will be
    // written.
    const bool found = registered->findKey({number});
    // Compared only if this number is the one last looked up. If there was no record then and
    // there is one now, an empty list meets a filled one and the entry is refused.
    if (number == lookedUpNumber_ && !sameRecord(found ? registered->currentRecord() : QVariantList(), lookedUpRecord_))
        throw db::RecordChangedError(
            QStringLiteral("The registration of %1 was changed by another workstation while this entry was open. "
                           "Nothing was saved: add the competitor again to see the registration as it is now.")
                .arg(QStringLiteral("%1 %2 (%3)").arg(DBEdit3->text().trimmed(), DBEdit2->text().trimmed(), number)
                         .simplified()));
    // What the table holds now decides between adding and changing, not the flag set when the
    // number was entered.
    if (!found) {
        registered->append();
        registrationField("TROVAnumber")->setAsString(number);
    } else {
        registered->edit();
    }
    // Empty text gives 0, in line with badNumbers, which takes an empty ticket box as none.
    const auto count = [](const QLineEdit* edit) { return edit->text().trimmed().toInt(); };
    try {
        if (registryRow != nullptr) {
            for (const char* name : {"LastName", "FirstName", "Suffix", "Address", "City", "State", "Zip", "Country",
                                     "Telephone"})
                registrationField(name)->setAsString(registryRow->fieldByName(QString::fromLatin1(name))->asString());
        }
        registrationField("BQtickA")->setAsInteger(count(DBEdit17));
        registrationField("BQtickJ")->setAsInteger(count(DBEdit18));
        registrationField("Rtick")->setAsInteger(count(DBEdit19));
        registrationField("Processed")->setAsDate(DateEdit1->date());
        const QString amount = DBEdit11->text().trimmed();
        // An empty box is stored as null, not as zero, so the next load shows it empty again.
        if (amount.isEmpty())
            registrationField("Amount")->clear();
        else
            registrationField("Amount")->setAsFloat(QLocale().toDouble(amount));
        registrationField("CheckNo")->setAsString(DBEdit21->text());
        registrationField("Ccard")->setAsBoolean(DBCheckBox1->isChecked());
        registered->post();
    } catch (...) {
        // Gives up the half-filled record before passing the error on; otherwise Registered would
        // stay in its edit state.
        registered->cancel();
        throw;
    }
}

// Fills the slot's fields but does not post them; that is left to whoever put Relays into edit or
// insert state. In any other state nothing is written.
void TPreRegDialog::writeSlot()
{
    if (!editing(DataModule1->Relays))
        return;
    const std::pair<QLineEdit*, const char*> texts[] = {
        {DBEdit1, "TROVAnumber"}, {DBEdit2, "LastName"}, {DBEdit3, "FirstName"}, {DBEdit4, "Suffix"},
        {DBEdit5, "Address"},     {DBEdit6, "City"},     {DBEdit7, "State"},     {DBEdit8, "Zip"},
        {DBEdit9, "Telephone"},   {DBEdit10, "Country"}, {DBEdit24, "HomeState"}, {DBEdit20, "Notes"}};
    for (const auto& [edit, field] : texts)
        slotField(field)->setAsString(edit->text().trimmed());
    slotField("Event")->setAsString(DBComboBox1->currentText());
    slotField("Class")->setAsString(DBComboBox2->currentText());
    slotField("Lady")->setAsBoolean(CheckBox1->isChecked());
    slotField("Junior")->setAsBoolean(CheckBox2->isChecked());
    slotField("Senior")->setAsBoolean(CheckBox3->isChecked());
}

// Drops the planned registration and closes without writing to a table. EntryAccepted tells the
// caller that there is nothing to take over.
void TPreRegDialog::BitBtn2Click()
{
    registrationPending_ = false;
    EntryAccepted = false;
    MayClose = true;
    done(ui::mrCancel);
}

// Until a button has set MayClose, a call has no effect. Shooters is closed after the dialog has
// ended, and only if FormActivate opened it.
void TPreRegDialog::done(int result)
{
    if (!MayClose)
        return;
    QDialog::done(result);
    if (ShootersOpenedHere)
        DataModule1->Shooters->close();
}

// Escape arrives here. It is ignored until MayClose is set, so the user has to choose OK or
// Cancel.
void TPreRegDialog::reject()
{
    if (MayClose)
        QDialog::reject();
}

void TPreRegDialog::closeEvent(QCloseEvent* event)
{
    // The same rule for the window's close button: an ignored close event leaves the dialog open.
    if (MayClose)
        QDialog::closeEvent(event);
    else
        event->ignore();
}
