/*
 * Builds a one-line text dialog with OK and Cancel; nothing here loads or stores the text, so the
 * calling code has to fill DBEdit1 and read it back.
 */
#include "registration/RNEditForm.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRNotesEdit* RNotesEdit = nullptr;

TRNotesEdit* rNotesEdit(QWidget* owner)
{
    return ui::formInstance(RNotesEdit, owner);
}

TRNotesEdit::TRNotesEdit(QWidget* parent) : QDialog(parent)
{
    setObjectName("RNotesEdit");
    ui::setFixedDialog(*this, "Relay Notes");
    resize(482, 101);
    auto* top = new QVBoxLayout(this);
    DBEdit1 = new QLineEdit;
    DBEdit1->setObjectName("DBEdit1");
    // Qt cuts longer text at this limit, also when set from code: a 60-character note would lose
    // its last 10.
    DBEdit1->setMaxLength(50);
    DBEdit1->setMinimumWidth(449);
    top->addWidget(DBEdit1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = new QPushButton("OK");
    OKButton->setObjectName("OKButton");
    CancelButton = new QPushButton("Cancel");
    CancelButton->setObjectName("CancelButton");
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    top->addLayout(buttons);
    // Both buttons leave the typed text in DBEdit1, so only the result code tells an accepted edit
    // from a cancelled one.
    connect(OKButton, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
}
