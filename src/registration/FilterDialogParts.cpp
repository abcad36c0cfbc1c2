/*
 * Builds the common parts of small dialogs: a caption above an edit box, and a strip whose two
 * buttons end the dialog with mrOk or mrCancel. The widgets are made without a parent and get one
 * from the layout, so that layout must end up installed on the dialog.
 */
#include "registration/FilterDialogParts.h"

#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace filterdialog {

// Hands the label back through the reference and the box as the result, so the caller can keep
// both as members.
QLineEdit* addRow(QVBoxLayout* layout, QLabel*& label, const char* labelName, const char* caption, const char* editName)
{
    label = new QLabel(QString::fromLatin1(caption));
    label->setObjectName(QString::fromLatin1(labelName));
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(editName));
    edit->setFixedWidth(169);
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}

void addButtons(QVBoxLayout* layout, QDialog& dialog, QPushButton*& ok, QPushButton*& cancel)
{
    auto* strip = new QWidget;
    strip->setObjectName("ButtonStrip");
    strip->setAutoFillBackground(true);
    QPalette navy = strip->palette();
    navy.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    strip->setPalette(navy);
    strip->setFixedHeight(30);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    ok = new QPushButton("OK");
    ok->setObjectName("BitBtn1");
    ok->setDefault(true);
    cancel = new QPushButton("Cancel");
    cancel->setObjectName("BitBtn2");
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addWidget(strip);
    // The dialog is captured by reference but is also the connection's context, so the connection
    // ends with it.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(ui::mrOk); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(ui::mrCancel); });
}

} // namespace filterdialog
