// Score > New ScoreCard, Edit ScoreCard and Delete ScoreCard through their handlers on a new match, every
// dialog answered through the seams as a director would fill it.
#include "app/Main.h"
#include "app/MatchFormat.h"
#include "app/MatchWindow.h"
#include "app/OKBottomDlg.h"
#include "app/PickScoreCardDlg.h"
#include "app/ScoreCardForm.h"
#include "app/editscoreform.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/DataGrid.h"
#include "results/windows/HighScoreForm.h"
#include "shootoff/SOffScores.h"
#include "support/QStringPrint.h"
#include "support/StoredRows.h"
#include "support/TemporaryRegistry.h"
#include "support/app/MainWindowFixture.h"
#include "support/data/ProgramFolderFixture.h"
#include "support/ui/DialogScript.h"
#include "support/ui/GridTyping.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <map>

namespace {

// A card as the director types it into the score-card dialog.
using Typed = testsupport::TypedCard;

class ScoreCommands : public testsupport::MainWindowFixture {
protected:
    void newMatch(int type = TMatFormat::Local, const QString& homeState = "OH", bool smallBore = false,
                  bool highScoreAwards = false)
    {
        testsupport::MatchChoice choice;
        choice.type = type;
        choice.homeState = homeState;
        if (smallBore)
            choice.kinds.append("SBMatch");
        else
            choice.unticked.append("SBMatch");
        choice.highLady = highScoreAwards ? std::optional<bool>(true) : std::nullopt;
        MainWindowFixture::newMatch(choice);
    }

    void pick(const QString& number)
    {
        script.expectModal("PickScoreCard", [number](QDialog& d) {
            auto& p = static_cast<TPickScoreCard&>(d);
            p.Edit1->setText(number);
            p.Button3Click();
            p.Button1->click();
            return p.result();
        });
    }

