#include "registration/work/RestoreJournal.h"

#include "platform/archive/Archive.h"
#include "platform/db/OpenMark.h"
#include "platform/db/Snapshot.h"
#include "platform/db/Types.h"
#include "platform/io/FolderHandle.h"
#include "platform/sys/Registry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace {

const QString journalName = QStringLiteral("journal");
const QByteArray journalHeader = "Vendro restore journal 1";
const QString registryValue = QStringLiteral("Pending");
const QString installationValue = QStringLiteral("Installation");

// Until the program hands in its settings, what outlives a restore is kept in the process.
RestoreSettings inProcess()
{
    auto values = std::make_shared<QHash<QString, QString>>();
    return {[values](const QString& name) { return values->value(name); },
            [values](const QString& name, const QString& text) { values->insert(name, text); }};
}

RestoreSettings& settings()
{
    static RestoreSettings kept = inProcess();
    return kept;
}

std::function<void(const QString&)>& stepHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

enum class State { Reading, Moving, Undoing, Done };

const struct {
    State state;
    const char* word;
} stateWords[] = {
    {State::Reading, "reading"}, {State::Moving, "moving"}, {State::Undoing, "undoing"}, {State::Done, "done"}};

struct Journal {
    State state = State::Reading;
    QString installation; // the installation that began the restore
    QString archive;
    QString target;
    QStringList folders; // made by the restore, each after the one holding it
    std::vector<RestoreMove> moves;
};

QString journalPath(const QString& folder)
{
    return QDir(folder).filePath(journalName);
}

QString freshPlace(const QString& folder, const QString& fresh)
{
    return QDir(QDir(folder).filePath(QStringLiteral("new"))).filePath(fresh);
}

QString oldPlace(const QString& folder, size_t index)
{
    return QDir(QDir(folder).filePath(QStringLiteral("old"))).filePath(QString::number(index));
}

[[noreturn]] void refuseWay(const QString& path, const QString& dataFolder)
{
    throw db::Error(QStringLiteral("%1 lies outside the data folder %2, or the way to it is a link; it was not touched")
                        .arg(shown(path), shown(dataFolder)));
}

// Where a journal acts, held by handles: its data folder and its staging folder there. Every file it
// moves is reached from these, each folder on the way opened without following a link, so a folder that
// someone turned into a link after the journal was checked is refused, never followed.
class Places {
public:
    // folder: the staging folder; target: the folder holding the data folder, as the journal writes it.
    Places(const QString& folder, const QString& target) : folder_(folder), target_(target)
    {
        const QString dataPath = QFileInfo(folder).absolutePath();
        QString failure;
        data_ = io::FolderHandle::open(dataPath, &failure);
        if (data_.isOpen())
            staging_ = data_.below(QFileInfo(folder).fileName(), &failure);
        if (!staging_.isOpen())
            refuseWay(folder, dataPath);
    }
    const io::FolderHandle& staging() const { return staging_; }
    QString dataPath() const { return data_.path(); }

    // The folder holding path (a file or folder of the data folder, as the journal names it) and its name
    // there. Throws db::Error when the way to it is not a chain of plain folders inside the data folder.
    std::pair<io::FolderHandle, QString> holderOf(const QString& path) const
    {
        const QStringList parts = io::partsBelow(target_, path);
        if (parts.size() < 2 || parts.first() != QFileInfo(folder_).absoluteDir().dirName())
            refuseWay(path, dataPath());
        return {reach(data_, parts.mid(1, parts.size() - 2), path), parts.last()};
    }
    // The same for a file below the staging folder's "new" ("Matches/12-6-2004/ScoreCard.db").
    std::pair<io::FolderHandle, QString> holderOfFresh(const QString& fresh) const
    {
        const QStringList parts = io::partsBelow(QStringLiteral("/new"), QStringLiteral("/new/") + fresh);
        if (parts.isEmpty())
            refuseWay(freshPlace(folder_, fresh), dataPath());
        return {reach(staging_, QStringList{QStringLiteral("new")} + parts.mid(0, parts.size() - 1),
                      freshPlace(folder_, fresh)),
                parts.last()};
    }
    std::pair<io::FolderHandle, QString> holderOfOld(size_t index) const
    {
        return {reach(staging_, {QStringLiteral("old")}, oldPlace(folder_, index)), QString::number(index)};
    }

private:
    io::FolderHandle reach(const io::FolderHandle& from, const QStringList& parts, const QString& path) const
    {
        io::FolderHandle folder = from.below(parts.join(QLatin1Char('/')));
        if (!folder.isOpen())
            refuseWay(path, dataPath());
        return folder;
    }

