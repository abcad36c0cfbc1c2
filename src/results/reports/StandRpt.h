#pragma once
// The leaders and standings forms: cards grouped by Kind, event and class, each line with the printed
// name, the pistol, the four banks, total and shoot-off, the converted score where it differs, the notes
// and (when switched on) the state; the Kind footer counts the lines of its Kind.

#include "results/reports/ReportCommon.h"

#include <QSet>

class TStandingsForm : public reports::ResultForm {
    Q_OBJECT
public:
    // leaders: the leaders' layout (an empty footer closes each event), else the standings' (a rule
    // above each event).
    TStandingsForm(bool leaders, QObject* parent = nullptr);

    // The Kind footer with "Entries:" and the count.
    void setKindFooter(bool on);
    // The State heading and column.
    void setShowState(bool on);

    quint16 EntryCount = 0;
    report::Element* QRLabel8 = nullptr;   // "State"
    report::Element* QRDBText13 = nullptr; // State
    report::Element* QRLabel9 = nullptr;   // "Entries:"
    report::Element* QRLabel10 = nullptr;  // the count
    report::Band* QRBand4 = nullptr;       // the Kind footer

protected:
    void rowsChanged() override;

private:
    QString classKey() const;
    report::Element* coHead_ = nullptr;
    QSet<QString> convertedClasses_; // the class groups holding a card whose converted score differs
};

class TStandReport : public TStandingsForm {
    Q_OBJECT
public:
    explicit TStandReport(QObject* parent = nullptr) : TStandingsForm(false, parent) {}
};