    // Field values of every record of a table, read afresh, as texts joined by blanks.
    static QStringList rows(db::Table* t, const QStringList& fields)
    {
        if (!t->active())
            t->open();
        t->refresh();
        QStringList out;
        for (t->first(); !t->eof(); t->next()) {
            QStringList values;
            for (const QString& f : fields)
                values << t->fieldByName(f)->asString();
            out << values.join(' ');
        }
        return out;
    }
    QStringList cards(const QStringList& fields) { return rows(DataModule1->ScoreCards, fields); }
    QStringList aggregates(const QStringList& fields) { return rows(DataModule1->Aggregates, fields); }
};

// The entry a director makes most, typed: a member's number and the card's boxes keyed into New ScoreCard,
// and the card read back from the file through a connection of its own.
TEST_F(ScoreCommands, AMemberNumberTypedIntoNewScoreCardIsStored)
{
    newMatch();
    Typed ada;
    ada.number = "1234";
    ada.counts = {"5", "4", "3", "2"};
    typeCard(ada);
    script.verify();
    EXPECT_EQ(testsupport::storedRows(DataModule1->Database2->resolve("ScoreCard.db"),
                                      "select TROVAnumber || ' ' || Kind || ' ' || Event || ' ' || Class || ' ' || "
                                      "cast(Total as integer) from records"),
              QStringList({"1234 BB P B 14"}));
    EXPECT_EQ(testsupport::storedRows(DataModule1->Database1->resolve("Shooters.db"),
                                      "select LastName || ', ' || FirstName from records where TROVAnumber = '1234'"),
              QStringList({"Smith, Ada"}));
}

TEST_F(ScoreCommands, NewCardsMembersNonMembersDuplicatesAndReEntries)
{
    newMatch();
    Typed ada;
    ada.number = "1234";
    typeCard(ada); // B fired AA (30 of 40)
    EXPECT_EQ(cards({"TROVAnumber", "Shooter", "Kind", "Event", "Class", "ClassFired", "JumpClass", "Total"}),
              QStringList{"1234 Smith: Ada (1234) BB P A AA True 30"});
    // The new member is in the registry, with the names typed.
    ASSERT_TRUE(DataModule1->Shooters->findKey({"1234"}));
    EXPECT_EQ(DataModule1->Shooters->fieldByName("LastName")->asString(), "Smith");
    EXPECT_EQ(aggregates({"TROVAnumber", "Kind", "Production"}), QStringList{"1234 BB 30"});

    // The same number again: found in the registry by its number, refused as a duplicate.
    Typed again = ada;
    again.last.clear();
    again.first.clear();
    script.expectMessage(ui::mtWarning,
                         "1234 already has a BB P score. If this is a re-entry be sure to select that option. New "
                         "scorecard not entered.");
    script.expectModal("ScoreCard", [again](QDialog& d) {
        auto& f = static_cast<TScoreCard&>(d);
        testsupport::bringUp(f);
        testsupport::clickWidget(f.TROVAnumber);
        testsupport::typeKeys(f, again.number);
        testsupport::pressKey(f, Qt::Key_Tab);  // leaving the number looks it up
        EXPECT_EQ(f.LastName->text(), "Smith"); // filled from the registry
        Typed rest = again;
        rest.last = f.LastName->text();
        rest.first = f.FirstName->text();
        return testsupport::typeScoreCard(d, rest);
    });
    MainForm->NewScoreCard1Execute();
    EXPECT_EQ(cards({"Total"}).size(), 1);

    Typed reEntry = ada;
    reEntry.reEntry = true;
    reEntry.counts = {"10", "10", "10", "8"};
    typeCard(reEntry);
    EXPECT_EQ(cards({"Total", "ReEntry", "ClassFired"}).last(), "38 True INT");
    EXPECT_EQ(aggregates({"Production"}), QStringList{"30"});

    // A non-member: the number is given as the names are typed, and kept on the card.
    Typed lee;
    lee.member = false;
    lee.last = "Lee";
    lee.first = "Ann";
    typeCard(lee);
    EXPECT_EQ(cards({"TROVAnumber", "Shooter", "TROVAmember"}).last(), "N1 Lee: Ann (N1) False");
    EXPECT_EQ(aggregates({"TROVAnumber"}), QStringList{"1234"});
    // The same names again find the record and its number.
    script.expectModal("ScoreCard", [](QDialog& d) {
        auto& f = static_cast<TScoreCard&>(d);
        f.TROVAmembr->setChecked(false);
        f.LastName->setText("Lee");
        f.FirstName->setText("Ann");
        f.FirstNameExit();
        EXPECT_EQ(f.TROVAnumber->text(), "N1");
        return int(ui::mrCancel);
    });
    MainForm->NewScoreCard1Execute();
    EXPECT_EQ(DataModule1->NShooters->recordCount(), 1);
    EXPECT_EQ(DataModule1->NShooters->state(), db::DataSetState::Browse);
    EXPECT_TRUE(MainForm->Standings1->isChecked());
    EXPECT_FALSE(MainForm->FileNew1->isEnabled());
}

TEST_F(ScoreCommands, BadInputIsShownAndNothingIsWritten)
{
    newMatch();
    struct Case {
        const char* what;
        std::function<void(Typed&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"a count above a bank", [](Typed& t) { t.counts[3] = "11"; }, "The Ram count \"11\" must be a whole number from 0 to 10."},
        {"a shoot-off that is no number", [](Typed& t) { t.so = "1.2.3"; }, "The Shoot-off score \"1.2.3\" is not a number."},
    };
    for (const Case& c : cases) {
        Typed t;
        t.number = "77";
        c.change(t);
        script.expectMessage(ui::mtWarning, c.message);
        typeCard(t);
        EXPECT_TRUE(cards({"TROVAnumber"}).isEmpty()) << c.what;
        // The registry record the dialog started is dropped with the card.
        EXPECT_FALSE(DataModule1->Shooters->findKey({"77"})) << c.what;
    }
    // OK waits for a class: the dialog cannot be closed with OK before one is chosen.
    script.expectModal("ScoreCard", [](QDialog& d) {
        auto& f = static_cast<TScoreCard&>(d);
        f.TROVAnumber->setText("77");
        f.MatchKindEnter();
        EXPECT_TRUE(f.Button1->isEnabled()); // BB, P and AAA are preselected
        f.RadioGroup2->setItemIndex(-1);
        f.RadioGroup2->setItems({});
        f.RadioGroup1->setItemIndex(-1);
        f.MatchKind->setItemIndex(-1);
        return int(ui::mrCancel);
    });
    MainForm->NewScoreCard1Execute();
    // A member without a number is asked for one.
    script.expectMessage(ui::mtWarning, "This is an TROVA or NRA competitor but no record was found in the database. "
                                        "You will have to enter an TROVA/NRA number or click CANCEL.");
    script.expectModal("ScoreCard", [](QDialog& d) {
        auto& f = static_cast<TScoreCard&>(d);
        f.LastName->setText("Nobody");
        f.FirstName->setText("Here");
        f.FirstNameExit();
        return int(ui::mrCancel);
    });
    MainForm->NewScoreCard1Execute();
    EXPECT_TRUE(cards({"TROVAnumber"}).isEmpty());
}

TEST_F(ScoreCommands, TheFirstNonSanctionedCardReopensTheMatch)
{
    newMatch();
    ASSERT_FALSE(MainForm->HasNSCards);
    Typed ns;
    ns.number = "1234";
    ns.kind = "NS";
    ns.event = "Vintage Rifle";
    ns.cls.clear();
    typeCard(ns);
    EXPECT_EQ(cards({"Kind", "Event", "Class"}), QStringList{"N1 Vintage Rifle "});
    EXPECT_TRUE(MainForm->HasNSCards);
    EXPECT_TRUE(DataModule1->ScoreCards->active());
    EXPECT_TRUE(MainForm->Standings1->isChecked());
    // A second card for the same event is refused.
    script.expectMessage("1234 already has a NS Vintage Rifle score.", ui::mrOk);
    typeCard(ns);
    EXPECT_EQ(cards({"Kind"}).size(), 1);
}

// The shooters listed on every tab of the open standings window whose caption has the word.
QStringList listedIn(const QString& word)
{
    QStringList names;
    for (QMdiSubWindow* child : MainForm->ClientArea->subWindowList())
        if (auto* window = qobject_cast<TMatchWindow*>(child->widget());
            window && child->windowTitle().contains(word))
            for (ui::DataGrid* grid : window->grids())
                for (int row = 0; row < grid->model()->rowCount(); ++row)
                    names << grid->cellText(row, grid->columnOf(QStringLiteral("Shooter")));
    return names;
}

TEST_F(ScoreCommands, APostedCardIsListedInItsStandingsWindow)
{
    newMatch(TMatFormat::Local, "OH", true);
    const struct {
        const char* number;
        const char* kind;
        const char* event;
        const char* window;
    } posted[] = {
        {"11", "BB", "P", "Big"},
        {"12", "HS", "UHS", "Big"},   // Half Scale shares the Big Bore window
        {"13", "SB", "P", "Small"},
        {"14", "FS", "UFS", "Small"}, // and Fifth Scale the Small Bore one
        {"15", "NS", "Vintage Rifle", "Non"}, // the first one reopens the match
        {"16", "NS", "Vintage Rifle", "Non"}, // a later one only rebuilds its window
    };
    for (const auto& c : posted) {
        SCOPED_TRACE(c.kind);
        Typed t;
        t.number = c.number;
        t.kind = c.kind;
        t.event = c.event;
        if (t.kind == "NS")
            t.cls.clear();
        typeCard(t);
        const QString shooter = QStringLiteral("Smith: Ada (%1)").arg(c.number);
        EXPECT_TRUE(listedIn(c.window).contains(shooter)) << listedIn(c.window).join(", ").toStdString();
    }
    // The windows were rebuilt, not stacked up: one of each.
    EXPECT_EQ(MainForm->ClientArea->subWindowList().size(), 3);
}

TEST_F(ScoreCommands, EditRecomputesReclassifiesAndKeepsAJump)
{
    newMatch();
    Typed ada;
    ada.number = "1234";
    typeCard(ada);
    Typed standing = ada;
    standing.event = "S";
    standing.counts = {"10", "10", "0", "0"};
    typeCard(standing);

    // The grid post of a 38 with 3 shoot-off hits; the class typed in lower case.
    pick("1234");
    script.expectModal("EditScore", [](QDialog& d) {
        auto& e = static_cast<TEditScore&>(d);
        EXPECT_EQ(e.Label2->text(), "Smith: Ada (1234)");
        db::Table* card = DataModule1->ScoreCards;
        EXPECT_EQ(card->recordCount(), 2);
        EXPECT_EQ(card->recNo(), 1);
        EXPECT_EQ(card->state(), db::DataSetState::Edit);
        card->fieldByName("Ram")->setAsFloat(8);
        card->fieldByName("ShootOff")->setAsFloat(3);
        e.BitBtn1Click();
        EXPECT_EQ(card->fieldByName("GrandTotal")->asFloat(), 38);
        EXPECT_EQ(card->state(), db::DataSetState::Edit);
        card->fieldByName("Class")->setAsString("x");
        return int(ui::mrOk); // closed with a change the checks refuse: shown and dropped
    });
    script.expectMessage(ui::mtWarning, "Competitor's Classification is bad!");
    MainForm->EditScoreCard1Click();
    EXPECT_EQ(EditScore, nullptr);
    EXPECT_FALSE(DataModule1->ScoreCards->filtered());
    EXPECT_EQ(cards({"Event", "Total", "GrandTotal", "Class", "ClassFired", "JumpClass"}),
              (QStringList{"P 38 38 AAA INT True", "S 20 20 A AA True"}));
    EXPECT_EQ(aggregates({"Production", "Standing"}), QStringList{"38 20"});

    // Editing again without a change: the jump stays as it is.
    pick("1234");
    script.expectModal("EditScore", [](QDialog& d) {
        static_cast<TEditScore&>(d).Button1->click();
        return d.result();
    });
    MainForm->EditScoreCard1Click();
    EXPECT_EQ(cards({"Class", "JumpClass", "MadeLeg"}), (QStringList{"AAA True False", "A True False"}));
}

TEST_F(ScoreCommands, TheEditGridShowsTheCardsAndPostsThroughTheCardRules)
{
    newMatch();
    Typed ada;
    ada.number = "1234";
    typeCard(ada);
    pick("1234");
    script.expectModal("EditScore", [this](QDialog& d) {
        ui::DataGrid* grid = static_cast<TEditScore&>(d).ExDBGrid1;
        QAbstractItemModel* model = grid->model();
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c)
            titles << model->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles.join(' '), "Kind Event Class Pistol C P T R SO CB RE UNC ST L Jr Sr DNF");
        EXPECT_EQ(model->rowCount(), 1);
        EXPECT_EQ(grid->cellText(0, grid->columnOf("Event")), "P");
        const struct {
            const char* field;
            bool editable;
        } columns[] = {{"Kind", false}, {"Event", false}, {"ReEntry", false}, {"Class", true}, {"Ram", true},
                       {"Lady", true}};
        for (const auto& c : columns) // a yes/no column is a check box, ticked rather than typed
            EXPECT_EQ(bool(model->flags(model->index(0, grid->columnOf(c.field)))
                           & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)),
                      c.editable)
                << c.field;
        EXPECT_FALSE(model->setData(model->index(0, grid->columnOf("Event")), "S"));

