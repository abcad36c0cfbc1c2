/*
 * Turns compact row tables and column layouts into data set definitions: component name, file, SQL
 * text, declared fields, calculated-field group and data source name. Nothing here opens a file or
 * runs a query; the result is plain data that the data module builds its components from. The row
 * arrays feed the add functions, which write the SQL, pick the fields and append definitions to
 * lists that buildQueries() joins, while buildTables() does the same for the plain tables.
 * tables() and queries() build their list on the first call and keep it, and dataSources() is
 * derived from both. Field choices rest on column positions in the table layouts, so a change of
 * column order there changes what is declared here.
 */
#include "data/QueryDefs.h"

#include "data/TableLayouts.h"

#include <QSet>

namespace querydefs {

namespace {

using Names = QStringList;

// The constants and row arrays of this namespace are initialised at program start, and the
// builders read them, so tables() and queries() must not be called from the initialiser of a
// global in another source file, which may run earlier.
const QString scoreCardFile = QStringLiteral("ScoreCard.DB");
const QString aggScoresFile = QStringLiteral("AggScores.db");

// Keeps the order of the layout. cardColumns() and the mid() calls further down pick columns by
// position, so that order matters as much as the names.
QStringList columnNames(const db::TableLayout& layout)
{
    QStringList names;
    for (const db::ColumnDef& column : layout.columns)
        names << column.name;
    return names;
}

// Score-card columns by their 1-based numbers, from..to inclusive.
Names cardColumns(int from, int to)
{
    // The layout is read once, on the first call. mid() counts from 0, hence from - 1, and takes a
    // length, hence to - from + 1: columns 1 to 24 become mid(0, 24), columns 1 to 42 become
    // mid(0, 42). A range past the end is cut short without an error.
    static const QStringList all = columnNames(layouts::scoreCard());
    return all.mid(from - 1, to - from + 1);
}

// Inserts the added names as a block directly behind the first occurrence of the given name, in
// their own order: with "JumpClass" at index 5, "Picked" goes to 6 and "First" to 7.
void insertAfter(Names& names, const QString& after, const Names& added)
{
    const qsizetype at = names.indexOf(after);
    // The anchor must be in the list. With assertions compiled out, an absent one gives -1 and the
    // block would land at the front.
    Q_ASSERT(at >= 0);
    for (qsizetype i = 0; i < added.size(); ++i)
        names.insert(at + 1 + i, added[i]);
}

// Marks a field as calculated when its name is also in the second list. A calculated name that is
// not among the names adds no field and raises no error, so the name has to be in the first list
// as well.
QList<FieldDef> declare(const Names& names, const Names& calculated = {})
{
    QList<FieldDef> fields;
    for (const QString& name : names)
        fields.append({name, calculated.contains(name), 0});
    return fields;
}

// The two usual sets of calculated names. A list that passes convertedOnly but declares Notes
// reads Notes from the file, while convertedAndNotes has it computed.
const Names convertedAndNotes{QStringLiteral("Converted"), QStringLiteral("Notes")};
const Names convertedOnly{QStringLiteral("Converted")};

// Fills a definition for a query. The database number and the index fields are not set and keep
// the defaults of DataSetDef; the file is named beside the SQL and has to agree with the table the
// SQL selects from.
DataSetDef query(const QString& name, const QString& file, const QString& sql, QList<FieldDef> fields,
                 CalcGroup group, const QString& dataSource)
{
    DataSetDef def;
    def.name = name;
    def.tableFile = file;
    def.sql = sql;
    def.fields = std::move(fields);
    def.group = group;
    def.dataSource = dataSource;
    return def;
}

// --- Event lists: one row per Kind and event, an in-state list and its out-of-state twin. ---------

struct EventRow {
    // The kind and event go into the SQL as text, while the two list names become component names,
    // so they must match the query names in MatchData.h, lower-case letters included ("APUSISo").
    const char* kind;
    const char* event; // as the design SQL holds it
    const char* inState;
    const char* outOfState;
    CalcGroup group;
};

// A list name can't be worked out from its kind and event: the HS lists are named BBU..., the FS
// lists SBU..., event PSS is SBPS and event USOS is APUSIS. That is why each row spells its names
// out. The order of the rows is the order of the definitions.
const EventRow eventRows[] = {
    {"BB", "P", "BBP", "BBPO", CalcGroup::B},
    {"BB", "U", "BBU", "BBUO", CalcGroup::B},
    {"BB", "R", "BBR", "BBRO", CalcGroup::B},
    {"BB", "S", "BBS", "BBSO", CalcGroup::B},
    {"BB", "US", "BBUS", "BBUSO", CalcGroup::B},
    {"BB", "UAS", "BBUAS", "BBUASO", CalcGroup::B},
    {"HS", "UHS", "BBUHS", "BBUHSO", CalcGroup::B},
    {"HS", "UHSAS", "BBUHSAS", "BBUHSASO", CalcGroup::B},
    {"HS", "USHS", "BBUSHS", "BBUSHSO", CalcGroup::B},
    {"SB", "P", "SBP", "SBPO", CalcGroup::C},
    {"SB", "U", "SBU", "SBUO", CalcGroup::C},
    {"SB", "R", "SBR", "SBRO", CalcGroup::C},
    {"SB", "S", "SBS", "SBSO", CalcGroup::C},
    {"SB", "US", "SBUS", "SBUSO", CalcGroup::C},
    {"SB", "UAS", "SBUAS", "SBUASO", CalcGroup::C},
    {"SB", "PA", "SBPA", "SBPAO", CalcGroup::C},
    {"SB", "PSS", "SBPS", "SBPSO", CalcGroup::C},
    {"FP", "P", "FPP", "FPPO", CalcGroup::B},
    {"FP", "PAS", "FPAS", "FPASO", CalcGroup::B},
    {"AP", "P", "APP", "APPO", CalcGroup::C},
    {"AP", "R", "APR", "APRO", CalcGroup::C},
    {"AP", "S", "APS", "APSO", CalcGroup::C},
    {"AP", "U", "APU", "APUO", CalcGroup::C},
    {"AP", "US", "APUS", "APUSO", CalcGroup::C},
    {"AP", "USOS", "APUSIS", "APUSISo", CalcGroup::C},
    {"AP", "UAS", "APUAS", "APUASO", CalcGroup::C},
    {"FS", "UFS", "SBUFS", "SBUFSO", CalcGroup::C},
    {"FS", "UFSAS", "SBUFSAS", "SBUFSASo", CalcGroup::C},
};

// The field-set rules of the event lists.
const QSet<QString> kindsWithPickedOutOfState{"BB", "HS", "SB", "FP"};
// These three sets hold list names, not kinds, as the exceptions differ from list to list: APPO is
// the one Air Pistol out-of-state list that declares Picked, and BBUHS declares the whole run from
// Picked to Tied while BBUHSO declares Picked alone.
const QSet<QString> alsoPickedOutOfState{"APPO"};
const QSet<QString> pickedToTied{"BBUHS", "BBUSHS", "BBUSHSO", "SBUFSO"};
const QSet<QString> withoutCastBullets{"APR", "APRO", "SBUFS", "SBUFSAS", "SBUFSASo", "SBUFSO"};

// Starts from the first 24 card columns and adjusts them. BBP gets the 24 plus DNF and NRAmember,
// 26 in all; BBPO also gets Picked, 27; BBUHS gets Picked, First, Second, Third and Tied, 31.
Names eventListFields(const QString& name, const QString& kind, bool outOfState)
{
    Names names = cardColumns(1, 24);
    // Tested first because BBUSHSO and SBUFSO are out-of-state lists too. BBUSHSO would also pass
    // the second test, and with two separate ifs it would declare Picked twice.
    if (pickedToTied.contains(name))
        insertAfter(names, "JumpClass", {"Picked", "First", "Second", "Third", "Tied"});
    else if (outOfState && (kindsWithPickedOutOfState.contains(kind) || alsoPickedOutOfState.contains(name)))
        insertAfter(names, "JumpClass", {"Picked"});
    if (withoutCastBullets.contains(name))
        names.removeAll("CastBullets");
    names << "DNF" << "NRAmember";
    return names;
}

// Ranks within a class by GrandTotal, then by Ram, Turkey, Pig and Chicken, and last by ShootOff.
// Of two cards with equal totals, one with Ram 9 comes before one with Ram 8, whatever the other
// counts are. Re-entry cards are not filtered out here, unlike in leadersSql().
QString eventListSql(const QString& kind, const QString& event, bool inState)
{
    return QStringLiteral("select * from ScoreCard where (Event = '%1') and (Kind = '%2') and (InState = %3) "
                          "order by ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, "
                          "Chicken DESC, ShootOff DESC")
        .arg(event, kind, inState ? "true" : "false");
}

void addEventLists(QList<DataSetDef>& out)
{
    for (const EventRow& row : eventRows) {
        const QString kind = row.kind;
        // The in-state list comes first, then its twin. The field rules ask for the opposite flag,
        // hence !inState below.
        for (bool inState : {true, false}) {
            const QString name = inState ? row.inState : row.outOfState;
            // The source name is the list name with "src" appended, as MatchData.h spells it for
            // these lists: BBPO gives BBPOsrc and SBUFSASo gives SBUFSASosrc.
            out << query(name, scoreCardFile, eventListSql(kind, row.event, inState),
                         declare(eventListFields(name, kind, !inState), convertedAndNotes), row.group,
                         name + "src");
        }
    }
}

// --- Leaders and shoot-off lists: one row per Kind. -------------------------------------------

struct LeaderRow {
    // The shoot-off sources are spelled out because they follow no single rule: BBShootOffs has
    // BBShootOffSrc without the s, FSShootOffs has FSShootOffsSrc, and the out-of-state ones end
    // in either "src" or "Src".
    const char* kind;
    const char* leaders;
    const char* leadersOut;
    const char* shootOffs;
    const char* shootOffsOut;
    const char* shootOffsSource;    // the in-state shoot-off list's data source
    const char* shootOffsOutSource; // the out-of-state one's
};

const LeaderRow leaderRows[] = {
    {"BB", "BBLeaders", "BBLO", "BBShootOffs", "BBShoO", "BBShootOffSrc", "BBShoOsrc"},
    {"HS", "HSLeaders", "HSLO", "HSShootOffs", "HSShoO", "HSShootOffSrc", "HSShoOsrc"},
    {"SB", "SBLeaders", "SBLO", "SBShootOffs", "SBShoO", "SBShootOffSrc", "SBShoOsrc"},
    {"FP", "FPLeaders", "FPLO", "FPShootOffs", "FPShoO", "FPShootOffSrc", "FPShoOsrc"},
    {"AP", "APLeaders", "APLO", "APShootOffs", "APShoO", "APShootOffSrc", "APShoOSrc"},
    {"FS", "FSLeaders", "FSLO", "FSShootOffs", "FSShoO", "FSShootOffsSrc", "FSShoOsrc"},
};

// Selects the picked cards of one kind without re-entries. The score order stops at Chicken and
// has no ShootOff key, so cards equal down to Chicken share a place in the order and their
// sequence is not defined. With rankOrder the stored MatReportRank decides within event and class
// instead of the scores.
QString leadersSql(const QString& kind, bool inState, bool rankOrder)
{
    const QString order = rankOrder ? QStringLiteral("Event ASC, ClassNumber ASC, MatReportRank ASC")
                                    : QStringLiteral("Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, "
                                                     "Turkey DESC, Pig DESC, Chicken DESC");
    return QStringLiteral("select * from ScoreCard where (Kind = '%1') and (Picked = TRUE) and (InState = %2) "
                          "and (reentry = false) order by %3")
        .arg(kind, inState ? "true" : "false", order);
}

// The in-state Air Pistol list takes the first 42 card columns as they stand. The others take 24
// and twelve named ones, 36 in all, and out of state Picked makes 37. For FS, CastBullets is then
// removed.
Names leaderFields(const QString& kind, bool outOfState)
{
    Names names = kind == "AP" && !outOfState
                      ? cardColumns(1, 42)
                      : cardColumns(1, 24) + Names{"First",  "Second",  "Third",  "Tied",      "DNF",
                                                  "Champion", "UChamp", "UFirst", "USecond",   "UThird",
                                                  "NRAmember", "MatReportRank"};
    if (outOfState)
        insertAfter(names, "JumpClass", {"Picked"});
    if (kind == "FS")
        names.removeAll("CastBullets");
    return names;
}

Names shootOffFields(const QString& kind, bool outOfState)
{
    Names names = cardColumns(1, 24) << "DNF";
    if (outOfState)
        insertAfter(names, "JumpClass", {"Picked"});
    if (kind == "FS")
        names.removeAll("CastBullets");
    return names;
}

// The shoot-off lists compute Converted; the Air Pistol ones also declare Notes calculated (and
// leave it empty); the Fifth Scale ones, read only by the shoot-off build, compute nothing.
Names shootOffCalculated(const QString& kind)
{
    if (kind == "AP")
        return convertedAndNotes;
    if (kind == "FS")
        return {};
    return convertedOnly;
}

// Fills two lists in one pass so that buildQueries() can place the leader lists of all kinds ahead
// of the shoot-off lists.
void addLeadersAndShootOffs(QList<DataSetDef>& leaders, QList<DataSetDef>& shootOffs)
{
    for (const LeaderRow& row : leaderRows) {
        const QString kind = row.kind;
        leaders << query(row.leaders, scoreCardFile, leadersSql(kind, true, false),
                         declare(leaderFields(kind, false), convertedAndNotes), CalcGroup::D,
                         QString(row.leaders) + "Src");
        // This is the one list per kind ordered by MatReportRank, so its rows come in a useful
        // order only once that column has been filled in the cards.
        leaders << query(row.leadersOut, scoreCardFile, leadersSql(kind, false, true),
                         declare(leaderFields(kind, true), convertedAndNotes), CalcGroup::D,
                         QString(row.leadersOut) + "src");
        // The SQL is the same as that of the in-state leaders. The two data sets differ in their
        // declared fields and in their calculation group, A here and D there.
        shootOffs << query(row.shootOffs, scoreCardFile, leadersSql(kind, true, false),
                           declare(shootOffFields(kind, false), shootOffCalculated(kind)), CalcGroup::A,
                           row.shootOffsSource);
        shootOffs << query(row.shootOffsOut, scoreCardFile, leadersSql(kind, false, false),
                           declare(shootOffFields(kind, true), shootOffCalculated(kind)), CalcGroup::A,
                           row.shootOffsOutSource);
    }
}

// --- Non-sanctioned lists. ---------------------------------------------------------------------

const QString nsLeadersSql = QStringLiteral(
    "select * from ScoreCard where ((Kind = 'N1') or (Kind = 'N2') or (Kind = 'N3') or (Kind = 'N4')) and "
    "(Picked = TRUE) and (reentry = false) order by GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, "
    "Chicken DESC");

// Non-sanctioned cards are ranked by score alone: no class in the order and no split by InState,
// so there are no out-of-state twins here.
void addNonSanctioned(QList<DataSetDef>& out)
{
    const Names setN{"TROVAnumber", "Kind",       "Shooter",     "Pistol",  "Chicken", "Pig",    "Turkey",
                     "Ram",         "Total",      "Converted",   "ShootOff", "GrandTotal", "TROVAmember",
                     "CastBullets", "ReEntry",    "Picked",      "First",   "Second",  "Third",  "Tied", "DNF"};
    // One list per kind, so n = 2 gives NS2 with kind N2 and source NS2src. These lists include
    // unpicked and re-entry cards and use ShootOff as the last key; the two joint lists below do
    // neither.
    for (int n = 1; n <= 4; ++n) {
        const QString name = QStringLiteral("NS%1").arg(n);
        out << query(name, scoreCardFile,
                     QStringLiteral("select * from ScoreCard where (Kind = 'N%1') order by GrandTotal DESC, "
                                    "Ram DESC, Turkey DESC, Pig DESC, Chicken DESC, ShootOff DESC")
                         .arg(n),
                     declare(setN, convertedOnly), CalcGroup::A, name + "src");
    }
    // Notes, where these declare it, is the stored event name of the card.
    const Names setNL{"TROVAnumber", "Kind",     "Shooter", "Pistol",      "Chicken",    "Pig",
                      "Turkey",      "Ram",      "Total",   "Converted",   "ShootOff",   "GrandTotal",
                      "TROVAmember", "InState",  "CastBullets", "ReEntry", "Picked",     "First",
                      "Second",      "Third",    "Tied",    "Notes",       "DNF",        "Champion",
                      "UChamp",      "UFirst",   "USecond", "UThird",      "MatReportRank"};
    out << query("NSLeaders", scoreCardFile, nsLeadersSql, declare(setNL, convertedOnly), CalcGroup::A, "NSLsrc");
    const Names setNS{"TROVAnumber", "Kind",    "Shooter",     "Pistol",  "Chicken", "Pig",    "Turkey", "Ram",
                      "Total",       "Converted", "ShootOff",  "GrandTotal", "Notes", "TROVAmember", "InState",
                      "CastBullets", "ReEntry", "Picked",      "First",   "Second",  "Third",  "Tied",   "DNF"};
    // Runs the same SQL as NSLeaders but declares fewer fields, leaving out the champion and
    // unclassified places and MatReportRank.
    out << query("NSShOffs", scoreCardFile, nsLeadersSql, declare(setNS, convertedOnly), CalcGroup::A,
                 "NSShOffsrc");
}

// --- Aggregate lists: one row per pair. ----------------------------------------------------------

enum class AggSet { ThreeGun, FourGun, FieldPistol, Standing, HalfScale, FifthScale };

// validColumn and aggregateColumn are column names that go straight into the SQL, the first as the
// filter and the second as the sort key, so both must exist in AggScores. The set decides which
// fields are declared.
struct AggregateRow {
    const char* kind;
    const char* validColumn;
    const char* aggregateColumn;
    const char* inState;
    const char* outOfState;
    const char* inSource;
    const char* outSource;
    AggSet set;
};

const AggregateRow aggregateRows[] = {
    {"BB", "Valid3gun", "Gun3", "BBAg3gun", "BBAg3O", "BBAg3src", "BBAg3Osrc", AggSet::ThreeGun},
    {"BB", "Valid4gun", "Gun4", "BBAg4gun", "BBAg4O", "BBAg4src", "BBAg4Osrc", AggSet::FourGun},
    {"SB", "Valid3gun", "Gun3", "SBAg3gun", "SBAg3O", "SBAg3src", "SBAg3Osrc", AggSet::ThreeGun},
    {"SB", "Valid4gun", "Gun4", "SBAg4gun", "SBAg4O", "SBAg4src", "SBAg4Osrc", AggSet::FourGun},
    {"AP", "Valid3gun", "Gun3", "APAg3gun", "APAg3O", "APAg3src", "APAg3Osrc", AggSet::ThreeGun},
    {"AP", "Valid4gun", "Gun4", "APAg4gun", "APAg4O", "APAg4src", "APAg4Osrc", AggSet::FourGun},
    {"FP", "ValidFP", "FP2gun", "FPAgg", "FPAgO", "FPAggsrc", "FPAgOsrc", AggSet::FieldPistol},
    {"BB", "ValidStanding", "StAgg", "BBStAgg", "BBStAgO", "BBStAggSrc", "BBStAgOSrc", AggSet::Standing},
    {"SB", "ValidStanding", "StAgg", "SBStAgg", "SBStAgO", "SBStAggSrc", "SBStAgOsrc", AggSet::Standing},
    {"AP", "ValidStanding", "StAgg", "APStAgg", "APStAgO", "APStAggSrc", "APStAgOSrc", AggSet::Standing},
    {"HS", "ValidHS", "HsAgg", "HSAggs", "HSAggsO", "HSAggSrc", "HSAggsOsrc", AggSet::HalfScale},
    {"FS", "ValidUFS", "UFAgg", "FSAggs", "FSAggsO", "FSAggsSrc", "FSAggsOSrc", AggSet::FifthScale},
};

// The declared order differs by kind: Air Pistol has Production before Revolver, the others the
// reverse. The two USIS columns are added for BB and AP in the three-gun and standing sets only;
// the four-gun set never has them.
Names aggregateFields(const QString& kind, AggSet set)
{
    const Names head{"TROVAnumber", "Shooter", "Kind"};
    const bool airPistol = kind == "AP";
    const bool usis = kind == "BB" || kind == "AP"; // the Air Pistol "USIS" columns, not in Small Bore
    const Names events = airPistol ? Names{"Standing", "Production", "Revolver", "Unlimited", "US"}
                                   : Names{"Standing", "Revolver", "Production", "Unlimited", "US"};
    // There is no default case, so a compiler can warn when a new AggSet value is not handled. The
    // return after the switch serves only a value outside the enumeration.
    switch (set) {
    case AggSet::ThreeGun:
        return head + events + Names{"Gun3", "Valid3gun", "InState", "UsedP3", "UsedS3", "UsedR3", "UsedU3", "UsedUS3"}
               + (usis ? Names{"APUSIS", "UsedUSIS"} : Names{});
    case AggSet::FourGun:
        return head + events
               + Names{"Gun4", "Valid4gun", "InState", "UsedP4", "UsedS4", "UsedR4", "UsedU4", "UsedUS4"};
    case AggSet::FieldPistol:
        return head + Names{"FPP", "FPAS", "FP2gun", "ValidFP", "InState"};
    case AggSet::Standing:
        return head + Names{"Standing", "US", "StAgg", "ValidStanding", "InState"}
               + (usis ? Names{"APUSIS", "UsedUSIS"} : Names{});
    case AggSet::HalfScale:
        return head + Names{"UHS", "UHSAS", "HsAgg", "ValidHS", "InState"};
    case AggSet::FifthScale:
        return head + Names{"UFS", "UFSAS", "UFAgg", "ValidUFS", "InState"};
    }
    return head;
}

void addAggregates(QList<DataSetDef>& out)
{
    // Both twins of a row declare the same fields, so the names are worked out once. The first row
    // gives BBAg3gun with the condition (Kind = 'BB') and (Valid3gun = TRUE) and (InState = true),
    // ordered by Gun3 DESC, and BBAg3O with InState = false.
    for (const AggregateRow& row : aggregateRows) {
        const Names fields = aggregateFields(row.kind, row.set);
        for (bool inState : {true, false}) {
            out << query(inState ? row.inState : row.outOfState, aggScoresFile,
                         QStringLiteral("select * from AggScores where (Kind = '%1') and (%2 = TRUE) and "
                                        "(InState = %3) order by %4 DESC")
                             .arg(row.kind, row.validColumn, inState ? "true" : "false", row.aggregateColumn),
                         declare(fields), CalcGroup::None, inState ? row.inSource : row.outSource);
        }
    }
}

// --- The lists that stand alone. ---------------------------------------------------------------

void addReportsAndOthers(QList<DataSetDef>& out)
{
    // The three lists over IMAgg differ in direction: IMAqry puts the highest AggScore first,
    // while QIMAgg and QIMAgO run upwards, so their best score is the last row.
    const QString imAggFile = QStringLiteral("IMAgg.DB");
    const Names imAgg = columnNames(layouts::imAgg());
    out << query("IMAqry", imAggFile, "select * from IMAgg order by AggScore DESC;", declare(imAgg),
                 CalcGroup::None, "IMAqrySrc");
    out << query("QIMAgg", imAggFile, "select * from IMAgg where (InState = true) order by AggScore",
                 declare(imAgg), CalcGroup::None, "QIMAggSrc");
    out << query("QIMAgO", imAggFile, "select * from IMAgg where (InState = false) order by AggScore",
                 declare(imAgg), CalcGroup::None, "QIMAgOsrc");

    // RLead and Stand share this SQL and the same 42 columns. They are separate data sets because
    // their groups, F and G, select different calculations.
    const QString reportSql = QStringLiteral(
        "select * from ScoreCard where (Picked = TRUE) and (InState = true) and (reentry = false) order by "
        "Kind ASC, Event ASC, ClassNumber ASC, GrandTotal DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;");
    out << query("RLead", scoreCardFile, reportSql, declare(cardColumns(1, 42), convertedAndNotes), CalcGroup::F,
                 "RLeadsrc");
    out << query("Stand", scoreCardFile, reportSql, declare(cardColumns(1, 42), convertedAndNotes), CalcGroup::G,
                 "StandSrc");

    const Names rAggs{"TROVAnumber", "Shooter", "Kind",   "Standing", "Revolver", "Production", "Unlimited",
                      "US",          "Gun3",    "Gun4",   "Valid3gun", "Valid4gun", "InState",  "FPP",
                      "FPAS",        "FP2gun",  "ValidFP", "StAgg",   "ValidStanding", "UHS",  "UHSAS",
                      "HsAgg",       "ValidHS", "UsedP3", "UsedS3",   "UsedR3",   "UsedU3",     "UsedUS3",
                      "UsedP4",      "UsedS4",  "UsedR4", "UsedU4",   "UsedUS4",  "APUSIS",     "UsedUSIS",
                      "UFS",         "UFSAS",   "UFAgg",  "ValidUFS"};
    // A row needs at least one valid aggregate, so one with Valid3gun false has Valid4gun true.
    // Within a kind, Gun4 decides only between rows of equal Gun3.
    out << query("RAggs", aggScoresFile,
                 "select * from AggScores where ((Valid3gun = true) or (Valid4gun = true)) and (InState = true) "
                 "order by Valid3gun ASC, Kind ASC, Gun3 DESC, Gun4 DESC",
                 declare(rAggs), CalcGroup::None, "RAggssrc");

    // As the out-of-state event lists, with Picked.
    Names setE = cardColumns(1, 24);
    insertAfter(setE, "JumpClass", {"Picked"});
    setE << "DNF" << "NRAmember";
    // One flag of the three is enough for a card to be listed. Both lists that use setE take cards
    // from in and out of state and include re-entries.
    out << query("Clchange", scoreCardFile,
                 "select * from ScoreCard where (Unclassified = true) or (MadeLeg = true) or (JumpClass = true) "
                 "order by Shooter;",
                 declare(setE, convertedAndNotes), CalcGroup::E, "ClchangeSrc");
    // This query has no order clause, so code that reads it must not rely on the sequence of the
    // rows.
    out << query("CastB", scoreCardFile, "select * from ScoreCard where (CastBullets = true)",
                 declare(setE, convertedAndNotes), CalcGroup::E, "CastBsrc");

    // The high-score lists read the converted score and the note as stored.
    const QString highScoresFile = QStringLiteral("HighScores.DB");
    // Takes the first 34 columns by position and adds NRAmember by name. A column inserted among
    // the first 34 of the layout would push the last of them out of the declaration.
    const Names highScores = columnNames(layouts::highScores()).mid(0, 34) << "NRAmember";
    out << query("HiLady", highScoresFile,
                 "select * from highscores where (Lady = true) order by Event ASC, Kind ASC, Classnumber ASC, "
                 "Total DESC;",
                 declare(highScores), CalcGroup::None, "HiLadySrc");
    out << query("HiSenior", highScoresFile,
                 "select * from highscores where (Senior = true) order by Kind, Total DESC;", declare(highScores),
                 CalcGroup::None, "HiSrSrc");
    out << query("HiJunior", highScoresFile,
                 "select * from highscores where (Junior = true) order by Kind, Total DESC;", declare(highScores),
                 CalcGroup::None, "HiJrSrc");

    // Scratch queries: commands give them their SQL; their fields are the result's own columns.
    out << query("SortQ", scoreCardFile, "Select * from Scorecard", {}, CalcGroup::None, "SortQSrc");
    out << query("SOQry", scoreCardFile, "Select * from scorecard", {}, CalcGroup::None, "SOQrySrc");

    // Declares all columns of the layout, while the Registered table over the same file declares
    // only the first 17.
    out << query("RegQry", QStringLiteral("Registered.db"), "select * from registered order by TROVAnumber",
                 declare(columnNames(layouts::registered())), CalcGroup::None, "RQSrc");
}

// The order of joining is the order in which queries() and dataSources() list them. It does not
// depend on the order of the calls, since each group collects in its own list.
QList<DataSetDef> buildQueries()
{
    QList<DataSetDef> eventLists, leaders, shootOffs, rest;
    addEventLists(eventLists);
    addLeadersAndShootOffs(leaders, shootOffs);
    addNonSanctioned(rest);
    addAggregates(rest);
    addReportsAndOthers(rest);
    return eventLists + leaders + shootOffs + rest;
}

// Fills a definition for a table, which has no SQL. Database 1 is used for Shooters and MailLst, 2
// for all the others. The group is not a parameter, so a table with calculated fields has to set
// it afterwards.
DataSetDef table(const QString& name, const QString& file, int database, QList<FieldDef> fields,
                 const QString& dataSource)
{
    DataSetDef def;
    def.name = name;
    def.tableFile = file;
    def.database = database;
    def.fields = std::move(fields);
    def.dataSource = dataSource;
    return def;
}

// Every table but NShooters and SOffTable shows the competitor's number 10 characters wide.
QList<FieldDef> tableFields(const Names& names, const Names& calculated = {}, bool narrowNumber = true)
{
    QList<FieldDef> fields = declare(names, calculated);
    // The loop takes references because the width is changed in the list itself. Fields with other
    // names keep the width declare() gave them.
    for (FieldDef& field : fields)
        if (narrowNumber && field.name == "TROVAnumber")
            field.displayWidth = 10;
    return fields;
}

QList<DataSetDef> buildTables()
{
    QList<DataSetDef> out;
    out << table("Shooters", "Shooters.db", 1, tableFields(columnNames(layouts::shooters())), "ShooterSrc");

    // The only table with a calculated field: Converted is computed on each card, while Notes
    // stays a stored column here, unlike in the event lists.
    DataSetDef scoreCards = table("ScoreCards", scoreCardFile, 2,
                                  tableFields(columnNames(layouts::scoreCard()), convertedOnly), "ScoreSrc");
    scoreCards.group = CalcGroup::A;
    out << scoreCards;

    DataSetDef nShooters = table("NShooters", "NShooters.DB", 2,
                                 tableFields(columnNames(layouts::nShooters()), {}, false), "NShootersSrc");
    // Orders the table by name; the number comes last to give competitors with the same name a
    // fixed order.
    nShooters.indexFieldNames = QStringLiteral("LastName;FirstName;TROVAnumber");
    out << nShooters;

    out << table("Aggregates", aggScoresFile, 2, tableFields(columnNames(layouts::aggScores())), "AggSource");
    out << table("IMAgg", "IMAgg.DB", 2, tableFields(columnNames(layouts::imAgg())), "IMAggSrc");
    out << table("MailLst", "mailinglist.db", 1, tableFields(columnNames(layouts::mailingList())), "MailLstSrc");
    // The converted score is stored here: the high-score lists print it as it was computed.
    out << table("HighScore", "HighScores.DB", 2, tableFields(columnNames(layouts::highScores())), "HiScSrc");

    Names relays = columnNames(layouts::relays());
    // Puts Date at the index Time had: with Time at 3 and Date at 4, Date becomes 3 and Time 4.
    // Only the declared order changes, not the file. Both names must be in the layout, as move()
    // does not accept the -1 of a failed search.
    relays.move(relays.indexOf("Date"), relays.indexOf("Time"));
    out << table("Relays", "Relays.db", 2, tableFields(relays), "RelaySrc");

    // Columns after the 17th are left undeclared, and CheckNo is widened only if it lies within
    // those 17.
    QList<FieldDef> registered = tableFields(columnNames(layouts::registered()).mid(0, 17));
    for (FieldDef& field : registered)
        if (field.name == "CheckNo")
            field.displayWidth = 15;
    out << table("Registered", "Registered.db", 2, registered, "RegisteredSrc");

    out << table("SOffTable", "ShootOff.db", 2, tableFields(columnNames(layouts::shootOff()), {}, false),
                 "SOffTblSrc");
    // A working copy of the score cards that declares nothing: the file's own columns.
    out << table("MWriteup", "MWriteup.db", 2, {}, "MWriteupSrc");
    return out;
}

} // namespace

// Works by distance from A, so group C is 2 steps on and gives 'C'. The enumerators must therefore
// stay consecutive and in letter order. None gives a blank.
QChar groupLetter(CalcGroup group)
{
    return group == CalcGroup::None ? QChar(' ') : QChar('A' + (int(group) - int(CalcGroup::A)));
}

// Looks at the fields and not at the group, and the two can differ: the FS shoot-off lists carry
// group A yet have no calculated field. A definition without declared fields, such as SortQ or
// MWriteup, gives false.
bool DataSetDef::hasCalculatedFields() const
{
    for (const FieldDef& field : fields)
        if (field.calculated)
            return true;
    return false;
}

// Built on the first call and kept until the program ends, so references into the list stay valid.
// Since C++11 the initialisation of such a local static is also thread-safe.
const QList<DataSetDef>& tables()
{
    static const QList<DataSetDef> defs = buildTables();
    return defs;
}

const QList<DataSetDef>& queries()
{
    static const QList<DataSetDef> defs = buildQueries();
    return defs;
}

// One source per data set, tables first and then queries, each paired with the name of the data
// set it serves. The list is built anew on every call, so a caller should keep the result instead
// of asking repeatedly.
QList<DataSourceDef> dataSources()
{
    QList<DataSourceDef> out;
    for (const DataSetDef& def : tables() + queries())
        out.append({def.dataSource, def.name});
    return out;
}

// Two handlers are spelled with a lower-case last letter in MatchData.h, and the comparison is
// exact, so SBPAO takes the general path and gives SBPAOCalcFields. The name is formed for
// whatever is passed in, so a result does not prove that such a handler exists.
QString calcHandlerName(const QString& dataSetName)
{
    if (dataSetName == QLatin1String("SBPA"))
        return QStringLiteral("SBPaCalcFields");
    if (dataSetName == QLatin1String("SBPS"))
        return QStringLiteral("SBPsCalcFields");
    return dataSetName + QLatin1String("CalcFields");
}

} // namespace querydefs
