// The main of every test program: the program's application object on the offscreen platform, so that tests need no display.
#include "data/FmxUtils.h"
#include "platform/Startup.h"
#include "platform/ui/Application.h"
#include "platform/ui/Registry.h"
#include "platform/ui/Shell.h"
#include "registration/RestoreJournal.h"
#include "support/PeerProcess.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QMap>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <utility>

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
                           info.isDir() ? QStringLiteral("folder")
                                        : QStringLiteral("%1 %2").arg(info.size()).arg(
                                              info.lastModified().toMSecsSinceEpoch()));
        }
        return entries;
    }
    QMap<QString, QString> before_;
};

} // namespace

int main(int argc, char** argv)
{
    // The process set up as the program's main sets it up.
    platform::prepareProcess();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application object: a failure that leaves an event handler reaches the error box.
    ui::Application app(argc, argv);
#ifdef Q_OS_WIN
    // Under Wine the fonts are this machine's own, without the faces every Windows has: the reports' Arial,
    // Courier New and Times New Roman, and the dialogs' face, are drawn in the faces that stand in for them
    // on Linux, so that a text measures as it does there. Where the face itself is there, it is used.
    for (const auto& [face, standIn] :
         {std::pair{"Arial", "Nimbus Sans"}, std::pair{"Courier New", "Nimbus Mono PS"},
          std::pair{"Courier", "Nimbus Mono PS"}, std::pair{"Times New Roman", "Nimbus Roman"},
          std::pair{"MS Shell Dlg 2", "DejaVu Sans"}, std::pair{"Segoe UI", "DejaVu Sans"},
          std::pair{"MS Sans Serif", "DejaVu Sans"}, std::pair{"Tahoma", "DejaVu Sans"}})
        QFont::insertSubstitution(QString::fromLatin1(face), QString::fromLatin1(standIn));
#endif
    // No test reads or writes the user's own settings.
    QTemporaryDir registry;
    ui::setRegistryFolder(registry.path());
    // A child started by a test plays the installation of its parent.
    if (qEnvironmentVariableIsSet(testsupport::installationVariable))
        AdoptInstallationId(qEnvironmentVariable(testsupport::installationVariable));
    // Documents open as the program's main has them open: through the desktop's opener.
    fmx::setDocumentOpener(ui::openDocument);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new BuildDataFolderGuard);
    return RUN_ALL_TESTS();
}