        // Typed into the grid: each post recomputes the card.
        EXPECT_TRUE(model->setData(model->index(0, grid->columnOf("Ram")), "8"));
        EXPECT_TRUE(model->setData(model->index(0, grid->columnOf("ShootOff")), "3"));
        db::Table* card = DataModule1->ScoreCards;
        EXPECT_EQ(card->fieldByName("Total")->asFloat(), 38);
        EXPECT_EQ(card->fieldByName("GrandTotal")->asFloat(), 38);

        // A class the checks refuse, typed into its cell: the warning, the card kept in edit on its row
        // with the typed text, nothing written; Post Change says the same; the class mended posts.
        auto& e = static_cast<TEditScore&>(d);
        testsupport::bringUp(e);
        const int cls = grid->columnOf("Class");
        const QString file = card->filePath();
        auto storedClass = [&file] { return testsupport::storedRows(file, "select Class from records").value(0); };
        const QString before = storedClass();
        script.expectMessage(ui::mtWarning, "Competitor's Classification is bad!");
        testsupport::typeIntoCell(*grid, 0, cls, "x");
        script.verify();
        QApplication::processEvents();
        EXPECT_EQ(card->state(), db::DataSetState::Edit);
        EXPECT_EQ(grid->cellText(0, cls), "x");
        EXPECT_EQ(grid->currentIndex().row(), 0);
        EXPECT_EQ(storedClass(), before);
        script.expectMessage(ui::mtWarning, "Competitor's Classification is bad!");
        e.BitBtn1->click();
        script.verify();
        EXPECT_EQ(card->state(), db::DataSetState::Edit);
        EXPECT_EQ(grid->cellText(0, cls), "x");
        testsupport::typeIntoCell(*grid, 0, cls, "int", testsupport::CellEntry::DoubleClick);
        EXPECT_EQ(storedClass(), "INT");
        EXPECT_EQ(grid->cellText(0, cls), "INT");
        return int(ui::mrOk);
    });
    MainForm->EditScoreCard1Click();
    EXPECT_EQ(cards({"Event", "Total", "GrandTotal", "ShootOff"}), QStringList{"P 38 38 3"});
    EXPECT_EQ(aggregates({"Production"}), QStringList{"38"});
}

