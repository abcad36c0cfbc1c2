#include "results/work/HighScores.h"

#include "data/FmxUtils.h"
#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <utility>
#include <vector>

namespace highscores {

namespace {

const QString listOrder = QStringLiteral(
    " and (ReEntry = False) order by Kind, Event ASC, Total DESC, ShootOff DESC, Ram DESC, "
    "Turkey DESC, Pig DESC, Chicken DESC, SORank ASC;");

// Totals compare as whole numbers.
int whole(const db::Field* total)
{
    return int(std::nearbyint(total->asFloat()));
}

bool sameCard(const db::DataSet& row, const db::DataSet& listed)
{
    for (const char* name : {"TROVAnumber", "Kind", "Event"})
        if (row.fieldByName(QLatin1String(name))->asString() != listed.fieldByName(QLatin1String(name))->asString())
            return false;
    return true;
}

void mark(db::Table& table, const QString& flag)
{
    table.edit();
    table.fieldByName(QStringLiteral("Picked"))->setAsBoolean(true);
    table.fieldByName(flag)->setAsBoolean(true);
    table.post();
}

void setListSql(db::Query* list, const char* flag)
{
    list->close();
    list->setSql(QStringLiteral("select * from highscores where (%1 = TRUE)").arg(QLatin1String(flag)) + listOrder);
    list->open();
}

void narrow(db::DataSet& set, const QString& filter)
{
    set.close();
    set.setFilter(filter);
    set.setFiltered(true);
    set.open();
}

void widen(db::DataSet& set)
{
    set.close();
    set.setFilter(QString());
    set.setFiltered(false);
    set.open();
}

} // namespace

const QList<AwardPair>& awardPairs()
{
    static const QList<AwardPair> pairs = {
        {"BB", "P"}, {"BB", "U"}, {"BB", "R"}, {"BB", "S"}, {"BB", "US"}, {"BB", "UAS"}, {"HS", "UHS"}, {"HS", "UASHS"},
        {"SB", "P"}, {"SB", "U"}, {"SB", "R"}, {"SB", "S"}, {"SB", "US"}, {"SB", "UAS"}, {"FP", "P"},   {"FP", "PAS"},
        {"AP", "P"}, {"AP", "U"}, {"AP", "R"}, {"AP", "S"}, {"AP", "US"}, {"AP", "UAS"}, {"AP", "USIS"}};
    return pairs;
}

const QList<AwardList>& awardLists()
{
    static const QList<AwardList> lists = {
        {"HiLady", "PickedLady"}, {"HiSenior", "PickedSenior"}, {"HiJunior", "PickedJunior"}};
    return lists;
}

QString winnersSql(const AwardList& award, const QString& order)
{
    return QStringLiteral("select * from highscores where (%1 = TRUE)").arg(QLatin1String(award.mark)) + order;
}

QString pairFilter(const AwardPair& pair)
{
    return QStringLiteral("(Kind = %1) and (Event = %2)")
        .arg(db::quoted(QString::fromLatin1(pair.kind)), db::quoted(QString::fromLatin1(pair.event)));
}

namespace {

// The high-scores file as the rebuild needs it: the one there kept, so that a workstation reading it
// meanwhile sees the old rows or the new ones and never a missing or empty file; the template's only
// where there is none or it is of an older layout.
void provideHighScoresFile(db::Table& high, const QString& matchFolder, const QString& templateFolder)
{
    if (high.exists()) {
        try {
            high.checkLayout();
            return;
        } catch (const db::MissingColumnError&) {
            high.close();
            for (const char* name : {"highscores.db", "highscores.val"}) {
                const QString path = db::resolvePath(matchFolder, QString::fromLatin1(name));
                if (QFileInfo(path).isFile() && !QFile::remove(path))
                    throw db::Error(QStringLiteral("Cannot delete file %1").arg(QDir::toNativeSeparators(path)));
            }
        }
    }
    CopyFileIntoFolder(db::resolvePath(templateFolder, QStringLiteral("HighScores.db")), matchFolder);
    CopyFileIntoFolder(db::resolvePath(templateFolder, QStringLiteral("HighScores.val")), matchFolder);
}

// The cards, all of them, read at most once: the records ScoreCards holds when they are still the
// file's, else the file read again unfiltered. given back puts its filter switch back in memory.
class AllCards {
public:
    explicit AllCards(db::Table& cards) : cards_(cards), wasFiltered_(cards.filtered())
    {
        if (cards_.active() && cards_.state() == db::DataSetState::Browse && cards_.holdsCurrentRecords()) {
            cards_.setFiltered(false);
            return;
        }
        cards_.close();
        cards_.setFiltered(false);
        cards_.open();
    }
    ~AllCards()
    {
        try {
            cards_.setFiltered(wasFiltered_);
            cards_.first();
        } catch (const std::exception&) {
            try {
                cards_.close();
                cards_.setFiltered(wasFiltered_);
                cards_.open();
            } catch (const std::exception&) {
                // Opened again with the match.
            }
        }
    }
    AllCards(const AllCards&) = delete;
    AllCards& operator=(const AllCards&) = delete;

private:
    db::Table& cards_;
    bool wasFiltered_;
};

} // namespace

void buildHighScoresTable(TDataModule1& dm, const QString& matchFolder, const QString& templateFolder)
{
    db::Table& high = *dm.HighScore;
    db::Table& cards = *dm.ScoreCards;
    for (db::DataSet* onFile : {static_cast<db::DataSet*>(dm.HiLady), static_cast<db::DataSet*>(dm.HiSenior),
                                static_cast<db::DataSet*>(dm.HiJunior), static_cast<db::DataSet*>(&high)})
        onFile->close();
    provideHighScoresFile(high, matchFolder, templateFolder);

    const AllCards allCards(cards);
    // Emptied and filled in one transaction: other workstations read the old rows until it commits.
    db::Transaction transaction(dm.Database2);
    high.emptyTable();
    high.setFiltered(false);
    high.open();
    const db::Field* lady = cards.fieldByName(QStringLiteral("Lady"));
    const db::Field* senior = cards.fieldByName(QStringLiteral("Senior"));
    const db::Field* junior = cards.fieldByName(QStringLiteral("Junior"));
    const int copied = qMin(cards.fieldCount(), high.fieldCount());
    // Every field looked up once, not on each of a thousand rows: a row's field, and where the card's
    // value stands in its record (read straight from it, not through the card's field).
    std::vector<std::pair<db::Field*, int>> copies;
    for (int i = 0; i < copied; ++i)
        copies.emplace_back(high.field(i), cards.fieldPlace(i));
    db::Field* notes = high.fieldByName(QStringLiteral("Notes"));
    std::vector<db::Field*> picks;
    for (const char* flag : {"Picked", "PickedLady", "PickedSenior", "PickedJunior"})
        picks.push_back(high.fieldByName(QLatin1String(flag)));
    for (cards.first(); !cards.eof(); cards.next()) {
        if (!lady->asBoolean() && !senior->asBoolean() && !junior->asBoolean())
            continue;
        const QVariantList& card = cards.currentRecord();
        high.append();
        // The row takes the card field by field in position order, values as they are typed; a blank
        // field of the card leaves the new row's blank.
        for (const auto& [to, place] : copies) {
            if (place < 0 || place >= card.size())
                continue;
            const QVariant& value = card.at(place);
            if (value.isValid() && !value.isNull())
                to->setValue(value);
        }
        notes->clear();
        for (db::Field* pick : picks)
            pick->setAsBoolean(false);
        high.post();
    }
    transaction.commit();
    high.first();
}

void markHighLady(TDataModule1& dm, const QString& filterText)
{
    db::Query& list = *dm.HiLady;
    db::Table& high = *dm.HighScore;
    narrow(list, filterText);
    narrow(high, QStringLiteral("(Lady = True) and ") + filterText);
    if (list.isEmpty()) {
        widen(high);
        return;
    }
    list.first();
    const int top = whole(list.fieldByName(QStringLiteral("Total")));
    for (; !list.eof(); list.next()) {
        for (high.first(); !high.eof(); high.next()) {
            if (sameCard(high, list) && whole(high.fieldByName(QStringLiteral("Total"))) == top
                && !high.fieldByName(QStringLiteral("ReEntry"))->asBoolean())
                mark(high, QStringLiteral("PickedLady"));
        }
    }
    high.setFilter(QString());
    high.setFiltered(false);
}

void markHighFirst(TDataModule1& dm, db::Query* list, const QString& flag, const QString& filterText)
{
    db::Table& high = *dm.HighScore;
    narrow(*list, filterText);
    if (list->isEmpty())
        return;
    list->first();
    narrow(high, QStringLiteral("Shooter = ") + db::quoted(list->fieldByName(QStringLiteral("Shooter"))->asString()));
    for (; !list->eof(); list->next()) {
        const int total = whole(list->fieldByName(QStringLiteral("Total")));
        for (high.first(); !high.eof(); high.next()) {
            if (sameCard(high, *list) && whole(high.fieldByName(QStringLiteral("Total"))) == total
                && !high.fieldByName(QStringLiteral("ReEntry"))->asBoolean()) {
                mark(high, flag);
                widen(high);
                return;
            }
        }
    }
    widen(high);
}

void rebuildHighScoresTable(TDataModule1& dm, const QString& matchFolder, const QString& templateFolder)
{
    try {
        buildHighScoresTable(dm, matchFolder, templateFolder);
    } catch (const std::exception&) {
        dm.HighScore->close();
        for (const char* name : {"highscores.db", "highscores.val"})
            QFile::remove(db::resolvePath(matchFolder, QString::fromLatin1(name)));
        buildHighScoresTable(dm, matchFolder, templateFolder);
    }
}

void pickHighLadySeniorJunior(TDataModule1& dm)
{
    db::Transaction transaction(dm.Database2);
    setListSql(dm.HiLady, "Lady");
    for (const AwardPair& pair : awardPairs())
        markHighLady(dm, pairFilter(pair) + QStringLiteral(" and (Junior = False)"));
    setListSql(dm.HiSenior, "Senior");
    for (const AwardPair& pair : awardPairs())
        markHighFirst(dm, dm.HiSenior, QStringLiteral("PickedSenior"), pairFilter(pair));
    setListSql(dm.HiJunior, "Junior");
    for (const AwardPair& pair : awardPairs())
        markHighFirst(dm, dm.HiJunior, QStringLiteral("PickedJunior"), pairFilter(pair));
    // The lists end as their SQL gives them, never narrowed to the last pair.
    for (db::Query* list : {dm.HiLady, dm.HiSenior, dm.HiJunior})
        widen(*list);
    transaction.commit();
}

} // namespace highscores
