/*
 * Ends a child process at a chosen disk step and checks that the tables it leaves are either as
 * before the command or as after it. A file system layer registered with SQLite passes calls on to
 * the real one and counts writes, truncations, syncs and deletions; the program's own file steps
 * feed the same counter. The parent runs the child once to the end to learn the number of steps,
 * then once for each step, on a fresh copy each time. DiskFault uses the same layer inside the
 * test process to make one sync or deletion report an error. Counter and fault are global to the
 * process, and the layer reaches connections opened after it is installed.
 */
#include "support/CrashPoints.h"
#include "support/DiskFault.h"

#include "platform/io/SafeFile.h"
#include "support/PeerProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sqlite3.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Number of the step to end at, counted from 1. With 0 or no value the child runs to its end, as
// the counter is raised before it is compared.
const char* kCrashAt = "VENDRO_CRASH_AT";
const char* kCrashFolder = "VENDRO_CRASH_FOLDER";
// Being set is what counts; the value is not read.
const char* kNamedTemporaries = "VENDRO_CRASH_NAMED_TEMPORARIES";

// The shim: a file of the shim wraps a file of the real file system; every method passes through, and
// writes, truncations, syncs and deletions are counted first.
sqlite3_vfs* real = nullptr;
// Static, because SQLite keeps the pointer it is given at registration.
sqlite3_vfs shim;
long counted = 0;
long crashAt = 0;
// False in a process that uses the layer just for DiskFault, so nothing is counted and nothing
// ends there.
bool armed = false;

// Called before the step is carried out. Ending at step n therefore leaves n - 1 steps done: at 1
// the disk is untouched by the command.
void event()
{
    if (!armed)
        return;
    if (++counted == crashAt)
        _exit(kCrashExitCode); // no destructor, no flush, no unlock: as a killed process
}

// The fault a DiskFault armed: the step, the folder whose files it hits, and what it did.
struct Fault {
    bool armed = false;
    DiskFault::Step step = DiskFault::Step::Sync;
    QString folder; // as SQLite names the files in it, with the separator that ends it
    // Takes effect when the fault fires, not when it is armed.
    bool readsFailAfter = false;
    // Makes the fault a single one: after it, the same step succeeds until the next arm().
    bool fired = false;
    // Not tied to the folder: while it is set, reads of every file opened through the layer fail.
    bool readsFailing = false;
} fault;

// Whether the armed fault hits this step of the file.
bool faultHits(DiskFault::Step step, const char* path)
{
    // Windows compares paths without regard to case, and SQLite names its files there with backslashes.
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity pathCase = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif
    // A file without a name, such as a temporary one of SQLite's, has a null path and is not hit.
    if (!fault.armed || fault.fired || fault.step != step || !path ||
        !QString::fromUtf8(path).startsWith(fault.folder, pathCase))
        return false;
    fault.fired = true;
    fault.readsFailing = fault.readsFailAfter;
    return true;
}

// SQLite allocates szOsFile bytes for this and passes back a pointer to base. The casts depend on
// base being the first member.
struct ShimFile {
    sqlite3_file base;
    // Allocated apart in shimOpen and owned by this wrapper; freed in shimClose or when the open
    // fails.
    sqlite3_file* real;
    const char* path; // SQLite keeps the name until the file is closed
};

sqlite3_file* inner(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->real; }

// The real file is closed before its memory is freed. The wrapper's own memory belongs to SQLite.
int shimClose(sqlite3_file* file)
{
    sqlite3_file* r = inner(file);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    sqlite3_free(r);
    return rc;
}
// Not counted, since a read changes nothing on the disk and ending there would repeat the state of
// the step before.
int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    if (fault.readsFailing)
        return SQLITE_IOERR_READ;
    return inner(f)->pMethods->xRead(inner(f), buffer, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    event();
    return inner(f)->pMethods->xWrite(inner(f), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    event();
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
// The failing sync is not passed on: the earlier writes have reached the file, but SQLite is told
// they may not be durable.
int shimSync(sqlite3_file* f, int flags)
{
    event();
    if (faultHits(DiskFault::Step::Sync, reinterpret_cast<ShimFile*>(f)->path))
        return SQLITE_IOERR_FSYNC;
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); }
// Locks are passed to the real file, so other processes see them as usual.
int shimLock(sqlite3_file* f, int level) { return inner(f)->pMethods->xLock(inner(f), level); }
int shimUnlock(sqlite3_file* f, int level) { return inner(f)->pMethods->xUnlock(inner(f), level); }
int shimCheckReservedLock(sqlite3_file* f, int* out) { return inner(f)->pMethods->xCheckReservedLock(inner(f), out); }
int shimFileControl(sqlite3_file* f, int op, void* arg) { return inner(f)->pMethods->xFileControl(inner(f), op, arg); }
int shimSectorSize(sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); }
// The real answers on sector size and characteristics matter, because SQLite chooses its journal
// and sync steps by them.
int shimDeviceCharacteristics(sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); }

