/*
 * Builds a fixed-size dialog in code and fills it with picture, title, version and description.
 * The constructor creates the widgets, nests a text column beside the picture with OK below, and
 * then calls FormCreate to write the version. AboutBoxDialog() is the way in for other windows and
 * works on the shared AboutBox pointer.
 */
#include "app/About.h"

#include "app/Version.h"
#include "app/splash.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    ui::setFixedDialog(*this, QStringLiteral("About"));

    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(ProgramPicture(96));
    ProductName = new QLabel(QStringLiteral("TROVA Match Software"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont titleFont = ProductName->font();
    titleFont.setBold(true);
    // The title's size is relative to the label's own font, so it stays four points larger
    // whatever the desktop font is.
    titleFont.setPointSize(titleFont.pointSize() + 4);
    ProductName->setFont(titleFont);
    Version = new QLabel(this);
    Version->setObjectName(QStringLiteral("Version"));
    Comments = new QLabel(QStringLiteral("Score cards, classes, awards, ties and shoot-offs,\n"
                                         "standings, registrations and reports for handgun\n"
                                         "metallic silhouette matches."),
                          this);
    Comments->setObjectName(QStringLiteral("Comments"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, [this] { done(ui::mrOk); });

    auto* text = new QVBoxLayout;
    text->addWidget(ProductName);
    text->addWidget(Version);
    text->addSpacing(8);
    text->addWidget(Comments);
    auto* top = new QHBoxLayout;
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    // The layout holds the dialog at its size hint, so text set later, such as the version, still
    // gets the room it needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Has to come last: FormCreate writes into the Version label, which must exist by then.
    FormCreate(this);
}

void TAboutBox::FormCreate(QObject*)
{
    Version->setText(QStringLiteral("Version: ") + ProgramVersion);
}

TAboutBox* AboutBoxDialog(QWidget* owner)
{
    return ui::formInstance(AboutBox, owner);
}
