// Show > Shooter Info: opening the registry with and without a match, its grids, sorts, Add, Edit and
// Delete, and the non-members of the match.
#include "app/ShooterInfo.h"
#include "app/AddShooterForm.h"
#include "app/Main.h"
#include "app/MatchFormat.h"
#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "support/QStringPrint.h"
#include "support/StoredRows.h"
#include "support/TemporaryRegistry.h"
#include "support/app/MainWindowFixture.h"
#include "support/data/ProgramFolderFixture.h"
#include "support/ui/DialogScript.h"
#include "support/ui/GridTyping.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <array>
#include <gtest/gtest.h>
#include <memory>

using namespace testsupport;

namespace {

// Each test starts with the same two registry rows and does its checks inside the callback given
// to showShooterInfo, while the window is up. A test that needs a match calls newMatch first,
// because the window is opened on whatever state the main window has at the click. The static
// helpers work on a data set's cursor, so the order in which they are called matters.
class ShooterInfo : public testsupport::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Two competitors in the program's registry, written through a table of their own.
        db::Session session("Fixture");
        // Session, database and table are locals destroyed in reverse order when SetUp ends, so
        // the handles used to write the rows do not outlive it and the tests read through the
        // program's own data module.
        db::Database database(&session, "Fixture");
        database.setParams({"Path=" + program.matchesFolder()});
        db::Table shooters(&database, "Shooters.db");
        shooters.open();
        // Number order differs from name order and from state order.
        for (const auto& [number, last, first, suffix, state] :
             {std::tuple{"A1", "O'Neil", "Pat", "Jr", "OR"}, std::tuple{"A0", "Smith", "Ann", "", "WA"}}) {
            shooters.append();
            shooters.fieldByName("TROVAnumber")->setAsString(number);
            shooters.fieldByName("LastName")->setAsString(last);
            shooters.fieldByName("FirstName")->setAsString(first);
            // Only O'Neil has a suffix, which is what lets the Delete tests see it at the end of
            // the name in the question.
            shooters.fieldByName("Suffix")->setAsString(suffix);
            shooters.fieldByName("State")->setAsString(state);
            shooters.post();
        }
    }
    // Hides the base function of the same name, so the call below has to be qualified; a plain
    // newMatch(choice) would find only this one and not compile. The ASSERT leaves this helper
    // alone: if it fails, the failure is recorded but the calling test runs on.
    void newMatch()
    {
        testsupport::MatchChoice choice;
        choice.type = TMatFormat::State;
        choice.homeState = "WA";
        choice.highLady = std::nullopt;
        MainWindowFixture::newMatch(choice);
        ASSERT_TRUE(MainForm->MatchIsOpen());
    }

    // Opens Shooter Info through its tool button; inside runs while the window is shown.
    void showShooterInfo(std::function<void(TShooterInfoForm&)> inside)
    {
        // The expectation has to be in place before the click, since a modal window holds the
        // click until it is closed. The callback is captured by value because it is run later,
        // from the script.
        script.expectModal("ShooterInfoForm", [inside](QDialog& dialog) {
            // static_cast checks nothing at run time; the name given to expectModal is what ties
            // the dialog to this type.
            inside(static_cast<TShooterInfoForm&>(dialog));
            return int(ui::mrCancel);
        });
        MainForm->ToolButton6->click();
    }

    // Walks the set from first to last and leaves its cursor at the end, so a caller that goes on
    // to act on a current row must call select or first again. The numbers come in the set's
    // present order; an empty set gives an empty list.
    static QStringList numbers(db::DataSet& set)
    {
        QStringList out;
        for (set.first(); !set.eof(); set.next())
            out << set.fieldByName("TROVAnumber")->asString();
        return out;
    }
    // Non-members of the match as "number, last name, first name".
    static void addNonMembers(std::initializer_list<std::array<const char*, 3>> people)
    {
        // Needs NShooters open, so the tests call this inside the window with a match open.
        db::Table& nonMembers = *DataModule1->NShooters;
        for (const auto& [number, last, first] : people) {
            nonMembers.append();
            nonMembers.fieldByName("TROVAnumber")->setAsString(number);
            nonMembers.fieldByName("LastName")->setAsString(last);
            nonMembers.fieldByName("FirstName")->setAsString(first);
            nonMembers.post();
        }
    }

    // Makes the row with this number the current one, which is the row Edit and Delete then act
    // on. The comparison is exact, including case. If no row matches, the failure is recorded
    // without ending the test, and the cursor stays at the end.
    static void select(TShooterInfoForm& f, const char* number)
    {
        for (f.Shooterqry->first(); !f.Shooterqry->eof(); f.Shooterqry->next())
            if (f.Shooterqry->fieldByName("TROVAnumber")->asString() == number)
                return;
        ADD_FAILURE() << "no row " << number;
    }

};

