#pragma once
// A match with list written as a table of cases, and the slot book open on them.

#include "RegistrationFixture.h"
#include "registration/PreRegistrationForm.h"
#include "registration/RpageSetup.h"

#include <initializer_list>
#include <memory>

namespace regtest {

struct Slot {
    const char* date; // ISO, as stored
    const char* kind;
    int relay;
    int position;
    const char* number = "";
    const char* last = "";
    const char* first = "";
    const char* event = "";
    const char* cls = "";
    const char* notes = "";
    const char* time = "08:30";
};

// Replaces every slot of the table by these; the table is left open or closed as it was.
void writeSlots(db::Table& relays, const std::vector<Slot>& list);

class SlotBookTest : public RegistrationTest {
protected:
    void SetUp() override
    {
        RegistrationTest::SetUp();
        delete RepPageSetup;
    }
    void TearDown() override
    {
        book.reset();
        delete RepPageSetup;
        RegistrationTest::TearDown();
    }

    // Replaces every slot of the match by these.
    void setSlots(std::initializer_list<Slot> list);
    void setSlots(const std::vector<Slot>& list);
    // The book on the list, in its date sort, as Registration > "Pre-Register" leaves it.
    void openBook();

public:
    std::unique_ptr<TPreRegForm> book;
};

} // namespace regtest
