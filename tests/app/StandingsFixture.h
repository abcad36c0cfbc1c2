/*
 * Builds a match on disk, opens it in the main window and reads back what the standings show. A
 * test takes settings from local or state, passes them with its cards to makeMatch, which leaves
 * the new folder's path for openMatch, and then looks at the result through window, captions,
 * column and names. Cards and rows are written through database sessions of their own, so a test
 * can also add them while the match is open; a window shows such cards once its list is opened
 * anew.
 */
#pragma once
// A program folder with one match of chosen settings and cards, opened with File > Open through the
// dialog seams; helpers that read the standings windows.

#include "app/Main.h"
#include "app/MatchWindow.h"
#include "app/work/MatchFiles.h"
#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MdiChild.h"
#include "support/TemporaryRegistry.h"
#include "support/app/MainWindowFixture.h"
#include "support/data/ProgramFolderFixture.h"
#include "support/ui/DialogScript.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <memory>

namespace standingstest {

struct Card {
    QString kind;
    QString event;
    QString cls;
    QString shooter;
    double total = 0;
    bool inState = true;
    QList<QPair<QString, QVariant>> more = {}; // further fields: ShootOff, SORank, Lady, ReEntry ...
};

// Sort position stored with a card: INT gives 0, AAA 1, A 3 and C 5. An empty or unlisted class,
// as on the NS cards, gives 6 and so sorts after the named ones.
inline int classNumber(const QString& cls)
{
    const QStringList classes = {"INT", "AAA", "AA", "A", "B", "C"};
    const int at = int(classes.indexOf(cls));
    return at < 0 ? 6 : at;
}

// Writes cards into the score-card file of folder, as another program would.
inline void writeCards(const QString& folder, const QList<Card>& cards)
{
    db::Session session("CardWriter");
    db::Database database(&session, "CardWriterDb");
    database.setParams({"Path=" + folder});
    db::Table table(&database, "ScoreCard.db");
    table.open();
    // Numbers go on from the rows already there: an empty table starts at 100, one with four cards
    // at 104, so a later call repeats no number as long as no card was deleted.
    int number = 100 + table.recordCount();
    for (const Card& c : cards) {
        table.append();
        table.fieldByName("TROVAnumber")->setAsString(QString::number(number++));
        table.fieldByName("Kind")->setAsString(c.kind);
        table.fieldByName("Event")->setAsString(c.event);
        table.fieldByName("Class")->setAsString(c.cls);
        table.fieldByName("ClassNumber")->setAsFloat(classNumber(c.cls));
        table.fieldByName("Shooter")->setAsString(c.shooter);
        table.fieldByName("Pistol")->setAsString("Ruger");
        table.fieldByName("Total")->setAsFloat(c.total);
        table.fieldByName("InState")->setAsBoolean(c.inState);
        // Written last, so an entry here can also replace a field set above, such as Pistol.
        for (const auto& [field, value] : c.more)
            table.fieldByName(field)->setValue(value);
        table.post();
    }
}

// Appends rows (field, value) to a table file of folder, as another copy of the program would.
inline void writeRows(const QString& folder, const QString& file, const QList<QList<QPair<QString, QVariant>>>& rows)
{
    // Unlike writeCards, this fills in nothing by itself: the caller has to name each field a row
    // needs.
    db::Session session("RowWriter");
    db::Database database(&session, "RowWriterDb");
    database.setParams({"Path=" + folder});
    db::Table table(&database, file);
    table.open();
    for (const auto& row : rows) {
        table.append();
        for (const auto& [field, value] : row)
            table.fieldByName(field)->setValue(value);
        table.post();
    }
}

class StandingsFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        form->resize(1000, 700);
    }

    static MatchSettings local(bool bb = true)
    {
        MatchSettings s;
        s.HasBB = bb;
        s.Combine = true;
        s.HomeState = "OH";
        s.CurrentMatchDate = QDate(2024, 6, 1);
        return s;
    }
    static MatchSettings state(bool bb = true)
    {
        MatchSettings s = local(bb);
        // local leaves LocalMatch on, so it has to be cleared for State to be the only level set.
        s.LocalMatch = false;
        s.StateMatch = true;
        return s;
    }

    // Makes the match folder from the template with its settings, the club's NS names and the cards.
    void makeMatch(const MatchSettings& s, const QList<Card>& cards = {},
                   const QStringList& nsNames = {"Vintage Rifle", "", "", ""})
    {
        // Each match of a test in a folder of its own.
        ASSERT_TRUE(form->CreateMatchDirectory(s.CurrentMatchDate.addDays(matchesMade++)));
        folder = form->MatchFolder;
        ui::IniFile ini(QDir(folder).filePath("match.ini"));
        writeNewMatchSettings(s, [&ini](const QString& section, const QString& key, const QString& value) {
            ini.WriteString(section, key, value);
        });
        // All four names are written every time. value(i) gives an empty string past the end of a
        // short list, so no name of the test's previous match stays behind.
        ui::IniFile club(QDir(program.matchesFolder()).filePath("Vendro.ini"));
        for (int i = 0; i < 4; ++i)
            club.WriteString("NS Names", QStringLiteral("NS%1").arg(i + 1), nsNames.value(i));
        writeCards(folder, cards);
    }

    void openMatch()
    {
        MainWindowFixture::openMatch(folder);
        ASSERT_TRUE(form->MatchIsOpen());
    }

    QList<QMdiSubWindow*> children() const
    {
        // Creation order does not change when another window is activated, so captions can be
        // compared as a fixed list.
        return form->ClientArea->subWindowList(QMdiArea::CreationOrder);
    }
    QStringList captions() const
    {
        QStringList titles;
        for (QMdiSubWindow* child : children())
            titles << child->windowTitle();
        return titles;
    }
    template <class Form>
    Form* window() const
    {
        for (QMdiSubWindow* child : children())
            if (auto* found = qobject_cast<Form*>(child->widget()))
                return found;
        return nullptr;
    }

    // One column of a grid, top to bottom.
    static QStringList column(ui::DataGrid* grid, const char* field = "Shooter")
    {
        QStringList texts;
        // A missing grid gives a text no list expects, so the comparison fails and says why
        // instead of crashing.
        if (!grid)
            return {"<no grid>"};
        const int c = grid->columnOf(QString::fromLatin1(field));
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            texts << grid->cellText(row, c);
        return texts;
    }
    static QStringList names(db::DataSet* list)
    {
        QStringList texts;
        // Moves the list's own cursor and leaves it past the last record.
        for (list->first(); !list->eof(); list->next())
            texts << list->fieldByName("Shooter")->asString();
        return texts;
    }

    QString folder;
    // Days added to the match date: the matches of one test fall on June 1, 2, 3 and so on, each
    // giving CreateMatchDirectory a new date.
    int matchesMade = 0;
};

} // namespace standingstest
