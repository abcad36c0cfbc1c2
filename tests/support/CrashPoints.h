#pragma once
// A command ended at every point of its commit, as SQLite's own crash tests do it: the command runs in a
// child process (the running test program started again on one disabled test) whose SQLite goes through
// a small file-system shim that counts every write, truncation, sync and deletion of a file (and every
// step of the program's own file writer and of its renames, io::fileStep) and ends the process with
// _exit() at the n-th. The parent runs the child for n = 1, 2, ... until the command ends,
// and after each end reads every table of the folder back with a connection of its own (which rolls
// back what a hot journal says), to compare it with the folder before and after the command.

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

// Every table file of a folder and of its folders (an SQLite file), by its path below the folder in upper
// case ("MATCH/SCORECARD.DB"), with its records in stored order, each as its values joined.
using FolderTables = QMap<QString, QStringList>;
FolderTables readFolderTables(const QString& folder);

// The names of the tables whose records differ between a and b.
QStringList differingTables(const FolderTables& a, const FolderTables& b);

// The exit status of a child that the shim ended.
constexpr int kCrashExitCode = 86;

// In the child: puts the shim in front of SQLite's default file system, then counts from now on. At the
// event given by VENDRO_CRASH_AT (none when 0 or unset) the process ends with kCrashExitCode.
void armCrashPoints();
// The events counted since armCrashPoints().
long crashEventCount();

// In the child: the variables the parent set.
QString crashFolder();

// For extra below: the child's file writer names its temporaries, as it does on Windows.
QMap<QString, QString> namedTemporariesInChild();

// What one run of the child did.
struct CrashRun {
    bool ended = false;   // started and ended of itself (not killed at the time limit)
    bool crashed = false; // ended by the shim
    bool finished = false; // ran to its end (exit 0)
    long events = 0;      // counted by a finished run, which prints "EVENTS:n"
    QString output;       // what it printed, for a failure message
};

// Runs the test childTest of this program in a child process on folder, ended at crashAt (0: never).
// extra goes into its environment as well.
CrashRun runCrashChild(const QString& childTest, const QString& folder, long crashAt, const QMap<QString, QString>& extra = {});

// Copies every file of from, and its folders, into to (an existing folder whose files it replaces).
void copyFolderFiles(const QString& from, const QString& to);

// In the child test: arms the shim, runs command, prints the count and leaves with exit status 0.
[[noreturn]] void runCrashCommand(const std::function<void()>& command);

// What a crash of a command left, checked for every n.
struct CrashSweep {
    long events = 0;      // the events of the whole command
    int runs = 0;         // children run
    QStringList problems; // one line per crash point whose folder is neither before nor after
};

// Runs the child on a copy of prepared for n = 1 .. the command's count of events, and checks after each
// that the folder's tables are wholly those of before or wholly those of after (after: from a run that
// finished). extra goes into the child's environment. A table named in removedAfterCommit (upper case)
// is one the command deletes once its transaction is committed, having emptied it in the transaction:
// there a missing file and an empty table count as the same.
CrashSweep sweepCrashPoints(const QString& childTest, const QString& prepared, const QMap<QString, QString>& extra = {},
                            const QStringList& removedAfterCommit = {});

// The same over any work folder: prepare makes it as before the command (it is called again before each
// run), and read gives what must be wholly as before or wholly as after (it may first run what the
// program's next start, open or copy runs).
CrashSweep sweepCrashPoints(const QString& childTest, const std::function<void(const QString& work)>& prepare,
                            const std::function<FolderTables(const QString& work)>& read, const QMap<QString, QString>& extra = {});

} // namespace testsupport
