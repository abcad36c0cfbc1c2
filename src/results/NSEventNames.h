#pragma once
// The configured names of the four non-sanctioned events, written into their cards.

#include <QStringList>

namespace db {
class Table;
}

// Event and Notes of every card of Kind "N1" to "N4" := that Kind's name (names[0] to names[3]), in one
// transaction. The cards end open and unfiltered, on their first card.
void applyNSEventNames(db::Table& cards, const QStringList& names);
