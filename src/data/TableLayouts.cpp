/*
 * Defines the columns, keys and required fields of the program's tables and puts them on disk.
 * Each table has a function that returns its layout, and all() gathers these for look-up by name,
 * for the lists of file names and for writing. A table file has a .val companion naming its
 * required fields, and a keyed one also has a .px companion naming its key. writeTemplate creates
 * the whole set in a folder; supplyRegistry later copies the registry part of such a set into a
 * data folder, so the template has to be there first.
 */
#include "data/TableLayouts.h"

#include "data/FmxUtils.h"
#include "platform/db/Paths.h"
#include "platform/db/TableFile.h"
#include "platform/io/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace layouts {

namespace {

using db::ColumnDef;
using db::FieldType;
using db::TableLayout;

// Only text columns carry a size; the other helpers pass 0.
ColumnDef text(const char* name, int size) { return {QString::fromLatin1(name), FieldType::String, size}; }
ColumnDef number(const char* name) { return {QString::fromLatin1(name), FieldType::Float, 0}; }
ColumnDef logical(const char* name) { return {QString::fromLatin1(name), FieldType::Boolean, 0}; }
ColumnDef longInt(const char* name) { return {QString::fromLatin1(name), FieldType::Integer, 0}; }
ColumnDef shortInt(const char* name) { return {QString::fromLatin1(name), FieldType::SmallInt, 0}; }
ColumnDef date(const char* name) { return {QString::fromLatin1(name), FieldType::Date, 0}; }
ColumnDef money(const char* name) { return {QString::fromLatin1(name), FieldType::Currency, 0}; }

// The three lists are told apart by position alone, so a table with required fields but no key
// passes two empty lists first, as aggScores does.
TableLayout make(const char* fileName, QList<ColumnDef> columns, QStringList primaryKey = {},
                 QStringList uniqueIndex = {}, QStringList required = {})
{
    TableLayout layout;
    layout.fileName = QString::fromLatin1(fileName);
    layout.columns = std::move(columns);
    layout.primaryKey = std::move(primaryKey);
    layout.uniqueIndex = std::move(uniqueIndex);
    layout.required = std::move(required);
    return layout;
}

// ScoreCard, HighScores and MWriteup all take their columns from here, so a change reaches the
// three of them. Shooter has the 50 characters to which shooters::ShooterDisplayName cuts its
// text; the two sizes must change together.
QList<ColumnDef> scoreCardColumns()
{
    return {text("TROVAnumber", 20), text("Kind", 2), text("Event", 50), number("ClassNumber"),
            text("Class", 3), text("Shooter", 50), text("Pistol", 25), number("Chicken"), number("Pig"),
            number("Turkey"), number("Ram"), number("Total"), number("Converted"), number("ShootOff"),
            number("GrandTotal"), text("Notes", 20), logical("TROVAmember"), logical("InState"),
            logical("CastBullets"), logical("ReEntry"), text("ClassFired", 3), logical("Unclassified"),
            logical("MadeLeg"), logical("JumpClass"), logical("Picked"), logical("First"),
            logical("Second"), logical("Third"), logical("Tied"), text("State", 40), logical("Lady"),
            logical("Junior"), logical("Senior"), logical("DNF"), logical("Champion"), logical("UChamp"),
            logical("UFirst"), logical("USecond"), logical("UThird"), logical("NRAmember"),
            logical("ForceReport"), longInt("MatReportRank"), longInt("SORank")};
}

// Shared by Shooters, NShooters and MailingList.
const QStringList nameRequired{QStringLiteral("TROVAnumber"), QStringLiteral("LastName"),
                               QStringLiteral("FirstName")};

} // namespace

TableLayout scoreCard() { return make("ScoreCard.db", scoreCardColumns()); }

TableLayout highScores()
{
    // A copy of the card, and which of the three awards its row won ("Picked" is any of them).
    QList<ColumnDef> columns = scoreCardColumns();
    // Added at the end, so that a card column has the same position in both tables.
    columns << logical("PickedLady") << logical("PickedSenior") << logical("PickedJunior");
    return make("HighScores.db", columns);
}

// The key is the number alone, so a competitor's number can occur only once.
TableLayout shooters()
{
    return make("Shooters.db",
                {text("TROVAnumber", 20), text("LastName", 40), text("FirstName", 30), text("Address", 100),
                 text("City", 50), text("State", 40), text("Zip", 10), text("Telephone", 15),
                 text("HomeState", 40), logical("Lady"), logical("Junior"), logical("Senior"),
                 text("Suffix", 5), text("Country", 50), logical("TROVAmbr"), logical("NRAmbr")},
                {QStringLiteral("TROVAnumber")}, {}, nameRequired);
}

