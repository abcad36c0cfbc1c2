#pragma once
// The Iron Man aggregates: per competitor the printed name, then a Big Bore and a Small Bore line with
// the standing, revolver, production and unlimited scores, the aggregate on the Small Bore line, and a
// rule below.

#include "results/ReportForms.h"

class TIronMAggReport : public reports::ResultForm {
    Q_OBJECT
public:
    explicit TIronMAggReport(QObject* parent = nullptr);
};
