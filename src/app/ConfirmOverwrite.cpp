/*
 * Asks a yes or no question and reports the answer as the dialog's result, mrYes or mrNo.
 * confirmOverwrite() hands out the shared instance; acting on the answer is left to the caller.
 */
#include "app/ConfirmOverwrite.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TConfirmOverwrite* ConfirmOverwrite = nullptr;

TConfirmOverwrite* confirmOverwrite(QWidget* owner)
{
    return ui::formInstance(ConfirmOverwrite, owner);
}

TConfirmOverwrite::TConfirmOverwrite(QWidget* parent) : QDialog(parent)
{
    setObjectName("ConfirmOverwrite");
    setWindowTitle("Confirm Match Restart");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* top = new QVBoxLayout(this);
    for (const char* text : {"There is already a match here! If you click Yes the previous match will be replaced.",
                             "Click NO to keep the match that already exists."}) {
        // Made without a parent; the dialog takes ownership when the line enters its layout.
        auto* line = new QLabel(text);
        QFont bold = line->font();
        bold.setBold(true);
        line->setFont(bold);
        top->addWidget(line);
    }
    auto* buttons = new QHBoxLayout;
    YesBtn = new QPushButton("Yes");
    YesBtn->setObjectName("YesBtn");
    NoBtn = new QPushButton("NO");
    NoBtn->setObjectName("NoBtn");
    // Enter therefore keeps the existing match. Escape runs neither handler below, so only mrYes
    // may be taken as consent.
    NoBtn->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(YesBtn);
    buttons->addWidget(NoBtn);
    top->addLayout(buttons);
    connect(YesBtn, &QPushButton::clicked, this, [this] { done(ui::mrYes); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(ui::mrNo); });
}
