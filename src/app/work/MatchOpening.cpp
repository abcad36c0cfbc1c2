#include "app/work/MatchOpening.h"
#include "app/work/MatchFiles.h"
#include "app/work/TableUpgrade.h"
#include "data/FmxUtils.h"
#include "data/MatchData.h"
#include "data/RecordFilters.h"
#include "platform/db/Leftovers.h"
#include "platform/db/OpenMark.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Snapshot.h"
#include "platform/db/Table.h"
#include "platform/io/SafeFile.h"
#include "platform/sys/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The template files of a new match, in the order they are copied.
const QStringList newMatchFiles = {"ScoreCard.db", "ScoreCard.val", "AggScores.db",  "AggScores.val", "NShooters.db",
                                   "NShooters.px", "NShooters.val", "IMAgg.db",      "IMAgg.val",     "Relays.db",
                                   "Relays.val",   "Registered.db", "Registered.px", "Registered.val"};

// Tables a match makes later (the shoot-off build, the high scores, the write-up): a restarted match
// must not inherit them from the match it replaces.
// What the old match made of itself: the tables its commands made later, and its reports' PDF copies,
// saved reports and exports, written beside its tables under the reports' names ("Class Changes.pdf").
// None of it is the new match's.
const QStringList laterMatchFiles = {"ShootOff.db",    "ShootOff.px", "ShootOff.val", "HighScores.db", "HighScores.px",
                                     "HighScores.val", "MWriteup.db", "MWriteup.px",  "MWriteup.val",  "*.pdf",
                                     "*.qrp",          "*.xlsx",      "*.rtf",        "*.htm",         "*.html"};

bool fileExists(const QString& folder, const QString& name)
{
    return QFileInfo(db::resolvePath(folder, name)).isFile();
}