    QString folder_;
    QString target_;
    io::FolderHandle data_;
    io::FolderHandle staging_;
};

// Whether a place holds anything, a link included; a way that cannot be reached holds nothing.
bool present(const std::pair<io::FolderHandle, QString>& place)
{
    return place.first.present(place.second);
}

QByteArray encoded(const QString& text)
{
    return text.isEmpty() ? QByteArray("-") : QUrl::toPercentEncoding(text);
}

QString decoded(const QByteArray& text)
{
    return text == "-" ? QString() : QUrl::fromPercentEncoding(text);
}

QByteArray journalText(const Journal& journal)
{
    QByteArray text = journalHeader + '\n';
    for (const auto& w : stateWords) {
        if (w.state == journal.state)
            text += QByteArray("state ") + w.word + '\n';
    }
    text += "installation " + encoded(journal.installation) + '\n';
    text += "archive " + encoded(journal.archive) + '\n';
    text += "target " + encoded(journal.target) + '\n';
    for (const QString& made : journal.folders)
        text += "folder " + encoded(made) + '\n';
    for (const RestoreMove& move : journal.moves)
        text += "move " + QByteArray(move.replaces ? "1 " : "0 ") + encoded(move.fresh) + ' '
                + encoded(move.destination) + '\n';
    return text;
}

void writeJournal(const QString& folder, const Journal& journal)
{
    const QByteArray text = journalText(journal);
    // Written beside, then put in place in one step: the journal on the disk is always a whole one.
    const QString path = journalPath(folder);
    const QString besideName = journalName + QStringLiteral(".new");
    QString failure;
    try {
        const Places places(folder, journal.target);
        const io::FolderHandle& staging = places.staging();
        staging.remove(besideName);
        QFile file;
        const int fd = staging.createFile(besideName);
        if (fd < 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
            failure = fd < 0 ? QStringLiteral("it cannot be created") : file.errorString();
        else if (file.write(text) != text.size() || !file.flush())
            failure = file.errorString();
        file.close();
        if (failure.isEmpty() && !archive::syncToDisk(staging.pathOf(besideName)))
            failure = QStringLiteral("the disk did not take it");
        if (failure.isEmpty())
            io::moveEntry(staging, besideName, staging, journalName, &failure);
        if (failure.isEmpty())
            staging.sync();
        else
            staging.remove(besideName);
    } catch (const db::Error& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty())
        throw db::Error(QStringLiteral("Cannot write file %1: %2").arg(shown(path), failure));
}

std::optional<Journal> readJournal(const QString& folder)
{
    const io::FolderHandle staging = io::FolderHandle::open(folder);
    QFile file;
    const int fd = staging.openFile(journalName);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != journalHeader)
        return std::nullopt;
    Journal journal;
    bool stated = false;
    for (const QByteArray& line : lines.mid(1)) {
        const QList<QByteArray> words = line.split(' ');
        if (words.first() == "state" && words.size() == 2) {
            for (const auto& w : stateWords) {
                if (words.at(1) == w.word) {
                    journal.state = w.state;
                    stated = true;
                }
            }
        } else if (words.first() == "installation" && words.size() == 2) {
            journal.installation = decoded(words.at(1));
        } else if (words.first() == "archive" && words.size() == 2) {
            journal.archive = decoded(words.at(1));
        } else if (words.first() == "target" && words.size() == 2) {
            journal.target = decoded(words.at(1));
        } else if (words.first() == "folder" && words.size() == 2) {
            journal.folders << decoded(words.at(1));
        } else if (words.first() == "move" && words.size() == 4) {
            journal.moves.push_back({decoded(words.at(3)), decoded(words.at(2)), words.at(1) == "1"});
        } else if (!line.isEmpty()) {
            return std::nullopt;
        }
    }
    if (!stated)
        return std::nullopt;
    return journal;
}

