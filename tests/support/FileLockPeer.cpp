#include "support/FileLockPeer.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace testsupport {

namespace {
const char* const kLockPath = "VENDRO_TEST_LOCK_FILE";
const char* const kStatement = "VENDRO_TEST_STATEMENT";
}

bool FileLockPeer::execute(const QString& path, const QString& sql)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kLockPath, path);
    environment.insert(kStatement, sql);
    process.setProcessEnvironment(environment);
    process.start(QCoreApplication::applicationFilePath(), {});
    return process.waitForFinished(10000) && process.exitCode() == 0
           && process.readAllStandardOutput().trimmed() == "done";
}

FileLockPeer::FileLockPeer(const QString& path)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kLockPath, path);
    process_.setProcessEnvironment(environment);
    process_.start(QCoreApplication::applicationFilePath(), {});
    if (!process_.waitForStarted(10000))
        return;
    while (process_.state() == QProcess::Running && !process_.canReadLine())
        process_.waitForReadyRead(10000);
    holding_ = process_.readLine().trimmed() == "locked";
}

FileLockPeer::~FileLockPeer()
{
    if (process_.state() == QProcess::Running) {
        process_.write("quit\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
}

bool FileLockPeer::runIfPeer(int& exitCode)
{
    const QByteArray path = qgetenv(kLockPath);
    if (path.isEmpty())
        return false;
    sqlite3* db = nullptr;
    exitCode = 1;
    const QByteArray statement = qgetenv(kStatement);
    if (!statement.isEmpty()) {
        if (sqlite3_open(path.constData(), &db) == SQLITE_OK
            && sqlite3_exec(db, statement.constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
            std::cout << "done" << std::endl;
            exitCode = 0;
        }
        sqlite3_close(db);
        return true;
    }
    if (sqlite3_open(path.constData(), &db) == SQLITE_OK
        && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        std::cout << "locked" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        exitCode = 0;
    } else {
        std::cout << "failed" << std::endl;
    }
    sqlite3_close(db);
    return true;
}

} // namespace testsupport
