#include "results/NSEventNames.h"

#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

void applyNSEventNames(db::Table& cards, const QStringList& names)
{
    auto unfilter = [&cards] {
        cards.close();
        cards.setFilter(QString());
        cards.setFiltered(false);
        cards.open();
        cards.first();
    };
    // The non-sanctioned cards are walked by a cursor of their own and written only where a name
    // differs: the names were mostly written when the match was last opened, and the cards' own cursor
    // then keeps the records it holds instead of reading every card of the match again.
    bool wrote = false;
    try {
        db::Table named(cards.database(), cards.tableName());
        db::Transaction transaction(cards.database());
        for (int i = 0; i < 4; ++i) {
            named.close();
            named.setFilter(QStringLiteral("(Kind = %1)").arg(db::quoted(QStringLiteral("N%1").arg(i + 1))));
            named.setFiltered(true);
            named.open();
            const QString name = names.value(i);
            for (named.first(); !named.eof(); named.next()) {
                db::Field* notes = named.fieldByName(QStringLiteral("Notes"));
                db::Field* event = named.fieldByName(QStringLiteral("Event"));
                if (notes->asString() == name && event->asString() == name)
                    continue;
                named.edit();
                notes->setAsString(name);
                event->setAsString(name);
                named.post();
                wrote = true;
            }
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
