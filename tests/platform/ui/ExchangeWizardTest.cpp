// The import and export wizards: value formats, each export format's escaping, reading the import
// formats back, the spreadsheet file, the import's checks and the saved presets.
#include "platform/db/EngineFixture.h"
#include "platform/ui/ExchangeFormats.h"
#include "platform/ui/SMEWizardDlg.h"
#include "platform/ui/SMIWizardDlg.h"
#include "support/HostTool.h"
#include "support/QStringPrint.h"
#include "support/ui/DialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QStackedWidget>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using testsupport::DialogScript;
using testsupport::TextMatch;

namespace {

// Writes the bytes as they are, without text mode, so line ends and odd encodings reach the reader
// untouched. WriteOnly empties an existing file, which lets a test reuse one path. A failed ASSERT
// leaves only this helper, not the test that called it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ExchangeValues, TheWizardsFormatsAndTheirWayBack)
{
    // One value, its field type and its text. Every case is run both ways: the value must give the
    // text, and the text must give the value back.
    struct Case {
        QVariant value;
        db::FieldType type;
        const char* text;
    };
    // Numbers are grouped by thousands and carry no needless decimals, so 3.0 becomes "3";
    // currency has two decimals and its minus sign before the dollar sign; dates are
    // month/day/year without leading zeros; a null becomes empty text.
    const Case cases[] = {
        {QString("O'Brien"), db::FieldType::String, "O'Brien"},
        {1234.5, db::FieldType::Float, "1,234.5"},
        {3.0, db::FieldType::Float, "3"},
        {-1234567.25, db::FieldType::Float, "-1,234,567.25"},
        {0.1, db::FieldType::Float, "0.1"},
        {1234.5, db::FieldType::Currency, "$1,234.50"},
        {-2.0, db::FieldType::Currency, "-$2.00"},
        {12345, db::FieldType::Integer, "12,345"},
        {true, db::FieldType::Boolean, "True"},
        {false, db::FieldType::Boolean, "False"},
        {QDate(2004, 3, 5), db::FieldType::Date, "3/5/2004"},
        {QDate(2003, 11, 12), db::FieldType::Date, "11/12/2003"},
        {QVariant(), db::FieldType::Float, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ui::exchangeText(c.value, c.type), c.text);
        // Only a String column is given a size here, 20 characters, enough for the name in the
        // first case.
        const db::ColumnDef column{"F", c.type, c.type == db::FieldType::String ? 20 : 0};
        const QVariant back = ui::exchangeValue(c.text, column);
        // Floating values are compared as doubles with a small tolerance, the others as variants,
        // which must agree exactly.
        if (c.type == db::FieldType::Float || c.type == db::FieldType::Currency)
            EXPECT_DOUBLE_EQ(back.toDouble(), c.value.toDouble());
        else
            EXPECT_EQ(back, c.value);
    }
    // Text that does not fit its field's type is an error and is not turned into zero or null: a
    // word for a number, a word that is neither True nor False, and a date whose month is 13.
    EXPECT_THROW(ui::exchangeValue("lots", {"Score", db::FieldType::Float, 0}), db::Error);
    EXPECT_THROW(ui::exchangeValue("Maybe", {"Lady", db::FieldType::Boolean, 0}), db::Error);
    EXPECT_THROW(ui::exchangeValue("13/45/2004", {"Day", db::FieldType::Date, 0}), db::Error);
}

// Two records with every character a format must escape.
ui::ExportTable awkwardTable()
{
    ui::ExportTable table;
    table.name = "Shooters";
    table.columns = {{"Name", db::FieldType::String}, {"Score", db::FieldType::Float}, {"Member", db::FieldType::Boolean}};
    // The first name holds an apostrophe, a comma and double quotes; the second holds markup
    // characters, a two-byte UTF-8 letter, and the braces and backslash that RTF gives a meaning.
    // The null score shows how each format writes a missing value.
    table.rows = {{QString("O'Brien, \"Pat\""), 1234.5, true}, {QString::fromUtf8("<b>&\xc3\xa9{\\}"), QVariant(), false}};
    return table;
}

TEST(ExportFormats, EachEscapesWhatItMust)
{
    struct Case {
        ui::ExportFormat format;
        QByteArray expected;
    };
    // In the delimited formats 1,234.5 is quoted because of its thousands comma, even on the
    // clipboard, where tabs part the fields; only the file starts with a byte order mark. SQL
    // alone writes bare values, 1234.5, TRUE and NULL, and doubles the apostrophe in O'Brien.
    const Case cases[] = {
        {ui::ExportFormat::Text, "\xEF\xBB\xBF"
                                 "\"O'Brien, \"\"Pat\"\"\",\"1,234.5\",True\r\n"
                                 "<b>&\xc3\xa9{\\},,False\r\n"},
        {ui::ExportFormat::Clipboard, "\"O'Brien, \"\"Pat\"\"\"\t\"1,234.5\"\tTrue\r\n"
                                      "<b>&\xc3\xa9{\\}\t\tFalse\r\n"},
        {ui::ExportFormat::Html, "<html>\r\n<head><meta charset=\"utf-8\"><title>Shooters</title></head>\r\n<body>\r\n"
                                 "<table border=\"1\">\r\n"
                                 "<tr><td>O&#39;Brien, &quot;Pat&quot;</td><td>1,234.5</td><td>True</td></tr>\r\n"
                                 "<tr><td>&lt;b&gt;&amp;\xc3\xa9{\\}</td><td></td><td>False</td></tr>\r\n"
                                 "</table>\r\n</body>\r\n</html>\r\n"},
        {ui::ExportFormat::Xml,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Table name=\"Shooters\">\r\n"
         "<Row><Field name=\"Name\">O&apos;Brien, &quot;Pat&quot;</Field><Field name=\"Score\">1,234.5</Field>"
         "<Field name=\"Member\">True</Field></Row>\r\n"
         "<Row><Field name=\"Name\">&lt;b&gt;&amp;\xc3\xa9{\\}</Field><Field name=\"Score\"></Field>"
         "<Field name=\"Member\">False</Field></Row>\r\n</Table>\r\n"},
        {ui::ExportFormat::Sql,
         "-- The records of Shooters, for its table file: sqlite3 Shooters.db < this file\r\n"
         "BEGIN TRANSACTION;\r\n"
         "INSERT INTO \"records\" (\"Name\", \"Score\", \"Member\") VALUES ('O''Brien, \"Pat\"', 1234.5, TRUE);\r\n"
         "INSERT INTO \"records\" (\"Name\", \"Score\", \"Member\") VALUES ('<b>&\xc3\xa9{\\}', NULL, FALSE);\r\n"
         "COMMIT;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ui::exportFormatName(c.format).toStdString());
        EXPECT_EQ(ui::exportBytes(c.format, awkwardTable()).toStdString(), c.expected.toStdString());
    }
    // RTF is checked by its start and its two rows only, not byte for byte. The accented letter is
    // written as its decimal code 233 with a question mark for readers that cannot show it, and
    // braces and backslash each get a backslash in front.
    const QByteArray rtf = ui::exportBytes(ui::ExportFormat::Rtf, awkwardTable());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.contains("\\pard\\intbl O'Brien, \"Pat\"\\cell 1,234.5\\cell True\\cell \\row\r\n"));
    EXPECT_TRUE(rtf.contains("\\pard\\intbl <b>&\\u233?\\{\\\\\\}\\cell \\cell False\\cell \\row\r\n"));
}

TEST(ExportFormats, TextAndXmlReadBackAsWritten)
{
    QTemporaryDir dir;
    ui::ExportTable table = awkwardTable();
    // Adds what a reader could easily lose: spaces at both ends of a field and a line break inside
    // it.
    table.rows << QVariantList{QString(" padded \r\nsecond line"), 2.0, false};
    for (auto [exported, imported] : {std::pair{ui::ExportFormat::Text, ui::ImportFormat::Text},
                                      std::pair{ui::ExportFormat::Xml, ui::ImportFormat::Xml}}) {
        SCOPED_TRACE(ui::exportFormatName(exported).toStdString());
        // The number of the format goes into the name, so the two formats do not write to the same
        // file.
        const QString path = dir.filePath("out." + QString::number(int(exported)));
        ui::writeExport(exported, table, path);
        const QList<QStringList> rows = ui::readImportFile(imported, path);
        // Stops the test here if the count is wrong, because the loops below index the rows
        // directly.
        ASSERT_EQ(rows.size(), 3);
        // The reader returns text, not typed values, so each field is compared with the text the
        // export wrote: 1234.5 is expected as "1,234.5" and the null score as an empty string.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(rows[r].value(c), ui::exchangeText(table.rows[r][c], table.columns[c].type)) << r << "," << c;
    }
}

TEST(ImportFormats, OlderFilesAndBrokenOnes)
{
    QTemporaryDir dir;
    // A file of an older program: Latin-1, semicolons, a blank line.
    const QString latin = dir.filePath("latin.csv");
    // The single byte E9 is an accented e in Latin-1 but not valid UTF-8. The semicolon inside the
    // quotes belongs to the field, and the blank line gives no row, so two rows are expected.
    writeAll(latin, "A1;Ren\xe9;\"x;y\"\r\n\r\nA2;Bo;z\r\n");
    EXPECT_EQ(ui::readImportFile(ui::ImportFormat::Text, latin, ';'),
              (QList<QStringList>{{"A1", QString::fromUtf8("Ren\xc3\xa9"), "x;y"}, {"A2", "Bo", "z"}}));

    const QString open = dir.filePath("open.csv");
    // The quote opened here runs to the end of the file, and the reader must refuse that instead
    // of returning a shortened row.
    writeAll(open, "A1,\"never closed\r\n");
    EXPECT_THROW(ui::readImportFile(ui::ImportFormat::Text, open), db::Error);
    const QString xml = dir.filePath("bad.xml");
    // The Row ends while its Field is still open, so this is not well-formed XML. A file that does
    // not exist is reported by the same error type.
    writeAll(xml, "<Table><Row><Field>1</Row></Table>");
    EXPECT_THROW(ui::readImportFile(ui::ImportFormat::Xml, xml), db::Error);
    EXPECT_THROW(ui::readImportFile(ui::ImportFormat::Text, dir.filePath("missing.csv")), db::Error);
}

TEST(ExportFormats, TheSpreadsheetIsAWholeZipAndAFileThatCannotBeMadeIsAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    ui::writeExport(ui::ExportFormat::Xlsx, awkwardTable(), path);
    // unzip with -t reads every entry and compares its checksum without unpacking anything, an
    // outside judgement on the file. Whether the tool ran at all is asserted first, since its exit
    // code means nothing otherwise.
    const testsupport::ToolRun unzip = testsupport::runTool("unzip", {"-t", path});
    ASSERT_TRUE(unzip.finished);
    EXPECT_EQ(unzip.code, 0) << unzip.out.toStdString();

    // A file that cannot be made is an error, not a success.
    EXPECT_THROW(ui::writeExport(ui::ExportFormat::Xlsx, awkwardTable(), dir.filePath("no/such/folder/x.xlsx")),
                 db::Error);
    EXPECT_THROW(ui::writeExport(ui::ExportFormat::Text, awkwardTable(), dir.filePath("no/such/folder/x.csv")),
                 db::Error);
}

// Gives each test a fresh folder with a People table of two records, opened through its own
// session and database. Members are destroyed in reverse order, so the script goes first and the
// folder last, after the table and database that use files in it.
class WizardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The order matters: the table file has to exist and the database has to know its folder
        // before the table can be opened.
        db::createTableFile(dir.filePath("People.db"), enginetest::peopleLayout());
        database.setParams({"Path=" + dir.path()});
        database.open();
        people.open();
        // Each record is begun by append and written by post. A1 Smith and A2 Lee are the starting
        // state that the tests compare against.
        for (const auto& [number, last, first] : {std::tuple{"A1", "Smith", "Ann"}, std::tuple{"A2", "Lee", "Bo"}}) {
            people.append();
            people.fieldByName("TROVAnumber")->setAsString(number);
            people.fieldByName("LastName")->setAsString(last);
            people.fieldByName("FirstName")->setAsString(first);
            people.post();
        }
    }
    // Walks the whole table and returns one "number lastname" entry a record. It moves the table's
    // cursor and leaves it at the end, so a caller that needs a certain record must go to it
    // again.
    QStringList numbers()
    {
        QStringList out;
        for (people.first(); !people.eof(); people.next())
            out << people.fieldByName("TROVAnumber")->asString() + " " + people.fieldByName("LastName")->asString();
        return out;
    }
    ui::ImportOutcome import(const QList<QStringList>& rows)
    {
        // The list of numbers holds, for each table field in turn, the file column it is filled
        // from, counted from 1. After it come the field that identifies a record and then the
        // fields a row may not leave empty.
        return ui::importRecords(people, rows, {1, 2, 3, 4}, {"TROVAnumber"}, {"TROVAnumber", "LastName", "FirstName"});
    }
    QTemporaryDir dir;
    db::Session session{"Wizards"};
    db::Database database{&session, "WizardsDb"};
    db::Table people{&database, "People.db"};
    DialogScript script;
};

