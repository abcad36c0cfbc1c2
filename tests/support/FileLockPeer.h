#pragma once
// A second workstation that holds a table file's write lock: the running test program started again as a
// child process that takes the lock and keeps it until the peer is destroyed. Writes of this process to
// the file then wait for the busy timeout and fail as they would on a shared folder.

#include <QProcess>
#include <QString>

namespace testsupport {

class FileLockPeer {
public:
    // path: the table file to lock (as the engine resolves it).
    explicit FileLockPeer(const QString& path);
    ~FileLockPeer();
    FileLockPeer(const FileLockPeer&) = delete;
    FileLockPeer& operator=(const FileLockPeer&) = delete;

    // Whether the child holds the lock.
    bool holding() const { return holding_; }

    // Another workstation's write: a child process runs one SQL statement on the file and ends. Returns
    // whether it succeeded.
    static bool execute(const QString& path, const QString& sql);

    // Called first thing by the test main: in the child, takes the lock, waits and exits; returns
    // whether this process was such a child (its exit code in exitCode).
    static bool runIfPeer(int& exitCode);

private:
    QProcess process_;
    bool holding_ = false;
};

} // namespace testsupport