bool sameFolder(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The open marks of every table of a match folder, taken exclusively: none is given while a workstation
// has a table of it open. Throws db::Error naming the table that is.
std::vector<std::unique_ptr<db::OpenMark>> markForReplacement(const QString& folder)
{
    std::vector<std::unique_ptr<db::OpenMark>> marks;
    for (const QFileInfo& file :
         QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (file.isSymLink() || !db::Snapshot::isTableFile(file.absoluteFilePath()))
            continue;
        db::OpenMark::Outcome outcome;
        auto mark = db::OpenMark::take(file.absoluteFilePath(), db::OpenMark::Mode::Exclusive, &outcome);
        if (outcome == db::OpenMark::Outcome::Busy)
            throw db::Error(QStringLiteral("Cannot start a new match: %1 is open on another workstation.")
                                .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
        if (db::OpenMark::refuses(outcome))
            throw db::Error(db::OpenMark::refusal(outcome, file.absoluteFilePath()));
        if (mark)
            marks.push_back(std::move(mark));
    }
    return marks;
}

} // namespace

void upgradeShootersTable(TDataModule1& dm, const QString& folder)
{
    dm.Shooters->close();
    upgradeTableFile(ShootersUpgrade, folder, ui::templateFolder(), *dm.Shooters, dm.Session1);
}

void upgradeMailingListTable(TDataModule1& dm, const QString& folder)
{
    dm.MailLst->close();
    upgradeTableFile(MailingListUpgrade, folder, ui::templateFolder(), *dm.MailLst, dm.Session1);
}

void upgradeAggScoresTable(TDataModule1& dm, const QString& folder)
{
    dm.Aggregates->close();
    upgradeTableFile(AggScoresUpgrade, folder, ui::templateFolder(), *dm.Aggregates, dm.Session1);
}

void upgradeScoreCardTable(TDataModule1& dm, const QString& folder)
{
    dm.ScoreCards->close();
    upgradeTableFile(ScoreCardUpgrade, folder, ui::templateFolder(), *dm.ScoreCards, dm.Session1);
}

void createWriteupTable(const QString& folder)
{
    const QString from = ui::templateFolder();
    CopyFileTo(db::resolvePath(from, "ScoreCard.db"), db::resolvePath(folder, "MWriteup.db"));
    CopyFileTo(db::resolvePath(from, "ScoreCard.val"), db::resolvePath(folder, "MWriteup.val"));
}

namespace {

// A File > New over the match, running on this workstation or another, holds its tables and then has
// them out of their place for a moment: what an open finds then (a table in use, a folder or a file
// missing) is not what is happening.
void refuseWhileMadeAnew(const QString& folder)
{
    const QFileInfo match(folder);
    const QString prefix = QLatin1Char('.') + match.fileName() + newMatchWorkInfix;
    const QDir parent(match.absolutePath());
    for (const QString& name : parent.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString work = parent.filePath(name);
        if (!name.startsWith(prefix) || newMatchTarget(work) != QDir::cleanPath(match.absoluteFilePath()))
            continue;
        if (db::workFolderOwned(work))
            throw db::Error(QStringLiteral("The match %1 is being made anew (File > New) on another workstation; it "
                                           "cannot be opened until that is done. Try again in a moment.")
                                .arg(QDir::toNativeSeparators(QDir::cleanPath(match.absoluteFilePath()))));
    }
}

bool openMatchFilesSteps(TDataModule1& dm, const QString& folder, QString& registryFolder,
                         const MatchOpeningSteps& steps);

} // namespace

bool openMatchFiles(TDataModule1& dm, const QString& folder, QString& registryFolder, const MatchOpeningSteps& steps)
{
    refuseWhileMadeAnew(folder);
    try {
        return openMatchFilesSteps(dm, folder, registryFolder, steps);
    } catch (const db::Error&) {
        // One that began while this open ran.
        refuseWhileMadeAnew(folder);
        throw;
    }
}

namespace {

bool openMatchFilesSteps(TDataModule1& dm, const QString& folder, QString& registryFolder,
                         const MatchOpeningSteps& steps)
{
    const auto open = dm.Database2->dataSets();
    for (db::DataSet* dataSet : open)
        dataSet->close();
    dm.Database1->close();
    dm.Database2->close();
    // Nothing is opened for writing where another workstation works without this one's locks.
    db::refuseUnsharedLocks(folder);
    dm.Session1->setPrivateFolder(folder);
    if (steps.readSettings)
        steps.readSettings();
    dm.Database2->setParams({QStringLiteral("Path=") + folder});
    if (registryFolder.isEmpty())
        registryFolder = QFileInfo(folder).absolutePath();

    while (!steps.withoutRegistry && !fileExists(registryFolder, QStringLiteral("shooters.db"))) {
        const std::optional<QString> next = steps.locateRegistry ? steps.locateRegistry(registryFolder) : std::nullopt;
        if (!next) {
            dm.closeDataSets();
            return false;
        }
        registryFolder = *next;
    }

    if (!sameFolder(registryFolder, folder))
        db::refuseUnsharedLocks(registryFolder);
    dm.Database1->setParams({QStringLiteral("Path=") + registryFolder});
    if (steps.registryFound)
        steps.registryFound(registryFolder);
    // What a commit killed half way left beside the tables, before any of them is opened here; its
    // journals may lie beside the registry as well. So too the temporaries of killed file writes.
    db::removeStaleSuperJournals(folder, {registryFolder});
    io::removeAbandonedWrites(folder);
    if (!sameFolder(registryFolder, folder))
        io::removeAbandonedWrites(registryFolder);

    // Only a file that lacks a declared column is taken for an older layout; a locked, busy, damaged
    // or foreign file is reported by the engine and left as it is.
    if (!fileExists(folder, QStringLiteral("MWriteup.db")))
        createWriteupTable(folder);

    dm.Database2->open();
    dm.ScoreCards->setOnFilterRecord({});
    dm.ScoreCards->setFiltered(false);
    try {
        dm.ScoreCards->open();
    } catch (const db::MissingColumnError&) {
        dm.Database2->close();
        upgradeScoreCardTable(dm, folder);
        dm.Database2->open();
        dm.ScoreCards->open();
    }

    const bool hasNSCards = holdsNSCards(*dm.ScoreCards);
    if (steps.scanned)
        steps.scanned(hasNSCards);

    try {
        dm.Aggregates->open();
    } catch (const db::MissingColumnError&) {
        upgradeAggScoresTable(dm, folder);
        dm.Aggregates->open();
    }

    dm.Database1->open();
    if (!steps.withoutRegistry || fileExists(registryFolder, QStringLiteral("shooters.db"))) {
        try {
            dm.Shooters->open();
        } catch (const db::MissingColumnError&) {
            dm.Database1->close();
            upgradeShootersTable(dm, registryFolder);
            dm.Database1->open();
            dm.Shooters->open();
        }
    }

    dm.NShooters->open();
    return true;
}

} // namespace

bool holdsNSCards(db::DataSet& cards)
{
    // The cards are read once, unfiltered, and the filter's own rule is asked of each (a large match
    // opens noticeably faster).
    const RecordFilter nonSanctioned{FilterRule::Wildcard, QStringLiteral("Kind"), QStringLiteral("N*")};
    bool found = false;
    for (cards.first(); !cards.eof() && !found; cards.next())
        found = nonSanctioned.accepts(cards.fieldByName(nonSanctioned.field)->value());
    cards.first();
    return found;
}

bool matchHoldsNSCards(TDataModule1& dm)
{
    db::Query cards(dm.Database2);
    cards.setSql(QStringLiteral("select * from ScoreCard where ((Kind >= 'N') and (Kind < 'O')) or "
                                "((Kind >= 'n') and (Kind < 'o'))"));
    cards.open();
    const bool found = holdsNSCards(cards);
    cards.close();
    return found;
}

bool createMatchFolder(const QString& matches, const QDate& date, QString& matchFolder,
                       const std::function<bool()>& confirmReplace,
                       const std::function<void(const QString& folder)>& finish)
{
    const QString name = matchFolderName(date);
    const QString folder = QDir(matches).filePath(name);
    if (!QDir().mkpath(matches))
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(matches)));
    matchFolder = QDir::cleanPath(folder);
    const bool existed = QFileInfo(folder).isDir();

    if (existed && fileExists(folder, QStringLiteral("ScoreCard.db"))) {
        if (!confirmReplace || !confirmReplace()) {
            matchFolder.clear();
            return false;
        }
    }

    // Nothing is replaced under another workstation's feet: every table of the old match is marked as a
    // restore marks it, and the marks are held until the old match has left its place.
    std::vector<std::unique_ptr<db::OpenMark>> marks;
    if (existed) {
        db::refuseUnsharedLocks(folder);
        marks = markForReplacement(folder);
    }

    // Built whole under a hidden name first, then put in place by renames; the work folder goes with
    // everything in it on a failure. Owned while this command runs, so that a cleanup on another
    // workstation leaves it alone, and finished or undone by the next start after a kill.
    std::optional<db::WorkFolder> work;
    try {
        work.emplace(matches, QStringLiteral(".") + name + newMatchWorkInfix);
    } catch (const db::Error& error) {
        // The work folder's own name means nothing to the user; a folder whose locks fail says so.
        if (!error.message().startsWith(QStringLiteral("Cannot create the folder")))
            throw;
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    }
    const QString fresh = QDir(work->path()).filePath(newMatchBuilt);
    try {
        if (!QDir().mkdir(fresh))
            throw db::Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(fresh)));
        const QString from = ui::templateFolder();
        for (const QString& file : newMatchFiles)
            CopyFileIntoFolder(db::resolvePath(from, file), fresh);
        if (finish)
            finish(fresh);
        // The rest of the old folder (the copies an upgrade kept, a club's own files) moves on with it;
        // the tables the old match made later do not.
        if (existed)
            carryOverMatchFiles(folder, fresh, laterMatchFiles);
        io::writeFileSafely(QDir(work->path()).filePath(newMatchWhole), QByteArray());
    } catch (const std::exception& error) {
        // Told as the match's folder: the temporary one is gone with the failure.
        throw db::Error(QString::fromUtf8(error.what())
                            .replace(QDir::toNativeSeparators(fresh), QDir::toNativeSeparators(folder))
                            .replace(QDir::toNativeSeparators(work->path()), QDir::toNativeSeparators(folder)));
    }

    const QString replaced = QDir(work->path()).filePath(newMatchReplaced);
    if (existed) {
        io::fileStep(folder);
        if (!QDir().rename(folder, replaced))
            throw db::Error(QStringLiteral("Cannot replace the folder %1: a file of it is in use.")
                                .arg(QDir::toNativeSeparators(folder)));
        // Let go while the folder's name is free, so that no mark a later open takes there is removed.
        marks.clear();
    }
    io::fileStep(folder);
    if (!QDir().rename(fresh, folder)) {
        if (existed)
            QDir().rename(replaced, folder);
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder)));
    }
    // The old match goes; what cannot be removed now goes at the next start.
    removeFolderStepwise(work->path());
    return true;
}
