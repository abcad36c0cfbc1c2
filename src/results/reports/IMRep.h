#pragma once
// The Standings Report and the news as one composite: the header page, the comments page (when the
// director gave comments), the standings list, the high lady, senior and junior lists and the aggregate
// lists. Every run makes a report of its own, so a preview still open never sees another run's forms.

#include "platform/report/Report.h"
#include "results/MatchReportLists.h"
#include "results/reports/AggregateReport.h"
#include "results/reports/IMLrep.h"
#include "results/reports/IMWrupDetail.h"
#include "results/reports/IMWrupFooter.h"
#include "results/reports/IronMAggRep.h"
#include "results/reports/MWHdr2.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

// What the header page prints.
struct MatchReportHeader {
    QString clubName, clubCity, clubState, directorName;
    QString matchDate;        // as short-date text
    QStringList addressBlock; // the news only: the lines of "HQ2.txt"
};

class TIMReport : public QObject {
    Q_OBJECT
public:
    // outputMode: the composite it is (2 the Standings Report, 3 the news), kept for every generation.
    explicit TIMReport(quint8 outputMode, QObject* parent = nullptr);

    report::CompositeReport QRCompositeReport1;

    // The members; absent ones are null.
    std::unique_ptr<TMWhdr2R> MWhdr2R;
    std::unique_ptr<TIMWFooter> IMWFooter;
    std::unique_ptr<TIMWDetail> IMWDetail;
    std::unique_ptr<TIMLrept> IMLrept;
    std::unique_ptr<TIMSrept> IMSrept;
    std::unique_ptr<TIMJrept> IMJrept;
    std::vector<std::unique_ptr<TAggregateForm>> Aggregates; // AggReport ... FPAggsRpt, those with rows
    std::unique_ptr<TIronMAggReport> IronMAggReport;

    // Asked for the members as the composite is generated: header, comments, standings, high lists,
    // aggregates, Iron Man; none for a mode that is no match report.
    void QRCompositeReport1AddReports(report::CompositeReport& composite);

    // Fills the members from what was read; comments null: no comments page.
    void fill(matchreport::Content content, const MatchReportHeader& header, const std::optional<QString>& comments);

private:
    quint8 outputMode_;
};
