#include "app/Program.h"

#include "app/Main.h"
#include "app/splash.h"
#include "app/work/MatchFiles.h"
#include "data/MatchData.h"

#include "platform/sys/ProgramFolder.h"

#include <QApplication>
#include <QDir>

void StartProgram(const StartupObserver& observer)
{
    auto report = [&](const char* step) {
        if (observer)
            observer(QString::fromLatin1(step));
    };
    // The program's own name is the caption of its plain message boxes.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("TROVA Match Software"));
    // The main window reads its settings before any table exists.
    MainForm = new TMainForm;
    MainForm->setAttribute(Qt::WA_DeleteOnClose, false);
    report("MainForm");

    SplashScreen = new TSplashScreen;
    SplashScreen->show();
    SplashScreen->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    report("SplashScreen");

    new TDataModule1(qApp);
    report("DataModule1");

    SplashScreen->hide();
    delete SplashScreen;
    SplashScreen = nullptr;
    report("SplashFreed");

    MainForm->CheckInterruptedRestores();
    QStringList dataFolders{QDir(ui::programFolder()).filePath(QStringLiteral("Matches"))};
    if (!MainForm->DataFolder.isEmpty())
        dataFolders << MainForm->DataFolder;
    dataFolders.removeDuplicates();
    for (const QString& folder : dataFolders)
        RemoveDataFolderLeftovers(folder);
}

int RunProgram()
{
    StartProgram();
    MainForm->showMaximized();
    const int result = QApplication::exec();
    // Leaving the program does not close the open match first.
    delete MainForm;
    return result;
}
