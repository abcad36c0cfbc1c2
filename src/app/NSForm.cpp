/*
 * Describes a standings window of four non-sanctioned tabs and hands the description to
 * TMatchWindow, which is built from it. Activation is the one behaviour changed here.
 */
#include "app/NSForm.h"

#include <QTabWidget>

StandingsLayout TNSMatch::Layout()
{
    StandingsLayout layout;
    layout.objectName = QStringLiteral("NSMatch");
    layout.caption = QStringLiteral("Non-Sanctioned Events");
    layout.header = QStringLiteral("Non-Sanctioned Events");
    layout.headerPrefix = QStringLiteral("Non Sanctioned - ");
    layout.tabs = {
        {QStringLiteral("NS1"), QStringLiteral("NS1src"), QString(), false},
        {QStringLiteral("NS2"), QStringLiteral("NS2src"), QString(), false},
        {QStringLiteral("NS3"), QStringLiteral("NS3src"), QString(), false},
        {QStringLiteral("NS4"), QStringLiteral("NS4src"), QString(), false}};
    layout.nonSanctioned = true;
    return layout;
}

TNSMatch::TNSMatch(const OpenMatch& match, QWidget* parent) : TMatchWindow(Layout(), match, parent) {}

void TNSMatch::FormActivate(QObject*)
{
    PageControl1->setCurrentIndex(0);
    // QTabWidget signals a change only when the index differs, so with tab 0 already current the
    // handler has to be called directly.
    PageControl1Change(this);
    selectNextVisibleTab(true);
    selectNextVisibleTab(false);
}
