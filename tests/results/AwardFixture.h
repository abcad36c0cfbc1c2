#pragma once
// Small matches for the award and tie tests: a template match folder with the data module connected,
// score cards and shoot-off rows given as short specs, and the award fields read back by card.
#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "results/Awards.h"
#include "support/DialogScript.h"
#include "support/MatchFolderFixture.h"

#include <QFile>
#include <gtest/gtest.h>

namespace awardtest {

// A card: its Shooter (also its TROVAnumber), Kind, event, class, total, and marks separated by spaces:
// "re" re-entry, "out" out of state (in state otherwise), "uc" "u1" "u2" "u3" the manual flags,
// "so=N" ShootOff hits, "rank=N" SORank, "ram=N" rams, "m" a TROVA member, "nra" an NRA member,
// "id=X" its TROVAnumber, "sr" "jr" "lady" the competitor's group, "fr" forced into the news, "cb" cast bullets, and "P" "C" "1" "2" "3" "T" "#N" award fields already stored. ClassNumber
// follows the class.
struct CardSpec {
    const char* name;
    const char* kind;
    const char* event;
    const char* cls;
    int total;
    const char* marks = "";
};

// A row of "ShootOff.db": competitor, Kind, event, total, rank, residency and the stages R1, R2, ...
struct ShootOffSpec {
    const char* trova;
    const char* kind;
    const char* event;
    int total;
    int rank;
    bool inState;
    std::vector<int> rounds;
};

// What a card holds after picking: "C" champion, "1" "2" "3" the places, "P" picked, "#N" its report
// rank; "" nothing.
struct Expect {
    const char* name;
    const char* awards;
};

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

// A row of "AggScores.db": competitor (also its TROVAnumber), Kind, residency, then field = value pairs.
struct AggRow {
    const char* shooter;
    const char* kind;
    bool inState;
    std::vector<std::pair<const char*, QVariant>> values;
};

class AwardFixture : public ::testing::Test {
protected:
    std::unique_ptr<testsupport::ConnectedModule> match;
    TDataModule1* dm = nullptr;
    testsupport::DialogScript script;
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
            for (const ShootOffSpec& row : shootOffs) {
                dm->SOffTable->append();
                dm->SOffTable->fieldByName("TROVAnumber")->setAsString(row.trova);
                dm->SOffTable->fieldByName("Kind")->setAsString(row.kind);
                dm->SOffTable->fieldByName("Event")->setAsString(row.event);
                dm->SOffTable->fieldByName("Total")->setAsFloat(row.total);
                dm->SOffTable->fieldByName("Rank")->setAsFloat(row.rank);
                dm->SOffTable->fieldByName("InState")->setAsBoolean(row.inState);
                for (size_t r = 0; r < row.rounds.size(); ++r)
                    dm->SOffTable->fieldByName(QStringLiteral("R%1").arg(r + 1))->setAsFloat(row.rounds[r]);
                dm->SOffTable->post();
            }
            dm->SOffTable->close();
        }
    }

    void addCard(const CardSpec& c)
    {
        db::Table& t = *dm->ScoreCards;
        t.append();
        auto set = [&](const char* field, const QVariant& value) { t.fieldByName(field)->setValue(value); };
        set("TROVAnumber", c.name);
        set("Shooter", c.name);
        set("Kind", c.kind);
        set("Event", c.event);
        set("Class", c.cls);
        set("ClassNumber", dm->ClassToNumber(c.cls));
        set("Total", c.total);
        set("InState", true);
        for (const QString& mark : QString::fromLatin1(c.marks).split(' ', Qt::SkipEmptyParts)) {
            const QString value = mark.section('=', 1);
            static const QHash<QString, const char*> flags{
                {"re", "ReEntry"}, {"uc", "UChamp"}, {"u1", "UFirst"}, {"u2", "USecond"}, {"u3", "UThird"},
                {"P", "Picked"},   {"C", "Champion"}, {"1", "First"}, {"2", "Second"},   {"3", "Third"},
                {"T", "Tied"},     {"m", "TROVAmember"}, {"nra", "NRAmember"},
                {"sr", "Senior"},  {"jr", "Junior"},   {"lady", "Lady"}, {"fr", "ForceReport"},
                {"cb", "CastBullets"}};
            if (mark == "out")
                set("InState", false);
            else if (flags.contains(mark))
                set(flags.value(mark), true);
            else if (mark.startsWith("so="))
                set("ShootOff", value.toDouble());
            else if (mark.startsWith("rank="))
                set("SORank", value.toInt());
            else if (mark.startsWith("id="))
                set("TROVAnumber", value);
            else if (mark.startsWith("ram="))
                set("Ram", value.toDouble());
            else if (mark.startsWith('#'))
                set("MatReportRank", mark.mid(1).toInt());
            else
                ADD_FAILURE() << "unknown mark " << mark.toStdString();
        }
        t.post();
    }

    void addAggregates(const std::vector<AggRow>& rows)
    {
        db::Table agg(dm->Database2, "AggScores.db");
        agg.open();
        for (const AggRow& r : rows) {
            agg.append();
            agg.fieldByName("TROVAnumber")->setAsString(r.shooter);
            agg.fieldByName("Shooter")->setAsString(r.shooter);
            agg.fieldByName("Kind")->setAsString(r.kind);
            agg.fieldByName("InState")->setAsBoolean(r.inState);
            for (const auto& [field, value] : r.values)
                agg.fieldByName(field)->setValue(value);
            agg.post();
        }
        agg.close();
    }

    // Sets a field of the card whose Shooter is name.
    void setField(const QString& name, const char* field, const QVariant& value)
    {
        db::Table& t = *dm->ScoreCards;
        for (t.first(); !t.eof(); t.next())
            if (t.fieldByName("Shooter")->asString() == name) {
                t.edit();
                t.fieldByName(field)->setValue(value);
                t.post();
                return;
            }
        ADD_FAILURE() << "no card " << name.toStdString();
    }

    // The award fields of every card, by its name.
    QHash<QString, QString> awardsByName()
    {
        QHash<QString, QString> out;
        db::Query q(dm->Database2);
        q.setSql("select * from scorecard");
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QString a;
            auto flag = [&](const char* field, const char* letter) {
                if (q.fieldByName(field)->asBoolean())
                    a += letter;
            };
            flag("Champion", "C");
            flag("First", "1");
            flag("Second", "2");
            flag("Third", "3");
            flag("Picked", "P");
            flag("Tied", "T");
            if (const int rank = q.fieldByName("MatReportRank")->asInteger())
                a += QStringLiteral("#%1").arg(rank);
            out.insert(q.fieldByName("Shooter")->asString(), a);
        }
        return out;
    }

    QString fieldOf(const QString& name, const char* field)
    {
        db::Query q(dm->Database2);
        q.setSql(QStringLiteral("select * from scorecard where Shooter = '%1'").arg(name));
        q.open();
        return q.fieldByName(field)->asString();
    }

    void expectAwards(const std::vector<Expect>& expected)
    {
        const QHash<QString, QString> got = awardsByName();
        for (const Expect& e : expected)
            EXPECT_EQ(got.value(e.name).toStdString(), e.awards) << "card " << e.name;
    }

    OpenMatch matchOf(MatchLevel level)
    {
        OpenMatch m;
        applyStartSettings(m);
        m.setLevel(level);
        m.HasBB = m.HasSB = m.HasFP = m.HasAP = m.HasNSCards = true;
        m.NSNames = {"Vintage Rifle", "Lever Action Pistols of the Old West", "Third", "Fourth"};
        return m;
    }
    void pick(MatchLevel level) { awards::PickLeaders(*dm, matchOf(level)); }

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
