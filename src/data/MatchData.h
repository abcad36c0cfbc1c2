#pragma once
// The data module: the database session, the two database connections, every table and query of the
// system with their declared and calculated fields, their data sources, a reference to the open match
// and the scoring rules. Everything is made when the module is created, and nothing is open or
// connected until a match is opened.

#include "data/MatchSettings.h"
#include "data/QueryDefs.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <unordered_map>

namespace db {
class Session;
class Database;
class DataSet;
class DataSource;
class Field;
class Query;
class Table;
} // namespace db

// The queries, data sources and calculated-field handlers of the module, by name.
#define VENDRO_MODULE_QUERIES(X) \
    X(BBP) X(BBPO) X(BBU) X(BBUO) X(BBR) X(BBRO) X(BBS) X(BBSO) \
    X(BBUS) X(BBUSO) X(BBUAS) X(BBUASO) X(BBUHS) X(BBUHSO) X(BBUHSAS) X(BBUHSASO) \
    X(BBUSHS) X(BBUSHSO) X(SBP) X(SBPO) X(SBU) X(SBUO) X(SBR) X(SBRO) \
    X(SBS) X(SBSO) X(SBUS) X(SBUSO) X(SBUAS) X(SBUASO) X(SBPA) X(SBPAO) \
    X(SBPS) X(SBPSO) X(FPP) X(FPPO) X(FPAS) X(FPASO) X(APP) X(APPO) \
    X(APR) X(APRO) X(APS) X(APSO) X(APU) X(APUO) X(APUS) X(APUSO) \
    X(APUSIS) X(APUSISo) X(APUAS) X(APUASO) X(SBUFS) X(SBUFSO) X(SBUFSAS) X(SBUFSASo) \
    X(NS1) X(NS2) X(NS3) X(NS4) X(BBLeaders) X(HSLeaders) X(SBLeaders) X(FPLeaders) \
    X(APLeaders) X(FSLeaders) X(BBLO) X(HSLO) X(SBLO) X(FPLO) X(APLO) X(FSLO) \
    X(NSLeaders) X(BBShootOffs) X(HSShootOffs) X(SBShootOffs) X(FPShootOffs) X(APShootOffs) X(FSShootOffs) X(BBShoO) \
    X(HSShoO) X(SBShoO) X(FPShoO) X(APShoO) X(FSShoO) X(NSShOffs) X(BBAg3gun) X(BBAg3O) \
    X(BBAg4gun) X(BBAg4O) X(SBAg3gun) X(SBAg3O) X(SBAg4gun) X(SBAg4O) X(APAg3gun) X(APAg3O) \
    X(APAg4gun) X(APAg4O) X(FPAgg) X(FPAgO) X(BBStAgg) X(BBStAgO) X(SBStAgg) X(SBStAgO) \
    X(APStAgg) X(APStAgO) X(HSAggs) X(HSAggsO) X(FSAggs) X(FSAggsO) X(IMAqry) X(QIMAgg) \
    X(QIMAgO) X(RLead) X(Stand) X(RAggs) X(Clchange) X(CastB) X(HiLady) X(HiSenior) \
    X(HiJunior) X(SortQ) X(SOQry) X(RegQry)

