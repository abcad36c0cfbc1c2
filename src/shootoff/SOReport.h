#pragma once
// The shoot-off sheet: one box per shoot-off row with the competitor, pistol, Kind, event, class and
// score fired, and blank columns for the ten stages, the rank and the champion, filled in by hand on
// the range. Letter, landscape.

#include "results/reports/ReportCommon.h"

namespace db {
class DataSet;
}

class TSOReport : public reports::ResultForm {
    Q_OBJECT
public:
    explicit TSOReport(QObject* parent = nullptr);
    // Prints the rows the table shows now (its filter applies), in stored order; the table's cursor
    // goes back to where it stood.
    void setTable(db::DataSet& table);
};

extern TSOReport* SOReport;
