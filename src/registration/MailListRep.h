#pragma once
// The address labels of the mailing list, three across on a sheet of labels: the whole list, or only the
// entries whose competitor has a card in the open match. The same report prints the one label of a
// confirmation letter, over the competitor registry.

#include "platform/report/Report.h"

#include <QStringList>

#include <memory>

namespace db {
class DataSet;
class Query;
class Table;
} // namespace db
namespace report {
class DataSetRecords;
}

namespace mailing {

// The lines of an address label: first name, last name and suffix; the address, each of its lines (two at
// most: further ones go on the second, after ", "); city and state; the country and postal code, or the
// postal code alone. countryCut is how much of the country prints.
QStringList labelLines(const db::DataSet& row, int countryCut);

// Whether a card of the match names the entry: it carries the entry's number, or its Shooter text begins
// with the entry's name as a card writes it ("Last, Suffix: First"), without regard to case.
bool cardNamesEntry(const QString& cardNumber, const QString& cardShooter, const QString& number,
                    const QString& lastName, const QString& firstName, const QString& suffix);

// The label of the design page: 1 inch high, 2.625 inches wide, the four lines at their distances, or five
// lines closer together for an address of two lines. Set the band's own beforePrint first: the lines are
// placed after it.
void addLabelLines(report::Band& band, const std::function<QStringList()>& lines);
// The lines of an address as typed, each line break a new line; empty lines left out.
QStringList addressLines(const QString& address);

// The design page of the label reports: letter, portrait, three across, margins 0.5, 0.5, 0.5, 0.1 inch.
void setLabelDesignPage(report::PageSetup& page);

// The sheet layout of a label report, asked for just before its preview; false when the label command
// ends there, without printing.
bool runLabelPageSetup(report::Report& labels);

} // namespace mailing

class TMailList : public report::Report {
    Q_OBJECT
public:
    explicit TMailList(QObject* parent = nullptr);
    ~TMailList() override;

    db::Query* AMail = nullptr; // on "TROVA Shooters"
    bool CurrentMatchOnly = false;

    void QuickRepBeforePrint();
    void QuickRepAfterPrint();
    // Whether the row's label prints: always, or with CurrentMatchOnly when a card of ScoreCards names it.
    void QRBand3BeforePrint(report::Band& band, bool& printBand);

    // Previews the labels; AMail is open exactly while they are made.
    void previewLabels();

private:
    std::unique_ptr<report::DataSetRecords> records_;
};

extern TMailList* MailList;
TMailList* mailList();