#define VENDRO_MODULE_DATA_SOURCES(X) \
    X(ShooterSrc) X(ScoreSrc) X(BBPsrc) X(BBUsrc) X(BBRsrc) X(BBSsrc) X(BBUSsrc) X(BBUASsrc) \
    X(BBUHSsrc) X(BBUHSASsrc) X(SBPsrc) X(SBUsrc) X(SBRsrc) X(SBSsrc) X(SBUSsrc) X(SBUASsrc) \
    X(FPPsrc) X(FPASsrc) X(SBPAsrc) X(SBPSsrc) X(BBLeadersSrc) X(BBShootOffSrc) X(NShootersSrc) X(HSLeadersSrc) \
    X(SBLeadersSrc) X(FPLeadersSrc) X(HSShootOffSrc) X(SBShootOffSrc) X(FPShootOffSrc) X(AggSource) X(BBAg3src) X(BBAg4src) \
    X(SBAg3src) X(SBAg4src) X(FPAggsrc) X(BBPOsrc) X(BBUOsrc) X(BBROsrc) X(BBSOsrc) X(BBUSOsrc) \
    X(BBUASOsrc) X(BBUHSOsrc) X(BBUHSASOsrc) X(SBPOsrc) X(SBROsrc) X(SBSOsrc) X(SBUOsrc) X(SBUSOsrc) \
    X(SBUASOsrc) X(SBPAOsrc) X(SBPSOsrc) X(FPPOsrc) X(FPASOsrc) X(BBLOsrc) X(HSLOsrc) X(SBLOsrc) \
    X(FPLOsrc) X(BBShoOsrc) X(HSShoOsrc) X(SBShoOsrc) X(FPShoOsrc) X(BBAg3Osrc) X(BBAg4Osrc) X(SBAg3Osrc) \
    X(SBAg4Osrc) X(FPAgOsrc) X(ClchangeSrc) X(CastBsrc) X(RLeadsrc) X(RAggssrc) X(NS1src) X(NS2src) \
    X(NS3src) X(NS4src) X(NSLsrc) X(NSShOffsrc) X(BBStAggSrc) X(BBStAgOSrc) X(SBStAggSrc) X(SBStAgOsrc) \
    X(BBUSHSsrc) X(BBUSHSOsrc) X(HSAggSrc) X(HSAggsOsrc) X(IMAggSrc) X(QIMAggSrc) X(QIMAgOsrc) X(MailLstSrc) \
    X(HiScSrc) X(APPsrc) X(APPOsrc) X(APSsrc) X(APSOsrc) X(APUsrc) X(APUOsrc) X(APUSsrc) \
    X(APUSOsrc) X(APUASsrc) X(APUASOsrc) X(APAg3src) X(APAg3Osrc) X(APAg4src) X(APAg4Osrc) X(APLeadersSrc) \
    X(APLOsrc) X(APStAggSrc) X(APStAgOSrc) X(APShootOffSrc) X(APShoOSrc) X(SortQSrc) X(HiLadySrc) X(HiSrSrc) \
    X(HiJrSrc) X(IMAqrySrc) X(APRsrc) X(APROsrc) X(RelaySrc) X(RegisteredSrc) X(SOffTblSrc) X(StandSrc) \
    X(RQSrc) X(SOQrySrc) X(MWriteupSrc) X(APUSISsrc) X(APUSISosrc) X(SBUFSsrc) X(SBUFSOsrc) X(SBUFSASsrc) \
    X(SBUFSASosrc) X(FSLeadersSrc) X(FSLOsrc) X(FSShootOffsSrc) X(FSShoOsrc) X(FSAggsSrc) X(FSAggsOSrc)

// X(handler name without "CalcFields", data set)
#define VENDRO_MODULE_CALC_HANDLERS(X) \
    X(ScoreCards, ScoreCards) X(BBP, BBP) X(BBPO, BBPO) X(BBU, BBU) X(BBUO, BBUO) \
    X(BBR, BBR) X(BBRO, BBRO) X(BBS, BBS) X(BBSO, BBSO) X(BBUS, BBUS) \
    X(BBUSO, BBUSO) X(BBUAS, BBUAS) X(BBUASO, BBUASO) X(BBUHS, BBUHS) X(BBUHSO, BBUHSO) \
    X(BBUHSAS, BBUHSAS) X(BBUHSASO, BBUHSASO) X(BBUSHS, BBUSHS) X(BBUSHSO, BBUSHSO) X(SBP, SBP) \
    X(SBPO, SBPO) X(SBU, SBU) X(SBUO, SBUO) X(SBR, SBR) X(SBRO, SBRO) \
    X(SBS, SBS) X(SBSO, SBSO) X(SBUS, SBUS) X(SBUSO, SBUSO) X(SBUAS, SBUAS) \
    X(SBUASO, SBUASO) X(SBPa, SBPA) X(SBPAO, SBPAO) X(SBPs, SBPS) X(SBPSO, SBPSO) \
    X(FPP, FPP) X(FPPO, FPPO) X(FPAS, FPAS) X(FPASO, FPASO) X(APP, APP) \
    X(APPO, APPO) X(APR, APR) X(APRO, APRO) X(APS, APS) X(APSO, APSO) \
    X(APU, APU) X(APUO, APUO) X(APUS, APUS) X(APUSO, APUSO) X(APUSIS, APUSIS) \
    X(APUSISo, APUSISo) X(APUAS, APUAS) X(APUASO, APUASO) X(SBUFS, SBUFS) X(SBUFSO, SBUFSO) \
    X(SBUFSAS, SBUFSAS) X(SBUFSASo, SBUFSASo) X(NS1, NS1) X(NS2, NS2) X(NS3, NS3) \
    X(NS4, NS4) X(BBLeaders, BBLeaders) X(HSLeaders, HSLeaders) X(SBLeaders, SBLeaders) X(FPLeaders, FPLeaders) \
    X(APLeaders, APLeaders) X(FSLeaders, FSLeaders) X(BBLO, BBLO) X(HSLO, HSLO) X(SBLO, SBLO) \
    X(FPLO, FPLO) X(APLO, APLO) X(FSLO, FSLO) X(NSLeaders, NSLeaders) X(BBShootOffs, BBShootOffs) \
    X(HSShootOffs, HSShootOffs) X(SBShootOffs, SBShootOffs) X(FPShootOffs, FPShootOffs) X(APShootOffs, APShootOffs) X(FSShootOffs, FSShootOffs) \
    X(BBShoO, BBShoO) X(HSShoO, HSShoO) X(SBShoO, SBShoO) X(FPShoO, FPShoO) X(APShoO, APShoO) \
    X(FSShoO, FSShoO) X(NSShOffs, NSShOffs) X(RLead, RLead) X(Stand, Stand) X(Clchange, Clchange) \
    X(CastB, CastB)

