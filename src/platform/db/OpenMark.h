#pragma once
// The open mark of a table file: while a process has a table open, it holds a shared lock of the operating
// system on the side file "<table>.lck" beside it. A process that must replace the table files (a restore)
// takes the lock exclusively, without waiting: it gets it only when no process has the table open, and
// while it holds it no process can open the table (an open waits up to the busy timeout, then fails). The
// lock goes with the process, so a process that dies leaves no stale mark; the last holder to let go
// removes the side file.

#include <QString>

#include <memory>

namespace db {

class Presence;

// "<table>.lck" in the table's folder, found without regard to case like the table itself.
QString openMarkPath(const QString& tablePath);

class OpenMark {
public:
    enum class Mode { Shared, Exclusive };
    enum class Outcome { Taken, Busy, Unavailable, Refused, Unlocked };

    // Takes the mark of the table file in the mode; only a shared mark waits (up to the busy timeout).
    // Busy: another holder has it in a mode that excludes this one. Unavailable: the side file cannot be
    // made in a folder this process cannot write (read-only, full) and does not exist: no process writes
    // the table from here. Refused: the side file is a link or not a plain file; it is neither followed
    // nor made (a dangling link would otherwise create a file wherever it points). Unlocked: the lock
    // could be neither taken nor found held (a share whose locks do not work, which answers ENOLCK):
    // nobody can tell from it whether the table is in use, so the command must not go on.
    static std::unique_ptr<OpenMark> take(const QString& tablePath, Mode mode, Outcome* outcome = nullptr);
    ~OpenMark();
    OpenMark(const OpenMark&) = delete;
    OpenMark& operator=(const OpenMark&) = delete;

    const QString& path() const { return path_; }
    // The message of a Refused mark of the table file.
    static QString refusedMessage(const QString& tablePath);
    // Whether a command that asked for the mark must stop: Refused and Unlocked.
    static bool refuses(Outcome outcome) { return outcome == Outcome::Refused || outcome == Outcome::Unlocked; }
    // The message of a mark that refuses (see refuses()), as the user reads it; empty for any other.
    // An Unlocked one tells what the system answered to the last mark this thread asked for.
    static QString refusal(Outcome outcome, const QString& tablePath);

private:
    OpenMark(const QString& path, qintptr handle) : path_(path), handle_(handle) {}
    QString path_;
    qintptr handle_;
    std::shared_ptr<Presence> presence_; // of a shared mark: this process's presence in the folder
};

// Whether the locks of a folder reach every workstation that works in it. While a process holds a shared
// open mark in a folder it keeps a presence record there, ".presence-<letters>.lck": it holds that file's
// lock and rewrites a count in it every half second. A process that finds another's record whose lock it
// can take, yet whose count still moves, knows that the other's locks do not reach it (a folder mounted
// twice, through sshfs, or kept in step by a sync program): no open mark and no lock of the database
// engine protects the files there. A record whose count has stopped is one a process left as it died; it
// is removed. A record whose lock cannot even be tried (the share's locks do not work, or it cannot be
// opened) counts as a folder whose locks are not shared. Entries of the record's name that are no plain
// file (a pipe) are no record and are left alone. Returns the folder's refusal as the user reads it, or
// empty when the folder may be used. Waits once, up to two seconds, when it finds records whose lock it
// can take, however many there are.
QString unsharedLocksRefusal(const QString& folder);
// The same, thrown as db::Error.
void refuseUnsharedLocks(const QString& folder);

// The refusal of a folder whose locks do not work; detail is what the system answered.
QString brokenLocksMessage(const QString& folder, const QString& detail);

// Tests: a lock layer that shares no lock with other processes, as a mount whose locks reach no other
// workstation: while on, every lock of the open marks this process asks for is granted without asking
// the system, and none is removed as its last holder's.
void setLocksUnshared(bool unshared);

} // namespace db
