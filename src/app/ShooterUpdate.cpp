#include "app/ShooterUpdate.h"

#include "app/work/CardRules.h"
#include "data/MatchData.h"
#include "data/RecordFilters.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Types.h"

#include <functional>

namespace {

// A table narrowed for the update, and given back its filter, filtering and open state however the
// update ends. An open table stays open: it is narrowed over the records it holds (read again first when
// another workstation or cursor wrote the file since they were read) and given back from them, the posted
// changes in them, at its first record. Reading the whole file again to give it back would cost more than
// the update itself; and a table that stays open keeps its watch for other workstations' changes. A
// closed table reads only the records of the update.
class NarrowedTable {
public:
    NarrowedTable(db::Table* table, const QString& filter)
        : table_(table), wasActive_(table->active()), wasFiltered_(table->filtered()), oldFilter_(table->filter())
    {
        if (wasActive_) {
            table_->cancel(); // a record being typed is dropped
            if (!table_->holdsCurrentRecords())
                table_->refresh();
            table_->setFilter(filter);
            table_->setFiltered(true);
            return;
        }
        table_->setFilter(filter);
        table_->setFiltered(true);
        table_->open();
    }
    ~NarrowedTable()
    {
        if (wasActive_ && table_->active() && givenBackInPlace())
            return;
        try {
            table_->close();
            table_->setFilter(oldFilter_);
            table_->setFiltered(wasFiltered_);
            if (wasActive_) {
                table_->open();
                table_->first();
            }
        } catch (const std::exception&) {
            // The update's own failure is the one the user hears of; a table that cannot reopen here
            // reopens with the match.
        }
    }
    NarrowedTable(const NarrowedTable&) = delete;
    NarrowedTable& operator=(const NarrowedTable&) = delete;

    // Edits and posts every record of the narrowed view; a record the change takes out of the view
    // leaves it, and the walk goes on with the one that took its place.
    void changeEach(const std::function<void(db::Table&)>& change)
    {
        table_->first();
        while (!table_->eof()) {
            const db::Bookmark at = table_->bookmark();
            table_->edit();
            change(*table_);
            table_->post();
            if (table_->bookmark() == at)
                table_->next();
        }
    }

private:
    bool givenBackInPlace() noexcept
    {
        try {
            // A change that failed halfway is not posted here: the transaction undoes it.
            table_->cancel();
            if (!wasFiltered_)
                table_->setFiltered(false);
            table_->setFilter(oldFilter_);
            table_->first();
            return true;
        } catch (const std::exception&) {
            return false; // given back by reading the file again
        }
    }

    db::Table* table_;
    bool wasActive_;
    bool wasFiltered_;
    QString oldFilter_;
};

QString byNumber(const QString& number)
{
    return QStringLiteral("(TROVAnumber = %1)").arg(db::quoted(number));
}

// Relay slots and registrations: the competitor's number, or no number and the competitor's name.
QString byNumberOrName(const ShooterValues& before)
{
    return QStringLiteral("(TROVAnumber = %1) or ((TROVAnumber = '') and (LastName = %2) and (FirstName = %3) "
                          "and (Suffix = %4))")
        .arg(db::quoted(before.number), db::quoted(before.lastName), db::quoted(before.firstName),
             db::quoted(before.suffix));
}

void setText(db::Table& t, const char* field, const QString& value)
{
    t.fieldByName(QString::fromLatin1(field))->setAsString(value);
}

void setFlag(db::Table& t, const char* field, bool value)
{
    t.fieldByName(QString::fromLatin1(field))->setAsBoolean(value);
}

// Whether two numbers name one competitor: as a number typed into a filter finds it, without regard to
// case, and blanks at either end count for nothing.
bool sameNumber(const QString& a, const QString& b)
{
    return filterAccepts(FilterRule::MatchExact, a.trimmed(), QVariant(b.trimmed()));
}

// What SQLite reads of a table for sameNumber(number, to): every record whose number it may take (the
// engine's may_be_same_text: blanks at the ends and the case of ASCII letters left out, any number with a
// character beyond ASCII let through), so that a match's thousands of other cards are never read. The new
// number goes in upper case as Qt makes it: a letter beyond ASCII may give ASCII ones.
void narrowToNumber(db::Query& query, const QString& to)
{
    query.setReadNarrowing(QStringLiteral("may_be_same_text(\"TROVAnumber\", ?)"), {to.trimmed().toUpper()});
}

// The records of a table whose number is taken for the new one but is not the competitor's own (those
// take the new number), each as the user is told of it.
QStringList recordsTakingNumber(TDataModule1& module, const QString& table, const QString& from, const QString& to,
                                const std::function<QString(db::Query&)>& describe)
{
    db::Query all(module.Database2);
    all.setSql(QStringLiteral("select * from %1").arg(table));
    narrowToNumber(all, to);
    all.open();
    QStringList found;
    for (all.first(); !all.eof(); all.next()) {
        const QString number = all.fieldByName(QStringLiteral("TROVAnumber"))->asString();
        if (number != from && sameNumber(number, to))
            found << describe(all);
    }
    return found;
}

// A new number that cards or aggregate rows of the match carry already would put two competitors under
// one number: refused, naming the number and those records.
void refuseNumberInMatch(TDataModule1& module, const QString& from, const QString& to)
{
    const auto text = [](db::Query& q, const char* field) { return q.fieldByName(QLatin1String(field))->asString(); };
    const QStringList cards = recordsTakingNumber(module, QStringLiteral("ScoreCard"), from, to, [&](db::Query& q) {
        return QStringLiteral("%1, %2 %3").arg(text(q, "Shooter"), text(q, "Kind"), text(q, "Event"));
    });
    // Aggregate rows count where no card names the competitor (an aggregate row follows its cards).
    const QStringList rows = !cards.isEmpty() ? QStringList() : recordsTakingNumber(module, QStringLiteral("AggScores"), from, to, [&](db::Query& q) {
        return QStringLiteral("%1, %2 aggregate").arg(text(q, "Shooter"), text(q, "Kind"));
    });
    const int count = int(cards.size() + rows.size());
    if (count == 0)
        return;
    constexpr int Named = 10;
    QStringList named = (cards + rows).mid(0, Named);
    if (count > named.size())
        named << QStringLiteral("... and %1 more").arg(count - named.size());
    QString onRecords;
    if (!cards.isEmpty())
        onRecords = cards.size() == 1 ? QStringLiteral("a score card") : QStringLiteral("%1 score cards").arg(cards.size());
    if (!rows.isEmpty()) {
        const QString onRows = rows.size() == 1 ? QStringLiteral("an aggregate row") : QStringLiteral("%1 aggregate rows").arg(rows.size());
        onRecords = onRecords.isEmpty() ? onRows : onRecords + QStringLiteral(" and ") + onRows;
    }
    throw db::Error(QStringLiteral("The number %1 is on %2 of this match already:\n%3\n\n"
                                   "Changing %4 to %1 would put two competitors under one number; nothing was changed.")
                        .arg(to, onRecords, named.join(QLatin1Char('\n')), from));
}

} // namespace

