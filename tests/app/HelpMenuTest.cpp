// The Help menu: help pages in the help window, and the two web pages through the desktop's browser call.
#include "app/Main.h"
#include "platform/sys/Registry.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/Shell.h"
#include "support/app/MainWindowFixture.h"
#include "support/data/MatchFolderFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Missing parent folders are made first, because opening a file for writing does not create them.
// The ASSERT leaves this helper alone: after a failed open the calling test is marked failed but
// runs on.
void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

struct HelpMenu : MainWindowFixture {
    void writePages()
    {
        // The two pages differ in title, so the window title tells which one is shown, and the
        // first links to an anchor in the second.
        writeFile(program.path("help/VendroQS.html"),
                  "<html><head><title>Quick</title></head><body>quick <a href=\"Vendro.html#cards\">cards</a></body></html>");
        writeFile(program.path("help/Vendro.html"),
                  "<html><head><title>Manual</title></head><body>manual <a name=\"cards\"></a>cards</body></html>");
    }
    // Runs the command as its menu item or button would, so that a failure reaches the error box.
    void run(const char* component)
    {
        // Menu items are looked up before tool buttons. Either is enabled first, because Qt
        // ignores a trigger or click on a disabled one; a passing run() therefore says nothing
        // about whether the command was enabled.
        if (auto* action = form->findChild<QAction*>(QString::fromLatin1(component))) {
            action->setEnabled(true);
            action->trigger();
        } else if (auto* button = form->findChild<QToolButton*>(QString::fromLatin1(component))) {
            button->setEnabled(true);
            button->click();
        } else {
            ADD_FAILURE() << "no component " << component;
        }
    }
};

struct HelpCase {
    const char* component;
    const char* file;
    const char* title;
};
// The manual is reached by two commands, its menu item and a tool button, and both must give the
// same page and title.
const HelpCase helpCases[] = {
    {"QuickStartGuide1", "VendroQS.html", "Quick"},
    {"Manual1", "Vendro.html", "Manual"},
    {"ToolButton33", "Vendro.html", "Manual"},
};

TEST_F(HelpMenu, EachHelpCommandShowsItsPageAsHomeOfTheHelpWindowAndBackAndHomeWork)
{
    writePages();
    for (const HelpCase& c : helpCases) {
        SCOPED_TRACE(c.component);
        run(c.component);
        ui::HelpWindow* window = ui::helpWindow();
        const QString expected = QFileInfo(program.path(QStringLiteral("help/") + c.file)).absoluteFilePath();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->homePage(), expected);
        EXPECT_EQ(window->currentPage(), expected);
        EXPECT_EQ(window->windowTitle(), c.title);

        // Follow a link to the other page, then Back, then the link again and Home.
        auto* back = window->findChild<QToolButton*>("BackButton");
        auto* home = window->findChild<QToolButton*>("HomeButton");
        ASSERT_TRUE(back && home);
        EXPECT_FALSE(back->isEnabled()) << "a fresh page starts a fresh history";
        // The page that is not under test: "Vendro.html" for the quick start guide,
        // "VendroQS.html" for the two manual commands.
        const QString other = QFileInfo(program.path(QString("help/") +
                                                     (QString(c.file) == "Vendro.html" ? "VendroQS.html" : "Vendro.html")))
                                  .absoluteFilePath();
        // Setting the source moves the browser and adds to its history as a followed link does,
        // without a mouse click on the text.
        window->browser()->setSource(QUrl::fromLocalFile(other));
        EXPECT_EQ(window->currentPage(), other);
        ASSERT_TRUE(back->isEnabled());
        back->click();
        EXPECT_EQ(window->currentPage(), expected);
        // The second visit leaves the home page again, so that Home is tested on its own and not
        // on the page Back returned to.
        window->browser()->setSource(QUrl::fromLocalFile(other));
        home->click();
        EXPECT_EQ(window->currentPage(), expected);
        // Hidden again, so that the visibility check of the next round proves that its command
        // showed the window.
        window->hide();
    }
}

