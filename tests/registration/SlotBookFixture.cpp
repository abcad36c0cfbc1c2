/*
 * Fills the slot table from a list of cases and opens the slot book on it. Both setSlots overloads
 * end in writeSlots, which also works on a table handed to it directly; openBook then opens the
 * tables before it builds and activates the form.
 */
#include "SlotBookFixture.h"

namespace regtest {

void SlotBookTest::setSlots(std::initializer_list<Slot> list)
{
    setSlots(std::vector<Slot>(list));
}

void SlotBookTest::setSlots(const std::vector<Slot>& list)
{
    writeSlots(*module().Relays, list);
}

void writeSlots(db::Table& relays, const std::vector<Slot>& list)
{
    const bool wasOpen = relays.active();
    relays.close();
    relays.emptyTable();
    relays.open();
    for (const Slot& s : list) {
        Row row{{"Date", s.date}, {"Kind", s.kind}, {"Relay", QString::number(s.relay)},
                {"Position", QString::number(s.position)}, {"Time", s.time}};
        const std::pair<const char*, const char*> optional[] = {{"TROVAnumber", s.number}, {"LastName", s.last},
                                                                {"FirstName", s.first},    {"Event", s.event},
                                                                {"Class", s.cls},          {"Notes", s.notes}};
        // An empty text is left out of the row, so the field is not assigned at all.
        for (const auto& [field, value] : optional)
            if (*value != '\0')
                row[field] = value;
        addRow(relays, row);
    }
    if (!wasOpen)
        relays.close();
}

void SlotBookTest::openBook()
{
    module().Relays->open();
    module().Registered->open();
    book = std::make_unique<TPreRegForm>();
    book->FormActivate();
}

} // namespace regtest
