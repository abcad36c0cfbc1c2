/*
 * Describes the Big Bore standings window as data and leaves the building of it to TMatchWindow.
 * Layout() lists the captions and tabs, the constructor passes that list to the base class, and
 * FormActivate returns to the first tab.
 */
#include "app/BBForm.h"

#include <QTabWidget>

StandingsLayout TBBMatch::Layout()
{
    StandingsLayout layout;
    layout.objectName = QStringLiteral("BBMatch");
    layout.caption = QStringLiteral("Big Bore Match");
    layout.header = QStringLiteral("Big Bore");
    layout.headerPrefix = QStringLiteral("Big Bore - ");
    // Captions and source names are spelled out separately because one doesn't follow from the
    // other: "UASHS" goes with BBUHSASsrc. Only the last row sets the final flag.
    layout.tabs = {
        {QStringLiteral("Production"), QStringLiteral("BBPsrc"), QStringLiteral("BBPOsrc"), false},
        {QStringLiteral("Unlimited"), QStringLiteral("BBUsrc"), QStringLiteral("BBUOsrc"), false},
        {QStringLiteral("Revolver"), QStringLiteral("BBRsrc"), QStringLiteral("BBROsrc"), false},
        {QStringLiteral("Standing"), QStringLiteral("BBSsrc"), QStringLiteral("BBSOsrc"), false},
        {QStringLiteral("Unlimited Standing"), QStringLiteral("BBUSsrc"), QStringLiteral("BBUSOsrc"), false},
        {QStringLiteral("UAS"), QStringLiteral("BBUASsrc"), QStringLiteral("BBUASOsrc"), false},
        {QStringLiteral("UHS"), QStringLiteral("BBUHSsrc"), QStringLiteral("BBUHSOsrc"), false},
        {QStringLiteral("UASHS"), QStringLiteral("BBUHSASsrc"), QStringLiteral("BBUHSASOsrc"), false},
        {QStringLiteral("USHS"), QStringLiteral("BBUSHSsrc"), QStringLiteral("BBUSHSOsrc"), true}};
    return layout;
}

TBBMatch::TBBMatch(const OpenMatch& match, QWidget* parent) : TMatchWindow(Layout(), match, parent) {}

// Calls the change handler itself, since setCurrentIndex(0) emits no signal when the first tab is
// already current.
void TBBMatch::FormActivate(QObject*)
{
    PageControl1->setCurrentIndex(0);
    PageControl1Change(this);
}