TEST_F(ShooterInfo, WithoutAMatchTheRegistryOpensOnTheDataFolderAndClosesAfter)
{
    ASSERT_FALSE(MainForm->MatchIsOpen());
    showShooterInfo([](TShooterInfoForm& f) {
        EXPECT_EQ(f.windowTitle(), "Shooter Info");
        EXPECT_EQ(f.Panel4->text(), "No. of entries: 2");
        // A1 before A0 is name order, O'Neil then Smith, so the list opens sorted by last name and
        // not by number.
        EXPECT_EQ(numbers(*f.Shooterqry), (QStringList{"A1", "A0"}));
        EXPECT_EQ(f.ExDBGrid1->shownTitles(),
                  (QStringList{"TROVA number", "TROVA", "NRA", "Last Name", "Suffix", "First Name", "Address", "City",
                               "State", "Country", "Zip", "Telephone", "HomeState", "Lady", "Junior", "Senior"}));
        f.PageControl1->setCurrentWidget(f.TabSheet2);
        // The count belongs to the first tab: it is blank on the second and must return when the
        // first is shown again.
        EXPECT_EQ(f.Panel4->text(), "");
        f.PageControl1->setCurrentWidget(f.TabSheet1);
        EXPECT_EQ(f.Panel4->text(), "No. of entries: 2");
    });
    EXPECT_FALSE(DataModule1->Shooters->active());
    // Compared as directories, not as text, so a trailing separator in one of the paths makes no
    // difference.
    EXPECT_EQ(QDir(DataModule1->Database1->folder()), QDir(program.matchesFolder()));
    EXPECT_FALSE(MainForm->MatchIsOpen());
}

TEST_F(ShooterInfo, WithAMatchOpenItsTablesStayAsTheyWere)
{
    newMatch();
    // Both values are taken before the window opens, so the test holds whichever state the match
    // left them in: the window must give back what it found.
    const bool shootersOpen = DataModule1->Shooters->active();
    const QString folder = DataModule1->Database2->folder();
    showShooterInfo([](TShooterInfoForm& f) {
        EXPECT_TRUE(DataModule1->NShooters->active());
        EXPECT_EQ(f.ExDBGrid2->shownTitles(),
                  (QStringList{"Temp Number", "Last Name", "First Name", "Address", "City", "State", "Zip", "Telephone"}));
    });
    EXPECT_EQ(DataModule1->Shooters->active(), shootersOpen);
    EXPECT_TRUE(MainForm->MatchIsOpen());
    EXPECT_EQ(DataModule1->Database2->folder(), folder);

    // A registry that cannot be read while a match is open: the failure is told, the match stays.
    DataModule1->Shooters->close();
    // entryList returns a finished list, so removing files while walking it skips none. The table
    // was closed just before, so the next opening has to go to the files.
    for (const QString& name : QDir(program.matchesFolder()).entryList({"Shooters.*"}, QDir::Files))
        QFile::remove(QDir(program.matchesFolder()).filePath(name));
    // An empty text matched as a prefix fits any message, so only the kind of message, an error,
    // is checked. No window is scripted for this click.
    script.expectMessage(ui::mtError, "", ui::mrOk, TextMatch::Prefix);
    MainForm->ToolButton6->click();
    script.verify();
    EXPECT_TRUE(MainForm->MatchIsOpen());
    EXPECT_EQ(DataModule1->Database2->folder(), folder);
}

