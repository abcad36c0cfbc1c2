/*
 * Builds the confirmation dialog shown before a card is deleted, with four bold lines that start
 * empty for the caller to fill. Its three buttons do nothing but close the dialog with different
 * results, so the deletion itself is up to the code that reads the result.
 */
#include "app/OKBottomDlg.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TOKBottomDlg* OKBottomDlg = nullptr;

TOKBottomDlg* okBottomDlg(QWidget* owner)
{
    return ui::formInstance(OKBottomDlg, owner);
}

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OKBottomDlg"));
    ui::setFixedDialog(*this, QStringLiteral("Confirm"));
    resize(313, 176);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Delete this card:"), this);
    QFont large = title->font();
    // The heading is scaled from the label's own font, so a 10 point font gives 15 points.
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setBold(true);
    title->setFont(large);
    layout->addWidget(title);
    // The array order ties index to member: i = 0 makes "Label3" and stores it in Label3, i = 3
    // makes "Label6". Both the order and the offset of 3 must change together.
    QLabel** labels[] = {&Label3, &Label4, &Label5, &Label6};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label%1").arg(i + 3));
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        layout->addWidget(l);
        *labels[i] = l;
    }
    layout->addWidget(new QLabel(QStringLiteral("Are you sure?"), this));
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("Yes"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setToolTip(QStringLiteral("Yes, delete this card."));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("No"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(QStringLiteral("No, Don't delete this card."));
    DoneBtn = new QPushButton(QStringLiteral("Done"), this);
    DoneBtn->setObjectName(QStringLiteral("DoneBtn"));
    DoneBtn->setToolTip(QStringLiteral("Don't ask about any more scorecards for this shooter."));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(DoneBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    // Done needs a result of its own, so that a loop over cards can tell "skip this one" from
    // "stop asking".
    connect(DoneBtn, &QPushButton::clicked, this, [this] { done(ui::mrAbort); });
}