QStringList recordedFolders()
{
    return settings().read(registryValue).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void record(const QString& folder, bool pending)
{
    QStringList folders = recordedFolders();
    folders.removeAll(folder);
    if (pending)
        folders << folder;
    settings().write(registryValue, folders.join(QLatin1Char('\n')));
}

using Place = std::pair<io::FolderHandle, QString>;

void moveFile(const Place& from, const Place& to)
{
    QString failure;
    if (!io::moveEntry(from.first, from.second, to.first, to.second, &failure))
        throw db::Error(QStringLiteral("Cannot create file %1: %2").arg(shown(to.first.pathOf(to.second)), failure));
}

// One move forward: the file there set aside, the new one put in. Each half is done only when it has
// not been done yet, so a move can be taken up again from wherever a crash left it. Each end is reached
// through the held folders just before it is moved: an earlier move may have put a folder in place, and
// a link there is refused.
void forward(const Places& places, const RestoreMove& move, size_t index, bool reportSteps)
{
    const Place old = places.holderOfOld(index);
    const std::optional<Place> fresh = move.fresh.isEmpty() ? std::nullopt
                                                            : std::optional<Place>(places.holderOfFresh(move.fresh));
    const bool notYetIn = !fresh || present(*fresh);
    if (move.replaces && notYetIn && !present(old)) {
        const Place destination = places.holderOf(move.destination);
        if (present(destination))
            moveFile(destination, old);
    }
    if (reportSteps)
        restoreStep(QStringLiteral("aside %1").arg(index + 1));
    if (fresh && present(*fresh))
        moveFile(*fresh, places.holderOf(move.destination));
    if (reportSteps)
        restoreStep(QStringLiteral("moved %1").arg(index + 1));
}

// One move back: the new file taken out again, the one set aside put back.
void backward(const Places& places, const RestoreMove& move, size_t index)
{
    const Place old = places.holderOfOld(index);
    if (!move.fresh.isEmpty()) {
        const Place fresh = places.holderOfFresh(move.fresh);
        if (!present(fresh)) {
            const Place destination = places.holderOf(move.destination);
            if (present(destination))
                moveFile(destination, fresh);
        }
    }
    if (move.replaces && present(old))
        moveFile(old, places.holderOf(move.destination));
}

// Undoes every move, the last first, and removes the folders the restore made; the first failure is
// the answer (empty when every file is back).
QString undoAll(const Places& places, const Journal& journal, bool reportSteps)
{
    QString failure;
    for (size_t i = journal.moves.size(); i-- > 0;) {
        try {
            if (reportSteps)
                restoreStep(QStringLiteral("undone %1").arg(i + 1));
            backward(places, journal.moves.at(i), i);
        } catch (const std::exception& error) {
            if (failure.isEmpty())
                failure = QString::fromStdString(error.what());
        }
    }
    for (auto it = journal.folders.rbegin(); it != journal.folders.rend(); ++it) {
        try {
            const Place made = places.holderOf(*it);
            made.first.removeFolder(made.second); // only when empty
        } catch (const std::exception&) {
            // a folder that cannot be reached any more is not the restore's to remove
        }
    }
    return failure;
}

void makeFolders(const Places& places, const QStringList& folders)
{
    for (const QString& made : folders) {
        const Place place = places.holderOf(made);
        if (place.first.kindOf(place.second) == io::FolderHandle::Kind::Folder)
            continue;
        if (!place.first.makeFolder(place.second))
            throw db::Error(QStringLiteral("Cannot create the folder %1").arg(shown(made)));
    }
}

void syncFolders(const Places& places, const std::vector<RestoreMove>& moves)
{
    QSet<QString> synced;
    for (const RestoreMove& move : moves) {
        const QString folder = QFileInfo(move.destination).absolutePath();
        if (synced.contains(folder))
            continue;
        synced.insert(folder);
        try {
            places.holderOf(move.destination).first.sync();
        } catch (const std::exception&) {
            // nothing was moved there
        }
    }
}

// The staging folder removed: its files, then the journal, then (with the mark let go) the folder, each
// through the held data folder, so that a folder of it turned into a link is removed itself, never what
// it points to.
void discard(const QString& folder, std::unique_ptr<db::OpenMark>& alive)
{
    const io::FolderHandle data = io::FolderHandle::open(QFileInfo(folder).absolutePath());
    const QString name = QFileInfo(folder).fileName();
    {
        const io::FolderHandle staging = data.below(name);
        staging.removeTree(QStringLiteral("new"));
        staging.removeTree(QStringLiteral("old"));
        staging.remove(journalName);
    }
    alive.reset();
    data.removeTree(name);
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink())
        record(folder, false);
}

