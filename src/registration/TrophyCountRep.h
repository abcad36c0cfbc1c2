#pragma once
// "Discipline Count Summary": how many slots are booked for each Kind, event and class, and how many
// competitors are booked for the whole Iron Man set, on one page.

#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace db {
class DataSet;
}

namespace trophycount {

// One row of the page: a Kind's event, counted for the first `classes` classes of classOrder().
struct CountRow {
    QString kind;
    QString event;
    int classes;
};
const std::vector<CountRow>& countRows(); // the rows in page order: BB, SB, AP, HS, FS, FP
const QStringList& classOrder();          // "INT", "AAA", "AA", "A", "B", "C"
const QStringList& kindOrder();

struct Counts {
    std::map<QString, int> byKey; // by key(kind, event, class)
    int ironMan = 0;
    int count(const QString& kind, const QString& event, const QString& cls) const;
    static QString key(const QString& kind, const QString& event, const QString& cls);
};

// Every count of the page, read in one walk over the slot rows (from its first row; the cursor
// ends at the end). Kind, event and class compare exactly. A competitor counts for Iron Man when each of
// the eight Big Bore and Small Bore slots of "S", "P", "R" and "U" is booked exactly once.
Counts countSlots(db::DataSet& rows);

} // namespace trophycount

class TTrophyCount : public report::Report {
    Q_OBJECT
public:
    explicit TTrophyCount(QObject* parent = nullptr);
    // Writes every number of the page (each "000" at design).
    void setCounts(const trophycount::Counts& counts);
    // The name of the label holding a count.
    static QString countLabel(const QString& kind, const QString& event, const QString& cls);
};

extern TTrophyCount* TrophyCount;
