// The Standings Report and the news on small matches: the members of the composite in their order, the
// cards each lists (every card, or the picked ones in the news of more than ten cards), the header and
// its address block, the comments dialog's answers, the event and class blanking of the standings list,
// the shoot-off column, a missing "HQ2.txt" and the confirmed date in "match.ini".
#include "app/Main.h"
#include "app/StandingsFixture.h"
#include "data/DateText.h"
#include "platform/db/Table.h"
#include "platform/report/Export.h"
#include "platform/report/ReportPrinter.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/BrDateForm.h"
#include "results/AwardFixture.h"
#include "results/MatchReportLists.h"
#include "results/reports/IMWrupDetail.h"
#include "results/windows/CmtDlg.h"
#include "results/windows/CustomPrev.h"
#include "support/FullDisk.h"
#include "support/PdfWords.h"
#include "support/TemporaryRegistry.h"
#include "support/data/ProgramFolderFixture.h"
#include "support/ui/PageLines.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>

namespace {

using awardtest::CardSpec;
using report::PreviewRecorder;

QStringList sectionNames(const report::PageModel& pages)
{
    QStringList names;
    for (const report::Section& s : pages.sections)
        names << s.name;
    return names;
}

report::PageModel sectionOf(const report::PageModel& pages, const QString& name)
{
    for (const report::Section& s : pages.sections)
        if (s.name == name)
            return pages.section(s);
    ADD_FAILURE() << "no section " << name.toStdString();
    return {};
}

// The names of the standings list's cards, in printed order.
QStringList listedNames(const report::PageModel& pages)
{
    QStringList names;
    for (const QString& line : linesOf(sectionOf(pages, "IMWDetail"))) {
        const QStringList parts = line.split('|');
        const int dash = int(parts.indexOf("--"));
        if (dash >= 0)
            names << parts.value(dash + (parts.value(dash + 1).size() <= 3 ? 2 : 1));
    }
    return names;
}

// A card of the match as the award tests write it (marks as in awardtest::CardSpec).
standingstest::Card cardOf(const CardSpec& c)
{
    standingstest::Card card{c.kind, c.event, c.cls, c.name, double(c.total)};
    static const QHash<QString, const char*> flags{{"m", "TROVAmember"}, {"re", "ReEntry"}, {"nra", "NRAmember"},
                                                   {"fr", "ForceReport"}, {"lady", "Lady"}, {"sr", "Senior"},
                                                   {"jr", "Junior"}};
    for (const QString& mark : QString::fromLatin1(c.marks).split(' ', Qt::SkipEmptyParts)) {
        if (flags.contains(mark))
            card.more.append({flags.value(mark), true});
        else if (mark.startsWith("so="))
            card.more.append({"ShootOff", mark.mid(3).toDouble()});
        else if (mark.startsWith("id="))
            card.more.append({"TROVAnumber", mark.mid(3)});
        else if (mark == "out")
            card.inState = false;
        else
            ADD_FAILURE() << "unknown mark " << mark.toStdString();
    }
    return card;
}

class MatchReport : public standingstest::StandingsFixture {
protected:
    void open(MatchLevel level, const std::vector<CardSpec>& cards, bool withAddress = true,
              bool highScoreAwards = false, const QStringList& nsNames = {"Vintage Rifle", "", "", ""})
    {
        if (form->MatchIsOpen())
            form->FileCloseItemClick();
        MatchSettings s = local();
        s.LocalMatch = level == MatchLevel::Local;
        s.StateMatch = level == MatchLevel::State;
        s.RegionalMatch = level == MatchLevel::Regional;
        s.InternationalMatch = level == MatchLevel::International;
        s.HasSB = s.HasFP = s.HasAP = true;
        s.AwardPlaces = 3;
        s.SecondPlaceMin = s.ThirdPlaceMin = 1;
        s.HighScoreAwards = highScoreAwards;
        s.CurrentMatchDate = QDate(2026, 5, 2);
        QList<standingstest::Card> written;
        for (const CardSpec& c : cards)
            written << cardOf(c);
        makeMatch(s, written, nsNames);
        QFile::remove(QDir(folder).filePath("HQ2.txt"));
        QFile::remove(program.path("HQ2.txt"));
        if (withAddress)
            writeFile(program.path("HQ2.txt"), "Association News\nBox 1\nTown, ST 00000\n");
        openMatch();
        form->ClubName = "Hillside Club";
        form->ClubCity = "Hillside";
        form->ClubState = "TX";
        form->DirectorName = "Pat Doe";
    }
    static void writeFile(const QString& path, const char* text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Answers the comments dialog with a result, after typing comments (and a date, when given).
    void answerComments(int result, const QString& comments = {}, const QString& date = {})
    {
        script.expectModal("CommentsDlg", [=](QDialog& shown) {
            auto& dlg = static_cast<TCommentsDlg&>(shown);
            EXPECT_TRUE(dlg.Memo1->toPlainText().isEmpty()); // emptied as the command opens it
            dlg.Memo1->setPlainText(comments);
            if (!date.isEmpty())
                dlg.Edit1->setText(date);
            return result;
        });
    }
    void expectModeBack() { EXPECT_EQ(form->OutputMode, preview::NoComposite); }
    // The award fields of every card by its Shooter: "C" "1" "2" "3" "P".
    QHash<QString, QString> awardsByName()
    {
        QHash<QString, QString> out;
        db::Query q(DataModule1->Database2);
        q.setSql("select * from scorecard");
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QString a;
            for (const auto& [field, letter] : {std::pair{"Champion", "C"}, std::pair{"First", "1"},
                                                std::pair{"Second", "2"}, std::pair{"Third", "3"},
                                                std::pair{"Picked", "P"}})
                if (q.fieldByName(field)->asBoolean())
                    a += letter;
            out.insert(q.fieldByName("Shooter")->asString(), a);
        }
        return out;
    }
};

std::vector<CardSpec> cardsOf(int count)
{
    std::vector<CardSpec> cards;
    static std::vector<std::string> names;
    names.clear();
    for (int i = 0; i < count; ++i)
        names.push_back("Shooter" + std::to_string(i));
    for (int i = 0; i < count; ++i)
        cards.push_back({names[size_t(i)].c_str(), "BB", "R", "B", 30 - i});
    return cards;
}

TEST_F(MatchReport, TheStandingsReportListsEveryCardAfterItsHeaderAndComments)
{
    open(MatchLevel::Local, {{"Smith: John (12)", "BB", "P", "AAA", 38, "m"},
                                {"Smith: John (12)", "BB", "P", "AAA", 30, "m re"},
                                {"Brown: Ann (7 NRA)", "BB", "P", "AAA", 39, "nra"},
                                {"Team A (9)", "N1", "Any", "A", 12}});
    answerComments(ui::mrOk, "Fine weather.\nThanks to the range crew.");
    PreviewRecorder recorder;
    form->emailReport1Click(form->emailReport1);
    ASSERT_EQ(recorder.previews.size(), 1u);
    const report::PageModel& pages = recorder.previews[0].pages;
    EXPECT_EQ(recorder.previews[0].title, "International Match Report");
    EXPECT_EQ(sectionNames(pages), QStringList({"MWhdr2R", "IMWFooter", "IMWDetail"}));
    // The header without the address block.
    EXPECT_EQ(linesOf(sectionOf(pages, "MWhdr2R")),
              QStringList({"Hillside Club", "Hillside, TX", "Pat Doe, Match Director", shortDateText(QDate(2026, 5, 2))}));
    // The comments without their heading.
    EXPECT_EQ(linesOf(sectionOf(pages, "IMWFooter")), QStringList({"Fine weather.", "Thanks to the range crew."}));
    EXPECT_EQ(listedNames(pages), QStringList({"Ann Brown (NRA)", "John Smith", "John Smith", "Team A"}));
    expectModeBack();
    // The main window as Show > Leaders leaves it, the leaders' awards on the cards.
    EXPECT_TRUE(form->Leaders1->isChecked());
    EXPECT_EQ(awardsByName().value("Brown: Ann (7 NRA)").toStdString(), "1P");
}

// The names of two non-sanctioned events, of 13 and 26 characters, in a State match: the standings list
// holds each whole, over lines of its column between its words; its PDF's text holds every word.
TEST_F(MatchReport, TheStandingsReportHoldsTheNonSanctionedEventNamesWhole)
{
    open(MatchLevel::State,
         {{"Hill: Ann (1)", "N1", "Vintage Rifle", "A", 30, "m"},
          {"Dale: Bo (2)", "N1", "Vintage Rifle", "A", 28, "m"},
          {"Rook: Cy (3)", "N2", "Long Range Silhouette Open", "A", 25, "m"},
          {"Smith: John (12)", "BB", "P", "AAA", 38, "m"}},
         true, false, {"Vintage Rifle", "Long Range Silhouette Open", "", ""});
    answerComments(ui::mrOk);
    PreviewRecorder recorder;
    form->emailReport1Click(form->emailReport1);
    ASSERT_EQ(recorder.previews.size(), 1u);
    const report::PageModel standings = sectionOf(recorder.previews[0].pages, "IMWDetail");
    const QString pdf = QDir(folder).filePath("standings-list.pdf");
    report::writePdf(pdf, standings);
    // The event column's words, in reading order.
    QStringList events;
    for (const testsupport::PdfWord& w : testsupport::pdfWords(pdf))
        if (w.x < 78) // the column's right edge, half an inch from the paper's
            events << w.text;
    const QString column = events.join(' ');
    EXPECT_TRUE(column.contains("Vintage Rifle")) << column.toStdString();
    EXPECT_TRUE(column.contains("Long Range Silhouette Open")) << column.toStdString();
    expectModeBack();
}

TEST_F(MatchReport, TheNewsListsEveryCardUpToTenAndThePickedOnesAbove)
{
    const struct {
        const char* title;
        int cards;
        MatchLevel level;
        int listed;
    } cases[] = {
        {"ten cards: all", 10, MatchLevel::Local, 10},
        {"eleven cards: the picked ones", 11, MatchLevel::Local, 4},
        {"eleven cards of an International match: all", 11, MatchLevel::International, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<CardSpec> cards = cardsOf(c.cards);
        cards.back().marks = "fr"; // forced into the write-up
        open(c.level, cards);
        answerComments(ui::mrCancel);
        PreviewRecorder recorder;
        form->TROVANews1Click(form->TROVANews1);
        ASSERT_EQ(recorder.previews.size(), 1u);
        const report::PageModel& pages = recorder.previews[0].pages;
        EXPECT_EQ(listedNames(pages).size(), c.listed);
        // The address block under the header; no comments page after Cancel.
        EXPECT_TRUE(linesOf(sectionOf(pages, "MWhdr2R")).contains("Town, ST 00000"));
        EXPECT_FALSE(sectionNames(pages).contains("IMWFooter"));
        // The forced card is picked only where the news places ran.
        const bool placesRan = c.cards > 10 && c.level != MatchLevel::International;
        EXPECT_EQ(awardsByName().value(cards.back().name) == "P", placesRan);
        if (placesRan) {
            EXPECT_EQ(listedNames(pages), QStringList({"Shooter0", "Shooter1", "Shooter2", QString::fromLatin1(cards.back().name)}));
        }
        expectModeBack();
    }
}

// A State match's class holds in-state and out-of-state cards: the news lists each residency's part
// apart, in-state first, each with its own champion and report ranks, and places the news 1st and 2nd of
// each part on its own: the in-state 1st goes to In4, the best member at home, below three guests.
TEST_F(MatchReport, TheNewsOfAStateMatchListsAClasssResidenciesApartWithAChampionEach)
{
    open(MatchLevel::State, {{"Out1 (1)", "BB", "P", "AA", 40, "m out"}, {"In1 (2)", "BB", "P", "AA", 39},
                             {"Out2 (3)", "BB", "P", "AA", 38, "m out"}, {"In2 (4)", "BB", "P", "AA", 37},
                             {"Out3 (5)", "BB", "P", "AA", 36, "m out"}, {"In3 (6)", "BB", "P", "AA", 35},
                             {"Out4 (7)", "BB", "P", "AA", 34, "m out"}, {"In4 (8)", "BB", "P", "AA", 33, "m"},
                             {"Fill1 (9)", "BB", "R", "B", 30},          {"Fill2 (10)", "BB", "R", "B", 29},
                             {"Fill3 (11)", "BB", "R", "B", 28}});
    // The marks of places are printed once the shoot-off table is there (here, as built with no tie).
    for (const char* file : {"ShootOff.db", "ShootOff.val"}) {
        ASSERT_TRUE(QFile::copy(QDir(program.templateFolder()).filePath(file), QDir(folder).filePath(file)));
    }
    answerComments(ui::mrCancel);
    PreviewRecorder recorder;
    form->TROVANews1Click(form->TROVANews1);
    ASSERT_EQ(recorder.previews.size(), 1u);
    // Each row of the Big Bore "P" list as its name and the mark its notes begin with.
    QStringList rows;
    for (const QString& line : linesOf(sectionOf(recorder.previews[0].pages, "IMWDetail"))) {
        const QStringList parts = line.split('|');
        const qsizetype name = parts.indexOf("--") + (parts.contains("AA") ? 2 : 1);
        if (parts.first() != "R" && parts.contains("--") && !parts.value(name).startsWith("Fill"))
            rows << parts.value(name) + " " + parts.last().section(' ', 0, 0);
    }
    EXPECT_EQ(rows, QStringList({"In1 (Champ)", "In2 (2)", "In3 (3)", "In4 (4)", "Out1 (Champ)", "Out2 (2)",
                                 "Out3 (3)"}));
    EXPECT_EQ(awardsByName().value("In4 (8)"), "1P");
    EXPECT_EQ(awardsByName().value("Out4 (7)"), "");
}

TEST_F(MatchReport, TheCommentsDialogsAnswers)
{
    open(MatchLevel::Local, {{"Smith: John (12)", "BB", "P", "AAA", 38}});
    // Abort: no preview, no flags, the date and the windows as they were.
    const QStringList windows = captions();
    answerComments(ui::mrAbort, "", shortDateText(QDate(2026, 6, 1)));
    {
        PreviewRecorder recorder;
        form->emailReport1Click(form->emailReport1);
        EXPECT_TRUE(recorder.previews.empty());
    }
    EXPECT_EQ(awardsByName().value("Smith: John (12)"), "");
    EXPECT_EQ(form->CurrentMatchDate, QDate(2026, 5, 2));
    EXPECT_EQ(captions(), windows);
    EXPECT_TRUE(form->Standings1->isChecked());
    expectModeBack();

    // OK with no comment: an empty comments page. The typed date is the match's, in "match.ini" too.
    answerComments(ui::mrOk, "", shortDateText(QDate(2026, 6, 1)));
    PreviewRecorder recorder;
    form->emailReport1Click(form->emailReport1);
    ASSERT_EQ(recorder.previews.size(), 1u);
    const report::PageModel& pages = recorder.previews[0].pages;
    EXPECT_EQ(sectionNames(pages), QStringList({"MWhdr2R", "IMWFooter", "IMWDetail"}));
    EXPECT_TRUE(linesOf(sectionOf(pages, "IMWFooter")).isEmpty());
    EXPECT_EQ(form->CurrentMatchDate, QDate(2026, 6, 1));
    const ui::IniFile ini(QDir(folder).filePath("match.ini"));
    EXPECT_EQ(parseDateText(ini.ReadString("Format", "Date", {})), QDate(2026, 6, 1));
    expectModeBack();
}

TEST_F(MatchReport, OkRefusesADateThatReadsAsNoneAndTheCalendarOpensOnTheMatchDate)
{
    open(MatchLevel::Local, {{"Smith: John (12)", "BB", "P", "AAA", 38}});
    script.expectModal("CommentsDlg", [this](QDialog& shown) {
        auto& dlg = static_cast<TCommentsDlg&>(shown);
        dlg.Edit1->setText("soon");
        script.expectMessage(ui::mtWarning, "'soon' is not a valid date.");
        dlg.Button1->click();
        EXPECT_TRUE(script.done());
        script.expectModal("BrDateForm", [](QDialog& calendar) {
            EXPECT_EQ(static_cast<TBrDateForm&>(calendar).GetDate(), QDate(2026, 5, 2));
            return int(ui::mrOk);
        });
        dlg.PopupCalBtnFrom->click();
        EXPECT_EQ(parseDateText(dlg.Edit1->text()), QDate(2026, 5, 2));
        dlg.Button1->click();
        return dlg.result();
    });
    PreviewRecorder recorder;
    form->emailReport1Click(form->emailReport1);
    EXPECT_EQ(recorder.previews.size(), 1u);
}

TEST_F(MatchReport, SaveAndLoadTheComments)
{
    open(MatchLevel::Local, {});
    TCommentsDlg dlg;
    dlg.matchFolder = folder;
    const QString path = QDir(folder).filePath("writeup.txt");
    dlg.Memo1->setPlainText("Line one\nLine two");
    script.expectSaveFile(path);
    dlg.BitBtn1->click();
    EXPECT_EQ(script.saveDialogs().value(0).initialDir, folder);
    EXPECT_EQ(script.saveDialogs().value(0).fileName, "writeup.txt");
    dlg.Memo1->clear();
    script.expectOpenFile(path);
    dlg.BitBtn2->click();
    EXPECT_EQ(dlg.Memo1->toPlainText(), "Line one\nLine two");
    // A save or load that cannot be done says so; the comments stay.
    script.expectSaveFile(QDir(folder).filePath("no such folder/writeup.txt"));
    script.expectMessage(ui::mtError, "The comments could not be saved to", ui::mrOk, testsupport::TextMatch::Prefix);
    dlg.BitBtn1->click();
    script.expectOpenFile(QDir(folder).filePath("missing.txt"));
    script.expectMessage(ui::mtError, "The comments could not be read from", ui::mrOk, testsupport::TextMatch::Prefix);
    dlg.BitBtn2->click();
    EXPECT_EQ(dlg.Memo1->toPlainText(), "Line one\nLine two");
}

// On a full disk the comments file keeps what it held and the message says why.
TEST_F(MatchReport, CommentsOnAFullDiskKeepTheEarlierFile)
{
    open(MatchLevel::Local, {});
    TCommentsDlg dlg;
    dlg.matchFolder = folder;
    const QString path = QDir(folder).filePath("writeup.txt");
    dlg.Memo1->setPlainText("Earlier comments");
    script.expectSaveFile(path);
    dlg.BitBtn1->click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray earlier = file.readAll();
    file.close();

    testsupport::FailingWrites full;
    dlg.Memo1->setPlainText("Later comments, longer than the earlier ones");
    script.expectSaveFile(path);
    script.expectMessage(ui::mtError, "The comments could not be saved to", ui::mrOk, testsupport::TextMatch::Prefix);
    dlg.BitBtn1->click();
    EXPECT_TRUE(script.messages().value(0).contains("The disk is full")) << script.messages().value(0).toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), earlier);
}