// Version 1: no shared memory and no memory mapping, which journal mode DELETE does not use.
const sqlite3_io_methods shimMethods = {
    1,           shimClose,         shimRead,        shimWrite,          shimTruncate,
    shimSync,    shimFileSize,      shimLock,        shimUnlock,         shimCheckReservedLock,
    shimFileControl, shimSectorSize, shimDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Opens the real file in separate memory and puts the wrapper in front of it.
int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* wrapper = reinterpret_cast<ShimFile*>(file);
    // SQLite calls xClose after a failed open if pMethods is set. It stays null until the end, so
    // shimClose cannot run on a half-made wrapper.
    wrapper->base.pMethods = nullptr;
    wrapper->path = name;
    wrapper->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!wrapper->real)
        return SQLITE_NOMEM;
    // Zeroed, so that pMethods can be tested below even if the real open fails before setting it.
    std::memset(wrapper->real, 0, size_t(real->szOsFile));
    const int rc = real->xOpen(real, name, wrapper->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A failed open may still have set the methods, and then the file has to be closed before
        // its memory goes.
        if (wrapper->real->pMethods)
            wrapper->real->pMethods->xClose(wrapper->real);
        sqlite3_free(wrapper->real);
        wrapper->real = nullptr;
        return rc;
    }
    wrapper->base.pMethods = &shimMethods;
    return SQLITE_OK;
}

// The fault comes after the real deletion: the file is gone, yet SQLite hears of an error. For a
// rollback journal this is a commit that took place on disk but is reported as failed.
int shimDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    event();
    const int rc = real->xDelete(real, name, syncDir);
    if (rc == SQLITE_OK && faultHits(DiskFault::Step::DeleteAfter, name))
        return SQLITE_IOERR_DELETE;
    return rc;
}
// This call and those below hand on real in place of the layer's own pointer, since the real
// methods expect their own object.
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) { return real->xFullPathname(real, name, size, out); }
void* shimDlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void shimDlError(sqlite3_vfs*, int size, char* out) { real->xDlError(real, size, out); }
void (*shimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return real->xDlSym(real, handle, symbol); }
void shimDlClose(sqlite3_vfs*, void* handle) { real->xDlClose(real, handle); }
int shimRandomness(sqlite3_vfs*, int size, char* out) { return real->xRandomness(real, size, out); }
int shimSleep(sqlite3_vfs*, int microseconds) { return real->xSleep(real, microseconds); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int shimGetLastError(sqlite3_vfs*, int size, char* out) { return real->xGetLastError ? real->xGetLastError(real, size, out) : 0; }
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

// Makes the shim the default file system of every connection opened from now on.
void installShim()
{
    // On a later call the layer may itself be the default. Looking the default up again would then
    // make it its own real file system, and each call would run in circles.
    if (real) {
        sqlite3_vfs_register(&shim, 1);
        return;
    }
    real = sqlite3_vfs_find(nullptr);
    shim = sqlite3_vfs{};
    // Version 2 is what makes SQLite use xCurrentTimeInt64.
    shim.iVersion = 2;
    // The size of the wrapper, not of the real file, which gets its own memory in shimOpen.
    shim.szOsFile = int(sizeof(ShimFile));
    shim.mxPathname = real->mxPathname;
    shim.zName = "vendro-crash-points";
    shim.xOpen = shimOpen;
    shim.xDelete = shimDelete;
    shim.xAccess = shimAccess;
    shim.xFullPathname = shimFullPathname;
    shim.xDlOpen = shimDlOpen;
    shim.xDlError = shimDlError;
    shim.xDlSym = shimDlSym;
    shim.xDlClose = shimDlClose;
    shim.xRandomness = shimRandomness;
    shim.xSleep = shimSleep;
    shim.xCurrentTime = shimCurrentTime;
    shim.xGetLastError = shimGetLastError;
    shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
    sqlite3_vfs_register(&shim, 1);
}

// Turns a value into text for comparison. Null gets a mark of its own, so it differs from an empty
// text.
QString valueText(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return QStringLiteral("<null>");
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(stmt, column));
    // With 17 digits two different doubles do not end up as the same text.
    case SQLITE_FLOAT: return QString::number(sqlite3_column_double(stmt, column), 'g', 17);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    }
}

} // namespace

