#include "registration/ScoreCardImport.h"

#include "data/MatchData.h"
#include "data/ScoringRules.h"
#include "data/TableLayouts.h"
#include "platform/db/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Values.h"
#include "platform/ui/ExchangeFormats.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <utility>

namespace exchange {

namespace {

enum { Cards, Aggregates, HighScores, IronMan, NonMembers };

// The columns of an imported table's file in file order (a calculated field of the data module, such as
// the cards' Converted, is a column of the file as well): fields go by these positions.
QList<db::ColumnDef> columnsOf(int index) { return layouts::byFileName(importFileNames()[index]).columns; }

int slotOf(const QList<db::ColumnDef>& columns, const char* name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    throw db::Error(QStringLiteral("The table has no field %1.").arg(QLatin1String(name)));
}

QString textAt(const QVariantList& row, int slot)
{
    const QVariant v = row.value(slot);
    return v.isValid() ? v.toString() : QString();
}

// The cards' identity for "already in this match": number, Kind, Event, ReEntry and the four counts.
struct CardKey {
    QList<int> keySlots;
    explicit CardKey(const QList<db::ColumnDef>& columns)
    {
        for (const char* name : {"TROVAnumber", "Kind", "Event", "ReEntry", "Chicken", "Pig", "Turkey", "Ram"})
            keySlots << slotOf(columns, name);
    }
    QString of(const QVariantList& row) const
    {
        QStringList parts;
        for (int slot : keySlots) {
            const QVariant v = row.value(slot);
            // A blank compares as 0, false or empty text, as the engine's filters do.
            parts << (v.isValid() ? v.toString() : QString());
        }
        return parts.join(QChar(0x1f));
    }
};

// Calls each(row) for every row of an open table, whatever its filter shows. The row is in file column
// order and holds the values of the fields at the wanted slots alone, the others blank; it is one list filled anew
// for each row, so that a walk for a few fields copies no row of thousands.
template <class Each>
void forEachRow(db::Table& table, const QList<db::ColumnDef>& columns, const QList<int>& wanted, Each each)
{
    QList<std::pair<int, const db::Field*>> fields;
    for (int slot : wanted)
        fields << std::pair{slot, table.fieldByName(columns[slot].name)};
    const bool wasFiltered = table.filtered();
    const db::Bookmark mark = table.bookmark();
    table.setFiltered(false);
    QVariantList row(columns.size());
    for (table.first(); !table.eof(); table.next()) {
        for (const auto& [slot, field] : fields)
            row[slot] = field->value();
        each(std::as_const(row));
    }
    table.setFiltered(wasFiltered);
    if (mark.isValid() && table.bookmarkValid(mark))
        table.gotoBookmark(mark);
}

// The rows of an open table in file column order, whatever its filter shows.
QList<QVariantList> rowsOf(db::Table& table, const QList<db::ColumnDef>& columns)
{
    QList<int> every;
    for (int slot = 0; slot < columns.size(); ++slot)
        every << slot;
    QList<QVariantList> out;
    forEachRow(table, columns, every, [&](const QVariantList& row) { out << row; });
    return out;
}

// Opens a table of the module for the command and closes it again when it was closed before.
class OpenFor {
public:
    explicit OpenFor(db::Table* table) : table_(table), wasOpen_(table->active())
    {
        if (!wasOpen_)
            table_->open();
    }
    ~OpenFor()
    {
        if (!wasOpen_)
            table_->close();
    }
    OpenFor(const OpenFor&) = delete;
    OpenFor& operator=(const OpenFor&) = delete;

private:
    db::Table* table_;
    bool wasOpen_;
};

int nonMemberNumber(const QString& number)
{
    static const QRegularExpression nNumber(QStringLiteral("^[Nn]([0-9]{1,9})$"));
    const QString text = number.trimmed();
    if (!text.startsWith(QLatin1Char('N'), Qt::CaseInsensitive))
        return 0; // a member's number, as nearly every card holds: no need to match it
    const QRegularExpressionMatch m = nNumber.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A source table as the import reads it: a copy in a temporary folder of the import's own. The source is
// another club's file; opening it where it lies would write into its folder (an open mark, a journal
// played back or deleted, its journal mode changed). Its side files ("-wal", "-journal") come along, so
// the copy reads what the source holds; the copy is then opened with every check a match's table gets.
class SourceCopy {
public:
    SourceCopy(const QString& folder, const QString& fileName) : folder_(folder)
    {
        const QString table = db::resolvePath(folder, fileName);
        if (!dir_.isValid())
            throw db::Error(QStringLiteral("Cannot read %1: no temporary folder can be made to read it from (%2).")
                                .arg(shown(table), dir_.errorString()));
        const QStringList suffixes = {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")};
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QStringList before = states(table, suffixes);
            for (const QString& suffix : suffixes) {
                const QString from = table + suffix;
                const QString to = QDir(dir_.path()).filePath(fileName + suffix);
                QFile::remove(to);
                QFile file(from);
                if (file.exists() && !file.copy(to))
                    throw db::Error(QStringLiteral("Cannot read %1: it cannot be copied to be read (%2).").arg(shown(from), file.errorString()));
            }
            if (states(table, suffixes) == before)
                return;
        }
        throw db::Error(QStringLiteral("Cannot read %1: it changed each time it was read, as while another program writes it. "
                                       "Nothing was imported; try again when no one is working on that match.")
                            .arg(shown(table)));
    }
    QString folder() const { return dir_.path(); }
    // An error of the copy, told of the source.
    db::Error told(const db::Error& error) const
    {
        return db::Error(error.message().replace(shown(dir_.path()), shown(folder_)));
    }

private:
    static QString shown(const QString& path) { return QDir::toNativeSeparators(path); }
    // What each file is now, to tell a copy of a file that was being written; a link, or a side file that
    // is no plain file, is refused: its bytes are not the source's own.
    static QStringList states(const QString& table, const QStringList& suffixes)
    {
        QStringList out;
        for (const QString& suffix : suffixes) {
            const QFileInfo file(table + suffix);
            if (file.isSymLink())
                throw db::Error(QStringLiteral("Cannot read %1: it is a link to another file; it is not imported.").arg(shown(file.filePath())));
            if (file.exists() && !file.isFile())
                throw db::Error(QStringLiteral("Cannot read %1: it is not a plain file; it is not imported.").arg(shown(file.filePath())));
            out << (file.exists() ? QStringLiteral("%1 %2").arg(file.size()).arg(file.lastModified().toMSecsSinceEpoch()) : QString());
        }
        return out;
    }

    QString folder_;
    QTemporaryDir dir_;
};

} // namespace

const std::array<QString, ImportTableCount>& importFileNames()
{
    static const std::array<QString, ImportTableCount> names = {
        QStringLiteral("ScoreCard.db"), QStringLiteral("AggScores.db"), QStringLiteral("HighScores.db"),
        QStringLiteral("IMAgg.db"), QStringLiteral("NShooters.db")};
    return names;
}

db::Table* importTarget(TDataModule1& module, int index)
{
    db::Table* const targets[ImportTableCount] = {module.ScoreCards, module.Aggregates, module.HighScore,
                                                  module.IMAgg, module.NShooters};
    return targets[index];
}

ScoreCardImport::ScoreCardImport(TDataModule1& module) : module_(module) {}

void ScoreCardImport::read(int index, const QString& folder)
{
    rows_[index].clear();
    if (folder.isEmpty())
        return;
    const QString& fileName = importFileNames()[index];
    const QList<db::ColumnDef> columns = columnsOf(index);
    // A match that never made a table (the high scores come with the first standings of a match with
    // high-score awards) has nothing of it to give; a match without the table takes nothing of it.
    if (!QFileInfo::exists(db::resolvePath(folder, fileName)) || !importTarget(module_, index)->exists())
        return;

    const SourceCopy copy(folder, fileName);
    db::Database database(module_.Session1, QStringLiteral("Import of ") + fileName);
    database.setParams({QStringLiteral("Path=") + copy.folder()});
    database.open();
    db::Table source(&database, fileName);
    try {
        source.open();
    } catch (const db::Error& error) {
        throw copy.told(error);
    }
    if (source.fieldCount() > columns.size())
        throw db::Error(QStringLiteral("%1 in %2 has %3 fields, more than the %4 of this match's %1: it is not a "
                                       "table of this program's layout.")
                            .arg(fileName, folder)
                            .arg(source.fieldCount())
                            .arg(columns.size()));
    // A field the source holds in the target's own type (not text) is taken as it is: reading it as text
    // and back could only lose precision or meet another locale's dates, and it has no characters to clean.
    // Text, and a value held in another type, goes through the text (cleaned and cut) as before.
    QList<bool> sameType;
    for (int i = 0; i < columns.size(); ++i)
        sameType << (i < source.fieldCount() && source.field(i)->dataType() == columns[i].type);
    // A row starts as the source's record itself (shared, not copied) and is copied only when one of its
    // values has to change, which is seldom: a match's tables are of this program's layout.
    QList<QVariantList>& rows = rows_[index];
    rows.reserve(source.recordCount());
    int rowNumber = 0;
    for (source.first(); !source.eof(); source.next()) {
        ++rowNumber;
        QVariantList row = source.currentRecord();
        if (row.size() != columns.size())
            row.resize(columns.size()); // an older layout: the fields it lacks are blank
        for (int i = 0; i < columns.size() && i < source.fieldCount(); ++i) {
            try {
                const QVariant& value = row.at(i);
                const auto where = [&] {
                    return QStringLiteral("%1, row %2, field %3").arg(fileName).arg(rowNumber).arg(columns[i].name);
                };
                const QVariant converted =
                    sameType[i] && columns[i].type != db::FieldType::String
                        ? db::convertValue(value, columns[i])
                        : db::convertValue(ui::importedText(source.field(i)->asString(), columns[i], where, notes_),
                                           columns[i]);
                if (!db::sameValueAndType(converted, value))
                    row[i] = converted;
            } catch (const db::Error& error) {
                throw db::Error(QStringLiteral("%1, row %2: %3").arg(fileName).arg(rowNumber).arg(error.message()));
            }
        }
        rows << row;
    }
    source.close();
}

void ScoreCardImport::settle()
{
    // The cards' shoot-off result and award marks are given as they are written: setting them here would
    // copy every card read.
    const QList<db::ColumnDef> cardColumns = columnsOf(Cards);
    cardsWrittenAs_ = {{slotOf(cardColumns, "SORank"), 0}, {slotOf(cardColumns, "ShootOff"), 0.0}};
    for (const char* flag : {"UChamp", "UFirst", "USecond", "UThird"})
        cardsWrittenAs_ << std::pair{slotOf(cardColumns, flag), QVariant(false)};

    // The non-members of the match, and the highest N-number anywhere in the match or the import.
    const QList<db::ColumnDef> nsColumns = columnsOf(NonMembers);
    const int nsNumber = slotOf(nsColumns, "TROVAnumber");
    const int nsLast = slotOf(nsColumns, "LastName");
    const int nsFirst = slotOf(nsColumns, "FirstName");
    QList<QVariantList> here;
    int highest = 0;
    {
        OpenFor nonMembers(module_.NShooters);
        here = rowsOf(*module_.NShooters, nsColumns);
        OpenFor cards(module_.ScoreCards);
        const int number = slotOf(cardColumns, "TROVAnumber");
        forEachRow(*module_.ScoreCards, cardColumns, {number}, [&](const QVariantList& card) {
            highest = std::max(highest, nonMemberNumber(textAt(card, number)));
        });
    }
    QHash<QString, QString> holder;   // number -> names of the person holding it here
    QHash<QString, QString> numberOf; // names -> the number that person holds here
    const auto names = [&](const QVariantList& row) { return textAt(row, nsLast) + QChar(0x1f) + textAt(row, nsFirst); };
    for (const QVariantList& row : here) {
        holder.insert(textAt(row, nsNumber), names(row));
        numberOf.insert(names(row), textAt(row, nsNumber));
        highest = std::max(highest, nonMemberNumber(textAt(row, nsNumber)));
    }
    for (int t = 0; t < ImportTableCount; ++t) {
        const int number = slotOf(columnsOf(t), "TROVAnumber");
        for (const QVariantList& row : rows_[t])
            highest = std::max(highest, nonMemberNumber(textAt(row, number)));
    }

    QList<QVariantList> kept;
    QHash<QString, QString> newNumber;
    for (QVariantList row : rows_[NonMembers]) {
        const QString number = textAt(row, nsNumber);
        const auto held = holder.constFind(number);
        if (held != holder.constEnd()) {
            if (*held == names(row))
                continue; // the same person under the same number: already here
            // The same person came in before under a number of this match (the same match imported
            // again): the cards go to that number, and no second number is given.
            if (const auto before = numberOf.constFind(names(row)); before != numberOf.constEnd()) {
                newNumber.insert(number, *before);
                continue;
            }
            const QString given = QStringLiteral("N") + QString::number(++highest);
            newNumber.insert(number, given);
            renumbered_ << std::pair{number, given};
            row[nsNumber] = given;
        }
        kept << row;
    }
    rows_[NonMembers] = kept;
    if (newNumber.isEmpty())
        return;
    for (int t = 0; t < NonMembers; ++t) {
        const QList<db::ColumnDef> columns = columnsOf(t);
        const int number = slotOf(columns, "TROVAnumber");
        const int shooter = slotOf(columns, "Shooter");
        for (QVariantList& row : rows_[t]) {
            const auto given = newNumber.constFind(textAt(row, number));
            if (given == newNumber.constEnd())
                continue;
            const QString old = textAt(row, number);
            row[number] = *given;
            // The display name ends in the number: "Last: First (N3)" or "(N3 NRA)".
            QString name = textAt(row, shooter);
            name.replace(QStringLiteral("(") + old + QStringLiteral(")"), QStringLiteral("(") + *given + QStringLiteral(")"));
            name.replace(QStringLiteral("(") + old + QStringLiteral(" NRA)"),
                         QStringLiteral("(") + *given + QStringLiteral(" NRA)"));
            row[shooter] = db::convertValue(name, columns[shooter]);
        }
    }
}

int ScoreCardImport::duplicateCards() const
{
    if (rows_[Cards].isEmpty())
        return 0;
    const QList<db::ColumnDef> columns = columnsOf(Cards);
    const CardKey key(columns);
    QHash<QString, int> here;
    {
        OpenFor cards(module_.ScoreCards);
        forEachRow(*module_.ScoreCards, columns, key.keySlots, [&](const QVariantList& card) { ++here[key.of(card)]; });
    }
    if (here.isEmpty())
        return 0; // an empty match: nothing to compare the cards with
    int count = 0;
    for (const QVariantList& card : rows_[Cards])
        if (here.contains(key.of(card)))
            ++count;
    return count;
}

QStringList ScoreCardImport::placelessCards() const
{
    const QList<db::ColumnDef> columns = columnsOf(Cards);
    const int kind = slotOf(columns, "Kind"), event = slotOf(columns, "Event"), cls = slotOf(columns, "Class"),
              shooter = slotOf(columns, "Shooter");
    QStringList out;
    int rowNumber = 0;
    for (const QVariantList& card : rows_[Cards]) {
        ++rowNumber;
        if (scoring::classTakesNoPlace(textAt(card, kind), textAt(card, event), textAt(card, cls)))
            out << QStringLiteral("%1, row %2: %3, %4 %5, class %6")
                       .arg(importFileNames()[Cards])
                       .arg(rowNumber)
                       .arg(textAt(card, shooter), textAt(card, kind), textAt(card, event), textAt(card, cls));
    }
    return out;
}

void ScoreCardImport::write()
{
    std::vector<std::unique_ptr<OpenFor>> open;
    for (int t = 0; t < ImportTableCount; ++t)
        if (!rows_[t].isEmpty())
            open.push_back(std::make_unique<OpenFor>(importTarget(module_, t)));
    db::Transaction transaction(module_.Database2);
    for (int t = 0; t < ImportTableCount; ++t) {
        db::Table* target = importTarget(module_, t);
        // A calculated field of the module takes nothing: the module computes it.
        QList<std::pair<int, db::Field*>> fields;
        const QList<db::ColumnDef> columns = columnsOf(t);
        for (int i = 0; i < columns.size(); ++i)
            if (db::Field* field = target->findField(columns[i].name); field && !field->calculated())
                fields << std::pair{i, field};
        QList<std::pair<db::Field*, QVariant>> given;
        if (t == Cards)
            for (const auto& [slot, value] : cardsWrittenAs_)
                if (db::Field* field = target->findField(columns[slot].name); field && !field->calculated())
                    given << std::pair{field, value};
        int rowNumber = 0;
        for (const QVariantList& row : rows_[t]) {
            ++rowNumber;
            target->append();
            for (const auto& [slot, field] : fields)
                field->setValue(row[slot]);
            for (const auto& [field, value] : given)
                field->setValue(value);
            try {
                target->post();
            } catch (const db::Error& error) {
                target->cancel();
                throw db::Error(QStringLiteral("%1, row %2: %3").arg(importFileNames()[t]).arg(rowNumber).arg(error.message()));
            }
        }
    }
    transaction.commit();
}

} // namespace exchange