int restoredFiles(const Journal& journal)
{
    int files = 0;
    for (const RestoreMove& move : journal.moves)
        files += move.fresh.isEmpty() ? 0 : 1;
    return files;
}

QString fromWhere(const Journal& journal)
{
    return QStringLiteral("A restore from %1 into %2").arg(shown(journal.archive), shown(journal.target));
}

// A path as the system finds it: the deepest part of it that exists with every link resolved, the rest
// as written. Empty for a path that is not absolute and clean, or that is itself a link.
QString resolvedPath(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path
        || path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return {};
    if (QFileInfo(path).isSymLink())
        return {};
    QString existing = path;
    QStringList rest;
    while (!QFileInfo::exists(existing)) {
        const QString up = QFileInfo(existing).absolutePath();
        if (up == existing)
            return {};
        rest.prepend(QFileInfo(existing).fileName());
        existing = up;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    return rest.isEmpty() ? canonical : QDir(canonical).filePath(rest.join(QLatin1Char('/')));
}

bool strictlyInside(const QString& path, const QString& canonicalFolder)
{
    const QString resolved = resolvedPath(path);
    return !resolved.isEmpty() && resolved.startsWith(canonicalFolder + QLatin1Char('/'));
}

// The data folder a staging folder may act in: the folder "Matches" that holds it (links resolved), when
// the staging folder and what it holds of its own ("new", "old", the journal and its mark) are no links.
// Empty otherwise.
QString stagingDataFolder(const QString& folder)
{
    const QFileInfo staging(folder);
    const QFileInfo data(staging.absolutePath());
    if (!staging.fileName().startsWith(QStringLiteral(".restore-")) || staging.isSymLink() || !staging.isDir()
        || data.fileName().compare(QStringLiteral("Matches"), Qt::CaseInsensitive) != 0)
        return {};
    for (const char* inside : {"new", "old", "journal", "journal.lck"}) {
        if (QFileInfo(QDir(folder).filePath(QLatin1String(inside))).isSymLink())
            return {};
    }
    return data.canonicalFilePath();
}

// Whether a journal read from the staging folder was made by a restore into the folder that holds its
// "Matches": its target is that folder, and every file it moves and every folder it makes lies inside
// dataFolder (that "Matches", links resolved).
bool belongsTo(const QString& folder, const Journal& journal, const QString& dataFolder)
{
    const QString holder = QFileInfo(QFileInfo(QFileInfo(folder).absolutePath()).absolutePath()).canonicalFilePath();
    const QString target = QDir::isAbsolutePath(journal.target) ? QFileInfo(journal.target).canonicalFilePath()
                                                                : QString();
    if (target.isEmpty() || target != holder)
        return false;
    for (size_t i = 0; i < journal.moves.size(); ++i) {
        const RestoreMove& move = journal.moves.at(i);
        if (!strictlyInside(move.destination, dataFolder) || !strictlyInside(oldPlace(folder, i), dataFolder))
            return false;
        if (!move.fresh.isEmpty() && !strictlyInside(freshPlace(folder, move.fresh), dataFolder))
            return false;
    }
    for (const QString& made : journal.folders) {
        if (!strictlyInside(made, dataFolder))
            return false;
    }
    return true;
}

// Whether what the restore staged ("new") and set aside ("old") holds only plain files and folders. A
// link there, moved into the data folder by one move, would lead a later move (or the files set aside
// and then removed with the staging folder) anywhere.
bool stagedTreeIsPlain(const QString& folder)
{
    for (const char* part : {"new", "old"}) {
        const QString top = QDir(folder).filePath(QLatin1String(part));
        const QFileInfo topInfo(top);
        if (topInfo.isSymLink() || (topInfo.exists() && !topInfo.isDir()))
            return false;
        QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo entry = it.fileInfo();
            if (entry.isSymLink() || !(entry.isFile() || entry.isDir()))
                return false;
        }
    }
    return true;
}

