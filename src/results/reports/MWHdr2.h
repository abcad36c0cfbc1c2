#pragma once
// The header page of the Standings Report and the news: the club, its city and state, the match
// director and the match date centred one under the other, and below them the address block (the
// association's mailing address in the news; switched off in the Standings Report).

#include "results/reports/ReportCommon.h"

class TMWhdr2R : public reports::ResultForm {
    Q_OBJECT
public:
    explicit TMWhdr2R(QObject* parent = nullptr);

    report::Element* QRLabel6 = nullptr; // club name
    report::Element* QRLabel2 = nullptr; // city, state
    report::Element* QRLabel9 = nullptr; // director
    report::Element* QRLabel1 = nullptr; // match date
    report::Element* QRMemo1 = nullptr;  // the address block
};
