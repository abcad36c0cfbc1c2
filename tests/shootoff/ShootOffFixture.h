#pragma once
// Small shoot-off tables for the analysis and the write-back: each row also makes its competitor's
// card, further cards come as award-test specs, the category cells are refreshed from the cards, and
// rows and cards are read back as short texts.
#include "platform/db/Table.h"
#include "results/AwardFixture.h"
#include "shootoff/work/CategoryScores.h"

#include <map>
#include <string>

namespace shootofftest {

using awardtest::CardSpec;

// A shoot-off row and the card it came from: name (Shooter and TROVAnumber), Kind, event, class, total,
// the stages typed, and marks: "out" out of state, "ram=N" "turkey=N" counts, "id=X" its TROVAnumber,
// "rank=N" a Rank typed, "champ" Champion set, "nocard" no card made, "re" the card is a re-entry,
// "so=N" the card's ShootOff, "card=X" other marks for the card only.
struct RowSpec {
    const char* name;
    const char* kind;
    const char* event;
    const char* cls;
    double total;
    std::vector<double> stages = {};
    const char* marks = "";
};

class ShootOffFixture : public awardtest::AwardFixture {
protected:
    shootoff::EventCells high{};
    shootoff::ClassCells top{}, cut{};

    // A match of level with the cards of rows (in row order) and then extra, the rows stored in the
    // order given, and the cells refreshed.
    void startTable(MatchLevel level, const std::vector<RowSpec>& rows, const std::vector<CardSpec>& extra = {},
                    int places = 3)
    {
        start({level, true, 1, 1, places}, {});
        for (const RowSpec& r : rows)
            if (!hasMark(r, "nocard"))
                addCard(cardOf(r));
        for (const CardSpec& c : extra)
            addCard(c);
        writeRows(rows);
        shootoff::RefreshCategoryScores(*dm, matchOf(level), {high, top, cut});
    }

    // Per stored row: its name, its Rank and " C" on a champion (Include must be true on every row).
    std::vector<std::string> rowResults()
    {
        db::Table t(dm->Database2, "ShootOff.db");
        t.open();
        std::vector<std::string> out;
        for (t.first(); !t.eof(); t.next()) {
            QString row = QStringLiteral("%1 %2").arg(t.fieldByName("Shooter")->asString(), t.fieldByName("Rank")->asString());
            if (t.fieldByName("Champion")->asBoolean())
                row += " C";
            if (!t.fieldByName("Include")->asBoolean())
                row += " not included";
            out.push_back(row.toStdString());
        }
        return out;
    }

    // Per card, by its TROVAnumber: SORank, ShootOff and the manual flags ("c" UChamp, "1" UFirst,
    // "2" USecond, "3" UThird), e.g. "2 8 2"; " #N" for a MatReportRank left.
    std::map<std::string, std::string> cardResults()
    {
        db::Query q(dm->Database2);
        q.setSql("select * from scorecard");
        q.open();
        std::map<std::string, std::string> out;
        for (q.first(); !q.eof(); q.next()) {
            QString flags;
            for (const auto& [field, letter] : {std::pair{"UChamp", "c"}, {"UFirst", "1"}, {"USecond", "2"}, {"UThird", "3"}})
                if (q.fieldByName(field)->asBoolean())
                    flags += letter;
            QString text = QStringLiteral("%1 %2 %3")
                               .arg(q.fieldByName("SORank")->asInteger())
                               .arg(q.fieldByName("ShootOff")->asFloat())
                               .arg(flags.isEmpty() ? QStringLiteral("-") : flags);
            if (const int rank = q.fieldByName("MatReportRank")->asInteger())
                text += QStringLiteral(" #%1").arg(rank);
            out[q.fieldByName("TROVAnumber")->asString().toStdString()] = text.toStdString();
        }
        return out;
    }

private:
    static QStringList marksOf(const RowSpec& r) { return QString::fromLatin1(r.marks).split(' ', Qt::SkipEmptyParts); }
    static bool hasMark(const RowSpec& r, const char* mark) { return marksOf(r).contains(QLatin1String(mark)); }
    static QString markValue(const RowSpec& r, const char* name)
    {
        for (const QString& m : marksOf(r))
            if (m.startsWith(QLatin1String(name) + '='))
                return m.section('=', 1);
        return {};
    }

    // The row's card: the card marks that apply to it, as an award-test spec.
    CardSpec cardOf(const RowSpec& r)
    {
        QStringList marks;
        for (const QString& m : marksOf(r)) {
            if (m == "out" || m == "re" || m.startsWith("ram=") || m.startsWith("id=") || m.startsWith("so="))
                marks << m;
            else if (m.startsWith("card="))
                marks << m.mid(5);
        }
        cardMarks_.push_back(marks.join(' ').toStdString());
        return {r.name, r.kind, r.event, r.cls, int(r.total), cardMarks_.back().c_str()};
    }

    void writeRows(const std::vector<RowSpec>& rows)
    {
        db::Table& t = *dm->SOffTable;
        t.open();
        for (const RowSpec& r : rows) {
            t.append();
            const QString id = markValue(r, "id");
            t.fieldByName("TROVAnumber")->setAsString(id.isEmpty() ? QString::fromLatin1(r.name) : id);
            t.fieldByName("Shooter")->setAsString(r.name);
            t.fieldByName("Kind")->setAsString(r.kind);
            t.fieldByName("Event")->setAsString(r.event);
            t.fieldByName("Class")->setAsString(r.cls);
            t.fieldByName("ClassNumber")->setAsInteger(dm->ClassToNumber(r.cls));
            t.fieldByName("Total")->setAsFloat(r.total);
            t.fieldByName("InState")->setAsBoolean(!hasMark(r, "out"));
            for (size_t s = 0; s < r.stages.size(); ++s)
                t.fieldByName(QStringLiteral("R%1").arg(s + 1))->setAsFloat(r.stages[s]);
            for (const char* count : {"ram", "turkey"})
                if (!markValue(r, count).isEmpty())
                    t.fieldByName(QString::fromLatin1(count).replace(0, 1, QChar::fromLatin1(count[0]).toUpper()))
                        ->setAsFloat(markValue(r, count).toDouble());
            t.fieldByName("Rank")->setAsFloat(markValue(r, "rank").toDouble());
            t.fieldByName("Champion")->setAsBoolean(hasMark(r, "champ"));
            t.post();
        }
        t.close();
    }

    std::deque<std::string> cardMarks_; // the marks the card specs point into
};

} // namespace shootofftest
