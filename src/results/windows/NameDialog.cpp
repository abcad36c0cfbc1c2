/*
 * Asks for a first and a last name; OK accepts and Cancel rejects, and the caller reads the text
 * from Edit1 and Edit2.
 */
#include "results/windows/NameDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TNameDlg* NameDlg = nullptr;

TNameDlg::TNameDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NameDlg"));
    setWindowTitle(QStringLiteral("Competitor's Name"));
    auto* fields = new QFormLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    fields->addRow(QStringLiteral("First Name"), Edit1);
    fields->addRow(QStringLiteral("Last Name"), Edit2);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Comes last because it uses both fields, which must exist by then.
    FormActivate();
}

// Empties both fields, so a dialog that is kept and shown again does not offer the previous name,
// and puts the cursor in the first name. Call it before the user types and not between OK and
// reading the names, which would be lost.
void TNameDlg::FormActivate(QObject*)
{
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}
