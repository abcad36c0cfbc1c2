#pragma once
// The high-score form: the picked high scores of one group (Lady, Senior, Junior) by Kind, event and
// class, names as stored.

#include "results/reports/ReportCommon.h"

class THiScoreReport : public reports::ResultForm {
    Q_OBJECT
public:
    explicit THiScoreReport(QObject* parent = nullptr);
    // The State heading and column.
    void setShowState(bool on);

    report::Element* QRLabel8 = nullptr;   // "State"
    report::Element* QRDBText13 = nullptr; // State
};
