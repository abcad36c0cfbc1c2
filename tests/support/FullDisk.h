#pragma once
// A disk that is full, two ways: a small tmpfs mounted over a folder (where the test may mount, as root
// does), and a write failure injected into the program's file writer (everywhere). Writers are tested
// both ways: the first shows what the system really answers, the second runs on every machine.

#include "platform/io/SafeFile.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// A tmpfs of sizeBytes mounted on a folder of the test's own (or on folder, hiding what it holds) while
// the object lives.
class SmallDisk {
public:
    explicit SmallDisk(int sizeBytes = 64 * 1024, const QString& folder = QString());
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // False where mounting is not possible (not root, no tmpfs): the test then skips this part.
    bool isMounted() const { return mounted_; }
    QString folder() const { return folder_; }
    // Fills what is left of the disk with a file of its own ("filler.bin") but leaveBytes, so that the
    // next write finds it full.
    void fill(qint64 leaveBytes = 0);

private:
    QTemporaryDir dir_;
    QString folder_;
    bool mounted_ = false;
};

// Every write of the program's file writer to a path ending in suffix (all files: an empty suffix)
// fails as on a full disk while the object lives.
class FailingWrites {
public:
    explicit FailingWrites(const QString& suffix = QString());
    ~FailingWrites();
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

    // How many writes were refused.
    int refused() const { return *refused_; }

private:
    std::shared_ptr<int> refused_;
};

} // namespace testsupport
