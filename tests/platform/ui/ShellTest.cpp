#include "platform/ui/Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

TEST(Shell, AProgramGetsItsArgumentsAsTheyStandWithoutAShell)
{
    QTemporaryDir dir;
    // Text a user could type: a shell would split it and run the second command.
#ifdef Q_OS_WIN
    const QString typed = QStringLiteral("match 1 & copy nul hacked");
#else
    const QString typed = QStringLiteral("match 1; touch hacked $(id)");
#endif
    // The program started is this test program, which writes its report to the file its argument names:
    // one file named by the whole text means the text reached it as it stands.
    const QStringList arguments{QStringLiteral("--gtest_filter=Shell.NothingToStartIsRefused"),
                                QStringLiteral("--gtest_output=xml:") + typed};
    ASSERT_TRUE(ui::startProgram(QCoreApplication::applicationFilePath(), arguments, dir.path()));
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(QDir(dir.path()).filePath(typed)) && wait.elapsed() < 20000)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(typed)));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("hacked"))));
}

TEST(Shell, NothingToStartIsRefused)
{
    EXPECT_FALSE(ui::startProgram(QString(), {}));
    EXPECT_FALSE(ui::openDocument(QStringLiteral("  ")));
}
