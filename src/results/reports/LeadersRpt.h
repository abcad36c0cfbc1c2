#pragma once
// The match leaders form: the standings layout over the placed cards.

#include "results/reports/StandRpt.h"

class TLeadersReport : public TStandingsForm {
    Q_OBJECT
public:
    explicit TLeadersReport(QObject* parent = nullptr) : TStandingsForm(true, parent) {}
};
