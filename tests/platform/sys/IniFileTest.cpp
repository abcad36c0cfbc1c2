/*
 * Checks reading and writing of INI files against the exact bytes on disk, each test working in a
 * temporary folder of its own. Files are prepared and inspected with raw byte helpers that bypass
 * the class under test, so line endings, comments and encoding are compared too. Several tests
 * open a second IniFile on the same path, so that a value is read from the file and not from the
 * state of the object that wrote it. The later tests cover refused or failed writes and edits made
 * by others.
 */
#include "platform/sys/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Without the text flag no line endings are translated, so the comparisons see each carriage
// return.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// WriteOnly truncates, so the data replaces the whole file. The helper returns void because
// ASSERT_TRUE needs that, and a failure there leaves the helper but not the calling test.
void writeAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

TEST(IniFile, KeysWithSpacesAreWrittenAsTheyStand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("match.ini");
    {
        ui::IniFile ini(path);
        ini.WriteString("Format", "High Lady", "1");
        ini.WriteString("Match Director", "Day AC", "555");
        ini.WriteInteger("Format", "Rounds", 60);
    }
    // Rounds was written after the Match Director section existed, yet it stands under Format: a
    // new key joins its own section, ahead of the blank line that parts it from the next.
    EXPECT_EQ(readAll(path),
              QByteArray("[Format]\r\nHigh Lady=1\r\nRounds=60\r\n\r\n[Match Director]\r\nDay AC=555\r\n"));
    ui::IniFile again(path);
    EXPECT_EQ(again.ReadString("format", "high lady", ""), "1");
    EXPECT_EQ(again.ReadInteger("FORMAT", "ROUNDS", 0), 60);
    EXPECT_EQ(again.ReadString("Match Director", "Day AC", ""), "555");
}

TEST(IniFile, ReadsWhatAnotherProgramWrote)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vendro.ini");
    // The input has bare line feeds, spaces around names and values, a quoted value and a second
    // equals sign. Unquoted spaces are trimmed, quotes keep the spaces inside them, and the line
    // splits at the first equals sign, so NS2 reads as a=b.
    writeAll(path, "; club settings\n[Club]\n  Name =  Valley Gun Club  \nCity=\"  Spaced  \"\n"
                   "[NS Names]\nNS1=Vintage Rifle\nNS2=a=b\n[Empty]\n");
    ui::IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Club", "Name", "?"), "Valley Gun Club");
    EXPECT_EQ(ini.ReadString("Club", "City", "?"), "  Spaced  ");
    EXPECT_EQ(ini.ReadString("NS Names", "NS2", "?"), "a=b");
    EXPECT_EQ(ini.ReadString("NS Names", "NS3", "default"), "default");
    EXPECT_EQ(ini.ReadString("Nowhere", "NS1", "default"), "default");
    EXPECT_TRUE(ini.SectionExists("empty"));
    EXPECT_FALSE(ini.ValueExists("Empty", "x"));
    EXPECT_EQ(ini.ReadSection("Club"), (QStringList{"Name", "City"}));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Club", "NS Names", "Empty"}));
}

// Names match whatever their case, and the spelling in the file stays: writing FORMAT and rounds
// changes the existing Rounds line to 80. The comment line at the top survives every edit.
TEST(IniFile, RewritingAValueKeepsTheRestOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("match.ini");
    writeAll(path, "; kept\r\n[Format]\r\nLocal=1\r\nRounds=40\r\n\r\n[Other]\r\nx=1\r\n");
    ui::IniFile ini(path);
    ini.WriteString("FORMAT", "rounds", "80");
    ini.WriteBool("Format", "Combine", true);
    EXPECT_EQ(readAll(path),
              QByteArray("; kept\r\n[Format]\r\nLocal=1\r\nRounds=80\r\nCombine=1\r\n\r\n[Other]\r\nx=1\r\n"));
    ini.DeleteKey("Format", "Local");
    ini.EraseSection("Other");
    EXPECT_EQ(readAll(path), QByteArray("; kept\r\n[Format]\r\nRounds=80\r\nCombine=1\r\n\r\n"));
}