TEST_F(ShooterInfo, TheSortsReorderTheListAndMarkTheirTitles)
{
    showShooterInfo([](TShooterInfoForm& f) {
        // Reads the colour the header model gives for a column's title. A title without a colour
        // of its own yields an invalid QColor, which is not equal to red, so the answer is false.
        const auto red = [&f](const char* field) {
            const int column = f.ExDBGrid1->columnOf(field);
            return f.ExDBGrid1->model()->headerData(column, Qt::Horizontal, Qt::ForegroundRole).value<QColor>() ==
                   QColor(Qt::red);
        };
        EXPECT_TRUE(red("LastName"));
        // By state (OR, WA) and by last name (O'Neil, Smith) the order is A1, A0; by number it is
        // A0, A1. The number sort stands between the other two so that the last one has to turn
        // the list round again. The first leaves the opening order as it is, so there the red
        // titles alone show that it ran.
        const struct {
            QAction* item;
            QStringList order;
            QStringList redFields;
        } sorts[] = {
            {f.SortbyStateCity1, {"A1", "A0"}, {"City", "State"}},
            {f.SortbyTROVANumber1, {"A0", "A1"}, {"TROVAnumber"}},
            {f.SortbyLastName1, {"A1", "A0"}, {"LastName"}},
        };
        for (const auto& s : sorts) {
            SCOPED_TRACE(s.item->text().toStdString());
            s.item->trigger();
            EXPECT_EQ(numbers(*f.Shooterqry), s.order);
            // All four fields are checked after each sort, so a title left red by the sort before
            // is caught as well.
            for (const char* field : {"LastName", "TROVAnumber", "City", "State"})
                EXPECT_EQ(red(field), s.redFields.contains(field)) << field;
        }
    });
}

TEST_F(ShooterInfo, DeleteAsksAndOnlyYesRemoves)
{
    showShooterInfo([this](TShooterInfoForm& f) {
        select(f, "A1");
        script.expectMessage(ui::mtConfirmation, "Delete Pat O'Neil Jr?", ui::mrNo);
        f.BitBtn2->click();
        EXPECT_EQ(numbers(*f.Shooterqry), (QStringList{"A1", "A0"}));
        // Needed again because numbers() has just run the cursor to the end of the list.
        select(f, "A1");
        script.expectMessage(ui::mtConfirmation, "Delete Pat O'Neil Jr?", ui::mrYes);
        f.BitBtn2->click();
        EXPECT_EQ(numbers(*f.Shooterqry), (QStringList{"A0"}));
        EXPECT_EQ(f.Panel4->text(), "No. of entries: 1");
    });
}

TEST_F(ShooterInfo, ANonMemberOfTheMatchIsDeletedOnlyOnYes)
{
    newMatch();
    showShooterInfo([this](TShooterInfoForm& f) {
        db::Table& nonMembers = *DataModule1->NShooters;
        addNonMembers({{"T1", "Doe", "Jo"}, {"T2", "Roe", "Max"}});
        f.PageControl1->setCurrentWidget(f.TabSheet2);
        ASSERT_EQ(f.ExDBGrid2->model()->rowCount(), 2);
        // Doe is first by name and by number, so the question must name Jo Doe. No suffix was
        // stored, and none may show in the text.
        nonMembers.first();
        script.expectMessage(ui::mtConfirmation, "Delete Jo Doe?", ui::mrNo);
        f.NSDeleteBtn->click();
        EXPECT_EQ(numbers(nonMembers), (QStringList{"T1", "T2"}));
        nonMembers.first();
        script.expectMessage(ui::mtConfirmation, "Delete Jo Doe?", ui::mrYes);
        f.NSDeleteBtn->click();
        EXPECT_EQ(numbers(nonMembers), (QStringList{"T2"}));
        EXPECT_EQ(f.ExDBGrid2->model()->rowCount(), 1);
    });
}

