// File > Export and Import Shooter Info, and Score > Export Scorecard db: the registry out through the
// Shooter Info grid's columns and back in, before any match, with one open and after a Close.
#include "app/StandingsFixture.h"
#include "data/MatchData.h"
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/report/Report.h"
#include "platform/ui/SMEWizardDlg.h"
#include "platform/ui/SMIWizardDlg.h"
#include "support/QStringPrint.h"
#include "support/ui/DialogScript.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

using namespace testsupport;

namespace {

class ShooterExchange : public standingstest::StandingsFixture {
protected:
    void SetUp() override
    {
        StandingsFixture::SetUp();
        ASSERT_TRUE(files.isValid());
        standingstest::writeRows(
            program.matchesFolder(), "Shooters.db",
            {{{"TROVAnumber", "A1"}, {"LastName", "O'Brien"}, {"FirstName", QString::fromUtf8("Zo\xc3\xa9")},
              {"Suffix", "Jr"}, {"Address", "12 \"Elm\", Apt 3"}, {"City", "Salem"}, {"Lady", true},
              {"TROVAmbr", true}, {"HomeState", "OR"}},
             {{"TROVAnumber", "A2"}, {"LastName", "Smith"}, {"FirstName", "Ann"}, {"Address", "1,000 Main St"},
              {"NRAmbr", true}, {"Lady", false}},
             {{"TROVAnumber", "A3"}, {"LastName", "Lee"}, {"FirstName", "Bo"}}});
    }

    // Every record of the registry of folder, every field as text, in number order.
    static QStringList registryOf(const QString& folder, bool empty = false)
    {
        return recordsOf(folder, "Shooters.db", empty);
    }
    // Every record of a table file of folder, every field as text, in stored order; emptied after when asked.
    static QStringList recordsOf(const QString& folder, const QString& file, bool empty = false)
    {
        db::Session session("Reader");
        db::Database database(&session, "Reader");
        database.setParams({"Path=" + folder});
        db::Table shooters(&database, file);
        shooters.open();
        QStringList out;
        for (shooters.first(); !shooters.eof(); shooters.next()) {
            QStringList fields;
            for (int i = 0; i < shooters.fieldCount(); ++i)
                fields << shooters.field(i)->asString();
            out << fields.join('|');
        }
        if (empty)
            shooters.emptyTable();
        return out;
    }

    void newMatch()
    {
        makeMatch(local());
        openMatch();
    }

    // File > Export Shooter Info into path, in the wizard's default format unless another is named.
    void exportTo(const QString& path, std::function<void(ui::TSMEWizardDlg&)> more = {})
    {
        script.expectModal("SMEWizardDlg1", [path, more](QDialog& dialog) {
            auto& wizard = static_cast<ui::TSMEWizardDlg&>(dialog);
            wizard.FileName->setText(path);
            if (more)
                more(wizard);
            return int(ui::mrOk);
        });
        MainForm->ExportShooterInfo1->trigger();
    }
    void importFrom(const QString& path, const QString& told, ui::MsgType type = ui::mtInformation)
    {
        script.expectModal("SMIWizardDlg1", [path](QDialog& dialog) {
            auto& wizard = static_cast<ui::TSMIWizardDlg&>(dialog);
            wizard.FileName->setText(path);
            if (path.endsWith(".xml"))
                wizard.FormatList->setCurrentRow(int(ui::importFormats().indexOf(ui::ImportFormat::Xml)));
            return int(ui::mrOk);
        });
        script.expectMessage(type, told);
        MainForm->ImportShooterInfo1->trigger();
        script.verify();
    }
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir files;
};

TEST_F(ShooterExchange, BeforeAnyMatchTheRegistryGoesOutAndComesBackEqual)
{
    ASSERT_FALSE(MainForm->MatchIsOpen());
    const QStringList before = registryOf(program.matchesFolder());
    for (const QString& format : {QString("csv"), QString("xml")}) {
        SCOPED_TRACE(format.toStdString());
        const QString path = files.filePath("registry." + format);
        exportTo(path, [format](ui::TSMEWizardDlg& wizard) {
            if (format == "xml")
                wizard.FormatList->setCurrentRow(int(ui::exportFormats().indexOf(ui::ExportFormat::Xml)));
        });
        EXPECT_EQ(QDir(DataModule1->Database1->folder()), QDir(program.matchesFolder()));
        EXPECT_FALSE(DataModule1->Shooters->active());
        if (format == "csv") {
            // The grid's columns, no title row, CR LF after each record.
            const QByteArray text = readFile(path);
            EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF"
                                        "A1,True,,O'Brien,Jr,Zo\xc3\xa9,\"12 \"\"Elm\"\", Apt 3\",Salem,"))
                << text.toStdString();
            EXPECT_EQ(text.count("\r\n"), 3);
            EXPECT_TRUE(text.endsWith("\r\n"));
        }

