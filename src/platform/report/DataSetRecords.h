#pragma once
// A report's rows read from a table or query of the table engine.

#include "platform/report/Records.h"

namespace db {
class DataSet;
}

namespace report {

class DataSetRecords : public RecordSource {
public:
    explicit DataSetRecords(db::DataSet& dataSet) : dataSet_(dataSet) {}

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& fieldName) const override; // throws db::Error for an unknown field
    int recordCount() const override;

    db::DataSet& dataSet() const { return dataSet_; }

private:
    db::DataSet& dataSet_;
};

} // namespace report