QString foreignJournal(const QString& folder)
{
    return QStringLiteral("The folder %1 holds a restore journal that was not made by a restore into this data folder. "
                          "It was left as it is and no file was moved; the folder may be deleted.")
        .arg(shown(folder));
}

} // namespace

void setRestoreSettings(RestoreSettings kept)
{
    settings() = std::move(kept);
}

QString InstallationId()
{
    const QString id = settings().read(installationValue);
    if (!id.isEmpty())
        return id;
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    settings().write(installationValue, made);
    return made;
}

void AdoptInstallationId(const QString& id)
{
    settings().write(installationValue, id);
}

void setRestoreStepHook(std::function<void(const QString& step)> hook)
{
    stepHook() = std::move(hook);
}

void restoreStep(const QString& step)
{
    if (stepHook())
        stepHook()(step);
}

std::vector<std::unique_ptr<db::OpenMark>> MarkTablesForRestore(const QStringList& tableFiles, QString& busy)
{
    std::vector<std::unique_ptr<db::OpenMark>> marks;
    QSet<QString> taken;
    for (const QString& table : tableFiles) {
        const QString markPath = db::openMarkPath(table);
        if (taken.contains(markPath))
            continue;
        taken.insert(markPath);
        db::OpenMark::Outcome outcome;
        auto mark = db::OpenMark::take(table, db::OpenMark::Mode::Exclusive, &outcome);
        if (outcome == db::OpenMark::Outcome::Busy) {
            busy = table;
            marks.clear();
            return marks;
        }
        if (db::OpenMark::refuses(outcome))
            throw db::Error(db::OpenMark::refusal(outcome, table));
        if (mark)
            marks.push_back(std::move(mark));
    }
    return marks;
}

RestoreJournal::RestoreJournal(const QString& dataFolder, const QString& archivePath, const QString& targetFolder)
    : archive_(archivePath),
      target_(targetFolder)
{
    QTemporaryDir staging(QDir(dataFolder).filePath(QStringLiteral(".restore-XXXXXX")));
    if (!staging.isValid())
        throw db::Error(QStringLiteral("Cannot create the folder %1: %2")
                            .arg(shown(QDir(dataFolder).filePath(".restore")), staging.errorString()));
    folder_ = QDir::cleanPath(staging.path());
    db::OpenMark::Outcome outcome;
    alive_ = db::OpenMark::take(journalPath(folder_), db::OpenMark::Mode::Exclusive, &outcome);
    if (db::OpenMark::refuses(outcome)) // a restore nobody can tell is running would be finished by another
        throw db::Error(db::OpenMark::refusal(outcome, journalPath(folder_)));
    record(folder_, true);
    staging.setAutoRemove(false);
    try {
        for (const QString& inside : {freshFolder(), QDir(folder_).filePath(QStringLiteral("old"))}) {
            if (!QDir().mkpath(inside))
                throw db::Error(QStringLiteral("Cannot create the folder %1").arg(shown(inside)));
        }
        Journal journal;
        journal.installation = InstallationId();
        journal.archive = archive_;
        journal.target = target_;
        writeJournal(folder_, journal);
    } catch (...) {
        discard(folder_, alive_);
        throw;
    }
    restoreStep(QStringLiteral("staged"));
}

RestoreJournal::~RestoreJournal()
{
    if (!keep_)
        discard(folder_, alive_);
}

QString RestoreJournal::freshFolder() const
{
    return QDir(folder_).filePath(QStringLiteral("new"));
}

