/*
 * Lets the user edit four names in a small dialog. NSChangeNDialog supplies the dialog, FormShow
 * puts the current names in, and names() reads the texts back after it closes. OK and Cancel
 * differ only in the result given to done(), so the caller must check it before using names().
 */
#include "app/NSChange.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNSChangeN* NSChangeN = nullptr;

TNSChangeN::TNSChangeN(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NSChangeN"));
    ui::setFixedDialog(*this, QStringLiteral("NS Change Name"));

    auto* form = new QFormLayout;
    // Pointers to the member pointers let the loop fill the members themselves; i = 0 makes Edit1,
    // object name "Edit1", label "Non Sanctioned Match 1".
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    for (int i = 0; i < 4; ++i) {
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        (*edits[i])->setMinimumWidth(220);
        auto* label = new QLabel(QStringLiteral("Non Sanctioned Match %1").arg(i + 1), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setBuddy(*edits[i]);
        form->addRow(label, *edits[i]);
    }
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* TNSChangeN::edit(int i) const
{
    // The index is not checked, so i must be 0 to 3.
    QLineEdit* const edits[] = {Edit1, Edit2, Edit3, Edit4};
    return edits[i];
}

void TNSChangeN::FormShow(const QStringList& names)
{
    // QStringList::value() gives an empty string past the end, so two names fill two edits and
    // blank the others.
    for (int i = 0; i < 4; ++i)
        edit(i)->setText(names.value(i));
}

QStringList TNSChangeN::names() const
{
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << edit(i)->text();
    return texts;
}

TNSChangeN* NSChangeNDialog(QWidget* owner)
{
    return ui::formInstance(NSChangeN, owner);
}