// The non-members are corrected in place: a name typed on any row is stored, whichever row comes first;
// a last name typed moves its row to its place in the name order.
TEST_F(ShooterInfo, ANonMembersNameTypedOnAnyRowIsStored)
{
    newMatch();
    showShooterInfo([](TShooterInfoForm& f) {
        db::Table& nonMembers = *DataModule1->NShooters;
        addNonMembers({{"N1", "Doe", "Jo"}, {"N2", "Roe", "Max"}, {"N3", "Poe", "Ed"}});
        f.PageControl1->setCurrentWidget(f.TabSheet2);
        ui::DataGrid* grid = f.ExDBGrid2;
        ASSERT_EQ(grid->model()->rowCount(), 3);
        const QString file = nonMembers.filePath();
        // Reads the stored file instead of the grid, so an edit that shows but was not saved
        // fails. The rows are ordered by number, so the expected lists keep their order even when
        // a new last name moves a row in the grid.
        auto names = [&file] {
            return testsupport::storedRows(file, "select TROVAnumber || ' ' || LastName || ' ' || FirstName from records "
                                                 "order by TROVAnumber");
        };
        using testsupport::CellEntry;
        const int first = grid->columnOf("FirstName"), last = grid->columnOf("LastName");
        ASSERT_GE(first, 0);
        ASSERT_GE(last, 0);
        // Rows in name order: Doe, Poe, Roe.
        testsupport::typeIntoCell(*grid, 2, first, "Maxine", CellEntry::Return);
        EXPECT_EQ(names(), (QStringList{"N1 Doe Jo", "N2 Roe Maxine", "N3 Poe Ed"}));
        testsupport::typeIntoCell(*grid, 0, first, "Joe", CellEntry::DoubleClick);
        EXPECT_EQ(names(), (QStringList{"N1 Doe Joe", "N2 Roe Maxine", "N3 Poe Ed"}));
        testsupport::typeIntoCell(*grid, 1, first, "Eddie", CellEntry::Tab);
        // Eddie was already stored when Tab left the cell, so Escape must not take it back.
        testsupport::pressKey(*grid, Qt::Key_Escape);
        EXPECT_EQ(names(), (QStringList{"N1 Doe Joe", "N2 Roe Maxine", "N3 Poe Eddie"}));
        // Row 1 is Poe. Adams sorts before Doe, so the row goes from 1 to 0, and the current row
        // has to go with it, or the next key would land on another person.
        testsupport::typeIntoCell(*grid, 1, last, "Adams", CellEntry::Return);
        EXPECT_EQ(names(), (QStringList{"N1 Doe Joe", "N2 Roe Maxine", "N3 Adams Eddie"}));
        EXPECT_EQ(grid->cellText(0, last), "Adams") << "the row moved to its place";
        EXPECT_EQ(grid->currentIndex().row(), 0) << "and the grid with it";
    });
}

