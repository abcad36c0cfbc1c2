// Two workstations booking one match: each runs its own slot book, opened before the other one writes and
// kept open, as a user's is. Whatever one books, removes and books again of a competitor, and in whatever
// order the two do it, every booked competitor has a registration and none is left for a competitor with
// no slot; the registration summary counts what the tables hold.
#include "RegistrationFixture.h"

#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/DataGrid.h"
#include "registration/PreRegDlg.h"
#include "registration/PreRegistrationForm.h"
#include "registration/RegistrationForm.h"
#include "support/PeerProcess.h"
#include "support/StoredRows.h"
#include "support/ui/GridTyping.h"
#include "support/work/MatchOpeningFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace regtest;

namespace {

const char* kPeerFolder = "VENDRO_SLOTBOOK_PEER_FOLDER";

const Row oneil = {{"TROVAnumber", "OB7"}, {"LastName", "O'Neil"}, {"FirstName", "Pat"}, {"Address", "4 Elm"},
                   {"City", "Troy"},      {"State", "OH"},        {"Zip", "45373"},     {"TROVAmbr", "true"}};

const slotbook::SlotKey slotOne{"2004-05-09", "BB", 1, 1};
const slotbook::SlotKey slotTwo{"2004-05-09", "BB", 1, 2};

// One workstation's slot book on its data module, driven with the mouse and the keys. What it is asked
// runs under its own dialog script.
class Workstation {
public:
    Workstation(TDataModule1& module, testsupport::DialogScript& script) : module_(module), script_(script) {}
    ~Workstation() { close(); }

    // Registration > Pre-Register: the book as it opens, kept open until the next open().
    void open()
    {
        close();
        module_.Relays->open();
        module_.Registered->open();
        book_ = std::make_unique<TPreRegForm>();
        book_->FormActivate();
        book_->show();
        testsupport::bringUp(*book_);
    }
    void close()
    {
        if (!book_)
            return;
        book_.reset();
        module_.Relays->close();
        module_.Registered->close();
    }

    // "Add" on the slot: the number typed, the adult banquet tickets typed over what the box shows, OK.
    // during runs while the dialog is open, before OK.
    void book(const slotbook::SlotKey& key, const QString& number, int tickets, const std::function<void()>& during = {})
    {
        select(key);
        script_.expectModal("PreRegDialog", [&](QDialog& shown) {
            testsupport::bringUp(shown);
            auto& dialog = static_cast<TPreRegDialog&>(shown);
            testsupport::typeIntoBox(*dialog.DBEdit1, number);
            testsupport::typeIntoBox(*dialog.DBEdit17, QString::number(tickets));
            if (during)
                during();
            QTest::mouseClick(dialog.BitBtn1, Qt::LeftButton);
            return shown.result();
        });
        QTest::mouseClick(book_->BitBtn2, Qt::LeftButton);
    }
    // "Delete" on the slot, answered Yes. The user sees the competitor in the slot first: the "Date" sort
    // button reads the book again (the tables of the workstation stay as they were read).
    void remove(const slotbook::SlotKey& key)
    {
        QTest::mouseClick(book_->BitBtn4, Qt::LeftButton);
        select(key);
        script_.expectMessage(ui::mtWarning, "Delete: Are you sure?", ui::mrYes);
        QTest::mouseClick(book_->BitBtn3, Qt::LeftButton);
    }

private:
    // A click on the slot's Kind cell in the grid.
    void select(const slotbook::SlotKey& key)
    {
        db::Query& shown = *book_->RegQry;
        int row = 0;
        for (shown.first(); !shown.eof() && slotbook::keyOf(shown) != key; shown.next())
            ++row;
        ASSERT_FALSE(shown.eof()) << "no slot " << key.relay << "/" << key.position;
        testsupport::clickCell(*book_->ExDBGrid1, row, book_->ExDBGrid1->columnOf("Kind"));
        ASSERT_EQ(slotbook::keyOf(shown), key);
    }

