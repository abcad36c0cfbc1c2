/*
 * Creates the session, two databases, tables, queries and data sources from the definitions in
 * querydefs, and computes the calculated fields of their records. The constructor works in
 * dependency order, since data sources look up data sets by name and the public members are filled
 * from the same lookups; the destructor goes the other way. A data set with calculated fields gets
 * a handler that leads to runCalcFields, which sets Converted from Total and Notes from the card's
 * marks. Both can depend on the open match, so the same record may give other values under another
 * match.
 */
#include "data/MatchData.h"

#include "data/CardNotes.h"
#include "data/ScoringRules.h"
#include "data/TableLayouts.h"
#include "platform/db/DataSet.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

#include "platform/db/Query.h"

#include <algorithm>

TDataModule1* DataModule1 = nullptr;

namespace {

using querydefs::CalcGroup;
using querydefs::DataSetDef;

// The name maps are filled and searched through this function alone, which makes their lookups
// ignore case. An insert that bypassed it could never be found under a name with capitals.
QString key(const QString& name) { return name.toLower(); }

db::ColumnDef columnOf(const db::TableLayout& layout, const QString& name)
{
    for (const db::ColumnDef& column : layout.columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return column;
    throw db::Error(QStringLiteral("The table file %1 has no column '%2'.").arg(layout.fileName, name));
}

} // namespace

// The fields a calculation reads and sets, found by name once. A data set with declared fields keeps
// them for the module's life (persistentField() hands them out too), so its set is found when the module
// is built; one whose fields come from its file's columns at each open is looked up at each record.
struct TDataModule1::CalcFields {
    db::Field* converted = nullptr;
    const db::Field* total = nullptr;
    db::Field* notes = nullptr;
    std::vector<const db::Field*> marks; // by number in notes::markFieldNames(); nullptr for an absent field