        registryOf(program.matchesFolder(), true);
        ASSERT_TRUE(registryOf(program.matchesFolder()).isEmpty());
        importFrom(path, "Imported: 3 added, 0 already in the registry (unchanged).", ui::mtInformation);
        EXPECT_EQ(registryOf(program.matchesFolder()), before);
        EXPECT_FALSE(DataModule1->Shooters->active());
    }
}

TEST_F(ShooterExchange, AKnownNumberStaysAsItIsAndABadRowWritesNothing)
{
    const QStringList before = registryOf(program.matchesFolder());
    const QString known = files.filePath("known.csv");
    // A1 with a new address (the registry's is kept), A9 new; the grid's column order.
    writeFile(known, "A1,True,False,O'Brien,Jr,Zo\xc3\xa9,New Road,Salem,,,,,OR,True,False,False\r\n"
                     "A9,False,False,Nguyen,,Minh,,,,,,,,False,False,False\r\n");
    importFrom(known, "Imported: 1 added, 1 already in the registry (unchanged).");
    QStringList after = registryOf(program.matchesFolder());
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after.mid(0, 3), before);
    EXPECT_TRUE(after[3].startsWith("A9|Nguyen|Minh|"));

    const QString bad = files.filePath("bad.csv");
    writeFile(bad, "B1,False,False,Good,,Row,,,,,,,,False,False,False\r\n"
                   "B2,False,False,,,Nolast,,,,,,,,False,False,False\r\n");
    importFrom(bad, "Row 2: LastName is empty.", ui::mtError);
    EXPECT_EQ(registryOf(program.matchesFolder()), after);
    const QString badValue = files.filePath("badvalue.csv");
    writeFile(badValue, "B1,Perhaps,False,Good,,Row,,,,,,,,False,False,False\r\n");
    importFrom(badValue, "Row 1: 'Perhaps' is not a valid logical value for field 'TROVAmbr'.", ui::mtError);
    EXPECT_EQ(registryOf(program.matchesFolder()), after);
}

// A list a spreadsheet saved as "CSV" on Windows (Windows-1252) comes in with its curly quotes and dashes;
// a byte Windows-1252 leaves undefined is named in the question before anything is written. A list saved
// as "Unicode text" (UTF-16) comes in whole as well.
TEST_F(ShooterExchange, TextFromWindowsProgramsImportsWhole)
{
    const QString ansi = files.filePath("ansi.csv");
    writeFile(ansi, "W1,False,False,D\x92" "Angelo,,\x93" "Sam\x94,12 Elm \x96 Unit 3,Salem,,,,,,False,False,False\r\n"
                    "W2,False,False,K\x81nig,,Ida,,,,,,,,False,False,False\r\n");
    script.expectModal("SMIWizardDlg1", [ansi](QDialog& dialog) {
        static_cast<ui::TSMIWizardDlg&>(dialog).FileName->setText(ansi);
        return int(ui::mrOk);
    });
    script.expectMessage(ui::mtConfirmation,
                         "The import changes what the file holds:\n"
                         "Lines 1, 2 are not UTF-8 text and will be read as Windows-1252.\n"
                         "Row 2, column 4 (LastName): a control character (U+0081) is removed.\n\n"
                         "Import with these changes?",
                         ui::mrYes);
    script.expectMessage(ui::mtInformation, "Imported: 2 added, 0 already in the registry (unchanged).");
    MainForm->ImportShooterInfo1->trigger();
    script.verify();
    QStringList after = registryOf(program.matchesFolder());
    ASSERT_EQ(after.size(), 5);
    EXPECT_TRUE(after[3].startsWith(QString::fromUtf8("W1|D\u2019Angelo|\u201cSam\u201d|12 Elm \u2013 Unit 3|Salem|")))
        << after[3].toStdString();
    EXPECT_TRUE(after[4].startsWith("W2|Knig|Ida|")) << after[4].toStdString();

    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        SCOPED_TRACE(int(encoding));
        registryOf(program.matchesFolder(), true);
        const QString unicode = files.filePath("unicode.csv");
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        writeFile(unicode, encoder(QString::fromUtf8("U1,False,False,D\u2019Angelo,,\u0141ukasz,,,,,,,,False,False,False\r\n")));
        importFrom(unicode, "Imported: 1 added, 0 already in the registry (unchanged).");
        after = registryOf(program.matchesFolder());
        ASSERT_EQ(after.size(), 1);
        EXPECT_TRUE(after[0].startsWith(QString::fromUtf8("U1|D\u2019Angelo|\u0141ukasz|"))) << after[0].toStdString();
    }
}

