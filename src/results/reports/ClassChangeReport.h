#pragma once
// The class changes form: one line per card that changed its competitor's class, with the converted
// score column where the match converts scores.

#include "results/reports/ReportCommon.h"

class TClChangeReportForm : public reports::ResultForm {
    Q_OBJECT
public:
    explicit TClChangeReportForm(QObject* parent = nullptr);
    // The "CO" heading and the Converted column.
    void setConverted(bool on);

    report::Element* QRLabel6 = nullptr;  // "CO"
    report::Element* QRDBText6 = nullptr; // Converted
};
