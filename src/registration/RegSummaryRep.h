#pragma once
// "Registration Summary": the registrations of the query as listed, with the ticket counts, the amounts
// paid and their totals. A title naming "Ticket" leaves out the money columns and the totals band, and
// with "Banquet" or "Raffle" the other kind of ticket too.

#include "platform/report/Report.h"

#include <memory>

namespace db {
class DataSet;
}
namespace report {
class DataSetRecords;
}

class TRegSummary : public report::Report {
    Q_OBJECT
public:
    explicit TRegSummary(QObject* parent = nullptr);
    ~TRegSummary() override;

    // Binds the report to the registrations and sets its title; the totals start again at each run.
    void prepare(db::DataSet& registrations, const QString& title);

    int BanquetAdults = 0;
    int BanquetJuniors = 0;
    int Raffles = 0;
    double AmountSum = 0;

    // Money as the report writes it: "$#,##0.00".
    static QString money(double amount);

private:
    std::unique_ptr<report::DataSetRecords> records_;
    db::DataSet* registrations_ = nullptr;
};

extern TRegSummary* RegSummary;
TRegSummary* regSummary();
