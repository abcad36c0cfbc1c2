// A card typed into New ScoreCard whose commit the disk fails: the message says that the disk failed
// while the card was being stored, and, where the match reads again, whether the card is there, as the
// file then holds it; never that nothing was changed when the card may be stored.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Types.h"
#include "support/DiskFault.h"
#include "support/StoredRows.h"
#include "support/app/MainWindowFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using Step = testsupport::DiskFault::Step;

class CommitFault : public testsupport::MainWindowFixture {
protected:
    QString matchFolder() const { return QDir(program.matchesFolder()).filePath("5-3-2004"); }
    QStringList numbers() const
    {
        return testsupport::storedRows(db::resolvePath(matchFolder(), "ScoreCard.db"),
                                       "select TROVAnumber from records");
    }
};

TEST_F(CommitFault, TheMessageSaysWhatIsKnownOfTheCard)
{
    testsupport::DiskFault disk; // before the match's files are opened, so that they go through it
    newMatch();
    const struct {
        const char* number;
        Step step;
        bool readsFailAfter;
        const char* told;
        bool stored;
    } cases[] = {
        // The journal's sync failed: nothing of the card reached the file.
        {"2001", Step::Sync, false, "The card was not stored: it is not there as the file reads now.", false},
        // The journal went, which commits the card, and the disk said it failed.
        {"2002", Step::DeleteAfter, false, "The card was stored: it is there as the file reads now.", true},
        // The disk is gone after the failure: what is there is told only when the match is opened again.
        {"2003", Step::Sync, true,
         "and the match cannot be read now. Open the match again to see whether the card is there", false},
        {"2004", Step::DeleteAfter, true,
         "and the match cannot be read now. Open the match again to see whether the card is there", true},
    };
    QStringList stored;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        testsupport::TypedCard card;
        card.number = c.number;
        disk.arm(c.step, matchFolder(), c.readsFailAfter);
        QString message;
        try {
            typeCard(card);
        } catch (const db::Error& error) {
            message = error.message();
        }
        disk.heal();
        ASSERT_TRUE(disk.fired());
        EXPECT_TRUE(message.startsWith(
            QStringLiteral("The disk failed while the card %1 BB P was being stored (").arg(c.number)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.told)) << message.toStdString();
        EXPECT_FALSE(message.contains("othing was changed")) << message.toStdString();
        // Opened again, the match is what the disk kept (a journal the failure left is settled first).
        MainForm->FileCloseItemClick();
        openMatch(matchFolder());
        ASSERT_TRUE(MainForm->MatchIsOpen());
        if (c.stored)
            stored << c.number;
        EXPECT_EQ(numbers(), stored);
    }
    // The match goes on as the files hold it.
    testsupport::TypedCard card;
    card.number = "2005";
    typeCard(card);
    EXPECT_EQ(numbers(), stored << "2005");
}

} // namespace
