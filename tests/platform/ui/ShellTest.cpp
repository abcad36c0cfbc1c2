#include "platform/ui/Shell.h"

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
    const QString typed = QStringLiteral("match 1; touch hacked $(id)");
    ASSERT_TRUE(ui::startProgram(QStringLiteral("touch"), {typed}, dir.path()));
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(QDir(dir.path()).filePath(typed)) && wait.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(typed)));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("hacked"))));
}

TEST(Shell, NothingToStartIsRefused)
{
    EXPECT_FALSE(ui::startProgram(QString(), {}));
    EXPECT_FALSE(ui::openDocument(QStringLiteral("  ")));
}
