// A new user's first match: the program folder as the build makes it, and File > New on it.
#include "app/Main.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Table.h"
#include "support/app/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the build's own template tool with these arguments, as the build runs it.
void runTemplateTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QDir(QStringLiteral(VENDRO_BUILD_DIR)).filePath(QStringLiteral("make_template")), arguments);
    ASSERT_TRUE(tool.waitForFinished(60000)) << tool.errorString().toStdString();
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The main window on a program folder written by the build's steps: the fixture's Template and "Matches"
// removed, then the Template written by the build's tool, then the registry files of "Matches".
struct BuiltProgramFolder : testsupport::MainWindowFixture {
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        for (const QString& folder : {templateFolder(), matchesFolder()})
            ASSERT_TRUE(QDir(folder).removeRecursively());
        runTemplateTool({templateFolder()});
        runTemplateTool({QStringLiteral("--registry"), templateFolder(), matchesFolder()});
    }

    QString templateFolder() const { return program.templateFolder(); }
    QString matchesFolder() const { return program.matchesFolder(); }
};

} // namespace

TEST_F(BuiltProgramFolder, TheDataFolderGetsAnEmptyRegistryAndMailingList)
{
    const QStringList names = layouts::registryFileNames();
    EXPECT_EQ(names, (QStringList{"Shooters.db", "Shooters.px", "Shooters.val", "MailingList.db", "MailingList.px",
                                  "MailingList.val"}));
    for (const QString& name : names)
        EXPECT_EQ(contents(QDir(matchesFolder()).filePath(name)), contents(QDir(templateFolder()).filePath(name)))
            << name.toStdString();
    // Nothing of a match is put there.
    EXPECT_EQ(QDir(matchesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), names.size());
}

TEST_F(BuiltProgramFolder, ABuildNeverTouchesRegistryFilesThatExist)
{
    // The user's own registry, one file under a name of another case, and one file gone.
    const QString shooters = QDir(matchesFolder()).filePath("Shooters.db");
    {
        QFile f(shooters);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("the club's competitors");
    }
    const QByteArray kept = contents(shooters);
    // Through a name of its own: a rename that changes only the case is not one on every file system.
    ASSERT_TRUE(
        QFile::rename(QDir(matchesFolder()).filePath("MailingList.db"), QDir(matchesFolder()).filePath("mailing.tmp")));
    ASSERT_TRUE(
        QFile::rename(QDir(matchesFolder()).filePath("mailing.tmp"), QDir(matchesFolder()).filePath("mailinglist.db")));
    ASSERT_TRUE(QDir(matchesFolder()).entryList().contains("mailinglist.db"));
    ASSERT_TRUE(QFile::remove(QDir(matchesFolder()).filePath("Shooters.val")));
    const QByteArray mailing = contents(QDir(matchesFolder()).filePath("mailinglist.db"));

    EXPECT_EQ(layouts::supplyRegistry(templateFolder(), matchesFolder()), QStringList{"Shooters.val"});
    runTemplateTool({QStringLiteral("--registry"), templateFolder(), matchesFolder()});

    EXPECT_EQ(contents(shooters), kept);
    EXPECT_EQ(contents(QDir(matchesFolder()).filePath("mailinglist.db")), mailing);
    EXPECT_FALSE(QDir(matchesFolder()).entryList().contains("MailingList.db"));
    EXPECT_TRUE(QFileInfo::exists(QDir(matchesFolder()).filePath("Shooters.val")));
}

TEST_F(BuiltProgramFolder, FileNewOpensTheFirstMatchWithoutAskingForTheRegistry)
{
    testsupport::MatchChoice choice;
    choice.date = "2004-03-05";
    newMatch(choice);
    script.verify();

    EXPECT_TRUE(script.openDialogs().isEmpty());
    EXPECT_TRUE(script.messages().isEmpty());
    ASSERT_TRUE(form->MatchIsOpen());
    EXPECT_EQ(form->MatchFolder, QDir(matchesFolder()).filePath("5-3-2004"));
    EXPECT_EQ(form->ShootersFolder, matchesFolder());
    EXPECT_TRUE(module->ScoreCards->active());
    EXPECT_TRUE(module->Shooters->active());
    EXPECT_TRUE(form->Score1->isEnabled());
    EXPECT_FALSE(form->FileNew1->isEnabled());
    form->FileCloseItemClick();
}
