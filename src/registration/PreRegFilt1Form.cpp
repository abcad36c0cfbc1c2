/*
 * Relabels the two rows of the base filter dialog for two numbers and upper-cases each box through
 * the exit methods that the base calls.
 */
#include "registration/PreRegFilt1Form.h"

#include "platform/ui/FormInstance.h"

#include <QLabel>
#include <QLineEdit>

TPreRegFilter1* PreRegFilter1 = nullptr;

TPreRegFilter1* preRegFilter1(QWidget* owner)
{
    return ui::formInstance(PreRegFilter1, owner);
}

TPreRegFilter1::TPreRegFilter1(QWidget* parent) : TPreRegFilter(parent)
{
    setObjectName("PreRegFilter1");
    setWindowTitle("PreRegFilter1");
    Label1->setText("&TROVA Number");
    Label2->setText("TROVA N&umber");
}

void TPreRegFilter1::FormActivate()
{
    Edit1->setFocus();
}

// The base version does nothing, so this override upper-cases the first number.
void TPreRegFilter1::Edit1Exit()
{
    Edit1->setText(Edit1->text().toUpper());
}

void TPreRegFilter1::Edit2Exit()
{
    Edit2->setText(Edit2->text().toUpper());
}