TableLayout nShooters()
{
    // Keeps its column order (records are copied into it by column number) and is read and searched
    // through a unique index on the name, not through a primary key on its first columns.
    return make("NShooters.db",
                {text("TROVAnumber", 9), text("LastName", 40), text("FirstName", 30), text("Address", 100),
                 text("City", 50), text("State", 40), text("Zip", 10), text("Telephone", 15),
                 text("HomeState", 2)},
                {}, {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("TROVAnumber")},
                nameRequired);
}

// Number and name are required, but there is no key, so the layout itself does not stop a second
// row for the same competitor.
TableLayout aggScores()
{
    return make("AggScores.db",
                {text("TROVAnumber", 20), text("Shooter", 50), text("Kind", 2), number("Standing"),
                 number("Revolver"), number("Production"), number("Unlimited"), number("US"), number("Gun3"),
                 number("Gun4"), number("StAgg"), number("FPP"), number("FPAS"), number("FP2gun"),
                 logical("Valid3gun"), logical("Valid4gun"), logical("ValidStanding"), logical("ValidFP"),
                 logical("InState"), number("UHS"), number("UHSAS"), number("HsAgg"), logical("ValidHS"),
                 logical("UsedP3"), logical("UsedS3"), logical("UsedR3"), logical("UsedU3"),
                 logical("UsedUS3"), logical("UsedP4"), logical("UsedS4"), logical("UsedR4"),
                 logical("UsedU4"), logical("UsedUS4"), number("APUSIS"), logical("UsedUSIS"), number("UFS"),
                 number("UFSAS"), number("UFAgg"), logical("ValidUFS")},
                {}, {}, {QStringLiteral("TROVAnumber"), QStringLiteral("Shooter")});
}

TableLayout imAgg()
{
    return make("IMAgg.db",
                {text("TROVAnumber", 20), text("Shooter", 50), number("BBstanding"), number("BBrevolver"),
                 number("BBproduction"), number("BBunlimited"), number("BBUS"), number("SBstanding"),
                 number("SBrevolver"), number("SBproduction"), number("SBunlimited"), number("SBUS"),
                 number("AggScore"), logical("InState")});
}

// The key covers the number and both names, so one number may appear here under two different
// names, which Shooters does not allow.
TableLayout mailingList()
{
    return make("MailingList.db",
                {text("TROVAnumber", 20), text("LastName", 40), text("FirstName", 30), text("Address", 100),
                 text("City", 50), text("State", 40), text("Zip", 10), text("Telephone", 15),
                 text("HomeState", 40), text("Suffix", 5), text("Country", 50)},
                {QStringLiteral("TROVAnumber"), QStringLiteral("LastName"), QStringLiteral("FirstName")}, {},
                nameRequired);
}

// FirstName is 50 wide here but 30 in Shooters, so a long one may not fit when taken back there.
// Time and Date are text, so sorting on them follows the characters, not the calendar.
TableLayout relays()
{
    return make("Relays.db",
                {text("TROVAnumber", 20), text("LastName", 40), text("FirstName", 50), text("Suffix", 5),
                 logical("Lady"), logical("Junior"), logical("Senior"), text("Address", 100),
                 text("City", 50), text("State", 40), text("Zip", 10), text("Country", 50),
                 text("HomeState", 40), text("Telephone", 15), text("Kind", 2), text("Event", 50),
                 text("Class", 3), longInt("Relay"), longInt("Position"), text("Time", 10),
                 text("Date", 30), text("Notes", 50), date("Spare4")});
}

// One row per number. City is 40 wide here, against 50 in Shooters.
TableLayout registered()
{
    return make("Registered.db",
                {text("TROVAnumber", 20), text("LastName", 40), text("FirstName", 30), text("Suffix", 5),
                 text("Address", 100), text("City", 40), text("State", 40), text("Zip", 10),
                 text("Country", 50), text("Telephone", 15), shortInt("BQtickA"), shortInt("BQtickJ"),
                 shortInt("Rtick"), date("Processed"), money("Amount"), text("CheckNo", 15),
                 logical("Ccard"), longInt("Spare")},
                {QStringLiteral("TROVAnumber")});
}

TableLayout shootOff()
{
    QList<ColumnDef> columns{text("TROVAnumber", 20), text("Kind", 2), text("Event", 50),
                             number("ClassNumber"), text("Class", 3), text("Shooter", 50),
                             text("Pistol", 25), number("Total")};
    // Makes R1 to R10. With eight columns before them they take positions 8 to 17 counted from 0,
    // and Rank follows at 18; code that goes by position depends on this.
    for (int stage = 1; stage <= 10; ++stage)
        columns.append({QStringLiteral("R%1").arg(stage), FieldType::Float, 0});
    columns += {number("Rank"), logical("Champion"), logical("Include"), logical("InState"),
                number("Chicken"), number("Pig"), number("Turkey"), number("Ram")};
    return make("ShootOff.db", columns);
}

// A new table must be added here to be found by byFileName, listed by templateFileNames and
// created by writeTemplate. The order is also the order in which the files are listed and written.
QList<TableLayout> all()
{
    return {scoreCard(), highScores(), shooters(), nShooters(), aggScores(),
            imAgg(),     mailingList(), relays(),  registered(), shootOff()};
}