void RestoreJournal::place(const std::vector<RestoreMove>& moves)
{
    Journal journal;
    journal.state = State::Moving;
    journal.installation = InstallationId();
    journal.archive = archive_;
    journal.target = target_;
    journal.moves = moves;
    QSet<QString> fresh;
    for (const RestoreMove& move : moves) {
        // The folders missing below the target, the outermost first.
        QStringList missing;
        for (QString up = QFileInfo(move.destination).absolutePath();
             !QFileInfo::exists(up) && up.size() > target_.size(); up = QFileInfo(up).absolutePath())
            missing.prepend(up);
        for (const QString& made : missing) {
            if (!journal.folders.contains(made))
                journal.folders << made;
        }
        if (move.fresh.isEmpty())
            continue;
        const QString path = freshPlace(folder_, move.fresh);
        if (!archive::syncToDisk(path))
            throw db::Error(QStringLiteral("Cannot write file %1").arg(shown(path)));
        fresh.insert(QFileInfo(path).absolutePath());
    }
    for (const QString& folder : fresh)
        archive::syncToDisk(folder);
    // From here on the journal, not this process, says what the files become.
    writeJournal(folder_, journal);
    try {
        restoreStep(QStringLiteral("journal written"));
        const Places places(folder_, target_);
        makeFolders(places, journal.folders);
        for (size_t i = 0; i < moves.size(); ++i)
            forward(places, moves.at(i), i, true);
        syncFolders(places, moves);
        restoreStep(QStringLiteral("placed"));
    } catch (const std::exception& error) {
        QString reason = QString::fromStdString(error.what());
        journal.state = State::Undoing;
        try {
            writeJournal(folder_, journal);
        } catch (const std::exception&) {
            // the journal says "moving": a crash now would finish the restore, which is whole too
        }
        QString undoFailure;
        try {
            undoFailure = undoAll(Places(folder_, target_), journal, true);
        } catch (const std::exception& undoError) {
            undoFailure = QString::fromStdString(undoError.what());
        }
        if (!undoFailure.isEmpty()) {
            keep_ = true;
            reason += QStringLiteral(". Not every file could be put back (%1); that is done at the next start.")
                          .arg(undoFailure);
        }
        throw db::Error(reason);
    }
    journal.state = State::Done;
    try {
        writeJournal(folder_, journal);
    } catch (const std::exception&) {
        // every file is in place; what is left is removed with the staging folder
    }
    restoreStep(QStringLiteral("done"));
}

