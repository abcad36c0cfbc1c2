#include "RegistrationFixture.h"

#include "registration/RegistrationForm.h"

namespace regtest {

QList<Row> RegistrationTest::rows(db::Table& table, const QStringList& fields)
{
    const bool wasOpen = table.active();
    if (!wasOpen)
        table.open();
    QList<Row> out;
    for (table.first(); !table.eof(); table.next()) {
        Row row;
        for (const QString& field : fields)
            row[field] = table.fieldByName(field)->asString();
        out << row;
    }
    if (!wasOpen)
        table.close();
    return out;
}

int RegistrationTest::rowCount(db::Table& table)
{
    return int(rows(table, {}).size());
}

void RegistrationTest::addRow(db::Table& table, const Row& values)
{
    const bool wasOpen = table.active();
    if (!wasOpen)
        table.open();
    table.append();
    for (const auto& [field, value] : values) {
        db::Field* f = table.fieldByName(field);
        if (f->dataType() == db::FieldType::Boolean)
            f->setAsBoolean(value == "true");
        else
            f->setAsString(value);
    }
    table.post();
    if (!wasOpen)
        table.close();
}

std::unique_ptr<TRegistrations> RegistrationTest::openRegisteredList()
{
    module().Relays->open();
    module().Registered->open();
    auto list = std::make_unique<TRegistrations>();
    list->FormActivate();
    list->ShowAll1Click();
    return list;
}

} // namespace regtest
