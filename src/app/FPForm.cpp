/*
 * Describes the Field Pistol window as data: Layout fills in the titles and two tabs, and the
 * constructor passes the result to TMatchWindow. Layout is static because it runs before that base
 * object exists.
 */
#include "app/FPForm.h"

#include <QTabWidget>

StandingsLayout TFPMatch::Layout()
{
    StandingsLayout layout;
    layout.objectName = QStringLiteral("FPMatch");
    layout.caption = QStringLiteral("Field Pistol Match");
    layout.header = QStringLiteral("Field Pistol");
    layout.headerPrefix = QStringLiteral("Field Pistol - ");
    layout.tabs = {
        {QStringLiteral("Production"), QStringLiteral("FPPsrc"), QStringLiteral("FPPOsrc"), false},
        {QStringLiteral("PAS"), QStringLiteral("FPASsrc"), QStringLiteral("FPASOsrc"), false}};
    return layout;
}

TFPMatch::TFPMatch(const OpenMatch& match, QWidget* parent) : TMatchWindow(Layout(), match, parent) {}