TEST_F(WizardFixture, ImportAddsNewKeysLeavesKnownOnesAndRefusesABadRowWhole)
{
    // A3 is new and is added. A1 is already in the table, so its row counts as unchanged and the
    // name stays Smith: an import does not overwrite records.
    const ui::ImportOutcome outcome = import({{"A3", "O'Brien", "Pat", "1,250.5"}, {"A1", "Changed", "Name", ""}});
    EXPECT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(outcome.unchanged, 1);
    EXPECT_EQ(numbers(), (QStringList{"A1 Smith", "A2 Lee", "A3 O'Brien"}));

    struct Case {
        QList<QStringList> rows;
        const char* message;
    };
    // Three of the cases put a good row A4 before the bad one, to show that nothing of a refused
    // file is kept. A number repeated within the file is an error, unlike a number the table
    // already has.
    const Case cases[] = {
        {{{"A4", "Good", "Row", ""}, {"A5", "", "Nolast", ""}}, "Row 2: LastName is empty."},
        {{{"A4", "Good", "Row", ""}, {"A5", "Bad", "Total", "lots"}}, "Row 2: 'lots' is not a valid number for field 'Total'."},
        {{{"A4", "Good", "Row", ""}, {"A4", "Again", "Row", ""}}, "Row 2: the same TROVAnumber as row 1."},
        {{{"", "No", "Number", ""}}, "Row 1: TROVAnumber is empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            import(c.rows);
            // Reached only if the import did not throw. It records a failure but lets the loop go
            // on to the remaining cases.
            ADD_FAILURE() << "no error";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        // Still the three records from the first import; a row A4 here would mean that the rows
        // before the bad one had been written.
        EXPECT_EQ(numbers(), (QStringList{"A1 Smith", "A2 Lee", "A3 O'Brien"}));
    }
}

// An import tells what it changes of the file's text (a name longer than its field, a NUL byte) by row and
// column, and writes nothing unless the user says Yes.
TEST_F(WizardFixture, CutFieldsAndControlCharactersAreToldBeforeAnythingIsWritten)
{
    // One character more than the 40 the LastName field holds, so exactly one is cut off.
    const QString longName = QString(41, QLatin1Char('L'));
    // The NUL is put in as a QChar because a plain string literal would end at it.
    const QList<QStringList> rows = {{"A3", longName, "Pat", ""}, {"A4", QString("Nu") + QChar(0) + "ll", "Bo", ""}};
    const QString told = "The import changes what the file holds:\n"
                         "Row 1, column 2 (LastName): \"" + longName + "\" has 41 characters and is cut to the "
                         "field's 40 (\"" + longName.left(40) + "\").\n"
                         "Row 2, column 2 (LastName): a control character (U+0000 NUL) is removed.\n\n"
                         "Import with these changes?";

    script.expectMessage(ui::mtConfirmation, told, ui::mrNo);
    // After No the outcome says that the import did not run, and the table still has its two first
    // records.
    EXPECT_FALSE(import(rows).ran);
    EXPECT_EQ(numbers(), (QStringList{"A1 Smith", "A2 Lee"}));

    // The same rows raise the same question again. After Yes both are added, the first name with
    // its first 40 characters and the second as "Null", without the control character.
    script.expectMessage(ui::mtConfirmation, told, ui::mrYes);
    EXPECT_EQ(import(rows).added, 2);
    EXPECT_EQ(numbers(), (QStringList{"A1 Smith", "A2 Lee", "A3 " + longName.left(40), "A4 Null"}));
}

// One line that is not UTF-8 is read as Windows-1252 and named; the UTF-8 lines stay UTF-8.
TEST(ImportFormats, EachLineHasItsOwnEncodingAndTheWindows1252OnesAreNamed)
{
    QTemporaryDir dir;
    const QString mixed = dir.filePath("mixed.csv");
    // The literal is broken after \x92 because the A of Angelo is a hexadecimal digit and would be
    // taken into the escape. The quoted field of A3 goes over a line end, so the file has six
    // lines but five records.
    writeAll(mixed, "A1,Caf\xc3\xa9\r\nA2,M\xfcller D\x92" "Angelo \x93Q\x94 \x96 \x80\r\nA3,\"Two\r\nlines \xe9\"\r\n"
                    "A4,Na\xc3\xafve\r\nA5,K\x81\x8d\x8f\x90\x9dnig\r\n");
    QStringList notes;
    EXPECT_EQ(ui::readImportFile(ui::ImportFormat::Text, mixed, ',', &notes),
              (QList<QStringList>{{"A1", QString::fromUtf8("Caf\xc3\xa9")},
                                  {"A2", QString::fromUtf8("M\xc3\xbcller D\u2019Angelo \u201cQ\u201d \u2013 \u20ac")},
                                  {"A3", QString::fromUtf8("Two\r\nlines \xc3\xa9")},
                                  {"A4", QString::fromUtf8("Na\xc3\xafve")},
                                  // The five bytes Windows-1252 leaves undefined, for the import to remove.
                                  {"A5", QString("K") + QChar(0x81) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D) + "nig"}}));
    EXPECT_EQ(notes, QStringList{"Lines 2, 4, 6 are not UTF-8 text and will be read as Windows-1252."});

    // Emptied so that the list can only hold what the next call adds; a file that is UTF-8
    // throughout must add nothing.
    notes.clear();
    writeAll(mixed, "A1,Caf\xc3\xa9\r\n");
    ui::readImportFile(ui::ImportFormat::Text, mixed, ',', &notes);
    EXPECT_EQ(notes, QStringList());
}

