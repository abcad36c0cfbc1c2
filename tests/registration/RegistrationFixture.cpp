/*
 * Gives the registration tests their shared ground: table rows read and written as text, a list or
 * main window brought to a known state, filter dialogs answered with keys, and drawn label texts
 * measured. The row helpers open a closed table and close it again. A dialog answer is queued
 * first and runs when the command under test opens its dialog. The label check goes page by page,
 * assigns each text to a label, then reads each label line by line.
 */
#include "RegistrationFixture.h"

#include "app/Main.h"
#include "platform/report/Report.h"
#include "registration/RegistrationForm.h"
#include "support/ui/GridTyping.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace regtest {

QList<Row> rows(db::Table& table, const QStringList& fields)
{
    // A table that was open stays open but ends past its last row, so a caller that needs a
    // current row must position it again.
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

int rowCount(db::Table& table)
{
    return int(rows(table, {}).size());
}

void addRow(db::Table& table, const Row& values)
{
    const bool wasOpen = table.active();
    if (!wasOpen)
        table.open();
    table.append();
    // Row is a map, so fields are set in name order, not as written. For a Boolean field just the
    // exact text "true" sets true; "True" gives false.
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

void RegistrationCommand::SetUp()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MainWindowFixture::SetUp();
    // choice is read here, so a derived test has to set it before SetUp runs, in its constructor
    // for instance.
    newMatch(choice);
    ASSERT_TRUE(form->MatchIsOpen());
}

void RegistrationCommand::TearDown()
{
    MainWindowFixture::TearDown();
    QLocale::setDefault(QLocale::c());
}

QString RegistrationCommand::matchFile(const QString& name) const
{
    return QDir(form->MatchFolder).filePath(name);
}

void typeFilterValues(testsupport::DialogScript& script, const QString& dialog,
                      const std::vector<std::pair<QString, QString>>& boxes)
{
    // boxes is copied into the handler because that runs after this function has returned.
    script.expectModal(dialog, [boxes](QDialog& shown) {
        testsupport::bringUp(shown);
        for (const auto& [name, text] : boxes) {
            auto* box = shown.findChild<QLineEdit*>(name);
            EXPECT_NE(box, nullptr) << name.toStdString();
            if (box == nullptr)
                continue;
            QTest::mouseClick(box, Qt::LeftButton);
            // Select all and Delete empty the box first, so an empty text leaves it empty instead
            // of keeping the old value.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            testsupport::pressKey(shown, Qt::Key_Delete);
            testsupport::typeKeys(shown, text);
        }
        QTest::mouseClick(shown.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        EXPECT_FALSE(shown.isVisible());
        return shown.result();
    });
}

std::vector<QStringList> expectTextsInsideLabels(const report::PageModel& model, const LabelSheet& sheet)
{
    struct Drawn {
        double from, to, top;
        QString text;
    };
    std::vector<QStringList> out;
    const double pitch = sheet.width + sheet.columnSpace;
    // Slack absorbs rounding at label edges: with left 10 and pitch 100, a box at 109.995 gives
    // 100.005 / 100 and so column 1, not 0.
    const double slack = 0.01;
    for (int p = 0; p < model.pageCount(); ++p) {
        // Keyed by column first, so the result runs down one column before the next; a label
        // without text gets no entry.
        std::map<std::pair<int, int>, std::vector<Drawn>> labels; // by (column, row)
        for (const report::TextItem* t : model.page(p).textItems()) {
            const int column = int(std::floor((t->rect.left() - sheet.left + slack) / pitch));
            const int row = int(std::floor((t->rect.top() - sheet.top + slack) / sheet.height));
            const double labelLeft = sheet.left + column * pitch;
            const double labelTop = sheet.top + row * sheet.height;
            // Where the text is drawn: its width at its font, placed in its box as it is aligned.
            const double w = report::textWidth(t->font, t->text);
            // For a box from 10 to 50 and a text 12 wide, from is 38 right-aligned, 24 centred and
            // 10 left-aligned.
            const double from = t->align == report::Align::Right    ? t->rect.right() - w
                                : t->align == report::Align::Center ? t->rect.center().x() - w / 2
                                                                    : t->rect.left();
            SCOPED_TRACE(QStringLiteral("page %1, label %2/%3: \"%4\"").arg(p).arg(column).arg(row).arg(t->text).toStdString());
            EXPECT_LE(w, t->rect.width() + slack) << "wider than its box";
            EXPECT_GE(from, labelLeft - slack) << "off the label's left edge";
            EXPECT_LE(from + w, labelLeft + sheet.width + slack) << "off the label's right edge";
            EXPECT_GE(t->rect.top(), labelTop - slack);
            EXPECT_LE(t->rect.bottom(), labelTop + sheet.height + slack) << "below the label";
            labels[{column, row}].push_back({from, from + w, t->rect.top(), t->text});
        }
        for (auto& [where, texts] : labels) {
            // Tops up to 0.5 apart count as one line, read left to right: 20.0 and 20.3 share a
            // line, 20.0 and 20.6 do not.
            std::stable_sort(texts.begin(), texts.end(), [](const Drawn& a, const Drawn& b) {
                return a.top < b.top - 0.5 || (std::abs(a.top - b.top) <= 0.5 && a.from < b.from);
            });
            QStringList read;
            for (size_t i = 0; i < texts.size(); ++i) {
                read << texts[i].text;
                if (i + 1 < texts.size() && std::abs(texts[i + 1].top - texts[i].top) <= 0.5) {
                    EXPECT_LE(texts[i].to, texts[i + 1].from + slack)
                        << "\"" << texts[i].text.toStdString() << "\" runs into \"" << texts[i + 1].text.toStdString() << "\"";
                }
            }
            out.push_back(read);
        }
    }
    return out;
}

} // namespace regtest
