// The comments dialog, the recap dialog, a news page and the recap as the user sees them, saved as
// pictures ("comments-dialog.png", "recap-dialog.png") and PDF copies ("news.pdf", "recap.pdf") into the
// folder named by VENDRO_SCREENSHOTS, or into a temporary folder of the test's own when it is unset.
#include "app/Main.h"
#include "app/StandingsFixture.h"
#include "platform/report/Export.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/Screen.h"
#include "results/windows/CmtDlg.h"
#include "results/windows/MatRecapDlg.h"
#include "support/TemporaryRegistry.h"
#include "support/data/ProgramFolderFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Runs the news and recap commands on one small State match and keeps what they show. Dialogs are
// grabbed inside their scripted modal handlers, while the command waits for an answer; pages come
// from the recorded previews and are written as PDF. Each handler has to be registered before the
// click that opens its dialog.
class MatchReportPictures : public standingstest::StandingsFixture {
protected:
    // Removed together with the fixture, so output placed here does not outlive the test.
    QTemporaryDir scratch;
    QString folder;

    void SetUp() override
    {
        StandingsFixture::SetUp();
        const QString named = qEnvironmentVariable("VENDRO_SCREENSHOTS");
        folder = named.isEmpty() ? scratch.path() : named;
        // Also succeeds when the folder already exists; a failure here keeps the test body from
        // running.
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void save(QWidget& widget, const char* name)
    {
        widget.show();
        // Lets the pending show and layout events run before the widget is grabbed.
        QApplication::processEvents();
        const QPixmap picture = widget.grab();
        // A failed assertion leaves only this function; the calling handler still returns its
        // result.
        ASSERT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QDir(folder).filePath(QString::fromLatin1(name))));
        widget.hide();
    }
};

TEST_F(MatchReportPictures, TheDialogsAndThePages)
{
    MatchSettings settings = state();
    settings.HasSB = true;
    settings.HomeState = "TX";
    settings.AwardPlaces = 3;
    settings.CurrentMatchDate = QDate(2026, 5, 2);
    // Five cards stay within the ten up to which the news lists every card.
    makeMatch(settings, {{"BB", "P", "AAA", "Smith: John (12)", 38, true, {{"TROVAmember", true}}},
                         {"BB", "P", "AAA", "Brown: Ann (7 NRA)", 39, true,
                          {{"TROVAmember", true}, {"NRAmember", true}, {"ShootOff", 2}}},
                         {"BB", "P", "AA", "Gray: Bo (4)", 30, true, {{"TROVAmember", true}}},
                         {"BB", "S", "A", "Green: Al (3)", 20, true, {{"TROVAmember", true}}},
                         {"SB", "S", "A", "Stone: Cy (5)", 25, true, {{"TROVAmember", true}}}});
    // The news stops with an error message when "HQ2.txt" is missing, so it is written before the
    // command runs.
    for (const auto& [file, text] : {std::pair{"HQ2.txt", "Association News\nBox 1\nTown, ST 00000\n"},
                                     std::pair{"Recap.txt", "Remit 1\nRemit 2\nRemit 3\nPost 1\nPost 2\n"}}) {
        QFile f(program.path(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    openMatch();
    TMainForm& form = *this->form;
    form.ClubName = "Hillside Club";
    form.ClubCity = "Hillside";
    form.ClubState = "TX";
    form.DirectorName = "Pat Doe";
    form.DirectorEMail = "pat@example.org";

    script.expectModal("CommentsDlg", [this](QDialog& shown) {
        auto& dlg = static_cast<TCommentsDlg&>(shown);
        dlg.Memo1->setPlainText("A fine day on the range.\nThanks to every volunteer.");
        save(dlg, "comments-dialog.png");
        return int(ui::mrOk);
    });
    // Lives through both commands, so the news is preview 0 and the recap preview 1.
    report::PreviewRecorder recorder;
    form.TROVANews1Click(form.TROVANews1);
    ASSERT_EQ(recorder.previews.size(), 1u);
    report::writePdf(QDir(folder).filePath("news.pdf"), recorder.previews[0].pages);

    script.expectModal("JRsanctFee", [](QDialog&) { return int(ui::mrOk); });
    // Pins the reported height at 768, whatever display the test runs on.
    ui::setScreenHeightHandler([] { return 768; });
    script.expectModal("RecapDialog", [this](QDialog& shown) {
        auto& dlg = static_cast<TRecapDialogBase&>(shown);
        dlg.Edit8->setText("25");
        save(dlg, "recap-dialog.png");
        return int(ui::mrOk);
    });
    form.MatchRecap1Click(form.MatchRecap1);
    // Cleared before the next assertion, which could otherwise return early and leave the override
    // set.
    ui::setScreenHeightHandler({});
    ASSERT_EQ(recorder.previews.size(), 2u);
    report::writePdf(QDir(folder).filePath("recap.pdf"), recorder.previews[1].pages);
}

} // namespace