// A file with a UTF-16 byte order mark, as Notepad and spreadsheets write "Unicode text", is read as
// UTF-16 in either byte order; one that is cut in the middle of a character is refused by name.
TEST(ImportFormats, AUtf16FileIsReadAsUtf16)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("unicode.csv");
    // The last field is a character beyond the 16-bit range, which UTF-16 writes as two units, so
    // the reader has to keep such pairs together in both byte orders.
    const QString text = QString::fromUtf8("A1\tD\u2019Angelo\t\u201cSam\u201d\r\nA2\tM\xc3\xbcller\t\xf0\x9f\x8e\xaf\r\n");
    const QList<QStringList> rows{{"A1", QString::fromUtf8("D\u2019Angelo"), QString::fromUtf8("\u201cSam\u201d")},
                                  {"A2", QString::fromUtf8("M\xc3\xbcller"), QString::fromUtf8("\xf0\x9f\x8e\xaf")}};
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        SCOPED_TRACE(int(encoding));
        // The mark has to be asked for. The reader is told nothing about the encoding, so the mark
        // at the start of the file is what it can go by.
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder(text);
        writeAll(path, bytes);
        QStringList notes;
        EXPECT_EQ(ui::readImportFile(ui::ImportFormat::Text, path, '\t', &notes), rows);
        EXPECT_EQ(notes, QStringList());

        // UTF-16 units are two bytes each, so dropping the last byte leaves half a unit at the
        // end. The file still begins with its mark, which is why the message speaks of UTF-16
        // text.
        writeAll(path, bytes.left(bytes.size() - 1));
        try {
            ui::readImportFile(ui::ImportFormat::Text, path, '\t');
            ADD_FAILURE() << "no error";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.message(), "Cannot read " + QDir::toNativeSeparators(path)
                                           + ": it begins as UTF-16 text (Unicode), but the rest of it is not UTF-16.");
        }
    }
}