TEST_F(HelpMenu, AMissingHelpPageIsNamedInTheErrorBoxAndTheWindowKeepsItsPage)
{
    writePages();
    // The manual is opened first to give the window a page it can keep; the guide is deleted
    // afterwards and then asked for.
    run("Manual1");
    QFile::remove(program.path("help/VendroQS.html"));
    const QString missing = QDir::toNativeSeparators(QFileInfo(program.path("help/VendroQS.html")).absoluteFilePath());
    script.expectMessage(ui::mtError, "Cannot open file " + missing);
    run("QuickStartGuide1");
    script.verify();
    // The ending tells the two pages apart: "VendroQS.html" does not end with "Vendro.html".
    EXPECT_TRUE(ui::helpWindow()->homePage().endsWith("Vendro.html"));
    ui::helpWindow()->hide();
}

// The pages the program ships: both there, titled, and every link between them reaches a page and anchor.
TEST(ShippedHelp, BothPagesExistAndTheirLinksLeadSomewhere)
{
    const QDir help(QDir(buildFolder()).filePath("help"));
    const QStringList pages = {"VendroQS.html", "Vendro.html"};
    // Both texts are loaded before a link is followed, since a link in the first page may point to
    // an anchor in the second.
    QMap<QString, QString> text;
    for (const QString& page : pages) {
        QFile f(help.filePath(page));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        text[page] = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text[page].contains("<title>")) << page.toStdString();
    }
    // The raw string needs its own delimiter, because the pattern itself contains a closing
    // parenthesis followed by a quote.
    static const QRegularExpression link(R"re(href="([^"]*)")re");
    for (const QString& page : pages) {
        for (const QRegularExpressionMatch& m : link.globalMatch(text[page])) {
            const QString target = m.captured(1);
            SCOPED_TRACE((page + " -> " + target).toStdString());
            // "Vendro.html#cards" splits into the file "Vendro.html" and the anchor "cards";
            // "#cards" has an empty file part and means the page it stands in.
            const QString file = target.section('#', 0, 0).isEmpty() ? page : target.section('#', 0, 0);
            // The map holds just the two pages, so a link to another file or to a web address
            // fails here.
            ASSERT_TRUE(text.contains(file));
            const QString anchor = target.section('#', 1);
            if (!anchor.isEmpty()) {
                // Anchors count when written as name="..."; an id attribute would not be found.
                EXPECT_TRUE(text[file].contains("name=\"" + anchor + "\""));
            }
        }
    }
}

// The guide's steps before the first match name only commands a new user can reach: no menu that
// waits for an open match.
TEST_F(HelpMenu, TheQuickStartGuidesFirstStepsWorkBeforeAnyMatchIsOpen)
{
    QFile f(QDir(QDir(buildFolder()).filePath("help")).filePath("VendroQS.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString guide = QString::fromUtf8(f.readAll());
    // Cuts out the text between the anchors "before" and "new". Without the first anchor the
    // result is empty, which the next check catches.
    const QString before = guide.section("name=\"before\"", 1).section("name=\"new\"", 0, 0);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(form->MatchIsOpen());
    // Matches a bold menu path such as "File &gt; New" in the page source and captures "File" and
    // "New".
    static const QRegularExpression menuItem(R"re(<b>([^<&]+) &gt; ([^<]+)</b>)re");
    for (const QRegularExpressionMatch& m : menuItem.globalMatch(before)) {
        SCOPED_TRACE(m.captured(0).toStdString());
        // Captions are compared without their & marks, so "&File" matches "File". The item counts
        // when both it and its menu are enabled.
        bool found = false;
        for (QMenu* menu : form->findChildren<QMenu*>())
            if (menu->title().remove('&') == m.captured(1) && menu->menuAction()->isEnabled())
                for (QAction* item : menu->actions())
                    found = found || (item->text().remove('&') == m.captured(2) && item->isEnabled());
        EXPECT_TRUE(found) << "named before a match, but not enabled without one";
    }
    static const QRegularExpression button(R"re(tool button <i>([^<]+)</i>)re");
    // Counted because a loop over no matches would pass; at least one button must be named in this
    // part of the guide.
    int buttons = 0;
    for (const QRegularExpressionMatch& m : button.globalMatch(before)) {
        SCOPED_TRACE(m.captured(1).toStdString());
        ++buttons;
        bool found = false;
        for (QToolButton* b : form->findChildren<QToolButton*>())
            found = found || (b->toolTip() == m.captured(1) && b->isEnabled());
        EXPECT_TRUE(found) << "no enabled tool button with this hint";
    }
    EXPECT_GT(buttons, 0);
}

// --- Web pages ------------------------------------------------------------------------------------------

struct WebCase {
    const char* value;  // nullptr: the setting is not there
    const char* opened; // what the browser call gets; nullptr: it is not called
    const char* message;
};

const char* const noAddress = "No web address is set for this page.";
const char* const noBrowser = "Was not able to start your Web Browser.";

const WebCase webCases[] = {
    {nullptr, nullptr, noAddress},
    {"   ", nullptr, noAddress},
    {"www.x.org", "https://www.x.org", nullptr},
    {"http://x", "http://x", nullptr},
    {"https://x.org/a b", nullptr, noBrowser},
    {"file:///etc/passwd", nullptr, noBrowser},
    {"file:run.sh", nullptr, noBrowser},
    {"ftp://x", nullptr, noBrowser},
    {"/usr/bin/xterm", nullptr, noBrowser},
    // Without a scheme it is taken as a host name: the browser gets it, no program is started.
    {"run.sh", "https://run.sh", nullptr},
};

TEST_F(HelpMenu, WebPagesOpenOnlyHttpAddressesOfTheirSettingInTheBrowser)
{
    const struct {
        const char* component;
        const char* setting;
    } pages[] = {{"WebPage1", "MakerPage"}, {"TROVAWebPage1", "AssociationPage"}};
    QStringList opened;
    // Records the address in place of starting a browser and reports success. It holds a reference
    // to a local list, so it is taken out at the end of the test.
    ui::setDocumentOpener([&](const QString& address) {
        opened << address;
        return true;
    });
    for (const auto& page : pages) {
        for (const WebCase& c : webCases) {
            SCOPED_TRACE(std::string(page.component) + " " + (c.value ? c.value : "(unset)"));
            // The whole key is removed first, so that a null value really leaves the setting
            // missing and nothing remains from the round before.
            ui::RegistryKey::remove("Web");
            if (c.value)
                ui::RegistryKey("Web").writeString(page.setting, c.value);
            // The other page's setting never leaks into this one.
            ui::RegistryKey("Web").writeString(QString(page.setting) == "MakerPage" ? "AssociationPage" : "MakerPage",
                                               "www.other.org");
            opened.clear();
            if (c.message)
                script.expectMessage(ui::mtCustom, c.message);
            run(page.component);
            script.verify();
            // Comparing the whole list also proves that the browser was called once at most.
            EXPECT_EQ(opened, c.opened ? QStringList{c.opened} : QStringList{});
        }
    }
    ui::setDocumentOpener({});
}

TEST_F(HelpMenu, ABrowserThatDoesNotStartIsReported)
{
    ui::RegistryKey("Web").writeString("MakerPage", "www.x.org");
    // The address is a valid one, so the message can come from the failed start and not from the
    // address check.
    ui::setDocumentOpener([](const QString&) { return false; });
    script.expectMessage(ui::mtCustom, noBrowser);
    run("WebPage1");
    script.verify();
    ui::setDocumentOpener({});
}

} // namespace
