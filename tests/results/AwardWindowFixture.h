#pragma once
// A main window on a small award-test match, opened as the director opens one: the match folder made with
// the case's settings, its cards and shoot-off rows written as another workstation writes them, and the
// match opened through File > Open. The window's settings, the data module's award numbers, whether the
// match has NS cards and the names of the NS events then come from the match, not from the test.
#include "app/StandingsFixture.h"
#include "results/AwardCards.h"
#include "results/AwardFixture.h"

#include <QDir>
#include <QFile>

namespace awardtest {

class AwardWindow : public standingstest::StandingsFixture, protected AwardCards {
protected:
    // The settings of a case's match: its level and place numbers at 40 rounds; the disciplines are the
    // test's to add.
    static MatchSettings settingsOf(const Settings& s)
    {
        MatchSettings m = local(false);
        m.setLevel(s.level);
        m.SecondPlaceMin = s.secondMin;
        m.ThirdPlaceMin = s.thirdMin;
        m.AwardPlaces = s.places;
        return m;
    }

    // Closes the match open before, makes the next one of settings with the cards (and, with shootOffTable,
    // "ShootOff.db" holding the shoot-off rows) and opens it. nsNames are the club's names of the NS events.
    void openMatchOf(const MatchSettings& s, bool shootOffTable, const std::vector<CardSpec>& cards,
                     const std::vector<ShootOffSpec>& shootOffs = {},
                     const QStringList& nsNames = {"Vintage Rifle", "Lever Action Pistols of the Old West", "Third",
                                                   "Fourth"})
    {
        dm = module.get();
        if (form->MatchIsOpen())
            form->FileCloseItemClick();
        makeMatch(s, {}, nsNames);
        // A new match has no shoot-off table until one is built: it is the template's, as a build makes it.
        if (shootOffTable)
            for (const char* file : {"ShootOff.db", "ShootOff.val"}) {
                ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath(file), QDir(folder).filePath(file)));
            }
        {
            db::Session session("AwardCardWriter");
            db::Database database(&session, "AwardCardWriterDb");
            database.setParams({"Path=" + folder});
            db::Table scoreCards(&database, "ScoreCard.db");
            scoreCards.open();
            for (const CardSpec& c : cards)
                addCard(scoreCards, c);
            if (shootOffTable) {
                db::Table rows(&database, "ShootOff.db");
                rows.open();
                for (const ShootOffSpec& row : shootOffs)
                    addShootOffRow(rows, row);
            }
        }
        StandingsFixture::openMatch();
    }
    void openMatchOf(const Settings& s, const std::vector<CardSpec>& cards,
                     const std::vector<ShootOffSpec>& shootOffs = {})
    {
        openMatchOf(settingsOf(s), s.shootOffTable, cards, shootOffs);
    }
};

} // namespace awardtest
