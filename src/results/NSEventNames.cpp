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
    try {
        db::Transaction transaction(cards.database());
        for (int i = 0; i < 4; ++i) {
            cards.close();
            cards.setFilter(QStringLiteral("(Kind = %1)").arg(db::quoted(QStringLiteral("N%1").arg(i + 1))));
            cards.setFiltered(true);
            cards.open();
            for (cards.first(); !cards.eof(); cards.next()) {
                cards.edit();
                cards.fieldByName(QStringLiteral("Notes"))->setAsString(names.value(i));
                cards.fieldByName(QStringLiteral("Event"))->setAsString(names.value(i));
                cards.post();
            }
        }
        transaction.commit();
    } catch (...) {
        try {
            unfilter();
        } catch (...) {
        }
        throw;
    }
    unfilter();
}