TEST_F(ShooterExchange, WithAMatchOpenItsDatabasesAndTablesStayAsTheyWere)
{
    newMatch();
    const QStringList params1 = DataModule1->Database1->params();
    const QStringList params2 = DataModule1->Database2->params();
    ASSERT_TRUE(DataModule1->Shooters->active());
    ASSERT_TRUE(DataModule1->NShooters->active());
    exportTo(files.filePath("match.csv"));
    EXPECT_EQ(readFile(files.filePath("match.csv")).count("\r\n"), 3);
    importFrom(files.filePath("match.csv"), "Imported: 0 added, 3 already in the registry (unchanged).");
    EXPECT_EQ(DataModule1->Database1->params(), params1);
    EXPECT_EQ(DataModule1->Database2->params(), params2);
    EXPECT_TRUE(DataModule1->Database1->connected());
    EXPECT_TRUE(DataModule1->Database2->connected());
    EXPECT_TRUE(DataModule1->Shooters->active());
    EXPECT_TRUE(DataModule1->NShooters->active());
    EXPECT_TRUE(DataModule1->ScoreCards->active());
    EXPECT_TRUE(MainForm->MatchIsOpen());

    // Score > Export Scorecard db: every field of the cards; the table stays open.
    DataModule1->ScoreCards->append();
    DataModule1->ScoreCards->fieldByName("TROVAnumber")->setAsString("A1");
    DataModule1->ScoreCards->fieldByName("Kind")->setAsString("BB");
    DataModule1->ScoreCards->fieldByName("Shooter")->setAsString("O'Brien, Jr: Zo\xc3\xa9 (A1)");
    DataModule1->ScoreCards->fieldByName("Total")->setAsFloat(38);
    DataModule1->ScoreCards->post();
    script.expectModal("SMEWizardDlg1", [this](QDialog& dialog) {
        auto& wizard = static_cast<ui::TSMEWizardDlg&>(dialog);
        EXPECT_EQ(wizard.columnFields(), DataModule1->ScoreCards->fieldNames());
        wizard.FormatList->setCurrentRow(int(ui::exportFormats().indexOf(ui::ExportFormat::Sql)));
        wizard.FileName->setText(files.filePath("cards.sql"));
        return int(ui::mrOk);
    });
    MainForm->ExportScorecarddb1->trigger();
    const QByteArray sql = readFile(files.filePath("cards.sql"));
    EXPECT_TRUE(sql.startsWith("-- The records of ScoreCard, for its table file: sqlite3 ScoreCard.db < this file\r\n"
                               "BEGIN TRANSACTION;\r\n"
                               "INSERT INTO \"records\" (\"TROVAnumber\", \"Kind\", \"Event\""));
    EXPECT_TRUE(sql.contains("'O''Brien, Jr: Zo\xc3\xa9 (A1)'"));
    EXPECT_EQ(sql.count("\r\n"), 4);
    EXPECT_TRUE(sql.endsWith("COMMIT;\r\n"));
    EXPECT_TRUE(DataModule1->ScoreCards->active());
}