// The keys of Edit Score, pressed as the director presses them. Letters typed into a count stay in its
// cell with the reason, nothing stored; Esc then drops that change and leaves the dialog open; Esc with no
// refused edit shown closes the dialog, as Esc closes any dialog.
TEST_F(ScoreCommands, EditScoreKeepsLettersTypedIntoACountAndEscDropsThemThenCloses)
{
    newMatch();
    Typed ada;
    ada.number = "1234";
    typeCard(ada);
    pick("1234");
    bool closedByEsc = false;
    script.expectModal("EditScore", [this, &closedByEsc](QDialog& d) {
        auto& e = static_cast<TEditScore&>(d);
        testsupport::bringUp(e);
        ui::DataGrid* grid = e.ExDBGrid1;
        db::Table* card = DataModule1->ScoreCards;
        const QString file = card->filePath();
        const int ram = grid->columnOf("Ram");
        const QString stored = testsupport::storedRows(file, "select Ram from records").value(0);
        const QString shown = grid->cellText(0, ram);

        script.expectMessage(ui::mtError, "'7x' is not a valid", ui::mrOk, testsupport::TextMatch::Prefix);
        testsupport::typeIntoCell(*grid, 0, ram, "7x");
        script.verify();
        QApplication::processEvents();
        EXPECT_EQ(grid->cellText(0, ram), "7x") << "the typed text stays in its cell";
        EXPECT_EQ(card->state(), db::DataSetState::Edit);
        EXPECT_EQ(testsupport::storedRows(file, "select Ram from records").value(0), stored);

        // Esc drops the refused change: the stored count is back in its cell, the dialog stays.
        testsupport::pressKey(*grid, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(grid->cellText(0, ram), shown);
        EXPECT_EQ(card->state(), db::DataSetState::Browse);
        EXPECT_TRUE(e.isVisible());

        // A refused class, dropped the same way.
        const int cls = grid->columnOf("Class");
        const QString classShown = grid->cellText(0, cls);
        script.expectMessage(ui::mtWarning, "Competitor's Classification is bad!");
        testsupport::typeIntoCell(*grid, 0, cls, "x");
        script.verify();
        testsupport::pressKey(*grid, Qt::Key_Escape);
        EXPECT_EQ(grid->cellText(0, cls), classShown);
        EXPECT_TRUE(e.isVisible());

        // Nothing refused is shown: Esc closes the dialog.
        testsupport::pressKey(*grid, Qt::Key_Escape);
        QApplication::processEvents();
        closedByEsc = !e.isVisible() && e.result() == QDialog::Rejected;
        return e.result() == QDialog::Rejected ? int(ui::mrCancel) : int(ui::mrOk);
    });
    const QStringList before = cards({"Ram", "Class", "Total"});
    MainForm->EditScoreCard1Click();
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(EditScore, nullptr);
    EXPECT_EQ(cards({"Ram", "Class", "Total"}), before);
}

// Every card of the competitor, not only the first, takes what is typed into its editable columns, in
// whatever order the rows are typed and however the cell is entered; each post recomputes the card.
TEST_F(ScoreCommands, EveryCardOfTheEditGridTakesWhatIsTyped)
{
    newMatch();
    Typed card;
    card.number = "1234";
    for (const char* event : {"P", "S", "R"}) {
        card.event = event;
        typeCard(card);
    }
    pick("1234");
    QString file;
    script.expectModal("EditScore", [&file](QDialog& d) {
        using testsupport::CellEntry;
        ui::DataGrid* grid = static_cast<TEditScore&>(d).ExDBGrid1;
        file = DataModule1->ScoreCards->filePath();
        EXPECT_EQ(grid->model()->rowCount(), 3);
        // "Event Ram Total Pistol Lady" of the card, as the file holds it.
        auto stored = [&file](const QString& event) {
            return testsupport::storedRows(file, "select Event || ' ' || Ram || ' ' || Total || ' ' || "
                                                 "ifnull(Pistol, '') || ' ' || ifnull(Lady, 0) from records where Event = '"
                                                     + event + "'")
                .value(0);
        };
        auto eventOf = [grid](int row) { return grid->cellText(row, grid->columnOf("Event")); };
        const struct {
            int row;
            const char* field;
            const char* text;
            CellEntry how;
        } steps[] = {{2, "Ram", "7", CellEntry::Return},        {0, "Ram", "5", CellEntry::Tab},
                     {1, "Ram", "3", CellEntry::DoubleClick},   {2, "Pistol", "Ruger", CellEntry::Return},
                     {0, "Pistol", "Colt", CellEntry::Tab},     {1, "Pistol", "Smith", CellEntry::DoubleClick}};
        QMap<QString, QString> ram, pistol;
        for (int row = 0; row < 3; ++row) {
            ram[eventOf(row)] = "0.0";
            pistol[eventOf(row)] = grid->cellText(row, grid->columnOf("Pistol"));
        }
        for (const auto& step : steps) {
            const QString event = eventOf(step.row);
            SCOPED_TRACE(QStringLiteral("%1 on row %2 (%3)").arg(step.field).arg(step.row).arg(event).toStdString());
            testsupport::typeIntoCell(*grid, step.row, grid->columnOf(step.field), step.text, step.how);
            if (step.how == CellEntry::Tab)
                testsupport::pressKey(*grid, Qt::Key_Escape);
            if (qstrcmp(step.field, "Ram") == 0)
                ram[event] = QString::number(QString(step.text).toDouble(), 'f', 1);
            else
                pistol[event] = step.text;
            for (const QString& e : ram.keys()) {
                const double total = 30 + ram[e].toDouble();
                EXPECT_EQ(stored(e), QStringLiteral("%1 %2 %3 %4 0").arg(e, ram[e]).arg(total, 0, 'f', 1).arg(pistol[e]))
                    << e.toStdString();
            }
            EXPECT_EQ(eventOf(grid->currentIndex().row()), event) << "the grid stays on the card typed";
        }

        // The yes/no columns: a check box, ticked with the space bar on any row.
        const int lady = grid->columnOf("Lady");
        EXPECT_EQ(grid->model()->data(grid->model()->index(0, lady), Qt::CheckStateRole), QVariant(Qt::Unchecked));
        for (int row : {2, 0}) {
            testsupport::clickCell(*grid, row, lady);
            testsupport::pressKey(*grid, Qt::Key_Space);
            EXPECT_TRUE(stored(eventOf(row)).endsWith(" 1")) << stored(eventOf(row)).toStdString();
            EXPECT_EQ(grid->model()->data(grid->model()->index(row, lady), Qt::CheckStateRole), QVariant(Qt::Checked));
        }
        EXPECT_TRUE(stored(eventOf(1)).endsWith(" 0"));
        return int(ui::mrOk);
    });
    MainForm->EditScoreCard1Click();
    EXPECT_EQ(testsupport::storedRows(file, "select sum(Lady) from records"), QStringList{"2"});
    // The aggregate stands on the typed totals.
    QMap<QString, QString> total;
    for (const QString& row : cards({"Event", "Total"}))
        total[row.section(' ', 0, 0)] = row.section(' ', 1);
    EXPECT_EQ(aggregates({"Production", "Standing"}), QStringList{total["P"] + " " + total["S"]});
}

// The grid is read at a glance: at the dialog's size five cards are in sight, no cell's text is cut (the
// yes/no columns show check boxes), and the memo shows all its lines.
TEST_F(ScoreCommands, TheEditGridAndItsMemoShowEverythingWhole)
{
    newMatch();
    Typed ada;
    ada.number = "1234";
    ada.reEntry = false;
    for (const char* event : {"P", "R", "S", "U", "US"}) {
        ada.event = event;
        typeCard(ada);
    }
    pick("1234");
    script.expectModal("EditScore", [](QDialog& d) {
        auto& e = static_cast<TEditScore&>(d);
        testsupport::bringUp(e);
        EXPECT_EQ(e.size(), QSize(612, 398));
        ui::DataGrid* grid = e.ExDBGrid1;
        EXPECT_EQ(grid->model()->rowCount(), 5);
        for (int row = 0; row < 5; ++row)
            EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, 0))))
                << "card " << row + 1 << " in sight; the grid is " << grid->height() << " high";
        EXPECT_GE(e.Memo1->height(), 3 * e.Memo1->fontMetrics().lineSpacing());
        QAbstractItemModel* model = grid->model();
        int boxes = 0;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(0, c);
            const QString text = grid->cellText(0, c);
            EXPECT_LE(grid->fontMetrics().horizontalAdvance(text) + 6, grid->columnWidth(c))
                << model->headerData(c, Qt::Horizontal).toString().toStdString() << ": " << text.toStdString();
            EXPECT_NE(text, "False");
            EXPECT_NE(text, "True");
            if (model->data(index, Qt::CheckStateRole).isValid()) {
                ++boxes;
                EXPECT_GE(grid->columnWidth(c), grid->style()->pixelMetric(QStyle::PM_IndicatorWidth));
            }
        }
        EXPECT_EQ(boxes, 7) << "CB RE UNC L Jr Sr DNF";
        EXPECT_EQ(e.Memo1->verticalScrollBar()->maximum(), 0) << "every line of the memo in sight";
        EXPECT_EQ(e.Memo1->horizontalScrollBar()->maximum(), 0);
        e.Button1->click();
        return e.result();
    });
    MainForm->EditScoreCard1Click();
}

