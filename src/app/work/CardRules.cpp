/*
 * Holds the rules by which a score card is offered, checked and classed. The offer functions turn
 * the match's disciplines into Kinds, events and classes; entryProblem checks the raw texts that
 * countValue and shootOffValue convert. classifyCard works on a card record: it looks the total up
 * in a class table and passes on to ApplyClassChange, which stores what classChange decides about
 * legs and jumps. These record functions only set fields, so putting the card in edit and posting
 * it is left to the caller.
 */
#include "app/work/CardRules.h"

#include "data/TableLayouts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Types.h"

#include <QRegularExpression>

#include <cmath>
#include <memory>

namespace cards {

namespace {

using scoring::ClassTable;

const QStringList bigBoreEvents{"P", "R", "S", "U", "US", "UAS"};

const QStringList sixClasses{"INT", "AAA", "AA", "A", "B", "C", "UNC"};
const QStringList fiveClasses{"INT", "AAA", "AA", "A", "B", "UNC"};
const QStringList threeClasses{"INT", "AAA", "AA", "UNC"};

// classChange indexes this by class number, so the order must agree with scoring::classToNumber.
// Lower numbers are better classes.
const QString classNames[] = {"INT", "AAA", "AA", "A", "B", "C"};

// Class tables by event text, per Kind; an event not listed falls to the Kind's default (none: keep).
struct EventTable {
    const char* event;
    ClassTable table;
};
struct KindTables {
    const char* kind;
    std::initializer_list<EventTable> events;
    std::optional<ClassTable> otherwise;
};

// An event missing from a BB, SB or AP row gives no table, and the card keeps its ClassFired; FP,
// HS and FS send other events to their default.
const KindTables kindTables[] = {
    {"BB",
     {{"P", ClassTable::PR},
      {"R", ClassTable::PR},
      {"S", ClassTable::S},
      {"U", ClassTable::U},
      {"US", ClassTable::US},
      {"UAS", ClassTable::UAS}},
     std::nullopt},
    {"SB",
     {{"PA", ClassTable::PR},
      {"PSS", ClassTable::PR},
      {"P", ClassTable::PR},
      {"R", ClassTable::PR},
      {"S", ClassTable::S},
      {"U", ClassTable::U},
      {"US", ClassTable::US},
      {"UAS", ClassTable::UAS}},
     std::nullopt},
    {"AP",
     {{"P", ClassTable::PR},
      {"R", ClassTable::PR},
      {"S", ClassTable::S},
      {"U", ClassTable::U},
      {"US", ClassTable::US},
      {"USIS", ClassTable::US},
      {"UAS", ClassTable::UAS}},
     std::nullopt},
    {"FP", {{"P", ClassTable::FPP}}, ClassTable::US},
    {"HS", {{"UHS", ClassTable::PR}}, ClassTable::UAS},
    {"FS", {{"UFS", ClassTable::PR}}, ClassTable::UAS},
};

int highestIn(db::Database* database, const QString& table, const QString& column)
{
    // Nine digits at most keep toInt within an int. Texts such as N12A do not match and are
    // skipped.
    static const QRegularExpression nNumber(QStringLiteral("^[Nn]([0-9]{1,9})$"));
    db::Query query(database);
    // The range only narrows the rows read; the pattern decides. The numbers are compared as
    // integers, since as text N9 would come after N10.
    query.setSql(QStringLiteral("select * from %1 where (%2 >= 'N') and (%2 < 'O')").arg(table, column));
    query.open();
    int highest = 0;
    const db::Field* number = query.fieldByName(column);
    for (query.first(); !query.eof(); query.next()) {
        const QRegularExpressionMatch m = nNumber.match(number->asString().trimmed());
        if (m.hasMatch())
            highest = std::max(highest, m.captured(1).toInt());
    }
    query.close();
    return highest;
}

} // namespace

QStringList kindsOffered(bool hasBB, bool hasSB, bool hasFP, bool hasAP)
{
    QStringList kinds;
    if (hasBB)
        kinds << "BB"
              << "HS";
    if (hasSB)
        kinds << "SB"
              << "FS";
    if (hasFP)
        kinds << "FP";
    if (hasAP)
        kinds << "AP";
    kinds << "NS";
    return kinds;
}

KindRow kindRow(const QString& kind, bool combine, const std::array<QString, 4>& nsNames)
{
    if (kind == QLatin1String("BB"))
        return {kind, bigBoreEvents, 2, QString()};
    if (kind == QLatin1String("HS"))
        return {kind, {"UHS", "UASHS"}, 1, QString()};
    if (kind == QLatin1String("SB"))
        return {kind, combine ? bigBoreEvents : QStringList{"PSS", "PA", "R", "S", "U", "US", "UAS"}, 2,
                QStringLiteral("22 LR")};
    if (kind == QLatin1String("FS"))
        return {kind, {"UFS", "UASFS"}, 1, QStringLiteral("22 LR")};
    if (kind == QLatin1String("FP"))
        return {kind, {"P", "PAS"}, 1, QString()};
    if (kind == QLatin1String("AP"))
        return {kind, {"P", "R", "S", "U", "US", "USIS", "UAS"}, 2, QStringLiteral(".177")};
    // Reached for NS and for a Kind not named above. Blank names are dropped, so a list position
    // is not a slot number; nsChoice turns it back into one.
    QStringList names;
    for (const QString& name : nsNames)
        if (!name.isEmpty())
            names << name;
    return {kind, names, 1, QString()};
}

QStringList classesFor(const QString& kind, const QString& event)
{
    // A class C offered for Field Pistol "P" would be placed nowhere: it is offered the five classes.
    if (scoring::classTakesNoPlace(kind, event, QStringLiteral("C")))
        return fiveClasses;
    static const QStringList six{"P", "PSS", "PA", "R", "U", "UHS", "UFS"};
    static const QStringList five{"S", "US", "USIS", "PAS"};
    static const QStringList three{"UAS", "UASHS", "UASFS"};
    if (six.contains(event))
        return sixClasses;
    if (five.contains(event))
        return fiveClasses;
    if (three.contains(event))
        return threeClasses;
    return {};
}

std::optional<ClassTable> classTableFor(const QString& kind, const QString& event)
{
    for (const KindTables& row : kindTables) {
        if (kind != QLatin1String(row.kind))
            continue;
        for (const EventTable& e : row.events)
            if (event == QLatin1String(e.event))
                return e.table;
        return row.otherwise;
    }
    return std::nullopt;
}

NSChoice nsChoice(const std::array<QString, 4>& nsNames, int listedIndex)
{
    int listed = 0;
    for (int k = 0; k < 4; ++k) {
        if (nsNames[size_t(k)].isEmpty())
            continue;
        // Positions count from 0 over the names in use, but the answer keeps the slot: with names
        // in slots 2 and 4, position 1 gives N4. A position outside the list gives an empty
        // choice.
        if (listed == listedIndex)
            return {QStringLiteral("N%1").arg(k + 1), nsNames[size_t(k)]};
        ++listed;
    }
    return {};
}

bool cardInState(bool stateMatch, const QString& matchHomeState, const QString& homeState)
{
    if (!stateMatch)
        return true;
    // Case and outer blanks do not matter. A blank home state counts as in state only if the
    // match's is blank too.
    return homeState.trimmed().compare(matchHomeState.trimmed(), Qt::CaseInsensitive) == 0;
}

QString NonMemberNumber(int highest)
{
    return QStringLiteral("N") + QString::number(highest + 1);
}

int highestNonMemberNumber(db::Database* database)
{
    // Both tables are searched, so a number that stands in just one of them is not given out
    // again.
    return std::max(highestIn(database, QStringLiteral("NShooters"), QStringLiteral("TROVAnumber")),
                    highestIn(database, QStringLiteral("ScoreCard"), QStringLiteral("TROVAnumber")));
}

ClassChange classChange(const QString& fired, const QString& cls, bool jumped)
{
    const int f = scoring::classToNumber(fired);
    const int c = scoring::classToNumber(cls);
    ClassChange result;
    result.className = cls;
    result.classNumber = c;
    // Negative when the class fired is better than the class held: -1 is a leg, -2 or less a jump.
    const int d = f - c;
    // After a jump from 4 to 3 on a fired 2, a second run finds d at -1, which would otherwise
    // count as a leg.
    if (jumped && c == f + 1) {
        // Reclassifying a card that already jumped gives the same jump again, never a leg.
        result.jumpClass = true;
        return result;
    }
    if (d > -2) {
        result.madeLeg = d == -1;
        return result;
    }
    // A jump lands one class short of the one fired: fired 2 with class 4 gives 3, the A of
    // classNames. As d is -2 or less here, f + 1 stays below c, which keeps the index within the
    // array for a c up to 6.
    result.classNumber = f + 1;
    result.className = classNames[f + 1];
    result.jumpClass = true;
    result.changed = true;
    return result;
}

void ApplyClassChange(db::DataSet& card)
{
    const ClassChange change = classChange(card.fieldByName("ClassFired")->asString(),
                                           card.fieldByName("Class")->asString(),
                                           card.fieldByName("JumpClass")->asBoolean());
    card.fieldByName("JumpClass")->setAsBoolean(change.jumpClass);
    card.fieldByName("MadeLeg")->setAsBoolean(change.madeLeg);
    if (change.changed) {
        card.fieldByName("ClassNumber")->setAsInteger(change.classNumber);
        card.fieldByName("Class")->setAsString(change.className);
    }
}

void classifyCard(db::DataSet& card, double roundsFactor)
{
    const std::optional<ClassTable> table = classTableFor(card.fieldByName("Kind")->asString(),
                                                          card.fieldByName("Event")->asString());
    const QString kind = card.fieldByName("Kind")->asString();
    // Cards whose Kind starts with N are not classed and stay untouched.
    if (kind.startsWith(QLatin1Char('N')))
        return;
    // Must come before the rest, which reads ClassFired back from the card. Without a table the
    // value already there is used.
    if (table) {
        const double converted = scoring::convertedScore(card.fieldByName("Total")->asFloat(), roundsFactor);
        card.fieldByName("ClassFired")->setAsString(scoring::classFor(*table, converted));
    }
    // An unclassified shooter simply takes the class fired, so there is no difference to mark as a
    // leg or jump.
    if (card.fieldByName("Unclassified")->asBoolean()) {
        const QString fired = card.fieldByName("ClassFired")->asString();
        card.fieldByName("Class")->setAsString(fired);
        card.fieldByName("ClassNumber")->setAsInteger(scoring::classToNumber(fired));
        card.fieldByName("MadeLeg")->setAsBoolean(false);
        card.fieldByName("JumpClass")->setAsBoolean(false);
        return;
    }
    ApplyClassChange(card);
}

int ParseCount(QString& text)
{
    // Each turn that finds no number removes one character from the caller's text, so the loop
    // ends. 1x2 becomes 12, a lone minus sign becomes 0, and eleven nines shrink to nine, the
    // first length that fits an int. A leading sign is kept, so the result may be negative.
    for (;;) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok)
            return value;
        if (text.isEmpty()) {
            text = QStringLiteral("0");
            return 0;
        }
        // Where reading fails: the first character that is neither a digit nor a leading sign; a text that
        // reads to its end and still fails (a lone sign, too many digits) loses its last character.
        int at = int(text.size()) - 1;
        for (int i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            const bool sign = i == 0 && (ch == QLatin1Char('-') || ch == QLatin1Char('+'));
            if (!sign && !ch.isDigit()) {
                at = i;
                break;
            }
        }
        text.remove(at, 1);
        if (text.isEmpty()) {
            text = QStringLiteral("0");
            return 0;
        }
    }
}

