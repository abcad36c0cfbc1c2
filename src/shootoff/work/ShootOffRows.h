#pragma once
// The rows of the shoot-off table as the analysis and the write-back read them: in stored order, with
// the record each came from, so a result goes back to the row itself (two rows may share every name).

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

namespace db {
class Table;
}

namespace shootoff {

struct ShootOffRow {
    qint64 rowid = 0;
    int stored = 0; // place in stored order
    QString trovaNumber, kind, event, cls, shooter;
    bool inState = false;
    double total = 0;
    std::array<double, 10> stages{}; // R1 to R10, a blank as 0
    std::array<double, 4> counts{};  // Ram, Turkey, Pig, Chicken: the reverse animal count
    double rank = 0;
    bool champion = false, include = false;

    // The group a row belongs to is its Total cut to a whole number.
    int wholeTotal() const;
    // The shoot-off score: the stages, each rounded to a whole number first, summed.
    int stageSum() const;
};

// The non-sanctioned Kinds N1 to N4.
bool isNSKind(const QString& kind);

// Every row of table, which is first opened without a filter, in stored order.
std::vector<ShootOffRow> readShootOffRows(db::Table& table);

} // namespace shootoff