// The delimited text of File > Export Shooter Info and Score > Export Scorecard db, read by a reader of the
// test's own as a spreadsheet program reads it: a UTF-8 byte order mark first, which tells it the text's
// encoding, then every cell's text whole, letters beyond ASCII and curly quotes included.
TEST_F(ShooterExchange, DelimitedTextBeginsWithAByteOrderMarkAndKeepsEveryTextWhole)
{
    const QString mueller = QString::fromUtf8("M\xc3\xbcller");
    const QString dAngelo = QString::fromUtf8("D\xe2\x80\x99" "Angelo");
    standingstest::writeRows(program.matchesFolder(), "Shooters.db",
                             {{{"TROVAnumber", "A4"}, {"LastName", mueller}, {"FirstName", QString::fromUtf8("J\xc3\xbcrgen")}},
                              {{"TROVAnumber", "A5"}, {"LastName", dAngelo}, {"FirstName", "Ren\xc3\xa9" "e"}}});
    // Cells as a spreadsheet takes them: the mark tells UTF-8; quoted fields with doubled quotes.
    const auto cells = [](const QByteArray& bytes) {
        QStringList out;
        const QByteArray mark("\xEF\xBB\xBF");
        EXPECT_TRUE(bytes.startsWith(mark)) << "no byte order mark";
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes.mid(mark.size()));
        EXPECT_FALSE(utf8.hasError()) << "not UTF-8 after the mark";
        QString cell;
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (quoted) {
                if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                    cell += text[++i];
                else if (c == '"')
                    quoted = false;
                else
                    cell += c;
            } else if (c == '"') {
                quoted = true;
            } else if (c == ',' || c == '\n') {
                out << cell;
                cell.clear();
            } else if (c != '\r') {
                cell += c;
            }
        }
        return out;
    };
    exportTo(files.filePath("registry.csv"));
    const QStringList registry = cells(readFile(files.filePath("registry.csv")));
    for (const QString& name : {mueller, dAngelo, QString::fromUtf8("J\xc3\xbcrgen"), QString::fromUtf8("Ren\xc3\xa9" "e"),
                                QString::fromUtf8("Zo\xc3\xa9"), QString("O'Brien"), QString("12 \"Elm\", Apt 3")})
        EXPECT_TRUE(registry.contains(name)) << name.toStdString();
    // The program's own import reads the file with its mark as it reads one without.
    registryOf(program.matchesFolder(), true);
    importFrom(files.filePath("registry.csv"), "Imported: 5 added, 0 already in the registry (unchanged).");
    EXPECT_EQ(registryOf(program.matchesFolder()).filter(mueller).size(), 1);

    newMatch();
    DataModule1->ScoreCards->append();
    DataModule1->ScoreCards->fieldByName("TROVAnumber")->setAsString("A5");
    DataModule1->ScoreCards->fieldByName("Kind")->setAsString("BB");
    DataModule1->ScoreCards->fieldByName("Shooter")->setAsString(dAngelo + QString::fromUtf8(": Ren\xc3\xa9" "e (A5)"));
    DataModule1->ScoreCards->fieldByName("Pistol")->setAsString(mueller + " Spezial");
    DataModule1->ScoreCards->post();
    script.expectModal("SMEWizardDlg1", [this](QDialog& dialog) {
        static_cast<ui::TSMEWizardDlg&>(dialog).FileName->setText(files.filePath("cards.csv"));
        return int(ui::mrOk);
    });
    MainForm->ExportScorecarddb1->trigger();
    const QStringList cards = cells(readFile(files.filePath("cards.csv")));
    EXPECT_TRUE(cards.contains(dAngelo + QString::fromUtf8(": Ren\xc3\xa9" "e (A5)"))) << cards.join('|').toStdString();
    EXPECT_TRUE(cards.contains(mueller + " Spezial"));
}

TEST_F(ShooterExchange, AfterACloseTheRegistryOfDatabase1sFolderIsUsed)
{
    newMatch();
    MainForm->FileCloseItemClick();
    ASSERT_FALSE(MainForm->MatchIsOpen());
    // The registry the closed match used lives elsewhere than the program's data folder.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath("Shooters.db"), elsewhere.filePath("Shooters.db")));
    standingstest::writeRows(elsewhere.path(), "Shooters.db", {{{"TROVAnumber", "Z1"}, {"LastName", "Far"}, {"FirstName", "Away"}}});
    DataModule1->Database1->setParams({"Path=" + elsewhere.path()});
    exportTo(files.filePath("closed.csv"));
    const QByteArray text = readFile(files.filePath("closed.csv"));
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF" "Z1,,,Far,,Away,")) << text.toStdString();
    EXPECT_EQ(DataModule1->Database1->folder(), elsewhere.path());
    EXPECT_FALSE(DataModule1->Database1->connected());
    EXPECT_FALSE(DataModule1->Shooters->active());
}

