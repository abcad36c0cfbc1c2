#include "platform/db/Leftovers.h"

#include "platform/db/OpenMark.h"
#include "platform/db/SchemaCheck.h"
#include "platform/db/Snapshot.h"
#include "platform/db/Types.h"
#include "platform/io/FolderHandle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <vector>

namespace db {

namespace {

// The mark of a work folder: "<folder name>.lck" beside it, as OpenMark names the mark of a file
// "<folder name>.folder".
std::unique_ptr<OpenMark> takeOwnerMark(const QString& folder, OpenMark::Outcome* outcome)
{
    return OpenMark::take(folder + QStringLiteral(".folder"), OpenMark::Mode::Exclusive, outcome);
}

QString randomLetters()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))]);
    return text;
}

// A folder removed with what it holds; a link is removed itself, never what it points to, also when a
// folder in it turns into one while it is being removed (each is removed through its own handle).
void removeTree(const QString& path)
{
    const QFileInfo info(path);
    io::FolderHandle::open(info.absolutePath()).removeTree(info.fileName());
}

// The write locks of table files, let go (and every change rolled back) when this goes.
class HeldLocks {
public:
    HeldLocks() = default;
    HeldLocks(const HeldLocks&) = delete;
    HeldLocks& operator=(const HeldLocks&) = delete;
    ~HeldLocks()
    {
        for (sqlite3* handle : handles_) {
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(handle);
        }
    }
    // False when the file cannot be opened or another connection is writing it.
    bool take(const QString& path)
    {
        sqlite3* handle = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close(handle);
            return false;
        }
        handles_.push_back(handle);
        hardenConnection(handle);
        sqlite3_busy_timeout(handle, 200);
        // Taking it rolls back first what a hot journal of the file says.
        return sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    std::vector<sqlite3*> handles_;
};

// Whether the bytes of a rollback journal are those of a journal SQLite would play back: one that begins
// with the journal's magic number. A commit that finished, or was taken back, zeroes that header (or
// leaves no journal), and such a journal names a super-journal no one needs any more.
bool hotJournalBytes(const QByteArray& bytes)
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    return bytes.startsWith(magic);
}

QFileInfoList plainFiles(const QString& folder)
{
    QFileInfoList files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!file.isSymLink())
            files << file;
    }
    return files;
}

} // namespace

WorkFolder::WorkFolder(const QString& parent, const QString& prefix)
{
    const QDir dir(parent);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = prefix + randomLetters();
        const QString path = QDir::cleanPath(dir.absoluteFilePath(name));
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;
        // The mark first: a cleanup that finds the folder finds it owned.
        OpenMark::Outcome outcome;
        std::unique_ptr<OpenMark> mark = takeOwnerMark(path, &outcome);
        if (outcome == OpenMark::Outcome::Busy)
            continue;
        if (!dir.mkdir(name)) {
            if (QFileInfo::exists(path))
                continue;
            break;
        }
        path_ = path;
        owner_ = std::move(mark);
        return;
    }
    throw Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(dir.absoluteFilePath(prefix))));
}

WorkFolder::~WorkFolder()
{
    if (!keep_)
        removeTree(path_);
    owner_.reset();
}

QStringList removeAbandonedWorkFolders(const QString& parent, const std::function<bool(const QString& name)>& ours,
                                       const std::function<void(const QString& folder)>& settle)
{
    QStringList removed;
    const QDir dir(parent);
    if (parent.isEmpty() || !dir.exists())
        return removed;
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QString path = QDir::cleanPath(dir.absoluteFilePath(name));
        const QFileInfo info(path);
        if (!ours(name) || info.isSymLink() || !info.isDir())
            continue;
        OpenMark::Outcome outcome;
        const std::unique_ptr<OpenMark> mark = takeOwnerMark(path, &outcome);
        if (!mark)
            continue; // owned by a running command, or its mark cannot be told
        try {
            if (settle)
                settle(path);
        } catch (const std::exception&) {
            continue;
        }
        removeTree(path);
        if (!QFileInfo::exists(path))
            removed << path;
    }
    // Marks whose folders went with a command that died before it let them go.
    for (const QString& name : names) {
        if (!name.endsWith(QStringLiteral(".lck"), Qt::CaseInsensitive))
            continue;
        const QString folder = QDir::cleanPath(dir.absoluteFilePath(name.chopped(4)));
        if (!ours(name.chopped(4)) || QFileInfo::exists(folder) || QFileInfo(folder).isSymLink())
            continue;
        OpenMark::Outcome outcome;
        takeOwnerMark(folder, &outcome); // taken and let go at once: the last holder removes the file
    }
    return removed;
}

bool isSuperJournalName(const QString& fileName)
{
    static const QRegularExpression superJournal(QStringLiteral("-mj[0-9A-F]{9}$"), QRegularExpression::CaseInsensitiveOption);
    return superJournal.match(fileName).hasMatch();
}

QStringList removeStaleSuperJournals(const QString& folder, const QStringList& journalFolders)
{
    QStringList removed;
    QFileInfoList supers;
    QFileInfoList tables;
    for (const QFileInfo& file : plainFiles(folder)) {
        if (isSuperJournalName(file.fileName()))
            supers << file;
        else if (Snapshot::isTableFile(file.absoluteFilePath()))
            tables << file;
    }
    if (supers.isEmpty())
        return removed;

    HeldLocks locks;
    for (const QFileInfo& table : tables) {
        if (!locks.take(table.absoluteFilePath()))
            return removed; // a commit may be running there: its super-journal is not stale
    }

    QSet<QString> searched;
    QList<QByteArray> journals;
    const QStringList folders = QStringList(journalFolders) << folder;
    for (const QString& other : folders) {
        if (other.isEmpty() || searched.contains(QDir::cleanPath(other)))
            continue;
        searched.insert(QDir::cleanPath(other));
        for (const QFileInfo& file : plainFiles(other)) {
            if (!file.fileName().endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive))
                continue;
            QFile journal(file.absoluteFilePath());
            if (!journal.open(QIODevice::ReadOnly))
                return removed; // a journal that cannot be read may name any of them
            const QByteArray bytes = journal.readAll();
            if (hotJournalBytes(bytes))
                journals << bytes;
        }
    }
    for (const QFileInfo& super : supers) {
        const QByteArray name = QFile::encodeName(super.fileName());
        bool named = false;
        for (const QByteArray& journal : journals)
            named = named || journal.contains(name);
        if (!named && QFile::remove(super.absoluteFilePath()))
            removed << super.absoluteFilePath();
    }
    return removed;
}

} // namespace db
