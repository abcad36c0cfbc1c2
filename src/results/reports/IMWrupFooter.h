#pragma once
// The comments page of the Standings Report and the news: a heading and the director's comments,
// word-wrapped over as many lines as they need.

#include "results/reports/ReportCommon.h"

class TIMWFooter : public reports::ResultForm {
    Q_OBJECT
public:
    explicit TIMWFooter(QObject* parent = nullptr);

    report::Element* QRLabel23 = nullptr; // "International Match Comments"
    report::Element* QRMemo2 = nullptr;   // the comments
};