TEST_F(ShooterExchange, AnOlderRegistryIsUpgradedFirstAndPresetsLiveInTheDataFolder)
{
    // A registry of an older layout: without Suffix, Country and the two memberships.
    const QString path = QDir(program.matchesFolder()).filePath("Shooters.db");
    db::TableLayout older = layouts::shooters();
    older.columns = older.columns.mid(0, 12);
    QFile::remove(path);
    db::createTableFile(path, older);
    standingstest::writeRows(program.matchesFolder(), "Shooters.db",
                             {{{"TROVAnumber", "A5"}, {"LastName", "Old"}, {"FirstName", "Layout"}}});
    exportTo(files.filePath("older.csv"), [](ui::TSMEWizardDlg& wizard) {
        wizard.PresetName->setCurrentText("Mine");
        wizard.SavePresetButton->click();
    });
    const QByteArray text = readFile(files.filePath("older.csv"));
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF" "A5,,,Old,,Layout,")) << text.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(program.matchesFolder()).filePath("OldshFormat.db")));
    EXPECT_TRUE(QFile::exists(QDir(program.matchesFolder()).filePath("Presets/Mine.ini")));
}

// The hard texts of a registry: a separator of each kind a spreadsheet splits at, quotes, a line break,
// blanks at the ends, a formula's look.
const QList<QList<QPair<QString, QVariant>>> hardRows = {
    {{"TROVAnumber", "H1"}, {"LastName", "Semi"}, {"FirstName", "Colon"}, {"Address", "PO Box 12; Route 9"},
     {"City", "=2*3; ok"}, {"Telephone", "555-0100"}},
    {{"TROVAnumber", "H2"}, {"LastName", "Tab"}, {"FirstName", "Bed"}, {"Address", "Tab\there"}, {"City", "=SUM(A1:A2)"},
     {"Country", " padded "}},
    {{"TROVAnumber", "H3"}, {"LastName", "Quo\"te"}, {"FirstName", "Line"}, {"Address", "PO Box 12\r\nRoute 9"},
     {"City", "Salem, OR"}, {"Zip", "97301"}, {"Lady", true}},
};

// A line of delimited text split as LibreOffice Calc's Text Import does at its defaults: Tab, Comma and
// Semicolon are separators, the double quote is the text delimiter (a field that begins with one runs to
// the quote before a separator or the line's end, doubled quotes inside it being one), and a line break
// inside a quoted field belongs to the field.
QList<QStringList> calcDefaultRows(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    qsizetype i = 0;
    const auto separator = [](QChar c) { return c == ',' || c == ';' || c == '\t'; };
    while (i < text.size()) {
        if (text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    i += 2;
                } else if (text[i] == '"') {
                    ++i;
                    break;
                } else {
                    field += text[i++];
                }
            }
        }
        while (i < text.size() && !separator(text[i]) && text[i] != '\r' && text[i] != '\n')
            field += text[i++];
        row << field;
        field.clear();
        if (i < text.size() && separator(text[i])) {
            ++i;
            continue;
        }
        if (i < text.size() && text[i] == '\r')
            ++i;
        if (i < text.size() && text[i] == '\n')
            ++i;
        rows << row;
        row.clear();
    }
    return rows;
}

TEST_F(ShooterExchange, EveryCellStaysInItsColumnInASpreadsheetsDefaultImport)
{
    standingstest::writeRows(program.matchesFolder(), "Shooters.db", hardRows);
    QStringList columns;
    exportTo(files.filePath("hard.csv"), [&columns](ui::TSMEWizardDlg& wizard) { columns = wizard.chosenFields(); });
    QStringDecoder utf8(QStringDecoder::Utf8);
    if (const QString keep = qEnvironmentVariable("VENDRO_EXCHANGE_FILES"); !keep.isEmpty())
        QFile::copy(files.filePath("hard.csv"), QDir(keep).filePath("hard.csv"));
    const QList<QStringList> rows = calcDefaultRows(utf8(readFile(files.filePath("hard.csv")).mid(3)));
    const QStringList registry = registryOf(program.matchesFolder());
    ASSERT_EQ(rows.size(), registry.size());
    // The stored texts of each record by field, as the export writes them.
    db::Session session("Check");
    db::Database database(&session, "Check");
    database.setParams({"Path=" + program.matchesFolder()});
    db::Table shooters(&database, "Shooters.db");
    shooters.open();
    int r = 0;
    int cells = 0;
    for (shooters.first(); !shooters.eof(); shooters.next(), ++r) {
        ASSERT_EQ(rows[r].size(), columns.size()) << rows[r].join('|').toStdString();
        for (int c = 0; c < columns.size(); ++c) {
            const db::Field* field = shooters.fieldByName(columns[c]);
            EXPECT_EQ(rows[r][c], ui::exchangeText(field->value(), field->dataType())) << r << " " << columns[c].toStdString();
            ++cells;
        }
    }
    EXPECT_EQ(cells, 6 * columns.size());
    // The same file through the clipboard's tab-delimited text.
    exportTo({}, [](ui::TSMEWizardDlg& wizard) {
        wizard.FormatList->setCurrentRow(int(ui::exportFormats().indexOf(ui::ExportFormat::Clipboard)));
    });
    EXPECT_EQ(calcDefaultRows(QGuiApplication::clipboard()->text()), rows);
}

