/*
 * Builds a dialog with three width boxes and hands it out as one shared instance through
 * SBSetupDialog. The texts are neither filled, checked nor stored here; the caller reaches the
 * boxes through WidthEdit and acts on the result of done().
 */
#include "app/SBSetup.h"

#include "platform/ui/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSBSetup* SBSetup = nullptr;

TSBSetup::TSBSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SBSetup"));
    ui::setFixedDialog(*this, QStringLiteral("Status Bar Setup"));

    auto* form = new QFormLayout;
    // The three arrays run in parallel: index 1 is Edit2, captioned as the center width, and
    // WidthEdit(1) returns the same box.
    const char* names[] = {"Edit1", "Edit2", "Edit3"};
    const char* captions[] = {"Left Status Display Width", "Center Status Display Width",
                              "Right Status Display Width"};
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(QString::fromLatin1(names[i]));
        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        form->addRow(label, *edits[i]);
    }

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    DefaultsBtn = new QPushButton(QStringLiteral("Set Program Defaults"), this);
    DefaultsBtn->setObjectName(QStringLiteral("DefaultsBtn"));
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(ui::mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    // The defaults button closes the dialog with a third result, so the caller can tell it from
    // OK; the boxes are not changed.
    connect(DefaultsBtn, &QPushButton::clicked, this, [this] { done(ui::mrYes); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(DefaultsBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* TSBSetup::WidthEdit(int panel) const
{
    // Panel 0 is left and 1 is center; every other value, not just 2, gives the right box.
    return panel == 0 ? Edit1 : panel == 1 ? Edit2 : Edit3;
}

TSBSetup* SBSetupDialog(QWidget* owner)
{
    // While a dialog exists it is returned as it is and owner is ignored. Once it is destroyed the
    // global is null again, and the next call makes a new one.
    if (!SBSetup) {
        SBSetup = new TSBSetup(owner);
        // The owner frees the dialog; the global forgets it then.
        QObject::connect(SBSetup, &QObject::destroyed, [] { SBSetup = nullptr; });
    }
    return SBSetup;
}