// Reads every table below the folder into texts, one per record. Keys are in upper case with the
// subfolder in front, as in SUB/NAME.DB, so the case of a file name makes no difference. A table
// that cannot be read gets a message as a row, and so differs from its sound state instead of
// being passed over.
FolderTables readFolderTables(const QString& folder)
{
    FolderTables tables;
    const QDir dir(folder);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const FolderTables inner = readFolderTables(dir.filePath(sub));
        for (auto it = inner.begin(); it != inner.end(); ++it)
            tables.insert(sub.toUpper() + QLatin1Char('/') + it.key(), it.value());
    }
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (!name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            continue;
        // Read-write, so that a hot journal left by the crash is rolled back (or found stale) first.
        sqlite3* db = nullptr;
        QStringList rows;
        if (sqlite3_open_v2(QFile::encodeName(dir.filePath(name)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            // The rowid is read along, so a record deleted and written again under another number
            // counts as a change.
            int rc = sqlite3_prepare_v2(db, "SELECT rowid, * FROM records ORDER BY rowid", -1, &stmt, nullptr);
            if (rc != SQLITE_OK) {
                rows << QStringLiteral("<cannot read: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
            } else {
                while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                    QStringList values;
                    for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                        values << valueText(stmt, c);
                    rows << values.join(QLatin1Char('|'));
                }
                // The loop also ends on an error, and the rows read until then must not pass for
                // the whole table.
                if (rc != SQLITE_DONE)
                    rows << QStringLiteral("<cannot read: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
            }
            // Finalized before the close, as sqlite3_close refuses a connection with open
            // statements.
            sqlite3_finalize(stmt);
        } else {
            rows << QStringLiteral("<cannot open>");
        }
        sqlite3_close(db);
        tables.insert(name.toUpper(), rows);
    }
    return tables;
}

// Names the tables of a that are missing or different in b, then those found in b alone, so no
// name comes twice.
QStringList differingTables(const FolderTables& a, const FolderTables& b)
{
    QStringList names;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || b.value(it.key()) != it.value())
            names << it.key();
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key()))
            names << it.key();
    return names;
}

// To be called in the child before it opens its tables, as connections opened earlier bypass the
// layer.
void armCrashPoints()
{
    installShim();
    // The program's own file steps (the blocks and renames of its copies) are crash points as well.
    io::setFileStepHook([](const QString&) { event(); });
    crashAt = qEnvironmentVariable(kCrashAt).toLong();
    if (qEnvironmentVariableIsSet(kNamedTemporaries))
        io::setNamedTemporaries(true);
    // Counting starts last, so the preparations above are not part of the numbering.
    counted = 0;
    armed = true;
}

long crashEventCount() { return counted; }

QString crashFolder() { return qEnvironmentVariable(kCrashFolder); }

QMap<QString, QString> namedTemporariesInChild()
{
    return {{QString::fromLatin1(kNamedTemporaries), QStringLiteral("1")}};
}

// Starts the test program again for one test. A child that ended is told apart by its exit code:
// the crash code, 0 for finished, and anything else is neither.
CrashRun runCrashChild(const QString& childTest, const QString& folder, long at, const QMap<QString, QString>& extra)
{
    ChildEnvironment environment{{QString::fromLatin1(kCrashAt), QString::number(at)},
                                 {QString::fromLatin1(kCrashFolder), folder}};
    // Added last, so an entry of the caller replaces one of the same name above.
    environment.insert(extra);
    const TestProgramRun child = runTestProgram(childTest, environment);
    CrashRun run;
    if (!child.ended) {
        run.output = QStringLiteral("the child did not start or end");
        return run;
    }
    run.ended = true;
    run.output = child.output;
    run.crashed = child.exitCode == kCrashExitCode;
    run.finished = child.exitCode == 0;
    // The child prints its count among other output. From "EVENTS:12" the text after the 7
    // characters of the mark up to the line's end gives 12.
    const int mark = int(run.output.indexOf(QLatin1String("EVENTS:")));
    if (run.finished && mark >= 0)
        run.events = run.output.mid(mark + 7).section(QLatin1Char('\n'), 0, 0).trimmed().toLong();
    return run;
}

// Files in the target are removed first: QFile::copy does not overwrite, and a journal left by a
// crashed run would otherwise be applied to the fresh copy.
void copyFolderFiles(const QString& from, const QString& to)
{
    const QDir source(from), target(to);
    for (const QString& name : target.entryList(QDir::Files | QDir::Hidden))
        QFile::remove(target.filePath(name));
    for (const QString& name : source.entryList(QDir::Files | QDir::Hidden))
        QFile::copy(source.filePath(name), target.filePath(name));
    for (const QString& sub : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        target.mkpath(sub);
        copyFolderFiles(source.filePath(sub), target.filePath(sub));
    }
}

// Runs the command in the child and does not return: it leaves by _exit, so the rest of the test
// and the destructors of its callers do not run.
void runCrashCommand(const std::function<void()>& command)
{
    armCrashPoints();
    try {
        command();
    } catch (const std::exception& error) {
        std::cout << "FAILED:" << error.what() << std::endl;
        // _exit writes out no buffers, so the text the parent reads has to be flushed by hand.
        std::fflush(stdout);
        _exit(3);
    }
    // Nothing after the command may be counted, or the parent would sweep steps that are not the
    // command's.
    armed = false;
    std::cout << "EVENTS:" << counted << std::endl;
    std::fflush(stdout);
    _exit(0);
}