TEST_F(ScoreCommands, DeleteAsksForEachCardBacksOutAndReopens)
{
    newMatch();
    Typed ada;
    ada.number = "1234";
    typeCard(ada);
    Typed standing = ada;
    standing.event = "S";
    typeCard(standing);

    // No for every card: nothing deleted, the table unfiltered, the match not reopened.
    pick("1234");
    int asked = 0;
    auto answer = [&asked](int result) {
        return [&asked, result](QDialog& d) {
            auto& c = static_cast<TOKBottomDlg&>(d);
            ++asked;
            EXPECT_TRUE(c.Label3->text().startsWith("Shooter: Smith: Ada (1234)"));
            EXPECT_TRUE(c.Label6->text().startsWith("Score: "));
            return result;
        };
    };
    script.expectModal("OKBottomDlg", answer(ui::mrCancel));
    script.expectModal("OKBottomDlg", answer(ui::mrCancel));
    MainForm->DeleteScoreCard1Click();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(DataModule1->ScoreCards->filtered());
    EXPECT_FALSE(MainForm->Floppy1->isEnabled());
    EXPECT_EQ(cards({"Event"}).size(), 2);

    // Yes for the first, Done for the rest.
    pick("1234");
    script.expectModal("OKBottomDlg", answer(ui::mrOk));
    script.expectModal("OKBottomDlg", answer(ui::mrAbort));
    MainForm->DeleteScoreCard1Click();
    EXPECT_EQ(cards({"Event"}), QStringList{"S"});
    EXPECT_EQ(aggregates({"Production", "Standing"}), QStringList{"0 30"});
    // Reopened in File > Open's menu state (File > New leaves Floppy off).
    EXPECT_TRUE(MainForm->Floppy1->isEnabled());
    EXPECT_TRUE(DataModule1->ScoreCards->active());
    EXPECT_FALSE(DataModule1->ScoreCards->filtered());
    EXPECT_TRUE(MainForm->Standings1->isChecked());

    // A number without cards: the pick dialog says so and offers no Continue.
    script.expectMessage("There are no ScoreCards for 999");
    script.expectModal("PickScoreCard", [](QDialog& d) {
        auto& p = static_cast<TPickScoreCard&>(d);
        p.Edit1->setText("999");
        p.Button3Click();
        EXPECT_FALSE(p.Button1->isEnabled());
        return int(ui::mrCancel);
    });
    MainForm->DeleteScoreCard1Click();
    EXPECT_EQ(cards({"Event"}), QStringList{"S"});
}

TEST_F(ScoreCommands, ResidencyInAStateMatch)
{
    newMatch(TMatFormat::State, "WA");
    Typed t;
    t.number = "5";
    t.homeState = "wa ";
    typeCard(t);
    t.number = "6";
    t.homeState = "OR";
    typeCard(t);
    EXPECT_EQ(cards({"TROVAnumber", "InState"}), (QStringList{"5 True", "6 False"}));
}

// --- Typed as the director types ---------------------------------------------------------------------

using testsupport::pressKey;
using testsupport::typeKeys;

void click(QWidget* widget)
{
    testsupport::clickWidget(widget);
}

// The rows of a match table file, read with a connection of its own: the fields joined by "|".
QStringList stored(const QString& file, const QStringList& fields)
{
    return testsupport::storedRows(DataModule1->Database2->resolve(file),
                                   QStringLiteral("select %1 from records order by rowid").arg(fields.join(" || '|' || ")));
}

