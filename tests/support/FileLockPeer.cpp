#include "support/FileLockPeer.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

namespace {
const char* const kPeerTest = "FileLockPeer.DISABLED_Peer";
const char* const kLockPath = "VENDRO_TEST_LOCK_FILE";
const char* const kStatement = "VENDRO_TEST_STATEMENT";
} // namespace

FileLockPeer::FileLockPeer(const QString& path) : peer_(kPeerTest, kLockPath, path)
{
    holding_ = peer_.send(QStringLiteral("lock")) == QLatin1String("locked");
}

bool FileLockPeer::execute(const QString& path, const QString& sql)
{
    PeerProcess peer(kPeerTest, {{kLockPath, path}, {kStatement, sql}});
    return peer.send(QStringLiteral("execute")) == QLatin1String("done") && peer.finish() == 0;
}

// Not a check: the child of a FileLockPeer, on the file of its environment: "lock" takes the file's write
// lock and keeps it until "quit" (or the end of input), "execute" runs the statement of its environment.
TEST(FileLockPeer, DISABLED_Peer)
{
    const QByteArray path = QFile::encodeName(qEnvironmentVariable(kLockPath));
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of a FileLockPeer";
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open(path.constData(), &db) == SQLITE_OK;
    PeerProcess::serve([&](const QString& command) -> QString {
        if (!opened)
            return QStringLiteral("failed: cannot open the file");
        QByteArray statement;
        if (command == QLatin1String("lock"))
            statement = "BEGIN IMMEDIATE";
        else if (command == QLatin1String("execute"))
            statement = qEnvironmentVariable(kStatement).toUtf8();
        else
            return QStringLiteral("unknown command ") + command;
        if (sqlite3_exec(db, statement.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return QStringLiteral("failed: ") + QString::fromUtf8(sqlite3_errmsg(db));
        return command == QLatin1String("lock") ? QStringLiteral("locked") : QStringLiteral("done");
    });
    // A lock still held is given up with the connection.
    sqlite3_close(db);
}

} // namespace testsupport
