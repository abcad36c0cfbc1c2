#pragma once
// The match recap: one page for the association with the club and match-director details, the
// scheduled date, the sanction fees of each discipline and the membership fees, with where to send them.

#include "results/Recap.h"
#include "results/reports/ReportCommon.h"

class TMatRecap : public reports::ResultForm {
    Q_OBJECT
public:
    explicit TMatRecap(QObject* parent = nullptr);
    // Lays out the page with these values; once per form (every recap makes a form of its own).
    void fill(const recap::RecapValues& values);

    // The date: 14 blanks in place of an empty text, so that its underline shows.
    static QString QRLabel7Print(const QString& dateText);
};