// A card typed into the shown dialog with the mouse and the keys, the competitor by name: the number box
// left empty, TROVA unticked for a non-member, the names typed and tabbed through; Lady ticked when
// asked; then the Kind BB, the event, the counts and OK. Gives the number the dialog filled in.
QString typeCardByName(TScoreCard& f, bool member, const QString& last, const QString& first, const QString& event,
                       bool lady = false)
{
    testsupport::bringUp(f);
    EXPECT_EQ(QApplication::focusWidget(), f.TROVAnumber);
    // The short address boxes are wide enough for their values.
    for (const auto& [box, value] : {std::pair{f.State, "Ohio"}, std::pair{f.Zip, "98000-1234"}, std::pair{f.HState, "WA"}})
        EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(value) + 4) << box->objectName().toStdString();
    if (!member)
        click(f.TROVAmembr);
    EXPECT_EQ(f.TROVAmembr->isChecked(), member);
    click(f.LastName);
    EXPECT_EQ(QApplication::focusWidget(), f.LastName) << "the Last Name box takes the click";
    typeKeys(f, last);
    pressKey(f, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.FirstName) << "Tab goes on to First Name";
    typeKeys(f, first);
    pressKey(f, Qt::Key_Tab);
    const QString number = f.TROVAnumber->text();
    if (lady)
        click(f.LadyBox);
    click(f.MatchKind->findChild<QRadioButton*>("MatchKind0")); // BB
    click(f.RadioGroup1->findChild<QRadioButton*>(QStringLiteral("RadioGroup1%1").arg(f.RadioGroup1->items().indexOf(event))));
    click(f.Chicken);
    QTest::keyClick(f.Chicken, Qt::Key_A, Qt::ControlModifier);
    for (const char* count : {"9", "8", "7", "6"}) {
        typeKeys(f, count);
        pressKey(f, Qt::Key_Tab); // the next box, its text selected
    }
    EXPECT_EQ(f.Total->text(), "30");
    click(f.Button1);
    EXPECT_FALSE(f.isVisible());
    return number;
}

TEST_F(ScoreCommands, ACompetitorTypedInByNameGetsHisNumberAndTheNamesWhereTheyBelong)
{
    newMatch();
    Typed ada;
    ada.number = "1234";
    typeCard(ada); // a member in the registry
    const struct {
        bool member;
        const char* last;
        const char* first;
        const char* event;
        const char* number;
    } cases[] = {
        {false, "Lee", "Ann", "P", "N1"},     // a new non-member: the next N-number
        {false, "Moss", "Cy", "P", "N2"},
        {true, "Smith", "ada", "S", "1234"},  // a member found by name, whatever the case of the first name
        {false, "Lee", "Ann", "S", "N1"},     // the same names again: the number they were given
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        QString given;
        script.expectModal("ScoreCard", [&](QDialog& d) {
            given = typeCardByName(static_cast<TScoreCard&>(d), c.member, c.last, c.first, c.event);
            return d.result();
        });
        MainForm->NewScoreCard1Execute();
        script.verify();
        EXPECT_EQ(given, c.number);
    }
    EXPECT_EQ(stored("ScoreCard.DB", {"TROVAnumber", "Shooter", "Event", "TROVAmember", "cast(Total as integer)"}),
              (QStringList{"1234|Smith: Ada (1234)|P|1|30", "N1|Lee: Ann (N1)|P|0|30", "N2|Moss: Cy (N2)|P|0|30",
                           "1234|Smith: Ada (1234)|S|1|30", "N1|Lee: Ann (N1)|S|0|30"}));
    EXPECT_EQ(stored("NShooters.DB", {"TROVAnumber", "LastName", "FirstName"}),
              (QStringList{"N1|Lee|Ann", "N2|Moss|Cy"}));
    EXPECT_EQ(testsupport::storedRows(DataModule1->Database1->resolve("Shooters.db"),
                                      "select TROVAnumber || '|' || LastName || '|' || FirstName from records"),
              QStringList{"1234|Smith|Ada"});
}

// Field Pistol "P" is classified B and up and its awards walk INT to B: the dialog offers no class C there
// (a card of class C would be placed nowhere), while Big Bore "P" keeps it. A lone card of the lowest
// class offered takes its class's first place.
TEST_F(ScoreCommands, FieldPistolPOffersNoClassCAndALoneCardOfItsLowestClassIsPlaced)
{
    script.expectModal("MatFormat", [](QDialog& dialog) {
        auto& f = static_cast<TMatFormat&>(dialog);
        f.MatchTypeButtons[TMatFormat::Local]->click();
        for (QCheckBox* box : {f.BBMatch, f.FPMatch})
            if (!box->isChecked())
                box->click();
        f.HomeState->setText("OH");
        f.MatchDate->setText("2004-03-05");
        return int(ui::mrOk);
    });
    MainForm->FileNew1Execute();
    script.verify();

    std::map<QString, QStringList> offered; // Kind → the class buttons shown for its event "P"
    script.expectModal("ScoreCard", [&](QDialog& d) {
        auto& f = static_cast<TScoreCard&>(d);
        testsupport::bringUp(f);
        for (const QString kind : {"FP", "BB"}) {
            click(f.MatchKind->findChild<QRadioButton*>(QStringLiteral("MatchKind%1").arg(f.MatchKind->items().indexOf(kind))));
            click(f.RadioGroup1->findChild<QRadioButton*>(QStringLiteral("RadioGroup1%1").arg(f.RadioGroup1->items().indexOf("P"))));
            for (QRadioButton* b : f.RadioGroup2->findChildren<QRadioButton*>())
                if (b->isVisible())
                    offered[kind] << b->text();
        }
        click(f.Button2);
        return f.result();
    });
    MainForm->NewScoreCard1Execute();
    script.verify();
    EXPECT_EQ(offered["FP"], (QStringList{"INT", "AAA", "AA", "A", "B", "UNC"}));
    EXPECT_EQ(offered["BB"], (QStringList{"INT", "AAA", "AA", "A", "B", "C", "UNC"}));

    Typed lone;
    lone.number = "7";
    lone.kind = "FP";
    lone.event = "P";
    lone.cls = "B";
    lone.counts = {"2", "1", "1", "0"};
    typeCard(lone);
    MainForm->ClearAwardFlags();
    MainForm->PickFPWinners();
    EXPECT_EQ(cards({"Kind", "Event", "Class", "First", "Picked"}), QStringList{"FP P B True True"});

    // Edit Score refuses class C there as it refuses a class that is none, typed as the director types it:
    // the warning, the typed text kept in its cell, nothing stored; the card stays placed.
    pick("7");
    script.expectModal("EditScore", [this](QDialog& d) {
        auto& e = static_cast<TEditScore&>(d);
        testsupport::bringUp(e);
        ui::DataGrid* grid = e.ExDBGrid1;
        const int cls = grid->columnOf("Class");
        const QString file = DataModule1->ScoreCards->filePath();
        script.expectMessage(ui::mtWarning, "Competitor's Classification is bad!");
        testsupport::typeIntoCell(*grid, 0, cls, "c");
        script.verify();
        EXPECT_EQ(grid->cellText(0, cls), "c");
        EXPECT_EQ(testsupport::storedRows(file, "select Class from records"), QStringList{"B"});
        script.expectMessage(ui::mtWarning, "Competitor's Classification is bad!");
        e.BitBtn1->click();
        script.verify();
        testsupport::typeIntoCell(*grid, 0, cls, "b", testsupport::CellEntry::DoubleClick);
        EXPECT_EQ(testsupport::storedRows(file, "select Class from records"), QStringList{"B"});
        return int(ui::mrOk);
    });
    MainForm->EditScoreCard1Click();
    MainForm->ClearAwardFlags();
    MainForm->PickFPWinners();
    EXPECT_EQ(cards({"Kind", "Event", "Class", "First", "Picked"}), QStringList{"FP P B True True"});
}

