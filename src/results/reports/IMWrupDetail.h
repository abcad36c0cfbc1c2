#pragma once
// The standings list of the Standings Report and the news: every listed card under its Kind, the event
// and class printed where they change (a rule above each new event), the printed name, pistol, score,
// shoot-off and notes.

#include "results/reports/ReportCommon.h"

class TIMWDetail : public reports::ResultForm {
    Q_OBJECT
public:
    explicit TIMWDetail(QObject* parent = nullptr);

    // The Event and Class printed last; both start empty at each Kind.
    QString LastEvent;
    QString LastClass;

    report::Band* DetailBand = nullptr;

private:
    QString eventText_, classText_;
};

namespace reports {
// The shoot-off column: "0" prints blank, any other text as "+ " and the text.
QString shootOffText(const QString& stored);
// A printed name with " (NRA)" for an NRA member.
QString nameWithNra(const report::RecordSource& row);
} // namespace reports
