// What another program does to an open match's tables never acts through New ScoreCard, and what the
// director types is stored as typed or not at all: a trigger or view planted in "ScoreCard.db",
// "AggScores.db" or "Shooters.db" between two cards refuses the second with the file's name and stores
// nothing of it; a table defined with a conflict clause of its own is refused at File > Open; a card the
// file did not take is not posted; a typed text longer than its field is refused by name.
#include "app/Main.h"
#include "app/ScoreCardForm.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"
#include "platform/ui/Dialogs.h"
#include "support/QStringPrint.h"
#include "support/StoredRows.h"
#include "support/app/MainWindowFixture.h"

#include <QDir>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using testsupport::TypedCard;

// The table of the file made again by another program, its definition as edit makes it of the program's.
void redefine(const QString& file, const std::function<QString(QString)>& edit)
{
    const QStringList made = testsupport::storedRows(file, "select sql from sqlite_schema where name = 'records'");
    ASSERT_EQ(made.size(), 1);
    QString copy = edit(made.first());
    copy.replace("CREATE TABLE records", "CREATE TABLE copy");
    testsupport::runOnFile(file, copy + "; INSERT INTO copy SELECT * FROM records; DROP TABLE records; ALTER TABLE copy RENAME TO records");
}

TypedCard member(const QString& number, const QString& last)
{
    TypedCard card;
    card.number = number;
    card.last = last;
    return card;
}

class ForeignSchema : public testsupport::MainWindowFixture {
protected:
    QString cardFile() const { return DataModule1->Database2->resolve("ScoreCard.db"); }
    QString aggregateFile() const { return DataModule1->Database2->resolve("AggScores.db"); }
    QString registryFile() const { return DataModule1->Database1->resolve("Shooters.db"); }
    QStringList numbers(const QString& file) const
    {
        return testsupport::storedRows(file, "select TROVAnumber from records order by rowid");
    }
    // The three tables a member's first card writes, as the test reads them past the program.
    QStringList stored() const
    {
        return {numbers(cardFile()).join(' '), numbers(aggregateFile()).join(' '), numbers(registryFile()).join(' ')};
    }
    // Types the card; the error the command ended with, empty when none.
    QString typeFailing(const TypedCard& card)
    {
        try {
            typeCard(card);
        } catch (const db::Error& error) {
            return error.message();
        }
        return {};
    }
};

// The tables a member's card writes: the card, the member's aggregates, the registry's new competitor.
enum class Written { Cards, Aggregates, Registry };
QString fileOf(Written written)
{
    switch (written) {
    case Written::Cards: return DataModule1->Database2->resolve("ScoreCard.db");
    case Written::Aggregates: return DataModule1->Database2->resolve("AggScores.db");
    case Written::Registry: return DataModule1->Database1->resolve("Shooters.db");
    }
    return {};
}

struct Planted {
    const char* label;
    Written file;
    const char* sql;
    const char* held;
};

std::ostream& operator<<(std::ostream& out, const Planted& p) { return out << p.label; }

class PlantedBetweenCards : public ForeignSchema, public ::testing::WithParamInterface<Planted> {};

// Between two cards another program plants a trigger, a view or an endless trigger in one of the tables
// the second card writes: the second card is refused with the file's name, as File > Open would refuse the
// file, at once; nothing of it is stored and the first card stays as it was posted.
TEST_P(PlantedBetweenCards, TheNextCardIsRefusedByTheFilesName)
{
    const Planted& p = GetParam();
    newMatch();
    typeCard(member("1001", "Ames"));
    const QStringList before = stored();
    ASSERT_EQ(before, (QStringList{"1001", "1001", "1001"}));
    const QString file = fileOf(p.file);
    testsupport::runOnFile(file, QString::fromUtf8(p.sql));
    QElapsedTimer clock;
    clock.start();
    const QString refusal = typeFailing(member("1002", "Baker"));
    EXPECT_LT(clock.elapsed(), 30000) << "no post hangs";
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("The table file %1 holds %2, which this program never makes; it is not opened.")
                                       .arg(QDir::toNativeSeparators(file), QString::fromUtf8(p.held))))
        << refusal.toStdString();
    EXPECT_EQ(stored(), before) << "nothing of the second card stored";
    EXPECT_EQ(testsupport::storedRows(fileOf(Written::Cards), "select CAST(Chicken AS INTEGER) || ' ' || CAST(Total AS INTEGER) from records"),
              QStringList{"10 30"});
}

