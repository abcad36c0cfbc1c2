/*
 * Runs a modal prompt with one or two text rows, chosen per call, and serves as base for a variant
 * that overrides the virtual focus and exit methods. Text changes switch the OK button on or off,
 * while focus loss and OK pass the boxes through their exit methods before the dialog closes.
 */
#include "registration/PreRegFiltForm.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "registration/FilterDialogParts.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPreRegFilter* PreRegFilter = nullptr;

TPreRegFilter* preRegFilter(QWidget* owner)
{
    return ui::formInstance(PreRegFilter, owner);
}

TPreRegFilter::TPreRegFilter(QWidget* parent) : QDialog(parent)
{
    setObjectName("PreRegFilter");
    ui::setFixedDialog(*this, "Filter Value");
    auto* top = new QVBoxLayout(this);
    Edit1 = filterdialog::addRow(top, Label1, "Label1", "&Date", "Edit1");
    Edit1->setToolTip("You may use * as a wildcard in this box.");
    Edit2 = filterdialog::addRow(top, Label2, "Label2", "&Kind (BB, SB, etc)", "Edit2");
    filterdialog::addButtons(top, *this, BitBtn1, BitBtn2);
    // Both boxes start empty, so OK starts disabled; the handlers connected below enable it.
    BitBtn1->setEnabled(false);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

int TPreRegFilter::Execute(bool firstRow, bool secondRow, const QString& firstHint)
{
    Label1->setVisible(firstRow);
    Edit1->setVisible(firstRow);
    Label2->setVisible(secondRow);
    Edit2->setVisible(secondRow);
    if (firstRow && !firstHint.isEmpty())
        Edit1->setToolTip(firstHint);
    FormActivate();
    return ui::ShowModal(*this);
}

void TPreRegFilter::FormActivate()
{
    (Edit1->isHidden() ? Edit2 : Edit1)->setFocus();
}

void TPreRegFilter::Edit1Change()
{
    BitBtn1->setEnabled(!Edit1->text().isEmpty() || !Edit2->text().isEmpty());
}

void TPreRegFilter::Edit2Change()
{
    Edit1Change();
}

// Turns "bb" into "BB"; setText fires textChanged again, but the text stays non-empty, so OK stays
// enabled.
void TPreRegFilter::Edit2Exit()
{
    if (!Edit2->text().isEmpty())
        Edit2->setText(Edit2->text().toUpper());
}

bool TPreRegFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edit1)
            Edit1Exit();
        else if (watched == Edit2)
            Edit2Exit();
    }
    return QDialog::eventFilter(watched, event);
}

void TPreRegFilter::done(int result)
{
    // These calls are virtual, so a derived class's rules run here; Enter can accept without a
    // FocusOut, and repeating the upper-casing changes nothing.
    if (result == ui::mrOk) {
        Edit1Exit();
        Edit2Exit();
    }
    QDialog::done(result);
}
