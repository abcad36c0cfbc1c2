/*
 * Describes the eight tabs of the combined Small Bore standings window and passes them to
 * TMatchWindow, which does the rest. TSBMatch2 shares the caption and headings but has its own
 * object name and tab list.
 */
#include "app/SBForm1.h"

#include <QTabWidget>

StandingsLayout TSBMatch1::Layout()
{
    StandingsLayout layout;
    layout.objectName = QStringLiteral("SBMatch1");
    layout.caption = QStringLiteral("Small Bore Match");
    layout.header = QStringLiteral("Small Bore");
    layout.headerPrefix = QStringLiteral("Small Bore - ");
    layout.tabs = {
        {QStringLiteral("Production"), QStringLiteral("SBPsrc"), QStringLiteral("SBPOsrc"), false},
        {QStringLiteral("Unlimited"), QStringLiteral("SBUsrc"), QStringLiteral("SBUOsrc"), false},
        {QStringLiteral("Revolver"), QStringLiteral("SBRsrc"), QStringLiteral("SBROsrc"), false},
        {QStringLiteral("Standing"), QStringLiteral("SBSsrc"), QStringLiteral("SBSOsrc"), false},
        {QStringLiteral("Unlimited Standing"), QStringLiteral("SBUSsrc"), QStringLiteral("SBUSOsrc"), false},
        {QStringLiteral("UAS"), QStringLiteral("SBUASsrc"), QStringLiteral("SBUASOsrc"), false},
        {QStringLiteral("UFS"), QStringLiteral("SBUFSsrc"), QStringLiteral("SBUFSOsrc"), false},
        {QStringLiteral("UASFS"), QStringLiteral("SBUFSASsrc"), QStringLiteral("SBUFSASosrc"), false}};
    return layout;
}

// Layout() is static because it runs while the base class's arguments are evaluated, before there
// is a window object to call it on.
TSBMatch1::TSBMatch1(const OpenMatch& match, QWidget* parent) : TMatchWindow(Layout(), match, parent) {}
