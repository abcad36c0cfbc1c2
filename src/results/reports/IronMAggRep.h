#pragma once
// The Iron Man aggregate form: per competitor the printed name, the heads, a Big Bore and a Small Bore
// line with the four event scores each, the aggregate on the Small Bore line, and a rule.

#include "results/reports/ReportCommon.h"

class TIronMAggReport : public reports::ResultForm {
    Q_OBJECT
public:
    explicit TIronMAggReport(QObject* parent = nullptr);
};
