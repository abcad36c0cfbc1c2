/*
 * Describes the Air Pistol standings window purely as data: a layout of titles and tabs, which the
 * constructor hands to TMatchWindow together with the match.
 */
#include "app/APForm.h"

#include <QTabWidget>

StandingsLayout TAPMatch::Layout()
{
    StandingsLayout layout;
    layout.objectName = QStringLiteral("APMatch");
    layout.caption = QStringLiteral("Air Pistol Match");
    layout.header = QStringLiteral("Air Pistol");
    layout.headerPrefix = QStringLiteral("Air Pistol - ");
    // Each entry is filled by position, so swapping its two source names would still compile; only
    // Revolver sets the flag.
    layout.tabs = {
        {QStringLiteral("Production"), QStringLiteral("APPsrc"), QStringLiteral("APPOsrc"), false},
        {QStringLiteral("Revolver"), QStringLiteral("APRsrc"), QStringLiteral("APROsrc"), true},
        {QStringLiteral("Unlimited"), QStringLiteral("APUsrc"), QStringLiteral("APUOsrc"), false},
        {QStringLiteral("Standing"), QStringLiteral("APSsrc"), QStringLiteral("APSOsrc"), false},
        {QStringLiteral("Unlimited Standing"), QStringLiteral("APUSsrc"), QStringLiteral("APUSOsrc"), false},
        {QStringLiteral("Unlimited Standing IS"), QStringLiteral("APUSISsrc"), QStringLiteral("APUSISosrc"), false},
        {QStringLiteral("UAS"), QStringLiteral("APUASsrc"), QStringLiteral("APUASOsrc"), false}};
    return layout;
}

// Layout() runs before the base class is constructed, so it must not use any state of the window.
TAPMatch::TAPMatch(const OpenMatch& match, QWidget* parent) : TMatchWindow(Layout(), match, parent) {}
