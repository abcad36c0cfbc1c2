/*
 * Describes the seven tabs of the split Small Bore standings window and passes them to
 * TMatchWindow. The rows from Unlimited to UAS are the same as in TSBMatch1, so a change to one of
 * those usually belongs in both.
 */
#include "app/SBForm2.h"

#include <QTabWidget>

StandingsLayout TSBMatch2::Layout()
{
    StandingsLayout layout;
    layout.objectName = QStringLiteral("SBMatch2");
    layout.caption = QStringLiteral("Small Bore Match");
    layout.header = QStringLiteral("Small Bore");
    layout.headerPrefix = QStringLiteral("Small Bore - ");
    // The two Production rows have sources of their own, SBPAsrc and SBPSsrc, in place of the
    // single SBPsrc.
    layout.tabs = {
        {QStringLiteral("Production - A"), QStringLiteral("SBPAsrc"), QStringLiteral("SBPAOsrc"), false},
        {QStringLiteral("Production - SS"), QStringLiteral("SBPSsrc"), QStringLiteral("SBPSOsrc"), false},
        {QStringLiteral("Unlimited"), QStringLiteral("SBUsrc"), QStringLiteral("SBUOsrc"), false},
        {QStringLiteral("Revolver"), QStringLiteral("SBRsrc"), QStringLiteral("SBROsrc"), false},
        {QStringLiteral("Standing"), QStringLiteral("SBSsrc"), QStringLiteral("SBSOsrc"), false},
        {QStringLiteral("Unlimited Standing"), QStringLiteral("SBUSsrc"), QStringLiteral("SBUSOsrc"), false},
        {QStringLiteral("UAS"), QStringLiteral("SBUASsrc"), QStringLiteral("SBUASOsrc"), false}};
    return layout;
}

TSBMatch2::TSBMatch2(const OpenMatch& match, QWidget* parent) : TMatchWindow(Layout(), match, parent) {}
