#pragma once
// The address labels of the registrations listed, three across, in the list's order and filter.

#include "platform/report/Report.h"

#include <memory>

namespace db {
class Query;
}
namespace report {
class DataSetRecords;
}

class TRegMail : public report::Report {
    Q_OBJECT
public:
    explicit TRegMail(QObject* parent = nullptr);
    ~TRegMail() override;

    // Binds the labels to the registrations as listed.
    void prepare(db::Query& registrations);

private:
    std::unique_ptr<report::DataSetRecords> records_;
    db::Query* registrations_ = nullptr;
};

extern TRegMail* RegMail;
TRegMail* regMail();
