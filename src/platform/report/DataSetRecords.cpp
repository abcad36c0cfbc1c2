#include "platform/report/DataSetRecords.h"

#include "platform/db/DataSet.h"

namespace report {

void DataSetRecords::first() { dataSet_.first(); }
void DataSetRecords::next() { dataSet_.next(); }
bool DataSetRecords::eof() const { return dataSet_.eof(); }
int DataSetRecords::recordCount() const { return dataSet_.recordCount(); }

QVariant DataSetRecords::value(const QString& fieldName) const
{
    const db::Field* f = dataSet_.fieldByName(fieldName);
    return f->isNull() ? QVariant() : f->value();
}

} // namespace report