    // A field that is absent or not calculated stays nullptr, so a stored column that happens to
    // be called Converted or Notes is never overwritten by a calculation.
    explicit CalcFields(const db::DataSet& dataSet, bool withMarks)
    {
        static const QString convertedName = QStringLiteral("Converted"), totalName = QStringLiteral("Total"),
                             notesName = QStringLiteral("Notes");
        auto calculated = [&](const QString& name) -> db::Field* {
            db::Field* field = dataSet.findField(name);
            return field != nullptr && field->calculated() ? field : nullptr;
        };
        converted = calculated(convertedName);
        if (converted != nullptr)
            total = dataSet.findField(totalName);
        notes = calculated(notesName);
        // Absent fields are pushed as nullptr and not skipped, so that an entry's index stays
        // equal to its mark number. The list stays empty when there is no calculated Notes field
        // or the caller wants no marks.
        if (notes != nullptr && withMarks)
            for (const QString& name : notes::markFieldNames())
                marks.push_back(dataSet.findField(name));
    }
};

TDataModule1::TDataModule1(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule1"));

    session_ = std::make_unique<db::Session>(QStringLiteral("TROVAsession"));
    database1_ = std::make_unique<db::Database>(session_.get(), QStringLiteral("TROVA Shooters"));
    database1_->setParams({QStringLiteral("PATH=''"), QStringLiteral("ENABLE BCD=FALSE"),
                           QStringLiteral("DEFAULT DRIVER=PARADOX")});
    database2_ = std::make_unique<db::Database>(session_.get(), QStringLiteral("TROVA Scores"));
    database2_->setParams({QStringLiteral("PATH=''"), QStringLiteral("DEFAULT DRIVER=PARADOX"),
                           QStringLiteral("ENABLE BCD=FALSE")});
    Session1 = session_.get();
    Database1 = database1_.get();
    Database2 = database2_.get();

    for (const DataSetDef& def : querydefs::tables()) {
        // Any database number other than 1 selects Database2.
        auto* table = new db::Table(def.database == 1 ? Database1 : Database2, def.tableFile, this);
        table->setIndexFieldNames(def.indexFieldNames);
        build(table, def);
        tables_.append(table);
    }
    for (const DataSetDef& def : querydefs::queries()) {
        auto* query = new db::Query(Database2, this);
        query->setSql(def.sql);
        build(query, def);
        queries_.append(query);
    }
    // The data sets must be registered by now, because dataSet() finds them by name; an unknown
    // name would give the source a null data set.
    for (const querydefs::DataSourceDef& def : querydefs::dataSources()) {
        auto* source = new db::DataSource(dataSet(def.dataSet), this);
        source->setObjectName(def.name);
        sources_.append(source);
        sourcesByName_.insert(key(def.name), source);
    }

    // These members are shortcuts to objects the module owns. One whose name has no definition of
    // the right kind is left null.
    Shooters = table(QStringLiteral("Shooters"));
    ScoreCards = table(QStringLiteral("ScoreCards"));
    NShooters = table(QStringLiteral("NShooters"));
    Aggregates = table(QStringLiteral("Aggregates"));
    IMAgg = table(QStringLiteral("IMAgg"));
    MailLst = table(QStringLiteral("MailLst"));
    HighScore = table(QStringLiteral("HighScore"));
    Relays = table(QStringLiteral("Relays"));
    Registered = table(QStringLiteral("Registered"));
    SOffTable = table(QStringLiteral("SOffTable"));
    MWriteup = table(QStringLiteral("MWriteup"));
// The macro turns the member's name into the text that is looked up, so a member and its
// definition must have the same name, apart from case.
#define VENDRO_BIND_QUERY(name) name = query(QStringLiteral(#name));
    VENDRO_MODULE_QUERIES(VENDRO_BIND_QUERY)
#undef VENDRO_BIND_QUERY
#define VENDRO_BIND_SOURCE(name) name = dataSource(QStringLiteral(#name));
    VENDRO_MODULE_DATA_SOURCES(VENDRO_BIND_SOURCE)
#undef VENDRO_BIND_SOURCE
    ScoreCardsTotal = persistentField(QStringLiteral("ScoreCardsTotal"));

    // The first module built becomes the global one; a further one leaves it alone, and the
    // destructor clears it only for the module it points to.
    if (DataModule1 == nullptr)
        DataModule1 = this;
}

TDataModule1::~TDataModule1()
{
    if (DataModule1 == this)
        DataModule1 = nullptr;
    // The data sets belong to their databases' lists, so they go before the databases do.
    qDeleteAll(sources_);
    // These objects also have the module as their QObject parent. Deleting them here takes them
    // off its list of children, so the base class does not delete them again after the databases
    // are gone.
    qDeleteAll(queries_);
    qDeleteAll(tables_);
    database2_.reset();
    database1_.reset();
    session_.reset();
}

// Registers a data set under its name, declares its fields and attaches its calculation. A
// definition without fields declares nothing here, and its fields then come from the file's
// columns at each open. The handler is bound last because CalcFields looks up the fields added
// just before.
void TDataModule1::build(db::DataSet* dataSet, const DataSetDef& def)
{
    dataSet->setObjectName(def.name);
    dataSetsByName_.insert(key(def.name), dataSet);
    if (!def.fields.isEmpty()) {
        const db::TableLayout layout = layouts::byFileName(def.tableFile);
        for (const querydefs::FieldDef& fieldDef : def.fields) {
            // The type and size of a calculated field come from the layout as well, so it must be
            // listed there like a stored column, or columnOf throws and the module is not built.
            const db::ColumnDef column = columnOf(layout, fieldDef.name);
            db::Field* field = fieldDef.calculated
                                   ? dataSet->addCalcField(column.name, column.type, column.size)
                                   : dataSet->addField(column, layout.required.contains(column.name));
            // A width of 0 or less leaves the field's own display width in place.
            if (fieldDef.displayWidth > 0)
                field->setDisplayWidth(fieldDef.displayWidth);
            // Registered under the component name, which is how persistentField() finds
            // "ScoreCardsTotal".
            fieldsByName_.insert(key(def.fieldComponentName(fieldDef)), field);
        }
    }
    bindCalcHandler(dataSet, def);
}

// ---- Scoring rules -------------------------------------------------------------------------------

const OpenMatch& TDataModule1::openMatch() const
{
    // Static, so that the reference returned while no match is open stays valid after the call.
    static const OpenMatch none = OpenMatch::noMatch();
    return openMatch_ != nullptr ? *openMatch_ : none;
}

// While no match is open (no rounds) the factor is 0, which converts as 1/2 does.
double TDataModule1::ConvertedScore(double Total) const
{
    const OpenMatch& match = openMatch();
    return scoring::convertedScore(Total, match.Rounds == 0 ? 0.0 : match.roundsFactor());
}

qint16 TDataModule1::ClassToNumber(const QString& ClassName) const { return scoring::classToNumber(ClassName); }
QString TDataModule1::ClassForPR(double Converted) const { return scoring::classFor(scoring::ClassTable::PR, Converted); }
QString TDataModule1::ClassForU(double Converted) const { return scoring::classFor(scoring::ClassTable::U, Converted); }
QString TDataModule1::ClassForS(double Converted) const { return scoring::classFor(scoring::ClassTable::S, Converted); }
QString TDataModule1::ClassForUS(double Converted) const { return scoring::classFor(scoring::ClassTable::US, Converted); }
QString TDataModule1::ClassForFPP(double Converted) const
{
    return scoring::classFor(scoring::ClassTable::FPP, Converted);
}
QString TDataModule1::ClassForUAS(double Converted) const
{
    return scoring::classFor(scoring::ClassTable::UAS, Converted);
}

// ---- Calculated fields ---------------------------------------------------------------------------

namespace {

using Handler = void (TDataModule1::*)(db::DataSet*);

struct HandlerEntry {
    const char* dataSet;
    Handler handler;
};

// An entry (X, Y) of the list becomes the text "Y" paired with the address of XCalcFields. The
// same list defines the handlers further down, so a new entry there supplies both, and only one
// list has to be kept up.
#define VENDRO_HANDLER_ENTRY(handler, dataSet) {#dataSet, &TDataModule1::handler##CalcFields},
const HandlerEntry handlerEntries[] = {VENDRO_MODULE_CALC_HANDLERS(VENDRO_HANDLER_ENTRY)};
#undef VENDRO_HANDLER_ENTRY

// The comparison is exact, case included, unlike the name lookups of the module. A name that
// matches no definition gives CalcGroup::None.
CalcGroup calcGroupOf(const QString& dataSetName)
{
    for (const DataSetDef& def : querydefs::tables() + querydefs::queries())
        if (def.name == dataSetName)
            return def.group;
    return CalcGroup::None;
}

} // namespace

// Connects a data set to the handler listed under its name; one without calculated fields needs
// none and is left alone.
void TDataModule1::bindCalcHandler(db::DataSet* dataSet, const DataSetDef& def)
{
    if (!def.hasCalculatedFields())
        return;
    // A stored field among the declared ones means that the whole field set is declared, so its
    // pointers can be kept. When only calculated fields are declared, the stored ones are found
    // anew for each record, as pointers kept from one open could be stale after the next. The
    // marks are collected without asking for the group, since group A returns before using them.
    if (std::any_of(def.fields.begin(), def.fields.end(), [](const querydefs::FieldDef& f) { return !f.calculated; }))
        calcFields_[dataSet] = std::make_unique<CalcFields>(*dataSet, true);
    for (const HandlerEntry& entry : handlerEntries) {
        if (def.name == QLatin1String(entry.dataSet)) {
            const Handler handler = entry.handler;
            dataSet->setOnCalcFields([this, handler](db::DataSet& ds) { (this->*handler)(&ds); });
            return;
        }
    }
    // Thrown while the module is being built, so a definition without a handler shows up at once
    // and not later as blank fields.
    throw db::Error(QStringLiteral("%1 declares calculated fields but has no handler.").arg(def.name));
}

// Each handler looks its group up at its first call and keeps it, so the search through all
// definitions is not repeated for every record.
#define VENDRO_DEFINE_HANDLER(handler, dataSet)                                                      \
    void TDataModule1::handler##CalcFields(db::DataSet* DataSet)                                      \
    {                                                                                                 \
        static const CalcGroup group = calcGroupOf(QStringLiteral(#dataSet));                         \
        runCalcFields(group, DataSet);                                                                \
    }
VENDRO_MODULE_CALC_HANDLERS(VENDRO_DEFINE_HANDLER)
#undef VENDRO_DEFINE_HANDLER

void TDataModule1::runCalcFields(CalcGroup group, db::DataSet* dataSet)
{
    if (dataSet == nullptr)
        return;
    // A data set without a kept field set gets a temporary one that lives for this call only.
    // Group A asks for no marks, which spares it the lookups by name.
    const auto found = calcFields_.find(dataSet);
    std::unique_ptr<CalcFields> looked;
    if (found == calcFields_.end())
        looked = std::make_unique<CalcFields>(*dataSet, group != CalcGroup::A);
    const CalcFields& fields = looked ? *looked : *found->second;
    // Without a Total field the conversion is made from 0.
    if (fields.converted != nullptr)
        fields.converted->setAsFloat(ConvertedScore(fields.total != nullptr ? fields.total->asFloat() : 0.0));
    // Group A must leave here: its temporary field set has no marks, and the reader below would
    // index an empty list.
    if (fields.notes == nullptr || group == CalcGroup::A)
        return;
    const notes::CardMarks card = notes::readNumberedMarks([&fields](int mark) {
        // The number can index the list directly because CalcFields filled it in the order of
        // markFieldNames(). An absent field gives an invalid value, which reads as false, 0 or
        // empty text.
        const db::Field* field = fields.marks[size_t(mark)];
        return field != nullptr ? field->value() : QVariant();
    });
    QString text;
    switch (group) {
    case CalcGroup::B: text = notes::eventListNote(card, notes::CastBulletMark::Shown); break;
    case CalcGroup::C: text = notes::eventListNote(card, notes::CastBulletMark::Hidden); break;
    // Groups D and F show places in a Local match and ranks otherwise, so their notes are right
    // only for the match that was open when the record was calculated.
    case CalcGroup::D: text = notes::leaderNote(card, openMatch().LocalMatch); break;
    case CalcGroup::E: text = notes::classChangeNote(card); break;
    case CalcGroup::F: text = notes::reportNote(card, openMatch().LocalMatch); break;
    case CalcGroup::G: text = notes::standingsNote(card); break;
    case CalcGroup::A:
    case CalcGroup::None: break;
    }
    // Group None arrives here with the text still empty, so its Notes field is set to an empty
    // string.
    fields.notes->setAsString(text);
}

// ---- Lookups -------------------------------------------------------------------------------------

db::DataSet* TDataModule1::dataSet(const QString& name) const { return dataSetsByName_.value(key(name)); }

// Gives null both for an unknown name and for a name that belongs to a query, so callers must
// check the result if the name is not certain.
db::Table* TDataModule1::table(const QString& name) const { return qobject_cast<db::Table*>(dataSet(name)); }

db::Query* TDataModule1::query(const QString& name) const { return qobject_cast<db::Query*>(dataSet(name)); }

db::DataSource* TDataModule1::dataSource(const QString& name) const { return sourcesByName_.value(key(name)); }

db::Field* TDataModule1::persistentField(const QString& name) const { return fieldsByName_.value(key(name)); }

// Closes the data sets without deleting them. Declared fields and calculation handlers are set up
// only in the constructor and are not removed here, so a data set can be opened again without
// being rebuilt.
void TDataModule1::closeDataSets()
{
    for (db::Query* query : queries_)
        query->close();
    for (db::Table* table : tables_)
        table->close();
}
