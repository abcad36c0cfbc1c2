/*
 * Builds the recap dialog from up to three panels and moves text between its fields and a
 * ClubDetails. The panel bits given to the base constructor decide which fields exist; the fields
 * of an absent panel stay null, so the methods that serve several panels test panels_ first. The
 * caller sets club, then FormActivate fills the fields from it, OK checks the fees, and
 * clubDetails(), fees(), renewals() and newMemberships() read the result back. Tables of member
 * pointers tie each field to its setting or label, so filling, checking and reading run over the
 * same lists.
 */
#include "results/windows/MatRecapDlg.h"

#include "data/DateText.h"
#include "platform/ui/BrDateForm.h"
#include "platform/ui/Dialogs.h"
#include "results/windows/MatRecapDlg2.h"
#include "results/windows/MatRecapDlg3.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// These start null and the constructors below do not fill them in.
TRecapDialog* RecapDialog = nullptr;
TRecapDialog2* RecapDialog2 = nullptr;
TRecapDialog3* RecapDialog3 = nullptr;

namespace {

using Edit = QLineEdit* TRecapDialogBase::*;
using Setting = QString ClubDetails::*;

// The club and director fields: which setting each shows. Editing one of them (or the date) marks the
// club data changed.
struct SettingField {
    // A pointer to member, not to a widget: the tables are shared by all dialogs, and each dialog
    // applies the entry to itself with this->*edit.
    Edit edit;
    Setting setting;
};
// Edit3, the date, is left out because it has no setting in ClubDetails; it is wired for change
// marking separately and is neither filled by FormActivate nor returned by clubDetails().
const SettingField clubFields[] = {{&TRecapDialogBase::Edit1, &ClubDetails::ClubName},
                                   {&TRecapDialogBase::Edit2, &ClubDetails::ClubCity},
                                   {&TRecapDialogBase::Edit4, &ClubDetails::ClubState}};
const SettingField directorFields[] = {{&TRecapDialogBase::Edit9, &ClubDetails::DirectorName},
                                       {&TRecapDialogBase::Edit10, &ClubDetails::DirectorAddress},
                                       {&TRecapDialogBase::Edit11, &ClubDetails::DirectorCity},
                                       {&TRecapDialogBase::Edit12, &ClubDetails::DirectorState},
                                       {&TRecapDialogBase::Edit13, &ClubDetails::DirectorZip},
                                       {&TRecapDialogBase::Edit14, &ClubDetails::DirectorDayAC},
                                       {&TRecapDialogBase::Edit15, &ClubDetails::DirectorDayPhone},
                                       {&TRecapDialogBase::Edit16, &ClubDetails::DirectorEveAC},
                                       {&TRecapDialogBase::Edit17, &ClubDetails::DirectorEvePhone},
                                       {&TRecapDialogBase::Edit18, &ClubDetails::DirectorNumber},
                                       {&TRecapDialogBase::Edit22, &ClubDetails::DirectorEMail}};

// The fee fields with their labels: the six disciplines in recap order, then the memberships.
struct FeeField {
    // The name becomes the widget's object name; the label is shown beside the field and again in
    // the warning about a bad amount.
    Edit edit;
    const char* name;
    const char* label;
};
// The order is part of the logic: setCounts() and fees() take the first recap::KindCount entries
// by index, so the disciplines must stay in front in recap order and the memberships behind them.
// The position in the table also decides the place in the fee panel.
const FeeField feeFields[] = {{&TRecapDialogBase::Edit5, "Edit5", "Big Bore"},
                              {&TRecapDialogBase::Edit20, "Edit20", "Half Scale"},
                              {&TRecapDialogBase::Edit6, "Edit6", "Small Bore"},
                              {&TRecapDialogBase::Edit23, "Edit23", "Fifth Scale"},
                              {&TRecapDialogBase::Edit7, "Edit7", "Field Pistol"},
                              {&TRecapDialogBase::Edit19, "Edit19", "Air Pistol"},
                              {&TRecapDialogBase::Edit8, "Edit8", "New Memberships"},
                              {&TRecapDialogBase::Edit21, "Edit21", "Renewal Memberships"}};

// Text that does not read as an amount counts as 0 here, which is why the fee getters are meant to
// be called after Button1Click has checked the fields.
double amountOf(const QLineEdit* edit)
{
    return recap::readAmount(edit->text()).value_or(0);
}

} // namespace