// The RTF of the registry (the grid's 16 columns) and of the cards (every field of ScoreCard.DB), read as a
// word processor lays it out: every table's cells lie within the page's width inside its margins, every
// value is in a cell, and a cell is as wide as its text up to the width at which its text wraps.
TEST_F(ShooterExchange, TheRtfOfTheRegistryAndOfTheCardsFitsItsPage)
{
    standingstest::writeRows(program.matchesFolder(), "Shooters.db", hardRows);
    const auto check = [](const QByteArray& rtf, const QStringList& values) {
        const auto number = [&rtf](const char* word) {
            const QRegularExpression re(QStringLiteral("\\\\%1(\\d+)").arg(word));
            const auto m = re.match(QString::fromLatin1(rtf));
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        const int room = number("paperw") - number("margl") - number("margr");
        EXPECT_GT(room, 0);
        EXPECT_EQ(rtf.contains("\\landscape"), number("paperw") > number("paperh"));
        QStringList found;
        int tables = 0;
        for (const QByteArray& row : rtf.split('\n')) {
            if (!row.startsWith("\\trowd"))
                continue;
            QList<int> edges;
            const QRegularExpression cellx("\\\\cellx(\\d+)");
            for (auto it = cellx.globalMatch(QString::fromLatin1(row)); it.hasNext();)
                edges << it.next().captured(1).toInt();
            ASSERT_FALSE(edges.isEmpty());
            EXPECT_LE(edges.last(), room) << row.toStdString();
            QByteArray cells = row.mid(row.indexOf("\\intbl ") + 7);
            int cell = 0;
            QString text;
            for (const QByteArray& part : cells.replace("\\cell ", QByteArray("\x01")).split('\x01')) {
                if (cell >= edges.size())
                    break;
                text = QString::fromLatin1(part);
                const int width = edges[cell] - (cell ? edges[cell - 1] : 0);
                const double needed = report::textWidth({"Arial", 9}, text) * 20 + 120;
                if (needed < 3 * 1440 && !text.contains('\\')) { // escapes and line breaks aside
                    EXPECT_GE(width, needed) << text.toStdString();
                }
                found << text;
                ++cell;
            }
            ++tables;
        }
        EXPECT_GT(tables, 0);
        for (const QString& value : values)
            EXPECT_TRUE(found.contains(value)) << value.toStdString();
    };
    exportTo(files.filePath("registry.rtf"), [](ui::TSMEWizardDlg& wizard) {
        wizard.FormatList->setCurrentRow(int(ui::exportFormats().indexOf(ui::ExportFormat::Rtf)));
    });
    check(readFile(files.filePath("registry.rtf")),
          {"H1", "PO Box 12; Route 9", "555-0100", "Salem, OR", "97301", " padded ", "A1", "O'Brien", "Salem", "OR"});

    newMatch();
    DataModule1->ScoreCards->append();
    DataModule1->ScoreCards->fieldByName("TROVAnumber")->setAsString("H1");
    DataModule1->ScoreCards->fieldByName("Kind")->setAsString("BB");
    DataModule1->ScoreCards->fieldByName("Shooter")->setAsString("Semi: Colon (H1)");
    DataModule1->ScoreCards->fieldByName("Pistol")->setAsString("Thompson Center Contender");
    DataModule1->ScoreCards->fieldByName("Total")->setAsFloat(38);
    DataModule1->ScoreCards->post();
    script.expectModal("SMEWizardDlg1", [this](QDialog& dialog) {
        auto& wizard = static_cast<ui::TSMEWizardDlg&>(dialog);
        wizard.FormatList->setCurrentRow(int(ui::exportFormats().indexOf(ui::ExportFormat::Rtf)));
        wizard.FileName->setText(files.filePath("cards.rtf"));
        return int(ui::mrOk);
    });
    MainForm->ExportScorecarddb1->trigger();
    const QByteArray cards = readFile(files.filePath("cards.rtf"));
    // Kept for a look in a word processor when asked for.
    if (const QString keep = qEnvironmentVariable("VENDRO_EXCHANGE_FILES"); !keep.isEmpty())
        for (const char* name : {"registry.rtf", "cards.rtf"})
            QFile::copy(files.filePath(name), QDir(keep).filePath(name));
    EXPECT_TRUE(cards.contains("\\landscape"));
    QStringList values{"H1", "BB", "Semi: Colon (H1)", "Thompson Center Contender", "38"};
    check(cards, values);
    // Every field has its cell in each record: the tables after the first repeat the first field.
    const int fields = int(DataModule1->ScoreCards->fieldNames().size());
    const int tables = int(cards.count("\\trowd"));
    EXPECT_EQ(cards.count("\\cell "), fields + tables - 1);
}

// The SQL of the registry and of the cards loads into the program's own table files with the sqlite3
// shell, and the program reads back what was exported.
TEST_F(ShooterExchange, TheSqlLoadsIntoTheProgramsOwnTableFiles)
{
    if (QStandardPaths::findExecutable("sqlite3").isEmpty())
        GTEST_SKIP() << "no sqlite3 shell";
    standingstest::writeRows(program.matchesFolder(), "Shooters.db", hardRows);
    const QStringList before = registryOf(program.matchesFolder());
    exportTo(files.filePath("registry.sql"), [](ui::TSMEWizardDlg& wizard) {
        wizard.FormatList->setCurrentRow(int(ui::exportFormats().indexOf(ui::ExportFormat::Sql)));
        for (int i = 0; i < wizard.ColumnList->count(); ++i)
            wizard.ColumnList->item(i)->setCheckState(Qt::Checked);
    });
    const auto load = [](const QString& table, const QString& sql) {
        QProcess shell;
        shell.setStandardInputFile(sql);
        shell.start("sqlite3", {"-bail", table});
        EXPECT_TRUE(shell.waitForFinished(30000));
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        EXPECT_EQ(shell.readAllStandardError(), QByteArray());
    };
    QTemporaryDir into;
    ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath("Shooters.db"), into.filePath("Shooters.db")));
    load(into.filePath("Shooters.db"), files.filePath("registry.sql"));
    QStringList loaded = registryOf(into.path());
    loaded.sort();
    QStringList exported = before;
    exported.sort();
    EXPECT_EQ(loaded, exported);

    newMatch();
    DataModule1->ScoreCards->append();
    DataModule1->ScoreCards->fieldByName("TROVAnumber")->setAsString("H1");
    DataModule1->ScoreCards->fieldByName("Kind")->setAsString("BB");
    DataModule1->ScoreCards->fieldByName("Shooter")->setAsString("O'Brien: Pat (H1)");
    DataModule1->ScoreCards->fieldByName("Total")->setAsFloat(38.5);
    DataModule1->ScoreCards->post();
    script.expectModal("SMEWizardDlg1", [this](QDialog& dialog) {
        auto& wizard = static_cast<ui::TSMEWizardDlg&>(dialog);
        wizard.FormatList->setCurrentRow(int(ui::exportFormats().indexOf(ui::ExportFormat::Sql)));
        wizard.FileName->setText(files.filePath("cards.sql"));
        return int(ui::mrOk);
    });
    MainForm->ExportScorecarddb1->trigger();
    QTemporaryDir match;
    ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath("ScoreCard.db"), match.filePath("ScoreCard.DB")));
    load(match.filePath("ScoreCard.DB"), files.filePath("cards.sql"));
    // The file holds what was stored; a field the data module calculates on its reading (the converted
    // score) is written as calculated, and calculated again when the cards are read.
    const QStringList card = recordsOf(match.path(), "ScoreCard.DB"), stored = recordsOf(MainForm->MatchFolder, "ScoreCard.DB");
    ASSERT_EQ(card.size(), 1);
    ASSERT_EQ(stored.size(), 1);
    const QStringList names = DataModule1->ScoreCards->fieldNames();
    for (int c = 0; c < names.size(); ++c) {
        if (!DataModule1->ScoreCards->fieldByName(names[c])->calculated()) {
            EXPECT_EQ(card[0].section('|', c, c), stored[0].section('|', c, c)) << names[c].toStdString();
        }
    }
}