TEST_F(ShooterInfo, ACompetitorAnotherWorkstationRemovedIsToldAndNothingChanges)
{
    // Removes the record through a session of its own, so the window's list is not touched by the
    // removal. The ASSERT leaves only this lambda.
    const auto removeElsewhere = [this](const char* number) {
        db::Session other("Other");
        db::Database database(&other, "Other");
        database.setParams({"Path=" + program.matchesFolder()});
        db::Table shooters(&database, "Shooters.db");
        shooters.open();
        ASSERT_TRUE(shooters.findKey({number}));
        shooters.remove();
    };
    showShooterInfo([&](TShooterInfoForm& f) {
        // The list still shows the competitor until it is read again.
        removeElsewhere("A0");
        select(f, "A0");
        script.expectMessage(ui::mtInformation, "This competitor is no longer in the registry.");
        f.BitBtn3->click();
        script.verify();
        // After the message the list has been read again, so the removed competitor is gone from
        // it.
        EXPECT_EQ(numbers(*f.Shooterqry), (QStringList{"A1"}));

        removeElsewhere("A1");
        select(f, "A1");
        // The question still comes first, as the list holds the old row; that the record is gone
        // is told only after Yes.
        script.expectMessage(ui::mtConfirmation, "Delete Pat O'Neil Jr?", ui::mrYes);
        script.expectMessage(ui::mtInformation, "This competitor is no longer in the registry.");
        f.BitBtn2->click();
        script.verify();
        EXPECT_EQ(numbers(*f.Shooterqry), QStringList{});
    });
}

TEST_F(ShooterInfo, AddAndEditGoThroughTheEditorAndTheListFollows)
{
    showShooterInfo([this](TShooterInfoForm& f) {
        script.expectModal("AddShooter", [](QDialog& dialog) {
            auto& editor = static_cast<TAddShooter&>(dialog);
            // Panel3 is hidden when adding and shown when editing, which tells the editor's two
            // uses apart.
            EXPECT_TRUE(editor.Panel3->isHidden());
            editor.DBEdit1->setText("c3");
            editor.DBEdit2->setText("Wong");
            editor.DBEdit3->setText("Lee");
            editor.BitBtn1->click();
            return editor.result();
        });
        f.BitBtn1->click();
        // The number typed as c3 is stored as C3, and Wong sorts after O'Neil and Smith, so the
        // new row comes last.
        EXPECT_EQ(numbers(*f.Shooterqry), (QStringList{"A1", "A0", "C3"}));
        EXPECT_EQ(f.Panel4->text(), "No. of entries: 3");

        select(f, "A0");
        script.expectModal("AddShooter", [](QDialog& dialog) {
            auto& editor = static_cast<TAddShooter&>(dialog);
            EXPECT_FALSE(editor.Panel3->isHidden());
            EXPECT_EQ(editor.DBEdit1->text(), "A0");
            editor.DBEdit3->setText("Anne");
            editor.BitBtn1->click();
            return editor.result();
        });
        f.BitBtn3->click();
        // Read without selecting again: after the edit the list must still stand on A0. The Cancel
        // case below relies on the same row.
        EXPECT_EQ(f.Shooterqry->fieldByName("FirstName")->asString(), "Anne");

        // Cancel leaves the record as it was.
        script.expectModal("AddShooter", [](QDialog& dialog) {
            auto& editor = static_cast<TAddShooter&>(dialog);
            editor.DBEdit3->setText("Zed");
            editor.BitBtn2->click();
            return editor.result();
        });
        f.BitBtn3->click();
        EXPECT_EQ(f.Shooterqry->fieldByName("FirstName")->asString(), "Anne");
    });
}

} // namespace

namespace {

// Not a check: a picture of the window as a director sees it, for a person to look at, run by hand:
//   VENDRO_SCREENSHOT=/tmp/shooterinfo.png build/test_app --gtest_also_run_disabled_tests --gtest_filter=ShooterInfo.DISABLED_Screenshot
// (drawn offscreen; with QT_QPA_PLATFORM=xcb under xvfb-run it is a real window).
TEST_F(ShooterInfo, DISABLED_Screenshot)
{
    const QString path = qEnvironmentVariable("VENDRO_SCREENSHOT");
    // GTEST_SKIP returns from the test, so no window is opened without a path.
    if (path.isEmpty())
        GTEST_SKIP() << "set VENDRO_SCREENSHOT to the picture's path";
    showShooterInfo([path](TShooterInfoForm& f) {
        f.resize(1000, 500);
        f.show();
        // Lets pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        // save picks the image format from the path's suffix and returns false if it cannot write
        // the file.
        EXPECT_TRUE(f.grab().save(path));
    });
}

} // namespace
