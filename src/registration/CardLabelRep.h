#pragma once
// The score-card labels: one sticky label per booked slot (name, number, address, and the slot's Kind,
// relay, firing point, day and start time), three across a sheet, in the order of the names.

#include "data/RecordFilters.h"
#include "platform/report/DataSetRecords.h"
#include "platform/report/Report.h"

#include <QString>

#include <memory>
#include <utility>

namespace db {
class DataSet;
class Database;
class Query;
} // namespace db

class TCardLabels : public report::Report {
    Q_OBJECT
public:
    explicit TCardLabels(db::Database* database, QObject* parent = nullptr);
    ~TCardLabels() override;

    static constexpr double LabelWidth = 2.3125; // inches
    static constexpr double LabelHeight = 1.0;

    db::Query* Cards = nullptr;

    // What the slot book narrows its rows with, copied before the preview.
    bool FilterOn = false;
    QString FilterText;
    bool UseWildcard = false; // a record filter is installed, by FilterRule
    FilterRule FilterRuleUsed = FilterRule::Wildcard;
    QString FilterField;
    QString FilterValue;
    QString WherePart = QStringLiteral(" "); // the book's two-number where part

    bool FilterWildcard(db::DataSet& row) const;
    // The competitor's name as the label prints it: last name, ", ", first name, two blanks and the suffix,
    // each cut to its length; where that does not fit width even in the smallest font, the first name gives
    // way down to its initial, then the last name, as on the score card.
    static QString labelName(const db::DataSet& row, const report::FontSpec& smallest, double width);
    // The slot's day as the label prints it: the locale's short date with a four-digit year.
    QString labelDate(const db::DataSet& row);

    // Opens Cards with the filter settings (the report does so before it is produced); Cards is closed
    // again after the preview.
    void QuickRepBeforePrint();
    // Shows the labels in the preview and waits until it is closed.
    void previewLabels();

private:
    std::unique_ptr<report::DataSetRecords> records_;
    std::pair<QString, QString> lastDate_; // stored text, text printed
};

extern TCardLabels* CardLabels;
