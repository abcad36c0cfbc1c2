#pragma once
// Files written whole or not at all. The bytes go to a temporary file beside the target; every write,
// the flush and the sync to disk are checked, and only then does the temporary take the target's place.
// On any failure the earlier file stays as it was and db::Error carries the user's message, which reads
// "The disk is full" when that is the reason. A target that is a link is replaced by the file, never
// written through.
//
// QSaveFile alone is not enough: after a failed flush its commit() can still report success and put an
// empty file in place, so every step is checked here before committing.

#include "platform/db/Types.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>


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
    QFileDevice& device() { return file_; }
    // Flushes, syncs and puts the file in place; throws db::Error "Cannot write file ..." and leaves the
    // earlier file whole when any step failed.
    void commit();
    // Drops what was written; the target stays as it was.
    void cancel();

private:
    [[noreturn]] void fail(const QString& reason);

    QString path_;
    QString besideLink_; // where the bytes go when path_ is a link, which they then replace
    QSaveFile file_;
};

// bytes as the whole content of path, or db::Error with the earlier file kept.
void writeFileSafely(const QString& path, const QByteArray& bytes);

// The reason a file failed, as a user reads it: "The disk is full" for a full disk (or a quota), else the
// system's text; never Qt's "Unknown error".
QString fileFailureReason(const QFileDevice& file);
// The same for a write to path that another library reported with systemText.
QString writeFailureReason(const QString& path, const QString& systemText);
QString diskFullText();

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