// A last name longer than the registry's 40 characters, typed key by key: the box keeps 40, and the
// card's Shooter holds as much of the names as fits beside the competitor's number, which stays whole.
TEST_F(ScoreCommands, ALongLastNameTypedKeepsTheCardsNumber)
{
    newMatch();
    const QString typedLast = QStringLiteral("Müller-Łukasz-") + QString(50, 'n');
    ASSERT_EQ(typedLast.size(), 64);
    const QString typedFirst = QStringLiteral("Annabelle-Marie-Christine-Josephine"); // 35: the box keeps 30
    const QString kept = typedLast.left(40);
    const QString firsts[] = {QStringLiteral("Anna"), typedFirst};
    for (int i = 0; i < 2; ++i) {
        script.expectModal("ScoreCard", [&](QDialog& d) {
            auto& f = static_cast<TScoreCard&>(d);
            EXPECT_EQ(typeCardByName(f, false, typedLast, firsts[i], "P"), QStringLiteral("N%1").arg(i + 1));
            return d.result();
        });
        MainForm->NewScoreCard1Execute();
        script.verify();
    }
    // 40 + ": " + 3 + " (N1)": the first name cut to fit.
    EXPECT_EQ(stored("ScoreCard.DB", {"TROVAnumber", "Shooter"}),
              (QStringList{"N1|" + kept + ": Ann (N1)", "N2|" + kept + ": Ann (N2)"}));
    EXPECT_EQ(stored("NShooters.DB", {"TROVAnumber", "LastName", "FirstName"}),
              (QStringList{"N1|" + kept + "|Anna", "N2|" + kept + "|" + typedFirst.left(30)}));
}

// With high-score awards on, the High Scores window of the standings view shows what the cards hold after
// each command of this workstation that changes them: New ScoreCard, Edit ScoreCard, the shoot-off's
// Update; after the news it shows the rows Show > Leaders leaves.
TEST_F(ScoreCommands, TheHighScoresWindowShowsWhatTheCardsHold)
{
    newMatch(TMatFormat::Local, "OH", false, true);
    ASSERT_TRUE(MainForm->HighScoreAwards);
    // The lady rows as the window shows them: "name total SO".
    auto ladies = [this]() -> QStringList {
        THighScores* high = nullptr;
        for (QMdiSubWindow* child : MainForm->ClientArea->subWindowList())
            if (auto* h = qobject_cast<THighScores*>(child->widget()))
                high = h;
        if (!high)
            return {"<no High Scores window>"};
        ui::DataGrid* grid = high->ExDBGrid1;
        QStringList rows;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            rows << QStringList{grid->cellText(row, grid->columnOf("Shooter")), grid->cellText(row, grid->columnOf("Total")),
                                grid->cellText(row, grid->columnOf("ShootOff"))}
                        .join(' ');
        return rows;
    };
    for (const auto& [last, first] : {std::pair{"Lee", "Ann"}, {"Moss", "Bea"}, {"Nash", "Cat"}}) {
        script.expectModal("ScoreCard", [&](QDialog& d) {
            typeCardByName(static_cast<TScoreCard&>(d), false, last, first, "P", true);
            return d.result();
        });
        MainForm->NewScoreCard1Execute();
        script.verify();
    }
    EXPECT_EQ(ladies(), (QStringList{"Lee: Ann (N1) 30 0", "Moss: Bea (N2) 30 0", "Nash: Cat (N3) 30 0"}));

    // Cat's rams made 3 in the edit grid: 27.
    pick("N3");
    script.expectModal("EditScore", [](QDialog& d) {
        auto& e = static_cast<TEditScore&>(d);
        testsupport::bringUp(e);
        testsupport::typeIntoCell(*e.ExDBGrid1, 0, e.ExDBGrid1->columnOf("Ram"), "3", testsupport::CellEntry::DoubleClick);
        click(e.Button1);
        return e.result();
    });
    MainForm->EditScoreCard1Click();
    script.verify();
    EXPECT_EQ(ladies(), (QStringList{"Lee: Ann (N1) 30 0", "Moss: Bea (N2) 30 0", "Nash: Cat (N3) 27 0"}));

    // Ann and Bea shoot off for first place; Bea wins 5 to 2.
    script.expectMessage(ui::mtInformation, "Shoot off table has been built.");
    MainForm->BuildSOffTableALL1Click();
    script.verify();
    script.expectModal("SOffScoreForm", [](QDialog& d) {
        auto& f = static_cast<TSOffScoreForm&>(d);
        testsupport::bringUp(f);
        ui::DataGrid* grid = f.ExDBGrid1;
        for (const auto& [name, stage] : {std::pair{"Lee: Ann (N1)", "2"}, {"Moss: Bea (N2)", "5"}}) {
            int row = 0;
            while (row < grid->model()->rowCount() && grid->cellText(row, grid->columnOf("Shooter")) != name)
                ++row;
            EXPECT_LT(row, grid->model()->rowCount()) << name;
            testsupport::typeIntoCell(*grid, row, grid->columnOf("R1"), stage);
        }
        f.BitBtn2->click();
        f.BitBtn1->click();
        return f.result();
    });
    MainForm->EnterShootoff1Click();
    script.verify();
    EXPECT_EQ(ladies(), (QStringList{"Moss: Bea (N2) 30 5", "Lee: Ann (N1) 30 2", "Nash: Cat (N3) 27 0"}));

    // The news leaves the window of Show > Leaders with its rows.
    QFile address(program.path("HQ2.txt"));
    ASSERT_TRUE(address.open(QIODevice::WriteOnly));
    address.write("Association News\nBox 1\nTown, ST 00000\n");
    address.close();
    script.expectModal("CommentsDlg", [](QDialog&) { return int(ui::mrCancel); });
    {
        report::PreviewRecorder recorder;
        MainForm->TROVANews1Click(MainForm->TROVANews1);
        EXPECT_EQ(recorder.previews.size(), 1u);
    }
    script.verify();
    const QStringList afterNews = ladies();
    MainForm->Leaders1Click(MainForm->Leaders1);
    EXPECT_EQ(afterNews, ladies());
    EXPECT_EQ(afterNews, (QStringList{"Moss: Bea (N2) 30 5", "Lee: Ann (N1) 30 2"})) << "the High Ladies of the tie";
}

