/*
 * Loads the shoot-off table into plain row values, so callers can group and score them without
 * moving a cursor. The write-back sends rows down its non-sanctioned path by isNSKind, matches
 * them to cards by wholeTotal and stores stageSum as the card's shoot-off score.
 */
#include "shootoff/work/ShootOffRows.h"

#include "platform/db/Table.h"

#include <cmath>

namespace shootoff {

int ShootOffRow::wholeTotal() const
{
    // Cuts toward zero, never rounds up: 289.9 belongs to group 289.
    return int(std::trunc(total));
}

int ShootOffRow::stageSum() const
{
    double sum = 0;
    for (double stage : stages)
        sum += std::nearbyint(stage);
    return int(sum);
}

bool isNSKind(const QString& kind)
{
    // The length test comes first, so an empty Kind is false and at() stays in range.
    return kind.size() == 2 && kind.at(0) == QLatin1Char('N') && kind.at(1) >= QLatin1Char('1')
           && kind.at(1) <= QLatin1Char('4');
}

std::vector<ShootOffRow> readShootOffRows(db::Table& table)
{
    // Drops filter text and record handler alike, since either could hide rows; the table is left
    // open and unfiltered.
    table.close();
    table.setOnFilterRecord({});
    table.setFilter(QString());
    table.setFiltered(false);
    table.open();
    auto f = [&](const char* name) { return table.fieldByName(QString::fromLatin1(name)); };
    db::Field *trova = f("TROVAnumber"), *kind = f("Kind"), *event = f("Event"), *cls = f("Class");
    db::Field *shooter = f("Shooter"), *inState = f("InState"), *total = f("Total"), *rank = f("Rank");
    db::Field *champion = f("Champion"), *include = f("Include");
    const std::array<db::Field*, 4> counts{f("Ram"), f("Turkey"), f("Pig"), f("Chicken")};
    std::array<db::Field*, 10> stages{};
    for (int r = 0; r < 10; ++r)
        stages[size_t(r)] = table.fieldByName(QStringLiteral("R%1").arg(r + 1));
    std::vector<ShootOffRow> rows;
    for (table.first(); !table.eof(); table.next()) {
        ShootOffRow row;
        row.rowid = table.bookmark().rowid;
        // Taken before the push, so numbering starts at 0.
        row.stored = int(rows.size());
        row.trovaNumber = trova->asString();
        row.kind = kind->asString();
        row.event = event->asString();
        row.cls = cls->asString();
        row.shooter = shooter->asString();
        row.inState = inState->asBoolean();
        row.total = total->asFloat();
        for (size_t r = 0; r < stages.size(); ++r)
            row.stages[r] = stages[r]->asFloat();
        for (size_t c = 0; c < counts.size(); ++c)
            row.counts[c] = counts[c]->asFloat();
        row.rank = rank->asFloat();
        row.champion = champion->asBoolean();
        row.include = include->asBoolean();
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace shootoff
