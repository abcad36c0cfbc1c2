/*
 * Asks a yes/no question before match data is replaced and reduces the answer to a bool. The
 * buttons end the dialog with a result code, which ConfirmReplaceMatchInfo() compares with mrYes.
 * One form, held in SureDlgForm, serves every call.
 */
#include "registration/SureDlg.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSureDlgForm* SureDlgForm = nullptr;

TSureDlgForm* sureDlgForm(QWidget* owner)
{
    return ui::formInstance(SureDlgForm, owner);
}

bool ConfirmReplaceMatchInfo(QWidget* owner)
{
    // Any result other than mrYes counts as a refusal.
    return ui::ShowModal(*sureDlgForm(owner)) == ui::mrYes;
}

TSureDlgForm::TSureDlgForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SureDlgForm");
    ui::setFixedDialog(*this, "Are You Sure?");
    auto* top = new QVBoxLayout(this);
    Panel1 = new QFrame;
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* inside = new QVBoxLayout(Panel1);
    auto* text = new QLabel("Replace the existing Match info. Are you sure?");
    text->setObjectName("Label1");
    inside->addWidget(text);
    top->addWidget(Panel1);
    auto* buttons = new QHBoxLayout;
    YesBtn = new QPushButton("Yes");
    YesBtn->setObjectName("YesBtn");
    NoBtn = new QPushButton("No");
    NoBtn->setObjectName("NoBtn");
    // Enter answers No unless the user moves to Yes, so a stray key press replaces nothing.
    NoBtn->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(YesBtn);
    buttons->addWidget(NoBtn);
    buttons->addStretch();
    top->addLayout(buttons);
    connect(YesBtn, &QPushButton::clicked, this, [this] { done(ui::mrYes); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(ui::mrNo); });
}