TEST_F(MatchReport, TheStandingsListBlanksRepeatedEventsAndClassesPerKind)
{
    open(MatchLevel::Local, {{"A: One (1)", "BB", "P", "AAA", 38, "so=2"},
                                {"B: Two (2)", "BB", "P", "AAA", 37, "so=0"},
                                {"C: Three (3)", "BB", "P", "AA", 36},
                                {"D: Four (4)", "BB", "S", "AA", 30},
                                {"E: Five (5)", "SB", "S", "AA", 20}});
    answerComments(ui::mrCancel);
    PreviewRecorder recorder;
    form->emailReport1Click(form->emailReport1);
    ASSERT_EQ(recorder.previews.size(), 1u);
    const report::PageModel detail = sectionOf(recorder.previews[0].pages, "IMWDetail");
    // Pistol, score, shoot-off ("+ 2", and blank for 0) and the notes of the awards just picked.
    EXPECT_EQ(linesOf(detail),
              QStringList({"BB", "Class|Name|Gun/Caliber|Score|Notes", "P|--|AAA|One A|Ruger|38|+ 2|1st",
                           "--|Two B|Ruger|37|2nd", "--|AA|Three C|Ruger|36|1st", "S|--|AA|Four D|Ruger|30|1st", "SB",
                           "Class|Name|Gun/Caliber|Score|Notes", "S|--|AA|Five E|Ruger|20|1st"}));
    // One rule: above BB S; none above the first row of a Kind, though SB starts with the event BB ended on.
    int rules = 0;
    for (const report::Item& item : detail.page(0).items)
        rules += std::holds_alternative<report::LineItem>(item);
    EXPECT_EQ(rules, 1);
    EXPECT_EQ(reports::shootOffText("0"), "");
    EXPECT_EQ(reports::shootOffText("2"), "+ 2");
}

