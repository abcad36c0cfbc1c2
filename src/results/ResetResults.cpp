/*
 * Undoes shoot-off and award work in two steps: the cards are rewritten in a transaction, then the
 * stored shoot-off and high-score results are deleted or emptied. The second step lies outside
 * that transaction, so a failure there leaves the cards already reset.
 */
#include "results/ResetResults.h"

#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QFileInfo>

namespace resetresults {

void ResetScoreCards(TDataModule1& module, bool stateMatch)
{
    db::Table& cards = *module.ScoreCards;
    // Any filter left on the shared table would hide cards from the loop, and those would keep
    // their old places.
    cards.setFilter(QString());
    cards.setOnFilterRecord({});
    cards.setFiltered(false);
    cards.open();
    db::Transaction transaction(module.Database2);
    for (cards.first(); !cards.eof(); cards.next()) {
        cards.edit();
        cards.fieldByName(QStringLiteral("ShootOff"))->setAsFloat(0);
        // GrandTotal is copied from Total, not reduced by the shoot-off, so running the reset
        // twice gives the same result.
        cards.fieldByName(QStringLiteral("GrandTotal"))->setAsFloat(cards.fieldByName(QStringLiteral("Total"))->asFloat());
        for (const char* flag : {"First", "Second", "Third", "Champion", "Tied", "UChamp", "UFirst", "USecond", "UThird"})
            cards.fieldByName(QString::fromLatin1(flag))->setAsBoolean(false);
        cards.fieldByName(QStringLiteral("MatReportRank"))->setAsInteger(0);
        cards.fieldByName(QStringLiteral("SORank"))->setAsInteger(0);
        // In a State match InState decides between the upper and lower result lists, so the cards
        // keep their own values there.
        if (!stateMatch)
            cards.fieldByName(QStringLiteral("InState"))->setAsBoolean(true);
        cards.post();
    }
    transaction.commit();
}

void ResetResultFiles(TDataModule1& module, const QString& folder)
{
    const QString shootOff = db::resolvePath(folder, QStringLiteral("shootoff.db"));
    if (QFileInfo(shootOff).isFile()) {
        QFile::remove(shootOff);
        const QString companion = db::resolvePath(folder, QStringLiteral("shootoff.val"));
        if (QFileInfo(companion).isFile())
            QFile::remove(companion);
    }
    if (module.HighScore->exists())
        module.HighScore->emptyTable();
    // Tested only after the deletion above: normally the file is gone by now, and a table that
    // could not be removed at least loses its rows.
    if (module.SOffTable->exists())
        module.SOffTable->emptyTable();
}

} // namespace resetresults
