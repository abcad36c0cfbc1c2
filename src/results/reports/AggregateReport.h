#pragma once
// The aggregate forms: one line per competitor's aggregate row with the printed name (NRA members
// marked), the event scores that make up the aggregate ("*" after those it used) and the aggregate.
// One class serves every form; what differs (groups, columns, marks) is a row of the form table.

#include "results/reports/ReportCommon.h"

#include <functional>

namespace db {
class DataSet;
}

enum class AggregateKind { ThreeGun, FourGun, Standing, HalfScale, FifthScale, FieldPistol };

class TAggregateForm : public reports::ResultForm {
    Q_OBJECT
public:
    explicit TAggregateForm(AggregateKind kind, QObject* parent = nullptr);
    AggregateKind kind() const { return kind_; }

private:
    AggregateKind kind_;
};

namespace reports {

// One score column of an aggregate form: the field, its head, and when "*" follows the value (none:
// never). airPistolOnly: the value and its head print only for the Kind "AP".
struct AggregateColumn {
    QString field;
    QString head;
    std::function<bool(const report::RecordSource&)> used;
    bool airPistolOnly = false;
};

struct AggregateReportRow {
    AggregateKind kind;
    QString objectName; // "AggReport": the composite's member name
    bool kindGroup = false;
    QList<AggregateColumn> columns; // the aggregate last
};
const QList<AggregateReportRow>& aggregateReports();

} // namespace reports