// The form for a prepared folder, which is copied for each run. A table named in
// removedAfterCommit counts as absent when it is empty: if the child ends after the commit but
// before the file is deleted, the result still equals the finished one. The names have to be given
// as the upper-case keys of readFolderTables.
CrashSweep sweepCrashPoints(const QString& childTest, const QString& prepared, const QMap<QString, QString>& extra,
                            const QStringList& removedAfterCommit)
{
    auto read = [&](const QString& folder) {
        FolderTables tables = readFolderTables(folder);
        for (const QString& name : removedAfterCommit)
            if (tables.contains(name) && tables.value(name).isEmpty())
                tables.remove(name);
        return tables;
    };
    return sweepCrashPoints(childTest, [&](const QString& work) { copyFolderFiles(prepared, work); }, read, extra);
}

// Collects problems instead of stopping at the first. With 12 events there are 13 runs, the whole
// one and one per event, plus any that are repeated.
CrashSweep sweepCrashPoints(const QString& childTest, const std::function<void(const QString& work)>& prepare,
                            const std::function<FolderTables(const QString& work)>& read, const QMap<QString, QString>& extra)
{
    CrashSweep sweep;
    QTemporaryDir work;
    // A child that did not start or end is run once more on a fresh copy before it counts: under Wine
    // one child in a few hundred now and then never starts, while a command that hangs hangs again.
    auto runAt = [&](long at) {
        CrashRun run;
        for (int attempt = 0; attempt < 2 && !run.ended; ++attempt) {
            // Prepared anew for each attempt, since a failed one may have changed the folder.
            prepare(work.path());
            run = runCrashChild(childTest, work.path(), at, extra);
            ++sweep.runs;
        }
        return run;
    };
    // The state before is read from a prepared copy in the same way as the later ones, so the
    // comparison is like with like.
    prepare(work.path());
    const FolderTables before = read(work.path());
    // The whole command first: its count of events and the tables after it.
    const CrashRun whole = runAt(0);
    if (!whole.finished) {
        sweep.problems << QStringLiteral("the command did not finish: %1").arg(whole.output.right(2000));
        return sweep;
    }
    sweep.events = whole.events;
    const FolderTables after = read(work.path());
    // If before and after are equal, the sweep could not tell a lost command from a finished one.
    if (after == before)
        sweep.problems << QStringLiteral("the command changed no table");
    for (long n = 1; n <= sweep.events; ++n) {
        const CrashRun run = runAt(n);
        // A child that finished is accepted too, as a run may take fewer steps than the first; its
        // tables are still checked.
        if (!run.crashed && !run.finished) {
            sweep.problems << QStringLiteral("at event %1 the child failed: %2").arg(n).arg(run.output.right(2000));
            continue;
        }
        // Opening the tables here also does the recovery from the journal that the next user's
        // start would do.
        const FolderTables left = read(work.path());
        if (left != before && left != after)
            sweep.problems << QStringLiteral("ended at event %1 of %2: changed %3; not as after %4")
                                  .arg(n)
                                  .arg(sweep.events)
                                  .arg(differingTables(left, before).join(QLatin1Char(' ')),
                                       differingTables(left, after).join(QLatin1Char(' ')));
    }
    return sweep;
}

// Must exist before the connections it is to disturb are opened.
DiskFault::DiskFault()
{
    installShim();
}

// Heals first, so connections still open work normally again, then makes the real file system the
// default for new ones.
DiskFault::~DiskFault()
{
    heal();
    // The connections opened meanwhile keep the shim, which passes everything on.
    sqlite3_vfs_register(real, 1);
}

// Starts from a cleared state, so fired() speaks of this arming alone.
void DiskFault::arm(Step step, const QString& folder, bool readsFailAfter)
{
    fault = Fault{};
    fault.armed = true;
    fault.step = step;
    // SQLite names a file by its path with every link resolved.
    const QString canonical = QDir(folder).canonicalPath();
    // canonicalPath is empty for a folder that does not exist yet, and then the cleaned absolute
    // path is used. The closing separator keeps a folder "Match" from also matching files in
    // "Match2".
    fault.folder = QDir::toNativeSeparators((canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical) +
                                            QLatin1Char('/'));
    fault.readsFailAfter = readsFailAfter;
}

// Lets reads and steps succeed again but keeps the mark that the fault fired, so a test can still
// ask for it afterwards.
void DiskFault::heal()
{
    const bool firedBefore = fault.fired;
    fault = Fault{};
    fault.fired = firedBefore;
}

bool DiskFault::fired() const
{
    return fault.fired;
}

} // namespace testsupport
