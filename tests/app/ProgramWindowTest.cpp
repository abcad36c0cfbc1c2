// The program's windows as the user sees them after the start, saved as pictures ("main-window.png" and
// the like) into the folder named by VENDRO_SCREENSHOTS, or into a temporary folder of the test's own when
// it is unset. Under xvfb-run with QT_QPA_PLATFORM=xcb the picture is of the X screen.
#include "app/About.h"
#include "app/Main.h"
#include "app/Program.h"
#include "app/splash.h"
#include "data/MatchData.h"
#include "support/TemporaryRegistry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

TEST(ProgramWindow, StartsMaximizedWithItsMenusAndToolBar)
{
    testsupport::TemporaryRegistry registry;
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
    MainForm->showMaximized();
    // A bare X server has no window manager to maximize the window: do what it would.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        MainForm->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    MainForm->ShowHintInStatusBar(MainForm->ToolButton9->statusTip());
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 50);

    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_TRUE(MainForm->MainMenu1->isVisible());
    EXPECT_TRUE(MainForm->ToolBar2->isVisible());
    EXPECT_EQ(MainForm->MainMenu1->actions().size(), 13);

    QPixmap picture;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        picture = QGuiApplication::primaryScreen()->grabWindow(0);
    else
        picture = MainForm->grab();
    ASSERT_FALSE(picture.isNull());
    QTemporaryDir scratch;
    const QString named = qEnvironmentVariable("VENDRO_SCREENSHOTS");
    const QString folder = named.isEmpty() ? scratch.path() : named;
    ASSERT_TRUE(named.isEmpty() ? scratch.isValid() : QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("main-window.png"))));

    // The File menu open under its title.
    const QRect title = MainForm->MainMenu1->actionGeometry(MainForm->File1->menuAction());
    MainForm->File1->popup(MainForm->MainMenu1->mapToGlobal(title.bottomLeft()));
    wait.restart();
    while (wait.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(MainForm->File1->isVisible());
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        picture = QGuiApplication::primaryScreen()->grabWindow(0);
    else
        picture = MainForm->File1->grab();
    EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("file-menu.png"))));
    MainForm->File1->hide();

    // The splash window and the About box.
    TSplashScreen splash;
    splash.show();
    EXPECT_TRUE(splash.grab().save(QDir(folder).filePath(QStringLiteral("splash.png"))));
    TAboutBox* about = AboutBoxDialog(MainForm);
    about->show();
    QApplication::processEvents();
    EXPECT_TRUE(about->grab().save(QDir(folder).filePath(QStringLiteral("about.png"))));
    about->hide();

    delete DataModule1;
    delete MainForm;
}
