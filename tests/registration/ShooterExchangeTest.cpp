// File > Export and Import Shooter Info, and Score > Export Scorecard db: the registry out through the
// Shooter Info grid's columns and back in, before any match, with one open and after a Close.
#include "app/StandingsFixture.h"
#include "data/TableLayouts.h"
#include "platform/db/TableFile.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/SMEWizardDlg.h"
#include "platform/ui/SMIWizardDlg.h"
#include "support/DialogScript.h"
#include "support/QStringPrint.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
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
        db::Session session("Reader");
        db::Database database(&session, "Reader");
        database.setParams({"Path=" + folder});
        db::Table shooters(&database, "Shooters.db");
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
    EXPECT_TRUE(sql.startsWith("INSERT INTO \"ScoreCard\" (\"TROVAnumber\", \"Kind\", \"Event\""));
    EXPECT_TRUE(sql.contains("'O''Brien, Jr: Zo\xc3\xa9 (A1)'"));
    EXPECT_EQ(sql.count("\r\n"), 1);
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

} // namespace