// Not a test: leaves a match whose competitor 1234 has five cards in the data folder named by
// VENDRO_EDITSCORE_MATCH, for a look at Edit Score in the real program.
TEST_F(ScoreCommands, DISABLED_LeavesFiveCardsForTheRealProgram)
{
    const QString target = qEnvironmentVariable("VENDRO_EDITSCORE_MATCH");
    if (target.isEmpty())
        GTEST_SKIP() << "VENDRO_EDITSCORE_MATCH names no folder";
    newMatch();
    Typed ada;
    ada.number = "1234";
    for (const char* event : {"P", "R", "S", "U", "US"}) {
        ada.event = event;
        typeCard(ada);
    }
    MainForm->FileCloseItemClick();
    ASSERT_TRUE(QDir().mkpath(target));
    QProcess copy;
    copy.start("cp", {"-a", program.matchesFolder() + "/.", target});
    ASSERT_TRUE(copy.waitForFinished());
    EXPECT_EQ(copy.exitCode(), 0);
}

// The pick dialog and each question answered with the mouse and the keys.
TEST_F(ScoreCommands, DeleteOffersEachOfThreeCardsOnce)
{
    newMatch();
    Typed ada;
    ada.number = "1234";
    for (const char* event : {"P", "S", "U"}) {
        ada.event = event;
        typeCard(ada);
    }
    script.expectModal("PickScoreCard", [](QDialog& d) {
        auto& p = static_cast<TPickScoreCard&>(d);
        testsupport::bringUp(p);
        click(p.Edit1);
        typeKeys(p, "1234");
        click(p.Button3);
        click(p.Button1);
        return p.result();
    });
    QStringList asked;
    // Enter on the first card (the default button, "Yes"), "No" on the second, "Yes" on the last: three
    // questions, and the walk ends.
    for (int i = 0; i < 3; ++i)
        script.expectModal("OKBottomDlg", [&asked, i](QDialog& d) {
            auto& c = static_cast<TOKBottomDlg&>(d);
            asked << c.Label4->text();
            testsupport::bringUp(c);
            if (i == 0) {
                EXPECT_TRUE(c.OKBtn->isDefault());
                pressKey(c, Qt::Key_Return);
            } else {
                click(i == 1 ? c.CancelBtn : c.OKBtn);
            }
            EXPECT_FALSE(c.isVisible());
            return c.result();
        });
    MainForm->DeleteScoreCard1Click();
    script.verify();
    EXPECT_EQ(asked, (QStringList{"Event: BB, P", "Event: BB, S", "Event: BB, U"}));
    EXPECT_EQ(stored("ScoreCard.DB", {"Event"}), QStringList{"S"});
}

} // namespace

namespace {

// The score-card dialog as the director sees it with a card typed, saved as "score-card.png" into the folder
// named by VENDRO_SCREENSHOTS, or into a temporary folder of the test's own when it is unset.
TEST_F(ScoreCommands, ScoreCardDialogPicture)
{
    newMatch();
    script.expectModal("ScoreCard", [](QDialog& d) {
        auto& f = static_cast<TScoreCard&>(d);
        f.TROVAnumber->setText("1234");
        f.TROVAnumberExit();
        f.LastName->setText("Smith");
        f.FirstName->setText("Ada");
        f.Street->setText("12 Range Road");
        f.City->setText("Dayton");
        f.State->setText("OH");
        f.StateExit();
        f.MatchKindEnter();
        f.RadioGroup1->setItemIndex(2);
        f.Handgun->setText("Ruger Super Blackhawk");
        for (QLineEdit* bank : {f.Chicken, f.Pig, f.Turkey, f.Ram}) {
            bank->setText("8");
            emit bank->textEdited(bank->text());
        }
        d.show();
        QApplication::processEvents();
        QTemporaryDir scratch;
        const QString named = qEnvironmentVariable("VENDRO_SCREENSHOTS");
        const QString folder = named.isEmpty() ? scratch.path() : named;
        EXPECT_TRUE(named.isEmpty() ? scratch.isValid() : QDir().mkpath(folder));
        EXPECT_TRUE(d.grab().save(QDir(folder).filePath(QStringLiteral("score-card.png"))));
        EXPECT_EQ(f.Total->text(), "32");
        d.hide();
        return int(ui::mrCancel);
    });
    MainForm->NewScoreCard1Execute();
    EXPECT_TRUE(DataModule1->ScoreCards->isEmpty());
    EXPECT_FALSE(DataModule1->Shooters->findKey({"1234"}));
}

} // namespace
