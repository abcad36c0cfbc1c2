#include "results/work/ResetResults.h"

#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "results/work/Awards.h"

#include <QFile>
#include <QFileInfo>

namespace resetresults {

void ResetScoreCards(TDataModule1& module, bool stateMatch)
{
    db::Table& cards = *module.ScoreCards;
    cards.setFilter(QString());
    cards.setOnFilterRecord({});
    cards.setFiltered(false);
    cards.open();
    db::Transaction transaction(module.Database2);
    for (cards.first(); !cards.eof(); cards.next()) {
        cards.edit();
        cards.fieldByName(QStringLiteral("ShootOff"))->setAsFloat(0);
        cards.fieldByName(QStringLiteral("GrandTotal"))
            ->setAsFloat(cards.fieldByName(QStringLiteral("Total"))->asFloat());
        for (const char* flag :
             {"First", "Second", "Third", "Champion", "Tied", "UChamp", "UFirst", "USecond", "UThird"})
            cards.fieldByName(QString::fromLatin1(flag))->setAsBoolean(false);
        cards.fieldByName(QStringLiteral("MatReportRank"))->setAsInteger(0);
        cards.fieldByName(QStringLiteral("SORank"))->setAsInteger(0);
        if (!stateMatch)
            cards.fieldByName(QStringLiteral("InState"))->setAsBoolean(true);
        cards.post();
    }
    transaction.commit();
}

namespace {

void emptyResultTables(TDataModule1& module)
{
    if (module.HighScore->exists())
        module.HighScore->emptyTable();
    if (module.SOffTable->exists()) {
        try {
            module.SOffTable->emptyTable();
        } catch (const db::ForeignFileError&) {
            // Not a table (nor written): it goes with the files after the commit all the same.
        }
    }
}

// A file cannot go in a transaction: it goes after the commit, emptied by it already, so that a stop in
// between leaves an empty shoot-off table, never one whose rows outlive the cards' reset.
void removeShootOffFiles(const QString& folder)
{
    const QString shootOff = db::resolvePath(folder, QStringLiteral("shootoff.db"));
    if (QFileInfo(shootOff).isFile()) {
        QFile::remove(shootOff);
        const QString companion = db::resolvePath(folder, QStringLiteral("shootoff.val"));
        if (QFileInfo(companion).isFile())
            QFile::remove(companion);
    }
}

} // namespace

void ResetResultFiles(TDataModule1& module, const QString& folder)
{
    {
        db::Transaction transaction(module.Database2);
        emptyResultTables(module);
        transaction.commit();
    }
    removeShootOffFiles(folder);
}

void ResetMatchResults(TDataModule1& module, const QString& folder, bool stateMatch)
{
    {
        db::Transaction transaction(module.Database2);
        awards::ClearAwardFlags(module);
        ResetScoreCards(module, stateMatch);
        emptyResultTables(module);
        transaction.commit();
    }
    removeShootOffFiles(folder);
}

} // namespace resetresults
