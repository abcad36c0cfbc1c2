#include "RegistrationFixture.h"

#include "registration/RegistrationForm.h"
#include "support/GridTyping.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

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

void typeFilterValues(testsupport::DialogScript& script, const QString& dialog,
                      const std::vector<std::pair<QString, QString>>& boxes)
{
    script.expectModal(dialog, [boxes](QDialog& shown) {
        testsupport::bringUp(shown);
        for (const auto& [name, text] : boxes) {
            auto* box = shown.findChild<QLineEdit*>(name);
            EXPECT_NE(box, nullptr) << name.toStdString();
            if (box == nullptr)
                continue;
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            testsupport::pressKey(shown, Qt::Key_Delete);
            testsupport::typeKeys(shown, text);
        }
        QTest::mouseClick(shown.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        EXPECT_FALSE(shown.isVisible());
        return shown.result();
    });
}

} // namespace regtest
