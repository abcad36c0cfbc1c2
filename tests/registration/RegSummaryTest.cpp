// The registration summary's pages: totals, credit, the zero-amount background and the ticket modes.
#include "RegistrationFixture.h"

#include "app/Main.h"
#include "support/ProgramFolderFixture.h"
#include "support/TemporaryRegistry.h"

#include "platform/db/Query.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportPrinter.h"
#include "registration/RegSummaryRep.h"
#include "registration/RegistrationForm.h"
#include "support/QStringPrint.h"

#include <variant>

using namespace regtest;

namespace {

class Summary : public RegistrationTest {
protected:
    void SetUp() override
    {
        RegistrationTest::SetUp();
        const Row registrations[] = {
            {{"TROVAnumber", "A"}, {"LastName", "Adams"}, {"Processed", "2004-05-01"}, {"BQtickA", "2"},
             {"Amount", "10"}, {"CheckNo", "101"}},
            {{"TROVAnumber", "B"}, {"LastName", "Baker"}, {"Rtick", "3"}, {"Amount", "0"}},
            {{"TROVAnumber", "C"}, {"LastName", "Cole"}, {"BQtickJ", "1"}, {"Amount", "25.5"}, {"Ccard", "true"}},
            {{"TROVAnumber", "D"}, {"LastName", "Dunn"}}};
        for (const Row& row : registrations)
            addRow(*module().Registered, row);
        module().RegQry->open();
    }
    QStringList texts(const QString& title)
    {
        report::PreviewRecorder previews;
        previewRegistrationSummary(*module().RegQry, title);
        EXPECT_EQ(previews.previews.size(), 1u);
        page = previews.previews.at(0).pages.page(0);
        return page.texts();
    }
    // The fill of a small rectangle under the text, if any.
    QColor backgroundOf(const QString& text) const
    {
        for (const report::TextItem* item : page.textItems())
            if (item->text == text)
                for (const report::Item& any : page.items)
                    if (const auto* rect = std::get_if<report::RectItem>(&any))
                        if (rect->fill.alpha() > 0 && rect->rect.intersects(item->rect) && rect->rect.width() < 200)
                            return rect->fill;
        return {};
    }
    report::Page page;
};

TEST_F(Summary, TotalsTicketsAndMoney)
{
    const QStringList shown = texts("Registration Summary");
    EXPECT_EQ(shown.value(0), "Registration Summary");
    for (const char* expected : {"Credit", "$0.00", "$10.00", "$25.50", "101", "5/1/2004"})
        EXPECT_TRUE(shown.contains(expected)) << expected;
    const int totals = int(shown.indexOf("TOTALS"));
    ASSERT_GE(totals, 0);
    EXPECT_EQ(shown.mid(totals), QStringList({"TOTALS", "4 (People)", "2", "1", "3", "$35.50"}));
    EXPECT_EQ(backgroundOf("$0.00"), QColor(0xF0, 0xFB, 0xFF));
    EXPECT_FALSE(backgroundOf("$10.00").isValid());
    EXPECT_EQ(TRegSummary::money(0), "$0.00");
    EXPECT_EQ(TRegSummary::money(1234.5), "$1,234.50");
}

TEST_F(Summary, TicketModesLeaveOutTheOtherColumnsAndTheTotals)
{
    const QStringList raffle = texts("Reg Summary, Filtered for: Raffle Tickets");
    EXPECT_FALSE(raffle.contains("TOTALS"));
    EXPECT_FALSE(raffle.contains("$10.00"));
    EXPECT_EQ(raffle.mid(raffle.indexOf("A")), QStringList({"A", "Adams", "B", "Baker", "3", "C", "Cole", "D", "Dunn"}));
    const QStringList banquet = texts("Reg Summary, Filtered for: Banquet Tickets");
    EXPECT_FALSE(banquet.contains("TOTALS"));
    EXPECT_EQ(banquet.mid(banquet.indexOf("A")), QStringList({"A", "Adams", "2", "B", "Baker", "C", "Cole", "1", "D", "Dunn"}));
}

TEST_F(Summary, TheMainMenuCommandPrintsEveryRegistrationAndClosesTheQuery)
{
    ProgramFolderFixture program;
    testsupport::TemporaryRegistry registry;
    TMainForm form;
    module().RegQry->setFilter("Rtick > 0");
    module().RegQry->close();
    module().RegQry->setFilter({});
    report::PreviewRecorder previews;
    form.PrintRegistrationSummary1Click();
    ASSERT_EQ(previews.previews.size(), 1u);
    EXPECT_EQ(previews.previews[0].title, "Registration Summary");
    EXPECT_TRUE(previews.previews[0].pages.pageTexts(0).contains("4 (People)"));
    EXPECT_FALSE(module().RegQry->active());
}

} // namespace
