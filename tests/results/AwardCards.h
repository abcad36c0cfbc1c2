#pragma once
// The cards of a small match in a data module, given as short specs, and their award fields read back by
// card: what the award, tie and shoot-off tests share, over a module of their own or the main window's.
#include "data/MatchData.h"
#include "data/MatchSettings.h"
#include "data/ScoringRules.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QHash>
#include <QVariant>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

// A row of "AggScores.db": competitor (also its TROVAnumber), Kind, residency, then field = value pairs.
struct AggRow {
    const char* shooter;
    const char* kind;
    bool inState;
    std::vector<std::pair<const char*, QVariant>> values;
};

// The cards of the match whose data module is dm: the award fixture's own module or the main window's.
class AwardCards {
protected:
    TDataModule1* dm = nullptr;

    void addCard(const CardSpec& c) { addCard(*dm->ScoreCards, c); }
    // Appends the card to t, a score-card table open for writing.
    static void addCard(db::Table& t, const CardSpec& c)
    {
        t.append();
        auto set = [&](const char* field, const QVariant& value) { t.fieldByName(field)->setValue(value); };
        set("TROVAnumber", c.name);
        set("Shooter", c.name);
        set("Kind", c.kind);
        set("Event", c.event);
        set("Class", c.cls);
        set("ClassNumber", scoring::classToNumber(c.cls));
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

    // Appends the row to t, a shoot-off table open for writing.
    static void addShootOffRow(db::Table& t, const ShootOffSpec& row)
    {
        t.append();
        t.fieldByName("TROVAnumber")->setAsString(row.trova);
        t.fieldByName("Kind")->setAsString(row.kind);
        t.fieldByName("Event")->setAsString(row.event);
        t.fieldByName("Total")->setAsFloat(row.total);
        t.fieldByName("Rank")->setAsFloat(row.rank);
        t.fieldByName("InState")->setAsBoolean(row.inState);
        for (size_t r = 0; r < row.rounds.size(); ++r)
            t.fieldByName(QStringLiteral("R%1").arg(r + 1))->setAsFloat(row.rounds[r]);
        t.post();
    }

    static OpenMatch matchOf(MatchLevel level)
    {
        OpenMatch m;
        m.setLevel(level);
        m.HasBB = m.HasSB = m.HasFP = m.HasAP = m.HasNSCards = true;
        m.NSNames = {"Vintage Rifle", "Lever Action Pistols of the Old West", "Third", "Fourth"};
        return m;
    }
};

} // namespace awardtest