TRecapDialogBase::TRecapDialogBase(const QString& objectName, int panels, int clientHeight, QWidget* parent)
    : QDialog(parent),
      panels_(panels)
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Match Recap Dialog"));
    resize(612, clientHeight);
    auto* layout = new QVBoxLayout(this);
    // Makes a field and stores it in the given member, which is how a panel's Edit pointers stop
    // being null. A width of 0 means no limit.
    auto edit = [this](Edit member, const char* name, int width = 0) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (width)
            e->setMaximumWidth(width);
        this->*member = e;
        return e;
    };
    auto panel = [&](const char* heading) {
        auto* box = new QGroupBox(QString::fromLatin1(heading), this);
        auto* grid = new QGridLayout(box);
        layout->addWidget(box);
        return grid;
    };
    auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    // textChanged also fires when the program calls setText, not just when the user types, so
    // filling the fields sets the flag too and FormActivate has to clear it afterwards.
    auto markChanged = [this](QLineEdit* e) {
        connect(e, &QLineEdit::textChanged, this, [this] { ClubDataChanged = true; });
    };

    if (panels & ClubPanel) {
        QGridLayout* g = panel("Club Information");
        g->addWidget(label("Club Name:"), 0, 0);
        g->addWidget(edit(&TRecapDialogBase::Edit1, "Edit1"), 0, 1, 1, 3);
        g->addWidget(label("City (Nearest):"), 1, 0);
        g->addWidget(edit(&TRecapDialogBase::Edit2, "Edit2"), 1, 1);
        g->addWidget(label("State:"), 1, 2);
        g->addWidget(edit(&TRecapDialogBase::Edit4, "Edit4", 60), 1, 3);
        g->addWidget(label("Scheduled Match Date:"), 2, 0);
        auto* date = new QHBoxLayout;
        date->addWidget(edit(&TRecapDialogBase::Edit3, "Edit3", 110));
        PopupCalBtnFrom = new QToolButton(this);
        PopupCalBtnFrom->setObjectName(QStringLiteral("PopupCalBtnFrom"));
        PopupCalBtnFrom->setText(QStringLiteral("..."));
        PopupCalBtnFrom->setToolTip(QStringLiteral("Browse calendar"));
        connect(PopupCalBtnFrom, &QToolButton::clicked, this, [this] { PopupCalBtnFromClick(); });
        date->addWidget(PopupCalBtnFrom);
        date->addStretch();
        g->addLayout(date, 2, 1, 1, 3);
        for (Edit e :
             {&TRecapDialogBase::Edit1, &TRecapDialogBase::Edit2, &TRecapDialogBase::Edit3, &TRecapDialogBase::Edit4})
            markChanged(this->*e);
    }
    if (panels & FeePanel) {
        QGridLayout* g = panel("Sanction/Membership Fee Recap");
        int i = 0;
        // The fields run down four rows and then on into a second pair of columns, label left of
        // field. Entry 5, Air Pistol, gets row 5 % 4 = 1 and label column (5 / 4) * 2 = 2, with
        // its field in column 3.
        for (const FeeField& f : feeFields) {
            // The temporary Latin-1 bytes live until the end of this whole statement, and label()
            // has made its own QString from them by then.
            g->addWidget(label(QStringLiteral("%1:").arg(QLatin1String(f.label)).toLatin1().constData()), i % 4,
                         (i / 4) * 2);
            g->addWidget(edit(f.edit, f.name, 90), i % 4, (i / 4) * 2 + 1);
            ++i;
        }
    }
    if (panels & DirectorPanel) {
        QGridLayout* g = panel("Match Director Information");
        g->addWidget(label("Name:"), 0, 0);
        g->addWidget(edit(&TRecapDialogBase::Edit9, "Edit9"), 0, 1, 1, 3);
        g->addWidget(label("TROVA #:"), 0, 4);
        g->addWidget(edit(&TRecapDialogBase::Edit18, "Edit18", 80), 0, 5);
        g->addWidget(label("Address:"), 1, 0);
        g->addWidget(edit(&TRecapDialogBase::Edit10, "Edit10"), 1, 1, 1, 5);
        g->addWidget(label("City:"), 2, 0);
        g->addWidget(edit(&TRecapDialogBase::Edit11, "Edit11"), 2, 1);
        g->addWidget(label("State:"), 2, 2);
        g->addWidget(edit(&TRecapDialogBase::Edit12, "Edit12", 50), 2, 3);
        g->addWidget(label("Zip:"), 2, 4);
        g->addWidget(edit(&TRecapDialogBase::Edit13, "Edit13", 80), 2, 5);
        g->addWidget(label("Phone Number:"), 3, 0);
        // The opening bracket of the area code is in the caption and the closing one is a label of
        // its own, so the two fields hold just what is typed.
        auto phone = [&](const char* caption, Edit ac, const char* acName, Edit number, const char* numberName) {
            auto* row = new QHBoxLayout;
            row->addWidget(label(caption));
            row->addWidget(edit(ac, acName, 40));
            row->addWidget(label(")"));
            row->addWidget(edit(number, numberName, 90));
            return row;
        };
        g->addLayout(phone("Daytime: (", &TRecapDialogBase::Edit14, "Edit14", &TRecapDialogBase::Edit15, "Edit15"), 3,
                     1, 1, 2);
        g->addLayout(phone("Evening: (", &TRecapDialogBase::Edit16, "Edit16", &TRecapDialogBase::Edit17, "Edit17"), 3,
                     3, 1, 3);
        g->addWidget(label("eMail:"), 4, 0);
        g->addWidget(edit(&TRecapDialogBase::Edit22, "Edit22"), 4, 1, 1, 5);
        for (const SettingField& f : directorFields)
            markChanged(this->*f.edit);
    }

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // OK goes through the fee check and may leave the dialog open; Cancel ends it without a check.
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
}