// A quote out of place names the line it is on; a quoted field never closed names the line it began on.
TEST(ImportFormats, AnUnbalancedQuoteNamesItsLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("quotes.csv");
    // The messages show the path with the separators of the platform, so the expected texts are
    // built from the same form.
    const QString shown = QDir::toNativeSeparators(path);
    struct Case {
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"A1,Smith\r\n\r\nA2,\"Lee\r\nA3,Brown\r\n",
         "Cannot read " + shown + ": the quoted field that begins on line 3 is never closed (a quote is missing)."},
        {"A1,Smith\r\nA2,Le\"e\r\nA3,Brown\r\n",
         "Cannot read " + shown + ": line 2 has a quote inside a field that is not enclosed in quotes, or text after "
                                  "a closing quote. A field holding quotes is enclosed in quotes, its own quotes doubled."},
        {"A1,\"Smith\"x\r\n",
         "Cannot read " + shown + ": line 1 has a quote inside a field that is not enclosed in quotes, or text after "
                                  "a closing quote. A field holding quotes is enclosed in quotes, its own quotes doubled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        writeAll(path, c.bytes);
        try {
            ui::readImportFile(ui::ImportFormat::Text, path);
            ADD_FAILURE() << "no error";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

TEST_F(WizardFixture, APresetIsSavedLoadedAndDeletedInItsFolder)
{
    // The test does not create this folder, so saving the first preset depends on the wizard doing
    // it.
    const QString presets = dir.filePath("Data/Presets");
    ui::TSMEWizardDlg wizard;
    wizard.setPresetsFolder(presets);
    wizard.setDataSet(&people);
    // The rows of the list follow the order of exportFormats(), so the row is looked up there and
    // not written as a number.
    wizard.FormatList->setCurrentRow(int(ui::exportFormats().indexOf(ui::ExportFormat::Xml)));
    wizard.FileName->setText(dir.filePath("people.xml"));
    // Items stand in the order of the table's fields, and the fourth is Total. Without it,
    // chosenFields() below is left with the other three.
    wizard.ColumnList->item(3)->setCheckState(Qt::Unchecked);
    wizard.PresetName->setCurrentText("Club list");
    wizard.SavePresetButton->click();
    EXPECT_TRUE(QFile::exists(presets + "/Club list.ini"));
    EXPECT_EQ(wizard.presetNames(), QStringList{"Club list"});
    // The new name is added to the drop-down list too, and only once.
    EXPECT_EQ(wizard.PresetName->count(), 1);

    // The choices are altered before loading, so the values checked afterwards must have come from
    // the preset file.
    wizard.FormatList->setCurrentRow(0);
    wizard.FileName->clear();
    wizard.ColumnList->item(3)->setCheckState(Qt::Checked);
    wizard.PresetName->setCurrentText("Club list");
    wizard.LoadPresetButton->click();
    EXPECT_EQ(wizard.chosenFormat(), ui::ExportFormat::Xml);
    EXPECT_EQ(wizard.FileName->text(), dir.filePath("people.xml"));
    EXPECT_EQ(wizard.chosenFields(), (QStringList{"TROVAnumber", "LastName", "FirstName"}));

    // The import wizard does not take an export's preset.
    ui::TSMIWizardDlg importer;
    // Both wizards look in the same folder, so the importer can find the export's preset by name
    // and has to notice what kind it is.
    importer.setPresetsFolder(presets);
    importer.setDataSet(&people);
    importer.PresetName->setCurrentText("Club list");
    // Queued before the click because the button's slot runs, and opens its box, before click()
    // returns. verify() then checks the script at this step instead of at the end of the test.
    script.expectMessage(ui::mtError, "The preset Club list is not one of this wizard.");
    importer.LoadPresetButton->click();
    script.verify();

    // A name that would lead out of the folder is refused.
    wizard.PresetName->setCurrentText("../outside");
    script.expectMessage(ui::mtError, "A preset name cannot hold", ui::mrOk, TextMatch::Prefix);
    wizard.SavePresetButton->click();
    script.verify();
    // From Data/Presets the name "../outside" would lead to Data/outside.ini, so that is the place
    // that must stay empty.
    EXPECT_FALSE(QFile::exists(dir.filePath("Data/outside.ini")));

    wizard.PresetName->setCurrentText("Club list");
    // With No the file stays; the same click answered Yes removes the file and takes the name off
    // the list.
    script.expectMessage(ui::mtConfirmation, "Delete the preset Club list?", ui::mrNo);
    wizard.DeletePresetButton->click();
    EXPECT_TRUE(QFile::exists(presets + "/Club list.ini"));
    script.expectMessage(ui::mtConfirmation, "Delete the preset Club list?", ui::mrYes);
    wizard.DeletePresetButton->click();
    EXPECT_FALSE(QFile::exists(presets + "/Club list.ini"));
    EXPECT_TRUE(wizard.presetNames().isEmpty());
}

TEST_F(WizardFixture, TheImportMappingComesFromItsPageAndItsPreset)
{
    // A file whose columns are in another order: first name, number, last name.
    const QString file = dir.filePath("in.csv");
    writeAll(file, "Cy,A7,Ray\r\n");
    ui::TSMIWizardDlg wizard;
    wizard.setPresetsFolder(dir.filePath("Presets"));
    wizard.setDataSet(&people);
    // Until something else is chosen, the first table field takes file column 1, the second column
    // 2, and so on.
    EXPECT_EQ(wizard.mapping(), (QList<int>{1, 2, 3, 4}));
    // The handler takes the place of the user at the open wizard. It leaves its parameter unnamed
    // because the captured wizard is the same dialog.
    script.expectModal("SMIWizardDlg1", [&](QDialog&) {
        wizard.FileName->setText(file);
        // Arguments are the table field and the file column counted from 1; column 0 leaves a
        // field out, as for Total, for which this file has no column.
        wizard.setMapping("TROVAnumber", 2);
        wizard.setMapping("LastName", 3);
        wizard.setMapping("FirstName", 1);
        wizard.setMapping("Total", 0);
        wizard.PresetName->setCurrentText("Reordered");
        wizard.SavePresetButton->click();
        return int(ui::mrOk);
    });
    // The handler's mrOk lets Execute go on to import. Number from column 2 and last name from
    // column 3 make the record "A7 Ray".
    const ui::ImportOutcome outcome = wizard.Execute();
    EXPECT_EQ(outcome.added, 1);
    EXPECT_TRUE(numbers().contains("A7 Ray"));

    // A second wizard starts from the default mapping, so what it shows after loading must come
    // from the preset. The expected list follows the table's fields: number 2, last name 3, first
    // name 1, Total 0. The preset brings back the file name as well.
    ui::TSMIWizardDlg again;
    again.setPresetsFolder(dir.filePath("Presets"));
    again.setDataSet(&people);
    again.PresetName->setCurrentText("Reordered");
    again.LoadPresetButton->click();
    EXPECT_EQ(again.mapping(), (QList<int>{2, 3, 1, 0}));
    EXPECT_EQ(again.FileName->text(), file);
}

// The mapping page as a user meets it: one box a field, made once however often the wizard is filled;
// the wheel over the list scrolls it and turns no box the pointer passes; a box clicked and typed into
// (or turned once it has the focus) maps its field; the last page shows the mapping Finish uses, and the
// import uses it.
TEST_F(WizardFixture, TheMappingShownIsTheMappingUsed)
{
    const QString file = dir.filePath("in.csv");
    writeAll(file, "Cy,A7,Ray,12\r\n");
    ui::TSMIWizardDlg wizard;
    wizard.setDataSet(&people);
    // The boxes made by the first filling, kept so that they can be compared with those found
    // after the wizard has been filled again.
    const QList<QSpinBox*> made = wizard.MappingGrid->findChildren<QSpinBox*>();
    // Columns are matched to fields by name: TROVAnumber is second, LastName third, FirstName
    // first, and no column is called Total, which gives 2, 3, 1, 0.
    wizard.setSourceColumns({"FirstName", "TROVAnumber", "LastName"});
    wizard.setDataSet(&people);
    wizard.setSourceColumns({"FirstName", "TROVAnumber", "LastName"});
    // Widgets released with deleteLater() stay children until such an event is handled, and no
    // event loop is running here. Flushing them first makes the count below one of living boxes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QSpinBox*> boxes = wizard.MappingGrid->findChildren<QSpinBox*>();
    ASSERT_EQ(boxes.size(), 4);
    // Compares pointers, so boxes that had been deleted and made anew would fail even if there
    // were four of them.
    EXPECT_EQ(boxes, made);
    EXPECT_EQ(wizard.mapping(), (QList<int>{2, 3, 1, 0}));

    const auto box = [&](const char* field) { return wizard.findChild<QSpinBox*>(QString("Column_") + field); };
    // The wheel turned over the middle of over: a spontaneous event, as the window system gives it, to the
    // widget under the pointer, which passes it on to its parents while each ignores it.
    const auto wheel = [&wizard](QWidget* over, int steps) {
        // The point is taken through global coordinates because childAt wants it relative to the
        // wizard and the event wants it relative to the widget that is hit.
        const QPoint global = over->mapToGlobal(over->rect().center());
        QWidget* under = wizard.childAt(wizard.mapFromGlobal(global));
        ASSERT_NE(under, nullptr);
        // A spin box's line edit is a part of the box, which takes the box's events.
        if (auto* spin = qobject_cast<QSpinBox*>(under->parentWidget()))
            under = spin;
        // Fails if something else lies at that point, for instance when the box is scrolled out of
        // view, so that a turn of the wheel is not credited to the wrong widget.
        ASSERT_TRUE(under == over || over->isAncestorOf(under)) << under->metaObject()->className();
        const QPoint at = under->mapFromGlobal(global);
        // An angle of 120 is one notch of a usual wheel. Positive steps scroll the list up or
        // raise a box's value, negative ones do the opposite.
        QWheelEvent event(at, global, QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(under, &event);
    };
    QList<int> shown;
    script.expectModal("SMIWizardDlg1", [&](QDialog& dialog) {
        // A list longer than its window: room for two rows and a half.
        QTableWidget* grid = wizard.MappingGrid;
        // The header, two and a half rows and the frame on both sides. Four fields cannot fit in
        // that, so the list has to scroll.
        grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + 5 * grid->verticalHeader()->defaultSectionSize() / 2
                             + 2 * grid->frameWidth());
        // The script's handler stands in for the modal loop, so the test shows the dialog itself.
        // It must also be the active window, or the boxes could not get the keyboard focus that
        // later steps rely on.
        dialog.show();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        wizard.FileName->setText(file);
        QTest::mouseClick(wizard.NextButton, Qt::LeftButton);
        QTest::mouseClick(wizard.NextButton, Qt::LeftButton);
        EXPECT_EQ(wizard.Pages->currentIndex(), 2);
        // Lets pending layout work finish before positions and the scroll range are read.
        QCoreApplication::processEvents();
        // No box lies over the names of the fields: each one shown stands in the column of the file.
        int shownBoxes = 0;
        for (QSpinBox* b : wizard.MappingGrid->findChildren<QSpinBox*>())
            if (b->isVisible()) {
                ++shownBoxes;
                // The left edge is measured within the list's viewport; one smaller than the width
                // of column 0 would put the box over the field names.
                EXPECT_GE(b->mapTo(wizard.MappingGrid->viewport(), QPoint(0, 0)).x(), wizard.MappingGrid->columnWidth(0))
                    << b->objectName().toStdString();
            }
        EXPECT_GT(shownBoxes, 0);
        QScrollBar* scroll = wizard.MappingGrid->verticalScrollBar();
        EXPECT_GT(scroll->maximum(), 0);
        // The wheel over the boxes, none of which has the focus: the list scrolls, no mapping changes.
        const QList<int> before = wizard.mapping();

        // LastName is in the second row and in view at the start. Two notches down bring Total,
        // the last row, into view, where two notches up take the list back to the top.
        wheel(box("LastName"), -2);
        EXPECT_GT(scroll->value(), 0);
        wheel(box("Total"), 2);
        EXPECT_EQ(wizard.mapping(), before);
        EXPECT_EQ(scroll->value(), 0);
        // Clicked into and typed: Total takes column 4.
        QSpinBox* total = box("Total");
        // The list is at the top again, so the fourth row has to be brought into view before the
        // mouse can reach its box.
        wizard.MappingGrid->scrollToItem(wizard.MappingGrid->item(3, 0));
        QTest::mouseClick(total, Qt::LeftButton);
        EXPECT_TRUE(total->hasFocus());
        // With the old value selected, the typed 4 replaces it instead of being added to its
        // digits.
        total->selectAll();
        QTest::keyClicks(total, "4");
        // With the focus, the wheel turns the box: one step down and one up.
        wheel(total, -1);
        EXPECT_EQ(total->value(), 3);
        wheel(total, 1);
        EXPECT_EQ(total->value(), 4);
        // The box under the pointer without the focus is still left alone.
        QSpinBox* other = nullptr;
        // isVisible() stays true for a box scrolled out of the list, so the visible region is
        // checked too; an empty one cannot be pointed at.
        for (QSpinBox* b : wizard.MappingGrid->findChildren<QSpinBox*>())
            if (b != total && b->isVisible() && !b->visibleRegion().isEmpty())
                other = b;
        // An ASSERT cannot be used in a lambda that returns a value, so the failure is recorded
        // and the dialog is left as cancelled.
        if (!other) {
            ADD_FAILURE() << "no other box shown";
            return int(ui::mrCancel);
        }
        const int was = other->value();
        wheel(other, 1);
        EXPECT_EQ(other->value(), was);
        EXPECT_EQ(total->value(), 4);
        QTest::mouseClick(wizard.NextButton, Qt::LeftButton);
        EXPECT_EQ(wizard.Pages->currentIndex(), 3);
        // The summary says "column 2" or "(not imported)". Reducing these to 2 and 0 gives the
        // same numbers as mapping(), so the two lists can be compared directly.
        for (int r = 0; r < wizard.SummaryGrid->rowCount(); ++r)
            shown << wizard.SummaryGrid->item(r, 1)->text().remove("column ").replace("(not imported)", "0").toInt();
        EXPECT_EQ(wizard.SummaryGrid->item(3, 0)->text(), "Total");
        EXPECT_TRUE(wizard.SummaryText->text().contains("Delimited text (CSV)"));
        QTest::mouseClick(wizard.FinishButton, Qt::LeftButton);
        // Passes on the result the Finish button gave the dialog, so Execute acts on that click
        // and not on a value made up here.
        return dialog.result();
    });
    const ui::ImportOutcome outcome = wizard.Execute();
    script.verify();
    // The 4 typed for Total has replaced the 0 of the name matching, and both the summary and the
    // wizard's own mapping must show it.
    EXPECT_EQ(shown, (QList<int>{2, 3, 1, 4}));
    EXPECT_EQ(wizard.mapping(), shown);
    EXPECT_EQ(outcome.added, 1);
    people.first();
    // The record is looked up by its number and read field by field: Ray from column 3, Cy from
    // column 1 and 12 from column 4, the column chosen by hand.
    ASSERT_TRUE(people.findKey({"A7"}));
    EXPECT_EQ(people.fieldByName("LastName")->asString(), "Ray");
    EXPECT_EQ(people.fieldByName("FirstName")->asString(), "Cy");
    EXPECT_EQ(people.fieldByName("Total")->asFloat(), 12);
}

} // namespace
