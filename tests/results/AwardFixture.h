#pragma once
// Small matches for the award and tie tests: a template match folder with the data module connected,
// score cards and shoot-off rows given as short specs, and the award fields read back by card.
#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "results/AwardCards.h"
#include "results/work/Awards.h"
#include "support/data/MatchFolderFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace awardtest {

struct Settings {
    MatchLevel level = MatchLevel::Local;
    bool shootOffTable = false;
    int secondMin = 1, thirdMin = 1, places = 3;
};

// A small match and what its cards hold once the leaders are picked.
struct Case {
    const char* title;
    Settings settings;
    std::vector<CardSpec> cards;
    std::vector<Expect> expected;
    std::vector<ShootOffSpec> shootOffs = {};
};

class AwardFixture : public ::testing::Test, protected AwardCards {
protected:
    std::unique_ptr<testsupport::ConnectedModule> match;
    Settings settings; // of the last start

    // Gives m the rounds of the fixture's matches (40: a converted score is the total) and the award
    // numbers of start's settings: the module's open match, each matchOf, and a main window the test
    // makes, which then hands them to the work.
    void applyStartSettings(MatchSettings& m) const
    {
        m.Rounds = 40;
        m.SecondPlaceMin = settings.secondMin;
        m.ThirdPlaceMin = settings.thirdMin;
        m.AwardPlaces = settings.places;
    }

    void start(const Settings& s, const std::vector<CardSpec>& cards, const std::vector<ShootOffSpec>& shootOffs = {})
    {
        match = std::make_unique<testsupport::ConnectedModule>();
        dm = match->module.get();
        settings = s;
        applyStartSettings(match->openMatch);
        if (!s.shootOffTable) {
            ASSERT_TRUE(QFile::remove(dm->SOffTable->filePath()));
        }
        dm->ScoreCards->open();
        for (const CardSpec& c : cards)
            addCard(c);
        if (s.shootOffTable) {
            dm->SOffTable->open();
            for (const ShootOffSpec& row : shootOffs)
                addShootOffRow(*dm->SOffTable, row);
            dm->SOffTable->close();
        }
    }

    // The award cards' match at level with the award numbers of the last start, as the work reads them.
    OpenMatch matchOf(MatchLevel level) const
    {
        OpenMatch m = AwardCards::matchOf(level);
        applyStartSettings(m);
        return m;
    }

    QStringList pick(MatchLevel level) { return awards::PickLeaders(*dm, matchOf(level)); }

    void checkCases(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title);
            start(c.settings, c.cards, c.shootOffs);
            pick(c.settings.level);
            expectAwards(c.expected);
        }
    }
};

} // namespace awardtest
