#pragma once
// Every test program's guard of the build folder, the program folder a user starts: no test may leave a
// file or folder in its data folder "Matches" or change one there. Tests work on folders of their own.

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

class BuildDataFolderGuard : public ::testing::Environment {
public:
    void SetUp() override { before_ = snapshot(); }
    void TearDown() override
    {
        const QMap<QString, QString> after = snapshot();
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before_.value(it.key()) != it.value())
                ADD_FAILURE() << "a test wrote " << QDir::toNativeSeparators(folder() + "/" + it.key()).toStdString()
                              << " into the build's data folder";
        for (auto it = before_.cbegin(); it != before_.cend(); ++it)
            if (!after.contains(it.key()))
                ADD_FAILURE() << "a test removed " << QDir::toNativeSeparators(folder() + "/" + it.key()).toStdString()
                              << " from the build's data folder";
    }

private:
    static QString folder() { return QDir(QStringLiteral(VENDRO_BUILD_DIR)).filePath(QStringLiteral("Matches")); }
    // Every entry below the folder, with its size and time of change.
    static QMap<QString, QString> snapshot()
    {
        QMap<QString, QString> entries;
        const QDir root(folder());
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            entries.insert(root.relativeFilePath(info.filePath()),
                           info.isDir()
                               ? QStringLiteral("folder")
                               : QStringLiteral("%1 %2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()));
        }
        return entries;
    }
    QMap<QString, QString> before_;
};

} // namespace testsupport