void UpdateMatchData(TDataModule1& module, const MatchSettings& match, const ShooterValues& before,
                     const ShooterValues& after)
{
    const bool numberChanged = after.number != before.number;
    const QString name =
        cards::ShooterDisplayName(after.lastName, after.firstName, after.suffix, after.number, after.nraMember);
    const bool inState = cards::cardInState(match.StateMatch, match.HomeState, after.homeState);

    // The registry's file and the match's commit as one: a stop at any moment leaves the registry and the
    // match both under the old number or both under the new one.
    db::Transaction transaction({module.Database2, module.Database1});
    if (numberChanged) {
        // Read under the write lock, so that no other workstation gives a card the number meanwhile.
        module.ScoreCards->lockForWrite();
        module.Aggregates->lockForWrite();
        refuseNumberInMatch(module, before.number, after.number);
    }
    {
        NarrowedTable cards(module.ScoreCards, byNumber(before.number));
        cards.changeEach([&](db::Table& t) {
            setText(t, "Shooter", name);
            if (numberChanged) {
                setText(t, "TROVAnumber", after.number);
                return;
            }
            setText(t, "State", after.homeState);
            setFlag(t, "InState", inState);
            setFlag(t, "Lady", after.lady);
            setFlag(t, "Junior", after.junior);
            setFlag(t, "Senior", after.senior);
            // A ticked box sets the card's membership, the association's winning when both are ticked;
            // with neither ticked the card keeps the flags it has.
            if (after.nraMember || after.trovaMember) {
                setFlag(t, "TROVAmember", after.trovaMember);
                setFlag(t, "NRAmember", !after.trovaMember);
            }
        });
    }
    {
        NarrowedTable aggregates(module.Aggregates, byNumber(before.number));
        aggregates.changeEach([&](db::Table& t) {
            setText(t, "Shooter", name);
            if (numberChanged)
                setText(t, "TROVAnumber", after.number);
            else
                setFlag(t, "InState", inState);
        });
    }
    struct Book {
        db::Table* table;
        bool relay; // relay slots also keep the attributes, the country's neighbours and the home state
    };
    for (const Book& book : {Book{module.Relays, true}, Book{module.Registered, false}}) {
        if (!book.table->exists())
            continue;
        NarrowedTable entries(book.table, byNumberOrName(before));
        entries.changeEach([&](db::Table& t) {
            if (numberChanged) {
                setText(t, "TROVAnumber", after.number);
                return;
            }
            setText(t, "LastName", after.lastName);
            setText(t, "FirstName", after.firstName);
            setText(t, "Suffix", after.suffix);
            setText(t, "Address", after.address);
            setText(t, "City", after.city);
            setText(t, "State", after.state);
            setText(t, "Zip", after.zip);
            setText(t, "Country", after.country);
            setText(t, "Telephone", after.telephone);
            if (book.relay) {
                setFlag(t, "Lady", after.lady);
                setFlag(t, "Junior", after.junior);
                setFlag(t, "Senior", after.senior);
                setText(t, "HomeState", after.homeState);
            }
        });
    }
    // Last, so that the transaction runs on a file of the match folder, as every other command's does.
    db::Table* registry = module.Shooters;
    if (registry && registry->active()
        && (registry->state() == db::DataSetState::Edit || registry->state() == db::DataSetState::Insert))
        registry->post();
    transaction.commit();
}