void TRecapDialogBase::FormActivate(QObject*)
{
    if (panels_ & ClubPanel)
        for (const SettingField& f : clubFields)
            (this->*f.edit)->setText(club.*f.setting);
    if (panels_ & DirectorPanel)
        for (const SettingField& f : directorFields)
            (this->*f.edit)->setText(club.*f.setting);
    // Just the membership fields are emptied. The discipline fields keep what setCounts() put
    // there, so the counts may be set before or after activation.
    if (panels_ & FeePanel) {
        Edit8->clear();
        Edit21->clear();
    }
    // Must come last: each setText above that alters a field has just set the flag, and without
    // this the club data would look edited before the user touched it.
    ClubDataChanged = false;
}

void TRecapDialogBase::PopupCalBtnFromClick(QObject*)
{
    TBrDateForm* calendar = brDateForm(this);
    const QDate typed = parseDateText(Edit3->text());
    // The calendar opens on the typed date if it parses, else on matchDate if that is valid, else
    // on today.
    calendar->SetDate(typed.isValid() ? typed : matchDate.isValid() ? matchDate : QDate::currentDate());
    // A cancelled calendar leaves the field alone. A picked date that alters the text also sets
    // ClubDataChanged, through the field's textChanged signal.
    if (ui::ShowModal(*calendar) == ui::mrOk)
        Edit3->setText(shortDateText(calendar->GetDate()));
}

void TRecapDialogBase::Button1Click(QObject*)
{
    // A dialog without the fee panel has null fee fields and nothing to check, so it closes at
    // once.
    if (panels_ & FeePanel)
        for (const FeeField& f : feeFields) {
            const QString text = (this->*f.edit)->text();
            // This tests whether an amount was read at all, not its value, so a typed 0 passes.
            if (!recap::readAmount(text)) {
                // Both texts go into one arg() call, so a %2 typed into the field is shown as
                // typed and not replaced by the label.
                ui::MessageDlg(QStringLiteral("'%1' is not a valid amount for %2").arg(text, QLatin1String(f.label)),
                               ui::mtWarning, ui::mbOK);
                (this->*f.edit)->setFocus();
                // Stops at the first bad field with the focus on it; the others are checked at the
                // next click of OK.
                return;
            }
        }
    done(ui::mrOk);
}

// Needs the fee panel: on a dialog without it, such as TRecapDialog3, the fields are null.
void TRecapDialogBase::setCounts(const std::array<int, recap::KindCount>& counts)
{
    for (int i = 0; i < recap::KindCount; ++i)
        (this->*feeFields[i].edit)->setText(QString::number(counts[size_t(i)]));
}

// Starts from a copy of club, so settings whose panel this dialog lacks pass through unchanged.
// TRecapDialog2, for example, returns the director settings just as it was given them. club itself
// is not altered.
ClubDetails TRecapDialogBase::clubDetails() const
{
    ClubDetails out = club;
    if (panels_ & ClubPanel)
        for (const SettingField& f : clubFields)
            out.*f.setting = (this->*f.edit)->text();
    if (panels_ & DirectorPanel)
        for (const SettingField& f : directorFields)
            out.*f.setting = (this->*f.edit)->text();
    return out;
}

// Needs the fee panel, like setCounts(), and returns the amounts in the same order.
std::array<double, recap::KindCount> TRecapDialogBase::fees() const
{
    std::array<double, recap::KindCount> out{};
    for (int i = 0; i < recap::KindCount; ++i)
        out[size_t(i)] = amountOf(this->*feeFields[i].edit);
    return out;
}

// Also needs the fee panel, since Edit21 is null without it; the same holds for Edit8 below.
double TRecapDialogBase::renewals() const
{
    return amountOf(Edit21);
}
double TRecapDialogBase::newMemberships() const
{
    return amountOf(Edit8);
}

TRecapDialog::TRecapDialog(QWidget* parent)
    : TRecapDialogBase(QStringLiteral("RecapDialog"), ClubPanel | FeePanel | DirectorPanel, 463, parent)
{}

TRecapDialog2::TRecapDialog2(QWidget* parent)
    : TRecapDialogBase(QStringLiteral("RecapDialog2"), ClubPanel | FeePanel, 309, parent)
{}

// Has the director panel alone, so its OK closes without a check, and the fee methods must not be
// called on it.
TRecapDialog3::TRecapDialog3(QWidget* parent)
    : TRecapDialogBase(QStringLiteral("RecapDialog3"), DirectorPanel, 193, parent)
{}
