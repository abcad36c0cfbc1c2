/*
 * Runs a modal prompt whose rows are chosen per call: a number row, two name rows, or both.
 * Execute sets the visibility, places the focus by it and then shows the dialog. The number is
 * upper-cased when its box loses focus and again on OK; the names stay as typed.
 */
#include "registration/PreRegFilt2Form.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "registration/FilterDialogParts.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPreRegFilter2* PreRegFilter2 = nullptr;

TPreRegFilter2* preRegFilter2(QWidget* owner)
{
    return ui::formInstance(PreRegFilter2, owner);
}

TPreRegFilter2::TPreRegFilter2(QWidget* parent) : QDialog(parent)
{
    setObjectName("PreRegFilter2");
    ui::setFixedDialog(*this, "Filter Value");
    auto* top = new QVBoxLayout(this);
    Edit1 = filterdialog::addRow(top, Label1, "Label1", "&TROVA number", "Edit1");
    Edit1->setToolTip("Do not use any wildcard characters in this box.");
    Edit2 = filterdialog::addRow(top, Label2, "Label2", "&Last Name", "Edit2");
    Edit2->setToolTip("Do not use any wildcard characters in this box.");
    Edit3 = filterdialog::addRow(top, Label3, "Label3", "&First Name", "Edit3");
    Edit3->setToolTip("You can leave this box empty to search for just the last name.");
    filterdialog::addButtons(top, *this, BitBtn1, BitBtn2);
    Edit1->installEventFilter(this);
}

int TPreRegFilter2::Execute(bool numberRow, bool nameRows)
{
    Label1->setVisible(numberRow);
    Edit1->setVisible(numberRow);
    for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Edit3)})
        w->setVisible(nameRows);
    FormActivate();
    return ui::ShowModal(*this);
}

// isHidden reports an explicit hide even while the dialog itself is not yet shown; isVisible would
// be false for both boxes then.
void TPreRegFilter2::FormActivate()
{
    (Edit1->isHidden() ? Edit2 : Edit1)->setFocus();
}

void TPreRegFilter2::Edit1Exit()
{
    Edit1->setText(Edit1->text().toUpper());
}

bool TPreRegFilter2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut)
        Edit1Exit();
    return QDialog::eventFilter(watched, event);
}

// Enter can accept the dialog without the box losing focus, so the number is upper-cased here too;
// Cancel skips it.
void TPreRegFilter2::done(int result)
{
    if (result == ui::mrOk)
        Edit1Exit();
    QDialog::done(result);
}