int targetsPerBank(int rounds)
{
    // Whole division over the four banks: 40 rounds give 10, and so do 42.
    return rounds / 4;
}

int countValue(const QString& text)
{
    const QString t = text.trimmed();
    // Text that is no number silently gives 0, so entryProblem has to refuse it first.
    return t.isEmpty() ? 0 : t.toInt();
}

double shootOffValue(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? 0.0 : t.toDouble();
}

// Returns the first problem found as a message, or an empty text when there is none; the order of
// the checks decides which one the user sees.
QString entryProblem(const CardEntry& entry, int rounds)
{
    if (entry.kindText.isEmpty())
        return QStringLiteral("Choose the type of the score card (BB, HS, SB, FS, FP, AP or NS).");
    if (entry.event.isEmpty())
        return QStringLiteral("Choose the event fired.");
    if (entry.sanctioned() && entry.className.isEmpty())
        return QStringLiteral("Choose the shooter's class.");
    if (entry.member() && entry.number.trimmed().isEmpty())
        return QStringLiteral("This is a TROVA or NRA competitor: enter the TROVA or NRA number.");
    const int targets = targetsPerBank(rounds);
    const std::pair<const char*, const QString*> counts[] = {
        {"Chicken", &entry.chicken}, {"Pig", &entry.pig}, {"Turkey", &entry.turkey}, {"Ram", &entry.ram}};
    for (const auto& [bank, text] : counts) {
        const QString t = text->trimmed();
        // A blank count passes and stands for 0. With 40 rounds, 10 is accepted and 11 refused.
        bool ok = t.isEmpty();
        const int value = ok ? 0 : t.toInt(&ok);
        if (!ok || value < 0 || value > targets)
            return QStringLiteral("The %1 count \"%2\" must be a whole number from 0 to %3.")
                .arg(QLatin1String(bank), *text)
                .arg(targets);
    }
    const QString so = entry.shootOff.trimmed();
    bool ok = so.isEmpty();
    if (!ok) {
        const double value = so.toDouble(&ok);
        ok = ok && std::isfinite(value);
    }
    if (!ok)
        return QStringLiteral("The Shoot-off score \"%1\" is not a number.").arg(entry.shootOff);
    // The number is the card's and the registry's (a member's; the same width in both).
    const std::pair<QString, QString> texts[] = {
        {QStringLiteral("TROVA or NRA number"), entry.number},
        {QStringLiteral("Firearm and Caliber"), entry.firearm + QStringLiteral(": ") + entry.caliber},
        {QStringLiteral("H State"), entry.homeState},
    };
    // Matched by position with texts above. Pistol holds firearm and caliber joined by a colon and
    // a blank, so 20 and 10 characters need 32.
    const char* const columns[] = {"TROVAnumber", "Pistol", "State"};
    for (int i = 0; i < 3; ++i)
        if (const QString refusal = textTooLong(texts[i].first, texts[i].second, QStringLiteral("ScoreCard.db"),
                                                columns[i]);
            !refusal.isEmpty())
            return refusal;
    return QString();
}

QString textTooLong(const QString& what, const QString& text, const QString& fileName, const char* column)
{
    // The limit comes from the table layout, and a text of exactly the field's size still fits. A
    // column that is not in the layout, or is not a text one, refuses nothing.
    for (const db::ColumnDef& def : layouts::byFileName(fileName).columns) {
        if (def.name.compare(QLatin1String(column), Qt::CaseInsensitive) != 0 || def.type != db::FieldType::String
            || text.size() <= def.size)
            continue;
        return QStringLiteral("The %1 \"%2\" is %3 characters long; the field %4 of %5 holds at most %6. "
                              "Shorten it: nothing was entered.")
            .arg(what, text)
            .arg(text.size())
            .arg(def.name, fileName)
            .arg(def.size);
    }
    return QString();
}

} // namespace cards