// UTF-16 without a byte order mark is read as UTF-16; a file that is no text is refused in words that say
// so, and nothing is written. A .csv chosen after an XML import is read as text, the format page left alone.
TEST_F(ShooterExchange, AnImportReadsTheFilesKindOrSaysWhatItCannotRead)
{
    registryOf(program.matchesFolder(), true);
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        SCOPED_TRACE(int(encoding));
        QStringEncoder encoder(encoding);
        const QString unicode = files.filePath("nomark.csv");
        writeFile(unicode, encoder(QString::fromUtf8("U1,False,False,D\u2019Angelo,,\u0141ukasz,,,,,,,,False,False,False\r\n"
                                                     "U2,False,False,M\u00fcller,,Ida,,,,,,,,False,False,False\r\n")));
        importFrom(unicode, "Imported: 2 added, 0 already in the registry (unchanged).");
        const QStringList after = registryOf(program.matchesFolder(), true);
        ASSERT_EQ(after.size(), 2);
        EXPECT_TRUE(after[0].startsWith(QString::fromUtf8("U1|D\u2019Angelo|\u0141ukasz|"))) << after[0].toStdString();
        EXPECT_TRUE(after[1].startsWith(QString::fromUtf8("U2|M\u00fcller|Ida|"))) << after[1].toStdString();
    }
    // Refused: a spreadsheet's own file, and UTF-16 cut in the middle of a character.
    registryOf(program.matchesFolder(), true);
    QByteArray binary("PK\x03\x04", 4);
    for (int i = 0; i < 200; ++i)
        binary += QByteArray("\x14\x00\x06\x00\x08\x00\x00\x00!\x00", 10);
    QStringEncoder le(QStringConverter::Utf16LE);
    QByteArray cut = le(QStringLiteral("C1,False,False,Cut,,Off,,,,,,,,False,False,False\r\n"));
    cut.chop(1); // cut in the middle of its last character
    for (const auto& [name, bytes] : {std::pair{"sheet.csv", binary}, std::pair{"cut.csv", cut}}) {
        const QString path = files.filePath(name);
        writeFile(path, bytes);
        importFrom(path, "Cannot read " + QDir::toNativeSeparators(path) + ": the file is not text in a known encoding "
                   "(UTF-8, UTF-16 or Windows-1252). Save it from its program as text (CSV) first.", ui::mtError);
        EXPECT_TRUE(registryOf(program.matchesFolder()).isEmpty()) << name;
    }

    // An XML import, then a .csv with the format page left alone.
    standingstest::writeRows(program.matchesFolder(), "Shooters.db", {{{"TROVAnumber", "X1"}, {"LastName", "Xml"}, {"FirstName", "Ex"}}});
    exportTo(files.filePath("one.xml"), [](ui::TSMEWizardDlg& wizard) {
        wizard.FormatList->setCurrentRow(int(ui::exportFormats().indexOf(ui::ExportFormat::Xml)));
    });
    exportTo(files.filePath("one.csv"), [](ui::TSMEWizardDlg& wizard) {
        wizard.FormatList->setCurrentRow(int(ui::exportFormats().indexOf(ui::ExportFormat::Text)));
    });
    registryOf(program.matchesFolder(), true);
    importFrom(files.filePath("one.xml"), "Imported: 1 added, 0 already in the registry (unchanged).");
    registryOf(program.matchesFolder(), true);
    script.expectModal("SMIWizardDlg1", [this](QDialog& dialog) {
        auto& wizard = static_cast<ui::TSMIWizardDlg&>(dialog);
        wizard.FileName->setText(files.filePath("one.csv"));
        EXPECT_EQ(wizard.chosenFormat(), ui::ImportFormat::Text);
        return int(ui::mrOk);
    });
    script.expectMessage(ui::mtInformation, "Imported: 1 added, 0 already in the registry (unchanged).");
    MainForm->ImportShooterInfo1->trigger();
    script.verify();
    EXPECT_EQ(registryOf(program.matchesFolder()).size(), 1);
    // A format the user picks stays: XML chosen for the .csv is read as XML, and refused as such.
    registryOf(program.matchesFolder(), true);
    script.expectModal("SMIWizardDlg1", [this](QDialog& dialog) {
        auto& wizard = static_cast<ui::TSMIWizardDlg&>(dialog);
        wizard.FormatList->setCurrentRow(int(ui::importFormats().indexOf(ui::ImportFormat::Xml)));
        wizard.FileName->setText(files.filePath("one.csv"));
        EXPECT_EQ(wizard.chosenFormat(), ui::ImportFormat::Xml);
        return int(ui::mrOk);
    });
    script.expectMessage(ui::mtError, "Cannot read", ui::mrOk, TextMatch::Prefix);
    MainForm->ImportShooterInfo1->trigger();
    script.verify();
    EXPECT_TRUE(registryOf(program.matchesFolder()).isEmpty());
}

} // namespace
