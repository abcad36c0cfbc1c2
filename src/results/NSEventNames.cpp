#include "results/NSEventNames.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

namespace {

// Gives the card under the cursor the non-sanctioned event's name in Notes and Event, unless it has it
// already (the names were mostly written when the match was last opened). Whether it wrote.
bool writeName(db::DataSet& cards, db::Field* notes, db::Field* event, const QString& name)
{
    if (notes->asString() == name && event->asString() == name)
        return false;
    cards.edit();
    notes->setAsString(name);
    event->setAsString(name);
    cards.post();
    return true;
}

} // namespace

void applyNSEventNames(db::Table& cards, const QStringList& names)
{
    auto unfilter = [&cards] {
        cards.close();
        cards.setFilter(QString());
        cards.setFiltered(false);
        cards.open();
        cards.first();
    };
    bool wrote = false;
    try {
        // Cards held unfiltered, in stored order and as the file holds them are walked and written in
        // place, so that they stay current and are not all read again after a name was written (at the
        // first open of a match of 50,000 cards that read was a tenth of the open).
        if (cards.active() && !cards.filtered() && cards.filter().isEmpty() && cards.keyFields().isEmpty()
            && cards.state() == db::DataSetState::Browse && cards.holdsCurrentRecords()) {
            db::Transaction transaction(cards.database());
            const db::Field* kind = cards.fieldByName(QStringLiteral("Kind"));
            db::Field* notes = cards.fieldByName(QStringLiteral("Notes"));
            db::Field* event = cards.fieldByName(QStringLiteral("Event"));
            static const QStringList kinds{QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"),
                                           QStringLiteral("N4")};
            for (cards.first(); !cards.eof(); cards.next())
                if (const qsizetype i = kinds.indexOf(kind->asString()); i >= 0)
                    writeName(cards, notes, event, names.value(i));
            transaction.commit();
            cards.first();
            return;
        }
        db::Table named(cards.database(), cards.tableName());
        db::Transaction transaction(cards.database());
        for (int i = 0; i < 4; ++i) {
            named.close();
            named.setFilter(QStringLiteral("(Kind = %1)").arg(db::quoted(QStringLiteral("N%1").arg(i + 1))));
            named.setFiltered(true);
            named.open();
            db::Field* notes = named.fieldByName(QStringLiteral("Notes"));
            db::Field* event = named.fieldByName(QStringLiteral("Event"));
            for (named.first(); !named.eof(); named.next())
                wrote = writeName(named, notes, event, names.value(i)) || wrote;
        }
        named.close();
        transaction.commit();
    } catch (...) {
        try {
            unfilter();
        } catch (...) {
        }
        throw;
    }
    if (wrote || !cards.active() || cards.filtered() || !cards.filter().isEmpty() || !cards.holdsCurrentRecords())
        unfilter();
    else
        cards.first();
}
