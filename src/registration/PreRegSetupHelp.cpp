/*
 * Fills a small window with a fixed help text that gives the set-up steps in the order the set-up
 * dialog needs them.
 */
#include "registration/PreRegSetupHelp.h"

#include "platform/ui/FormInstance.h"

#include <QTextBrowser>
#include <QVBoxLayout>

TPreRegHelp* PreRegHelp = nullptr;

TPreRegHelp* preRegHelp(QWidget* owner)
{
    return ui::formInstance(PreRegHelp, owner);
}

// Qt::Tool makes this a window of its own although it has a parent, and one that normally stays
// above that parent.
TPreRegHelp::TPreRegHelp(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName("PreRegHelp");
    setWindowTitle("Setup Help");
    resize(460, 420);
    auto* layout = new QVBoxLayout(this);
    RichEdit1 = new QTextBrowser;
    RichEdit1->setObjectName("RichEdit1");
    layout->addWidget(RichEdit1);
    // The number of days comes last in the steps because changing it spreads the firing points
    // entered so far. If the set-up dialog changes that behaviour, this text has to follow.
    // QTextBrowser is read-only, so the user cannot alter it.
    RichEdit1->setHtml(
        "<p><b>Recommended procedure:</b></p><ol>"
        "<li>Select the match start date.</li>"
        "<li>Do not enter the number of days yet.</li>"
        "<li>Fill in the number of firing points of each discipline.</li>"
        "<li>Enter the time per relay of each discipline. For example, when Small Bore chickens and pigs are "
        "shot from different firing points than the turkeys and rams, double the BB time.</li>"
        "<li>Enter the start time of the first relay. This is the start of the first relay, not of the "
        "sighters.</li>"
        "<li>Enter the start time of the last relay of the day.</li>"
        "<li>Only then enter the number of days, so that everything is duplicated for each day.</li></ol>"
        "<p>The values of a day can be changed by clicking its day button. \"Calc\" computes the start times "
        "and the totals; click it again after any change. \"Commit\" builds the pre-registration table. "
        "When you leave the dialog before \"Commit\", the table is not built.</p>"
        "<p>You are finished! The pre-registration table is now built.</p>");
}
