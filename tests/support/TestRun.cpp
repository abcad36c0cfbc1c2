#include "support/TestRun.h"

#include "platform/Startup.h"
#include "platform/sys/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The build folder is the program folder a user starts: no test may leave a file or folder in its data
// folder "Matches" or change one there. Tests work on program and data folders of their own.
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

} // namespace

namespace testsupport {

int runTests(int& argc, char** argv, const MakeApplication& makeApplication, const std::function<void()>& setUp)
{
    // The process set up as the program's main sets it up.
    platform::prepareProcess();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    // No test reads or writes the user's own settings.
    QTemporaryDir registry;
    ui::setRegistryFolder(registry.path());
    if (setUp)
        setUp();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new BuildDataFolderGuard);
    return RUN_ALL_TESTS();
}

} // namespace testsupport