RecoveryReport RecoverInterruptedRestores(const QStringList& dataFolders,
                                          const std::function<bool(const QString& question)>& finishOther)
{
    RecoveryReport report;
    const QString installation = InstallationId();
    QStringList candidates;
    for (const QString& folder : recordedFolders())
        candidates << QDir::cleanPath(folder);
    const QStringList recorded = candidates;
    for (const QString& dataFolder : dataFolders) {
        const QDir dir(dataFolder);
        for (const QString& name :
             dir.entryList({QStringLiteral(".restore-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            candidates << QDir::cleanPath(dir.absoluteFilePath(name));
    }
    candidates.removeDuplicates();

    for (const QString& folder : candidates) {
        const QString dataFolder = QFileInfo(folder).absolutePath();
        if (!QFileInfo(folder).isDir()) {
            record(folder, false);
            continue;
        }
        // A journal acts only inside the data folder that holds it: a folder planted there, or one copied in
        // from elsewhere, must not move, make or delete any file outside.
        const QString canonicalData = stagingDataFolder(folder);
        if (canonicalData.isEmpty()) {
            report.messages << foreignJournal(folder);
            continue;
        }
        db::OpenMark::Outcome outcome;
        std::unique_ptr<db::OpenMark> alive = db::OpenMark::take(journalPath(folder), db::OpenMark::Mode::Exclusive,
                                                                 &outcome);
        // A restore running in another process, or one nobody can tell is not (the folder's locks fail).
        if (outcome == db::OpenMark::Outcome::Busy || outcome == db::OpenMark::Outcome::Unlocked) {
            report.unfinished << dataFolder;
            continue;
        }
        const std::optional<Journal> journal = readJournal(folder);
        if (journal && (!belongsTo(folder, *journal, canonicalData) || !stagedTreeIsPlain(folder))) {
            report.messages << foreignJournal(folder);
            continue;
        }
        if (!journal) {
            // Stopped before its journal was written, or after it was removed: nothing of it is in place
            // that is not wholly in place. Only a folder this installation recorded is removed.
            if (recorded.contains(folder))
                discard(folder, alive);
            else
                report.messages
                    << QStringLiteral(
                           "The folder %1 holds no restore journal of this installation. It was left as it is; "
                           "the folder may be deleted.")
                           .arg(shown(folder));
            continue;
        }
        // Only a restore this installation began is finished by itself: anyone who can write in the data
        // folder could have left any other.
        if (journal->installation.isEmpty() || journal->installation != installation) {
            const QString whose = QStringLiteral(
                                      "%1 was not begun by this installation: another installation, or anyone who can "
                                      "write in the data folder, left its journal in %2.")
                                      .arg(fromWhere(*journal), shown(folder));
            if (!finishOther) {
                report.messages << whose
                                       + QStringLiteral(
                                           " It was left as it is and no file was moved; the folder may be deleted.");
                continue;
            }
            if (!finishOther(
                    whose + QStringLiteral(" Finish it now? No leaves it as it is; the folder may then be deleted.")))
                continue;
        }
        switch (journal->state) {
        case State::Reading:
            discard(folder, alive);
            report.messages << QStringLiteral(
                                   "%1 stopped before it changed anything; its temporary files were removed.")
                                   .arg(fromWhere(*journal));
            continue;
        case State::Done:
            discard(folder, alive);
            report.messages << QStringLiteral("%1 was finished: %2 files restored.")
                                   .arg(fromWhere(*journal))
                                   .arg(restoredFiles(*journal));
            continue;
        case State::Moving:
        case State::Undoing: break;
        }

        QStringList tables;
        for (size_t i = 0; i < journal->moves.size(); ++i) {
            const RestoreMove& move = journal->moves.at(i);
            for (const QString& path :
                 {move.destination, move.fresh.isEmpty() ? QString() : freshPlace(folder, move.fresh),
                  oldPlace(folder, i)}) {
                if (!path.isEmpty() && db::Snapshot::isTableFile(path))
                    tables << move.destination;
            }
        }
        QString busy;
        std::vector<std::unique_ptr<db::OpenMark>> marks;
        try {
            marks = MarkTablesForRestore(tables, busy);
        } catch (const std::exception& error) {
            report.messages << QStringLiteral("%1 was interrupted and could not be finished: %2 It is tried again at "
                                              "the next start or the next restore.")
                                   .arg(fromWhere(*journal), QString::fromStdString(error.what()));
            report.unfinished << dataFolder;
            continue;
        }
        if (!busy.isEmpty()) {
            report.messages << QStringLiteral(
                                   "%1 was interrupted and cannot be finished while %2 is open on another workstation. "
                                   "It is finished at the next start or the next restore.")
                                   .arg(fromWhere(*journal), shown(busy));
            report.unfinished << dataFolder;
            continue;
        }
        try {
            const Places places(folder, journal->target);
            if (journal->state == State::Moving) {
                makeFolders(places, journal->folders);
                for (size_t i = 0; i < journal->moves.size(); ++i)
                    forward(places, journal->moves.at(i), i, false);
                syncFolders(places, journal->moves);
                report.messages << QStringLiteral("%1 was interrupted; it has now been finished: %2 files restored.")
                                       .arg(fromWhere(*journal))
                                       .arg(restoredFiles(*journal));
            } else {
                const QString failure = undoAll(places, *journal, false);
                if (!failure.isEmpty())
                    throw db::Error(failure);
                report.messages
                    << QStringLiteral(
                           "%1 failed and was interrupted while it was being undone; it has now been undone: "
                           "nothing was restored.")
                           .arg(fromWhere(*journal));
            }
        } catch (const std::exception& error) {
            report.messages << QStringLiteral("%1 was interrupted and could not be finished: %2. It is tried again at "
                                              "the next start or the next restore.")
                                   .arg(fromWhere(*journal), QString::fromStdString(error.what()));
            report.unfinished << dataFolder;
            continue;
        }
        discard(folder, alive);
    }
    report.unfinished.removeDuplicates();
    return report;
}
