#pragma once
// A steady view of a table file for copying its bytes: while a Snapshot lives it holds the file's read lock,
// so no process (this one included) commits to the file, and a half-written change left by a workstation
// that failed is rolled back first. A file that is not a table (a companion, a settings file) is read as
// it is.

#include <QString>

struct sqlite3;

namespace db {

class Snapshot {
public:
    // Throws BusyError when a writer holds the file past the busy timeout, Error when it cannot be read.
    explicit Snapshot(const QString& path);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // Whether the file is a table file (and so is held).
    bool isTable() const { return db_ != nullptr; }

    // Whether the file starts as a table file does.
    static bool isTableFile(const QString& path);

private:
    sqlite3* db_ = nullptr;
};

} // namespace db
