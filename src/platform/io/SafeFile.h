#pragma once
// Files written whole or not at all. The bytes go to a temporary file beside the target; every write,
// the flush and the sync to disk are checked, and only then does the temporary take the target's place.
// On any failure the earlier file stays as it was and db::Error carries the user's message, which reads
// "The disk is full" when that is the reason. A target that is a link is replaced by the file, never
// written through.
//
// QSaveFile alone is not enough: after a failed flush its commit() can still report success and put an
// empty file in place, so every step is checked here before committing.
//
// Where the system can write a file that has no name until it takes its place (Linux), a write that is
// killed leaves nothing. Elsewhere (Windows), and where the target is a link, the bytes go to a named
// temporary beside the target, ".<name>.<six letters>.vendro-write", on the same volume; while the write
// runs it holds that temporary's owner mark (an open mark, see db::OpenMark, on "<temporary>.lck"). A
// write that was killed leaves the temporary and perhaps its mark, which removeAbandonedWrites clears
// when the folder is next opened; a running write's mark keeps its temporary from being cleared.

#include "platform/db/Types.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class OpenMark;
}

namespace io {

class SafeFile {
public:
    explicit SafeFile(const QString& path);
    // An uncommitted file is dropped: the target keeps its earlier bytes.
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    // Throws db::Error "Cannot create file ...".
    void open();
    // Throws db::Error "Cannot write file ..." and drops the file.
    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // For writers that take a device (a data stream, a PDF writer): what they write is checked at commit.
    QFileDevice& device();
    // Flushes, syncs and puts the file in place; throws db::Error "Cannot write file ..." and leaves the
    // earlier file whole when any step failed.
    void commit();
    // Drops what was written; the target stays as it was.
    void cancel();

private:
    [[noreturn]] void fail(const QString& reason);
    void openTemporary();
    void dropTemporary();

    QString path_;
    QSaveFile file_;  // where the system's unnamed file is used
    QFile temporary_; // the named temporary otherwise, which then replaces path_ (also a link at path_)
    std::unique_ptr<db::OpenMark> owner_; // the named temporary's owner mark, held while it is written
    bool named_ = false;
};

// bytes as the whole content of path, or db::Error with the earlier file kept.
void writeFileSafely(const QString& path, const QByteArray& bytes);

// The reason a file failed, as a user reads it: "The disk is full" for a full disk (or a quota), else the
// system's text; never Qt's "Unknown error".
QString fileFailureReason(const QFileDevice& file);
// The same for a write to path that another library reported with systemText.
QString writeFailureReason(const QString& path, const QString& systemText);
QString diskFullText();

// Whether fileName is that of a write's named temporary or of its owner mark: a file the program itself
// makes and removes, never one of the user's.
bool isWriteLeftoverName(const QString& fileName);

// Removes the named temporaries of folder that killed writes left (any process's, any workstation's)
// and that no running write owns, with their owner marks, and the marks left beside temporaries long
// gone. Never throws. Returns the temporaries removed.
QStringList removeAbandonedWrites(const QString& folder);

// Tests: every write goes through a named temporary, as on Windows (off again with false).
void setNamedTemporaries(bool named);

// Tests: fault is asked before each file is put in place (and before each copy's block is written);
// returning true makes that write fail as a full disk does. An empty function ends it.
using WriteFault = std::function<bool(const QString& path)>;
void setWriteFault(WriteFault fault);
// Whether the fault asks this path to fail (false without a fault).
bool writeFaultFor(const QString& path);

// Tests: called before each step that changes a file on the disk (each block a file writer writes, each
// file it puts in place, each rename of a command that moves files), where a crash test may end the
// process. An empty function ends it.
using FileStepHook = std::function<void(const QString& path)>;
void setFileStepHook(FileStepHook hook);
void fileStep(const QString& path);

} // namespace io