const char* const kWipe = "CREATE TRIGGER wipe AFTER INSERT ON records BEGIN DELETE FROM records WHERE rowid <> new.rowid; END";
const char* const kView = "CREATE VIEW everyone AS SELECT * FROM records";
const char* const kEndless = "CREATE TRIGGER hang BEFORE INSERT ON records BEGIN SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
                             "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c); END";

INSTANTIATE_TEST_SUITE_P(
    Files, PlantedBetweenCards,
    ::testing::Values(Planted{"ScoreCardTrigger", Written::Cards, kWipe, "a trigger \"wipe\""},
                      Planted{"ScoreCardView", Written::Cards, kView, "a view \"everyone\""},
                      Planted{"ScoreCardEndlessTrigger", Written::Cards, kEndless, "a trigger \"hang\""},
                      Planted{"AggScoresTrigger", Written::Aggregates, kWipe, "a trigger \"wipe\""},
                      Planted{"AggScoresView", Written::Aggregates, kView, "a view \"everyone\""},
                      Planted{"AggScoresEndlessTrigger", Written::Aggregates, kEndless, "a trigger \"hang\""},
                      Planted{"ShootersTrigger", Written::Registry, kWipe, "a trigger \"wipe\""},
                      Planted{"ShootersView", Written::Registry, kView, "a view \"everyone\""},
                      Planted{"ShootersEndlessTrigger", Written::Registry, kEndless, "a trigger \"hang\""}),
    [](const ::testing::TestParamInfo<Planted>& info) { return std::string(info.param.label); });

struct OwnClause {
    const char* label;
    Written file;
    std::function<QString(QString)> edit;
    const char* held;
};

std::ostream& operator<<(std::ostream& out, const OwnClause& c) { return out << c.label; }

class OwnConflictClause : public ForeignSchema, public ::testing::WithParamInterface<OwnClause> {};