// Text that is no number gives the default, while 0x10 is read as hexadecimal 16. For logicals any
// number but zero counts, so 2 is true, and yes is no number and gives the default false.
TEST(IniFile, NumbersAndLogicalsFallBackOnTheirDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("match.ini");
    writeAll(path, "[Format]\nRounds=sixty\nSecond=0x10\nBB=0\nSB=1\nFP=2\nAP=yes\n");
    ui::IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Format", "Rounds", 40), 40);
    EXPECT_EQ(ini.ReadInteger("Format", "Second", 0), 16);
    EXPECT_FALSE(ini.ReadBool("Format", "BB", true));
    EXPECT_TRUE(ini.ReadBool("Format", "SB", false));
    EXPECT_TRUE(ini.ReadBool("Format", "FP", false));
    EXPECT_FALSE(ini.ReadBool("Format", "AP", false));
    EXPECT_TRUE(ini.ReadBool("Format", "Missing", true));
}

// Written as it stands, this value would put a Format header and a Rounds key into the file.
// Reading it back must find one section with one key.
TEST(IniFile, AValueStaysOnOneLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vendro.ini");
    ui::IniFile ini(path);
    ini.WriteString("Club", "Name", "Valley\r\n[Format]\nRounds=80");
    ui::IniFile again(path);
    EXPECT_FALSE(again.SectionExists("Format"));
    EXPECT_EQ(again.ReadSection("Club"), QStringList{"Name"});
}

TEST(IniFile, TextOutsideASCIIRoundTrips)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Vendro.ini");
    ui::IniFile(path).WriteString("Match Director", "Name", QString::fromUtf8("Jos\xC3\xA9 M\xC3\xBCller"));
    EXPECT_EQ(ui::IniFile(path).ReadString("Match Director", "Name", ""),
              QString::fromUtf8("Jos\xC3\xA9 M\xC3\xBCller"));
    // A file in the Windows code page reads too.
    writeAll(path, "[Club]\nName=Caf\xE9\n");
    // The lone byte E9 is not valid UTF-8, so it has to be taken as the code page's é.
    EXPECT_EQ(ui::IniFile(path).ReadString("Club", "Name", ""), QString::fromUtf8("Caf\xC3\xA9"));
}

TEST(IniFile, AFailedWriteIsReportedAndChangesNothing)
{
    QTemporaryDir dir;
    // A folder stands where the file would be written, so no write can succeed.
    const QString path = dir.filePath("match.ini");
    QDir().mkpath(path);
    ui::IniFile ini(path);
    EXPECT_THROW(ini.WriteInteger("Format", "Rounds", 80), ui::IniFileError);
    // The failed write must not linger in the object either: Rounds still gives the default 40,
    // not the 80 that could not be saved.
    EXPECT_EQ(ini.ReadInteger("Format", "Rounds", 40), 40);
    EXPECT_FALSE(ini.SectionExists("Format"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(IniFile, AnUnwritableValueIsRefusedBeforeTheFileIsTouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("match.ini");
    writeAll(path, "[Format]\r\nRounds=40\r\n");
    ui::IniFile ini(path);
    // A key holding an equals sign could not be read back, since a=b=1 would split into key a and
    // value b=1.
    EXPECT_THROW(ini.WriteString("Format", "a=b", "1"), ui::IniFileError);
    EXPECT_THROW(ini.WriteString("", "Rounds", "1"), ui::IniFileError);
    EXPECT_EQ(readAll(path), QByteArray("[Format]\r\nRounds=40\r\n"));
}

// A value written back unchanged leaves the file alone, so an edit another program made since is kept;
// a file deleted meanwhile is written again.
TEST(IniFile, AnUnchangedValueLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("club.ini");
    writeAll(path, "[Club]\r\nName=Rim Rock\r\n");
    ui::IniFile ini(path);
    writeAll(path, "[Club]\r\nName=Rim Rock\r\nPhone=555\r\n"); // another workstation's edit
    // The value equals what the file already holds, so nothing is written and the Phone line added
    // meanwhile stays.
    ini.WriteString("Club", "Name", "Rim Rock");
    EXPECT_EQ(readAll(path), QByteArray("[Club]\r\nName=Rim Rock\r\nPhone=555\r\n"));
    ini.WriteString("Club", "Name", "Rim Rock Club");
    EXPECT_EQ(ui::IniFile(path).ReadString("Club", "Name", ""), "Rim Rock Club");
    ASSERT_TRUE(QFile::remove(path));
    // The value matches the last one written, but the file is gone, so comparing values alone
    // would wrongly skip this write.
    ini.WriteString("Club", "Name", "Rim Rock Club");
    EXPECT_EQ(ui::IniFile(path).ReadString("Club", "Name", ""), "Rim Rock Club");
}
