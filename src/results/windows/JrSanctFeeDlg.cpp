/*
 * Asks one yes/no question with two radio buttons and an OK button, and leaves the answer in the
 * buttons for the caller to read after the dialog closes.
 */
#include "results/windows/JrSanctFeeDlg.h"

#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Starts null, and the constructor does not set it: whoever makes the dialog must store it here.
TJRsanctFee* JRsanctFee = nullptr;

TJRsanctFee::TJRsanctFee(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("JRsanctFee"));
    setWindowTitle(QStringLiteral("Sanction Fees"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* question = new QLabel(QStringLiteral("<u>Do you owe sanction fees for JR shooters?</u>"), this);
    layout->addWidget(question);
    layout->addWidget(new QLabel(QStringLiteral("See Section XI.A.2 of the rule book if you do not"), this));
    layout->addWidget(new QLabel(QStringLiteral("understand this question."), this));
    JRyes = new QRadioButton(QStringLiteral("Yes"), this);
    JRyes->setObjectName(QStringLiteral("JRyes"));
    // Radio buttons with the same parent exclude each other in Qt, so checking No unchecks Yes,
    // and starting with Yes means there is an answer from the outset.
    JRyes->setChecked(true);
    JRno = new QRadioButton(QStringLiteral("No"), this);
    JRno->setObjectName(QStringLiteral("JRno"));
    auto* answers = new QHBoxLayout;
    answers->addWidget(JRyes);
    answers->addWidget(JRno);
    answers->addStretch();
    layout->addLayout(answers);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    // done() hides the dialog without deleting it, so JRyes and JRno can still be read.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    layout->addLayout(buttons);
}