// A table whose definition carries a conflict clause of its own (two cards of one competitor kept as one,
// or a record dropped without a word) is refused at File > Open, naming the file; the match stays closed.
TEST_P(OwnConflictClause, TheTableIsRefusedAtOpenByName)
{
    const OwnClause& c = GetParam();
    newMatch();
    typeCard(member("1001", "Ames"));
    const QString folder = form->MatchFolder;
    const QString file = fileOf(c.file);
    form->FileCloseItemClick();
    redefine(file, c.edit);
    script.expectOpenFile(QDir(folder).filePath("ScoreCard.db"));
    script.expectMessage(ui::mtError,
                         QStringLiteral("The table file %1 holds a definition of the table \"records\" ").arg(QDir::toNativeSeparators(file)) +
                             QString::fromUtf8(c.held),
                         ui::mrOk, testsupport::TextMatch::Contains);
    form->FileOpen1Execute();
    script.verify();
    EXPECT_FALSE(form->MatchIsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Files, OwnConflictClause,
    ::testing::Values(
        OwnClause{"CardsUniqueByCompetitorKindAndEventTheOlderReplaced", Written::Cards,
                  [](QString sql) { return sql.replace(QRegularExpression("\\)$"), ", UNIQUE (\"TROVAnumber\", \"Kind\", \"Event\") ON CONFLICT REPLACE)"); },
                  "with constraints of its own (\"UNIQUE (\"TROVAnumber\", \"Kind\", \"Event\") ON CONFLICT REPLACE\")"},
        OwnClause{"AggregatesUniqueByCompetitorTheNewerDropped", Written::Aggregates,
                  [](QString sql) { return sql.replace("\"TROVAnumber\" TEXT(20) NOT NULL", "\"TROVAnumber\" TEXT(20) NOT NULL UNIQUE ON CONFLICT IGNORE"); },
                  "with constraints of its own (\"\"TROVAnumber\" TEXT(20) NOT NULL UNIQUE ON CONFLICT IGNORE"},
        OwnClause{"RegistryKeyDroppingANewCompetitor", Written::Registry,
                  [](QString sql) { return sql.replace("PRIMARY KEY (\"TROVAnumber\")", "PRIMARY KEY (\"TROVAnumber\") ON CONFLICT IGNORE"); },
                  "with constraints of its own (\"PRIMARY KEY (\"TROVAnumber\") ON CONFLICT IGNORE\")"}),
    [](const ::testing::TestParamInfo<OwnClause>& info) { return std::string(info.param.label); });

// A card the file did not take (the engine's count of the records it changed says none) is not posted:
// the command ends with the refusal naming the file, and nothing of the card is stored.
TEST_F(ForeignSchema, ACardTheFileDidNotTakeIsNotPosted)
{
    newMatch();
    typeCard(member("1001", "Ames"));
    db::detail::setRowsChangedSeam([](const QString& fileName, qint64 counted) {
        return fileName.compare("ScoreCard.db", Qt::CaseInsensitive) == 0 ? 0 : counted;
    });
    const auto unset = qScopeGuard([] { db::detail::setRowsChangedSeam({}); });
    const QString refusal = typeFailing(member("1002", "Baker"));
    EXPECT_EQ(refusal, QStringLiteral("The record was not stored in table file %1: the file changed 0 records where one was "
                                      "written. The change was not saved.")
                           .arg(QDir::toNativeSeparators(cardFile())));
    EXPECT_EQ(stored(), (QStringList{"1001", "1001", "1001"}));
}

// A typed text longer than the field that stores it is refused by name when OK is clicked, and the card is
// not entered: a 25-character number (two such numbers sharing their first 20 characters would be one
// competitor), a firearm whose name leaves no room for its caliber, a member's ZIP longer than the registry
// keeps. What fits is stored as typed.
TEST_F(ForeignSchema, ATypedTextLongerThanItsFieldIsRefusedByName)
{
    newMatch();
    const QString tooLong = "The %1 \"%2\" is %3 characters long; the field %4 of %5 holds at most %6. Shorten it: nothing was entered.";
    const struct {
        const char* label;
        TypedCard card;
        QString message; // empty: entered
        const char* pistol;
    } cases[] = {
        {"a 25-character number", member("1234567890123456789012345", "Ames"),
         tooLong.arg("TROVA or NRA number", "1234567890123456789012345").arg(25).arg("TROVAnumber", "ScoreCard.db").arg(20), ""},
        {"another number with the same first 20 characters", member("1234567890123456789099999", "Baker"),
         tooLong.arg("TROVA or NRA number", "1234567890123456789099999").arg(25).arg("TROVAnumber", "ScoreCard.db").arg(20), ""},
        {"a firearm leaving no room for its caliber",
         [] {
             TypedCard card = member("1001", "Cole");
             card.firearm = "Thompson Center Contender";
             card.caliber = "7-30 Waters";
             return card;
         }(),
         tooLong.arg("Firearm and Caliber", "Thompson Center Contender: 7-30 Waters").arg(38).arg("Pistol", "ScoreCard.db").arg(25), ""},
        {"a member's ZIP longer than the registry keeps", [] {
             TypedCard card = member("1003", "Fry");
             card.zip = "45402-12345";
             return card;
         }(),
         tooLong.arg("ZIP", "45402-12345").arg(11).arg("Zip", "Shooters.db").arg(10), ""},
        {"a firearm and caliber of 25 characters", [] {
             TypedCard card = member("1002", "Eads");
             card.firearm = "Ruger Super Blackhawk";
             card.caliber = "44";
             return card;
         }(),
         {}, "Ruger Super Blackhawk: 44"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.message.isEmpty())
            script.expectMessage(ui::mtWarning, c.message, ui::mrOk);
        // After the message the director gives up on the card: Cancel.
        script.expectModal("ScoreCard", [card = c.card](QDialog& dialog) {
            const int result = testsupport::typeScoreCard(dialog, card);
            if (result != ui::mrOk)
                testsupport::clickWidget(static_cast<TScoreCard&>(dialog).Button2);
            return dialog.result();
        });
        MainForm->NewScoreCard1Execute();
        script.verify();
    }
    EXPECT_EQ(testsupport::storedRows(cardFile(), "select TROVAnumber || ' ' || Pistol from records"),
              QStringList{"1002 Ruger Super Blackhawk: 44"});
    EXPECT_EQ(numbers(registryFile()), QStringList{"1002"});
}

} // namespace
