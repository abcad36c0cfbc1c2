#pragma once
// A disk that fails inside a commit, as a failing drive or a cut cable does: while the object lives,
// SQLite's default file system goes through a shim that passes everything on until it is armed, then
// fails one step of the files in one folder. Only connections opened while it lives go through it.

#include <QString>

namespace testsupport {

class DiskFault {
public:
    enum class Step {
        Sync, // the next sync fails and does nothing: no journal of the commit is safe yet
        DeleteAfter, // the next deletion of a journal is done, then reported as failed: the commit is stored
    };

    DiskFault();
    ~DiskFault();
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;

    // Fails the next step of that kind on a file in folder. readsFailAfter: from then on every read of a
    // file fails as well (the disk is gone) until heal().
    void arm(Step step, const QString& folder, bool readsFailAfter = false);
    // Everything passes on again.
    void heal();
    // Whether the armed step came.
    bool fired() const;
};

} // namespace testsupport