// Folder, last extension and case do not matter: "data/SCORECARD.DB" finds the ScoreCard layout. A
// name that matches no table throws instead of returning an empty layout.
TableLayout byFileName(const QString& fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    // MWriteup is a score card under another file name. It is not in all(), so the loop below
    // would not find it, and writeTemplate does not create it.
    if (base.compare(QLatin1String("MWriteup"), Qt::CaseInsensitive) == 0) {
        TableLayout layout = scoreCard();
        layout.fileName = QStringLiteral("MWriteup.db");
        return layout;
    }
    for (const TableLayout& layout : all()) {
        if (QFileInfo(layout.fileName).completeBaseName().compare(base, Qt::CaseInsensitive) == 0)
            return layout;
    }
    throw db::Error(QStringLiteral("\"%1\" is not a table file of this program.").arg(fileName));
}

// Decides whether a table has a .px companion, both when names are listed and when files are
// written, which keeps the two in step.
bool isKeyed(const TableLayout& layout)
{
    return !layout.primaryKey.isEmpty() || !layout.uniqueIndex.isEmpty();
}

// For NShooters this gives "[Key]" and then "Unique=LastName;FirstName;TROVAnumber". A kind of key
// that the table lacks gets no line.
QString keyDescriptor(const TableLayout& layout)
{
    QString text = QStringLiteral("[Key]\n");
    if (!layout.primaryKey.isEmpty())
        text += QStringLiteral("Primary=%1\n").arg(layout.primaryKey.join(QLatin1Char(';')));
    if (!layout.uniqueIndex.isEmpty())
        text += QStringLiteral("Unique=%1\n").arg(layout.uniqueIndex.join(QLatin1Char(';')));
    return text;
}

// A table without required fields still gets its "Fields=" line, with nothing after the sign.
QString validityDescriptor(const TableLayout& layout)
{
    return QStringLiteral("[Required]\nFields=%1\n").arg(layout.required.join(QLatin1Char(';')));
}

namespace {
QString companionName(const TableLayout& layout, const char* extension)
{
    return QFileInfo(layout.fileName).completeBaseName() + QLatin1String(extension);
}

void writeText(const QString& path, const QString& text)
{
    QString bytes = text;
#ifdef Q_OS_WIN
    // The text must arrive with bare "\n" ends; a "\r\n" would come out with its "\r" doubled.
    bytes.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
#endif
    io::writeFileSafely(path, bytes.toUtf8());
}
} // namespace

namespace {
// Shooters gives Shooters.db, Shooters.px and Shooters.val. These names must stay the ones
// writeTemplate uses, or supplyRegistry would ask for a file the template does not have.
QStringList filesOf(const QList<TableLayout>& tables)
{
    QStringList names;
    for (const TableLayout& layout : tables) {
        names << layout.fileName;
        if (isKeyed(layout))
            names << companionName(layout, ".px");
        names << companionName(layout, ".val");
    }
    return names;
}
} // namespace

QStringList templateFileNames()
{
    return filesOf(all());
}

// Both tables are keyed, so this is six names.
QStringList registryFileNames()
{
    return filesOf({shooters(), mailingList()});
}

// Returns the names it copied, an empty list when nothing was missing. After a failure halfway it
// can be run again, and goes on with the files that are still absent.
QStringList supplyRegistry(const QString& templateFolder, const QString& dataFolder)
{
    if (!QDir().mkpath(dataFolder))
        throw db::Error(QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(dataFolder)));
    QStringList copied;
    for (const QString& name : registryFileNames()) {
        // Existing files are kept, since they may hold registry records that the template's copy
        // would replace. The check is made per file, so a lone missing .px is supplied without
        // touching its table.
        if (QFileInfo::exists(db::resolvePath(dataFolder, name)))
            continue;
        CopyFileIntoFolder(db::resolvePath(templateFolder, name), dataFolder);
        copied << name;
    }
    return copied;
}

// Unlike supplyRegistry this replaces what it finds: a table already in the folder is deleted with
// its records, so it must not be pointed at a folder of live data.
void writeTemplate(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw db::Error(QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(folder)));
    const QDir dir(folder);
    for (const TableLayout& layout : all()) {
        const QString tablePath = dir.filePath(layout.fileName);
        // The old table goes before the new one is created. If it cannot be removed, the work
        // stops here, with the tables earlier in all() already replaced.
        if (QFileInfo::exists(tablePath) && !QFile::remove(tablePath))
            throw db::Error(QStringLiteral("Cannot remove file %1").arg(QDir::toNativeSeparators(tablePath)));
        db::createTableFile(tablePath, layout);
        if (isKeyed(layout))
            writeText(dir.filePath(companionName(layout, ".px")), keyDescriptor(layout));
        writeText(dir.filePath(companionName(layout, ".val")), validityDescriptor(layout));
    }
}

} // namespace layouts