class TDataModule1 : public QObject {
    Q_OBJECT
public:
    // Builds every component, all closed; the first module made becomes DataModule1.
    explicit TDataModule1(QObject* parent = nullptr);
    ~TDataModule1() override;

    db::Session* Session1 = nullptr;   // "TROVAsession"
    db::Database* Database1 = nullptr; // "TROVA Shooters": the folder of the competitor registry
    db::Database* Database2 = nullptr; // "TROVA Scores": the open match's folder

    db::Table* Shooters = nullptr;
    db::Table* ScoreCards = nullptr;
    db::Table* NShooters = nullptr;
    db::Table* Aggregates = nullptr;
    db::Table* IMAgg = nullptr;
    db::Table* MailLst = nullptr;
    db::Table* HighScore = nullptr;
    db::Table* Relays = nullptr;
    db::Table* Registered = nullptr;
    db::Table* SOffTable = nullptr;
    db::Table* MWriteup = nullptr;

#define VENDRO_DECLARE_QUERY(name) db::Query* name = nullptr;
    VENDRO_MODULE_QUERIES(VENDRO_DECLARE_QUERY)
#undef VENDRO_DECLARE_QUERY

#define VENDRO_DECLARE_SOURCE(name) db::DataSource* name = nullptr;
    VENDRO_MODULE_DATA_SOURCES(VENDRO_DECLARE_SOURCE)
#undef VENDRO_DECLARE_SOURCE

    // The persistent field that code reads by name; every other one is found with persistentField().
    db::Field* ScoreCardsTotal = nullptr;

    // The open match the calculated fields read (its rounds for the converted score, its Local flag for
    // the places the leader and report notes show), held elsewhere and never copied, as the module knows
    // no window: the main window points it at its own members, a test or benchmark without one at a
    // value of its own that lives as long as it is pointed at. Until then, or after nullptr, it is
    // OpenMatch::noMatch().
    void setOpenMatch(const OpenMatch* match) { openMatch_ = match; }
    const OpenMatch& openMatch() const;

    // Scoring rules. The class tables take the converted score; a negative one counts as 0. A total
    // converts by the factor of the open match's rounds, by the factor 0 (halved) while no match is open.
    double ConvertedScore(double Total) const;
    qint16 ClassToNumber(const QString& ClassName) const;
    QString ClassForPR(double Converted) const;
    QString ClassForU(double Converted) const;
    QString ClassForS(double Converted) const;
    QString ClassForUS(double Converted) const;
    QString ClassForFPP(double Converted) const;
    QString ClassForUAS(double Converted) const;

    // The calculated-field handlers, one per data set that computes Converted (and Notes).
#define VENDRO_DECLARE_HANDLER(handler, dataSet) void handler##CalcFields(db::DataSet* DataSet);
    VENDRO_MODULE_CALC_HANDLERS(VENDRO_DECLARE_HANDLER)
#undef VENDRO_DECLARE_HANDLER

    // Components by name, without regard to case; nullptr for a name the module does not have.
    db::DataSet* dataSet(const QString& name) const;
    db::Table* table(const QString& name) const;
    db::Query* query(const QString& name) const;
    db::DataSource* dataSource(const QString& name) const;
    // A declared field by its component name: data set + field ("ScoreCardsTotal", "BBPNotes").
    db::Field* persistentField(const QString& name) const;

    QList<db::Table*> tables() const { return tables_; }
    QList<db::Query*> queries() const { return queries_; }
    QList<db::DataSource*> dataSources() const { return sources_; }

    // Closes every data set of the module (tables and queries), leaving the databases as they are.
    void closeDataSets();

private:
    void build(db::DataSet* dataSet, const querydefs::DataSetDef& def);
    void bindCalcHandler(db::DataSet* dataSet, const querydefs::DataSetDef& def);
    void runCalcFields(querydefs::CalcGroup group, db::DataSet* dataSet);

    std::unique_ptr<db::Session> session_;
    std::unique_ptr<db::Database> database1_;
    std::unique_ptr<db::Database> database2_;
    QList<db::Table*> tables_;
    QList<db::Query*> queries_;
    QList<db::DataSource*> sources_;
    QHash<QString, db::DataSet*> dataSetsByName_;
    QHash<QString, db::DataSource*> sourcesByName_;
    QHash<QString, db::Field*> fieldsByName_;
    const OpenMatch* openMatch_ = nullptr;
    struct CalcFields;
    std::unordered_map<const db::DataSet*, std::unique_ptr<CalcFields>> calcFields_;
};

extern TDataModule1* DataModule1;