TEST_F(MatchReport, HighListsAndAggregatesFollowTheStandingsInTheirOrder)
{
    open(MatchLevel::Local, {{"Ames: Ann (1)", "BB", "P", "AAA", 38, "lady"},
                                {"Bell: Bea (2)", "BB", "P", "AA", 38, "lady"},
                                {"Cole: Cy (3)", "BB", "P", "AAA", 39, "sr"},
                                {"Dunn: Di (4)", "BB", "P", "AAA", 20},
                                // A competitor with the eight Iron Man events.
                                {"Iron: Ike (9)", "BB", "S", "C", 10, "id=9"},
                                {"Iron: Ike (9)", "BB", "P", "C", 10, "id=9"},
                                {"Iron: Ike (9)", "BB", "R", "C", 10, "id=9"},
                                {"Iron: Ike (9)", "BB", "U", "C", 10, "id=9"},
                                {"Iron: Ike (9)", "SB", "S", "C", 10, "id=9"},
                                {"Iron: Ike (9)", "SB", "P", "C", 10, "id=9"},
                                {"Iron: Ike (9)", "SB", "R", "C", 10, "id=9"},
                                {"Iron: Ike (9)", "SB", "U", "C", 10, "id=9"}},
         true, true);
    db::Table& agg = *DataModule1->Aggregates;
    const bool aggOpen = agg.active();
    if (!aggOpen)
        agg.open();
    agg.append();
    agg.fieldByName("TROVAnumber")->setAsString("3");
    agg.fieldByName("Shooter")->setAsString("Cole: Cy (3)");
    agg.fieldByName("Kind")->setAsString("BB");
    agg.fieldByName("Gun3")->setAsFloat(110);
    agg.fieldByName("Valid3gun")->setAsBoolean(true);
    agg.post();
    if (!aggOpen)
        agg.close();
    answerComments(ui::mrCancel);
    PreviewRecorder recorder;
    form->emailReport1Click(form->emailReport1);
    ASSERT_EQ(recorder.previews.size(), 1u);
    const report::PageModel& pages = recorder.previews[0].pages;
    // No junior won: no High Junior list.
    EXPECT_EQ(sectionNames(pages), QStringList({"MWhdr2R", "IMWDetail", "IMLrept", "IMSrept", "AggReport", "IronMAggReport"}));
    // Both ladies tied on the top total, each on a line of her own.
    const QStringList lady = linesOf(sectionOf(pages, "IMLrept"));
    EXPECT_EQ(lady.filter(QRegularExpression("^P\\|(AAA\\|Ann Ames|AA\\|Bea Bell)\\|38$")).size(), 2)
        << lady.join('\n').toStdString();
    EXPECT_TRUE(linesOf(sectionOf(pages, "IMSrept")).contains("P|AAA|Cy Cole|39"));
    EXPECT_TRUE(linesOf(sectionOf(pages, "AggReport")).join('\n').contains("Cy Cole"));
    const QStringList ironMan = linesOf(sectionOf(pages, "IronMAggReport"));
    EXPECT_TRUE(ironMan.contains("Ike Iron")) << ironMan.join('\n').toStdString();
    EXPECT_TRUE(ironMan.contains("SB|10|10|10|10|80")) << ironMan.join('\n').toStdString();
}

TEST_F(MatchReport, AMissingAddressFileStopsTheNewsBeforeAnythingIsAsked)
{
    open(MatchLevel::Local, {{"Smith: John (12)", "BB", "P", "AAA", 38}}, false);
    script.expectMessage(ui::mtError, "Cannot open file " + QDir::toNativeSeparators(program.path("HQ2.txt")));
    PreviewRecorder recorder;
    form->TROVANews1Click(form->TROVANews1);
    EXPECT_TRUE(recorder.previews.empty());
    EXPECT_EQ(awardsByName().value("Smith: John (12)"), "");
    expectModeBack();
}

TEST(MatchReportLists, TheStandingsStatementByShootOffTable)
{
    EXPECT_EQ(matchreport::standingsSql(true, true).toStdString(),
              "select * from ScoreCard where (Picked = True) order by Kind ASC, Event ASC, ClassNumber ASC, total DESC, "
              "SORank ASC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;");
    EXPECT_EQ(matchreport::standingsSql(false, false).toStdString(),
              "select * from ScoreCard order by Kind ASC, Event ASC, ClassNumber ASC, total DESC, ShootOff DESC, Ram "
              "DESC, Turkey DESC, Pig DESC, Chicken DESC;");
}

} // namespace
