/*
 * Shows the current MailLst record in a modal dialog and writes the address part back on OK. One
 * table of boxes drives building, filling and storing, so the three steps cannot disagree about
 * which box belongs to which field. The caller must have the table on the right record and in edit
 * mode before Execute, and must post or cancel afterwards.
 */
#include "registration/EditMaildlg.h"

#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEditMailListDlg* EditMailListDlg = nullptr;

TEditMailListDlg* editMailListDlg(QWidget* owner)
{
    return ui::formInstance(EditMailListDlg, owner);
}

namespace {

// Ties a dialog member, through a pointer to member, to its field in MailLst. The editable flag
// decides both whether the box takes typing and whether done stores it.
struct Box {
    QLineEdit* TEditMailListDlg::*edit;
    const char* name;
    const char* label;
    const char* field;
    bool editable;
};

// The order here is the order of the rows on the form.
const Box boxes[] = {
    {&TEditMailListDlg::DBEdit1, "DBEdit1", "TROVA number", "TROVAnumber", false},
    {&TEditMailListDlg::DBEdit2, "DBEdit2", "Last Name", "LastName", false},
    {&TEditMailListDlg::DBEdit3, "DBEdit3", "Suffix (Jr, Sr, etc)", "Suffix", false},
    {&TEditMailListDlg::DBEdit4, "DBEdit4", "First Name", "FirstName", false},
    {&TEditMailListDlg::DBEdit5, "DBEdit5", "Address", "Address", true},
    {&TEditMailListDlg::DBEdit6, "DBEdit6", "City", "City", true},
    {&TEditMailListDlg::DBEdit7, "DBEdit7", "State", "State", true},
    {&TEditMailListDlg::DBEdit8, "DBEdit8", "Country", "Country", true},
    {&TEditMailListDlg::DBEdit9, "DBEdit9", "Postal Code", "Zip", true},
    {&TEditMailListDlg::DBEdit10, "DBEdit10", "Telephone", "Telephone", true},
};

// Looks the field up anew on each call and so refers to whatever record MailLst stands on at that
// moment.
db::Field* fieldOf(const Box& box)
{
    return DataModule1->MailLst->fieldByName(QString::fromLatin1(box.field));
}

} // namespace

TEditMailListDlg::TEditMailListDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("EditMailListDlg");
    ui::setFixedDialog(*this, QStringLiteral("Edit Mail List Entry"));
    setFixedSize(540, 290);
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const Box& box : boxes) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(box.name));
        edit->setReadOnly(!box.editable);
        if (!box.editable)
            edit->setFocusPolicy(Qt::NoFocus);
        this->*box.edit = edit;
        form->addRow(QString::fromLatin1(box.label), edit);
    }
    top->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName("CancelBtn");
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    OKBtn = new QPushButton(QStringLiteral("OK"));
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    buttons->addWidget(CancelBtn);
    buttons->addWidget(OKBtn);
    top->addLayout(buttons);
}

int TEditMailListDlg::Execute()
{
    FormActivate();
    return ui::ShowModal(*this);
}

void TEditMailListDlg::FormActivate()
{
    // The length limit is set before the text, because QLineEdit cuts new text to the limit in
    // force. A field of size 30 takes 30 characters; one that reports no size gets 32767,
    // QLineEdit's own default.
    for (const Box& box : boxes) {
        const db::Field* field = fieldOf(box);
        (this->*box.edit)->setMaxLength(field->size() > 0 ? field->size() : 32767);
        (this->*box.edit)->setText(field->asString());
    }
    // The first box that can be typed in.
    DBEdit5->setFocus();
}

void TEditMailListDlg::done(int result)
{
    // Stored before the dialog ends, so the record is already filled when Execute returns. With
    // another result the record is left as it was.
    if (result == ui::mrOk)
        for (const Box& box : boxes)
            if (box.editable)
                fieldOf(box)->setAsString((this->*box.edit)->text());
    QDialog::done(result);
}