    TDataModule1& module_;
    testsupport::DialogScript& script_;
    std::unique_ptr<TPreRegForm> book_;
};

const slotbook::SlotKey slotThree{"2004-05-09", "BB", 2, 1};

// The slots by the number the commands give them.
slotbook::SlotKey slotNamed(const QString& number)
{
    return number == QLatin1String("1") ? slotOne : number == QLatin1String("2") ? slotTwo : slotThree;
}

// The second workstation: its own data module on the match folder of its environment, and its book.
// Commands: "open", "book <slot> <number> <tickets>", "remove <slot>" (slots 1 to 3); each answers "ok", or
// "failed" when the step failed there.
TEST(SlotBookPeer, DISABLED_Peer)
{
    const QString folder = qEnvironmentVariable(kPeerFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the second workstation of a test";
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TDataModule1 module(nullptr);
    OpenMatch match = OpenMatch::noMatch();
    module.setOpenMatch(&match);
    testsupport::connectDataModule(module, folder);
    testsupport::DialogScript script;
    {
        Workstation station(module, script);
        testsupport::PeerProcess::serve([&](const QString& command) -> QString {
            const QStringList args = command.split(' ');
            if (args.value(0) == "open")
                station.open();
            else if (args.value(0) == "book" && args.size() == 4)
                station.book(slotNamed(args[1]), args[2], args[3].toInt());
            else if (args.value(0) == "remove" && args.size() == 2)
                station.remove(slotNamed(args[1]));
            else
                return "unknown command " + command;
            script.verify();
            return ::testing::Test::HasFailure() ? "failed" : "ok";
        });
    }
    module.closeDataSets();
    module.Database2->close();
    module.Database1->close();
}

class TwoWorkstations : public RegistrationTest {
protected:
    void SetUp() override
    {
        RegistrationTest::SetUp();
        addRow(*module().Shooters, oneil);
        for (const slotbook::SlotKey& key : {slotOne, slotTwo, slotThree})
            addRow(*module().Relays, {{"Date", key.date}, {"Kind", key.kind}, {"Relay", QString::number(key.relay)},
                                      {"Position", QString::number(key.position)}, {"Time", "08:30"}});
    }

    // Every slot emptied and every registration gone, as at the start of a case; this workstation's book
    // closed.
    void startAgain(Workstation& here)
    {
        here.close();
        module().Registered->open();
        module().Registered->emptyTable();
        module().Registered->close();
        module().Relays->open();
        for (module().Relays->first(); !module().Relays->eof(); module().Relays->next())
            slotbook::clearSlot(*module().Relays);
        module().Relays->close();
    }

    QString file(const char* name) { return module().Database2->resolve(name); }
    // The numbers the slot table and the registration table hold, read through a connection of their own.
    QStringList bookedNumbers()
    {
        return testsupport::storedRows(file("Relays.db"), "SELECT DISTINCT TROVAnumber FROM records "
                                                          "WHERE coalesce(TROVAnumber, '') <> '' ORDER BY 1");
    }
    QStringList registeredNumbers()
    {
        return testsupport::storedRows(file("Registered.db"), "SELECT TROVAnumber FROM records ORDER BY 1");
    }
    QString bookedIn(const slotbook::SlotKey& key)
    {
        return testsupport::storedRows(file("Relays.db"),
                                       QString("SELECT coalesce(TROVAnumber, '') FROM records WHERE Relay = %1 AND "
                                               "Position = %2")
                                           .arg(key.relay)
                                           .arg(key.position))
            .value(0);
    }

    // The registration summary's totals line, beside the same counts from the registration table.
    void expectSummaryAsTheTable()
    {
        db::Query& registrations = *module().RegQry;
        registrations.close();
        registrations.open();
        report::PreviewRecorder previews;
        previewRegistrationSummary(registrations, "Registration Summary");
        registrations.close();
        ASSERT_EQ(previews.previews.size(), 1u);
        const QStringList texts = previews.previews[0].pages.page(previews.previews[0].pages.pageCount() - 1).texts();
        const int totals = int(texts.indexOf("TOTALS"));
        ASSERT_GE(totals, 0) << texts.join(" | ").toStdString();
        const QStringList counted = testsupport::storedRows(
            file("Registered.db"),
            "SELECT count(*) || ' (People)|' || coalesce(sum(BQtickA), 0) || '|' || coalesce(sum(BQtickJ), 0) || '|' "
            "|| coalesce(sum(Rtick), 0) FROM records");
        EXPECT_EQ(texts.mid(totals + 1, 4).join('|'), counted.value(0));
    }
};

TEST_F(TwoWorkstations, EveryOrderOfBookRemoveAndBookAgainKeepsOneRegistrationPerBookedCompetitor)
{
    testsupport::PeerProcess peer("SlotBookPeer.DISABLED_Peer", kPeerFolder, data.folder.path());
    ASSERT_TRUE(peer.started());
    Workstation here(module(), script);

    struct Step {
        bool book; // or remove
        int position;
    };
    const Step book1{true, 1}, book2{true, 2}, remove1{false, 1}, remove2{false, 2};
    const std::vector<Step> orders[] = {{book1, remove1, book1},
                                        {book1, remove1, book2},
                                        {book1, book2, remove1},
                                        {book1, remove1},
                                        {book1, book2, remove1, remove2}};
    for (const std::vector<Step>& order : orders) {
        // Which workstation takes each step: bit i set, the other one.
        for (int who = 0; who < 1 << order.size(); ++who) {
            QString trace;
            for (size_t i = 0; i < order.size(); ++i)
                trace += QString("%1%2 %3  ")
                             .arg((who >> i) & 1 ? "B " : "A ", order[i].book ? "book" : "remove")
                             .arg(order[i].position);
            SCOPED_TRACE(trace.toStdString());
            startAgain(here);
            // Both books open before either writes, and stay open.
            here.open();
            ASSERT_EQ(peer.send("open"), "ok") << peer.output().toStdString();
            QString expected[3];
            for (size_t i = 0; i < order.size(); ++i) {
                const Step& step = order[i];
                const int tickets = int(i) + 1;
                const QString position = QString::number(step.position);
                if ((who >> i) & 1) {
                    const QString command = step.book ? QString("book %1 OB7 %2").arg(position).arg(tickets)
                                                      : QString("remove %1").arg(position);
                    ASSERT_EQ(peer.send(command), "ok") << peer.output().toStdString();
                } else if (step.book) {
                    here.book(slotNamed(position), "OB7", tickets);
                } else {
                    here.remove(slotNamed(position));
                }
                script.verify();
                expected[step.position] = step.book ? "OB7" : "";
            }
            EXPECT_EQ(bookedIn(slotOne), expected[1]);
            EXPECT_EQ(bookedIn(slotTwo), expected[2]);
            EXPECT_EQ(registeredNumbers(), bookedNumbers());
            expectSummaryAsTheTable();
        }
    }
    here.close();
    EXPECT_EQ(peer.finish(), 0) << peer.output().toStdString();
}

// The other workstation writes the competitor's registration while this one's entry dialog is open: the
// slot and the registration are refused together, naming the competitor, and the tables keep what the
// other workstation wrote.
TEST_F(TwoWorkstations, AnEntryWhoseRegistrationAnotherWorkstationChangedMeanwhileIsRefused)
{
    testsupport::PeerProcess peer("SlotBookPeer.DISABLED_Peer", kPeerFolder, data.folder.path());
    ASSERT_TRUE(peer.started());
    Workstation here(module(), script);
    const struct {
        const char* what;
        bool bookedBefore; // OB7 holds slot 1 before the entry opens
        const char* meanwhile;
        QStringList registered;
        const char* slotOneAfter;
    } cases[] = {
        {"removed his only slot", true, "remove 1", {}, ""},
        {"booked him", false, "book 1 OB7 5", {"OB7"}, "OB7"},
        {"booked him again", true, "book 3 OB7 6", {"OB7"}, "OB7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAgain(here);
        if (c.bookedBefore) {
            here.open();
            here.book(slotOne, "OB7", 1);
            script.verify();
        }
        here.open();
        ASSERT_EQ(peer.send("open"), "ok") << peer.output().toStdString();
        script.expectMessage(ui::mtError, "The registration of Pat O'Neil (OB7) was changed by another workstation",
                             ui::mrOk, testsupport::TextMatch::Prefix);
        here.book(slotTwo, "OB7", 9, [&] { EXPECT_EQ(peer.send(c.meanwhile), "ok") << peer.output().toStdString(); });
        script.verify();
        EXPECT_EQ(bookedIn(slotTwo), "");
        EXPECT_EQ(bookedIn(slotOne), c.slotOneAfter);
        EXPECT_EQ(registeredNumbers(), c.registered);
        EXPECT_EQ(registeredNumbers(), bookedNumbers());
        expectSummaryAsTheTable();
    }
    here.close();
    EXPECT_EQ(peer.finish(), 0) << peer.output().toStdString();
}

} // namespace
