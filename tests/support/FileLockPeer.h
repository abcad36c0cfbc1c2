#pragma once
// A second workstation that holds a table file's write lock: a PeerProcess whose child takes the lock and
// keeps it until the peer is destroyed. Writes of this process to the file then wait for the busy timeout
// and fail as they would on a shared folder.

#include "support/PeerProcess.h"

#include <QString>

namespace testsupport {

class FileLockPeer {
public:
    // path: the table file to lock (as the engine resolves it).
    explicit FileLockPeer(const QString& path);

    // Whether the child holds the lock.
    bool holding() const { return holding_; }

    // Another workstation's write: a child process runs one SQL statement on the file and ends. Returns
    // whether it succeeded.
    static bool execute(const QString& path, const QString& sql);

private:
    PeerProcess peer_;
    bool holding_ = false;
};

} // namespace testsupport
