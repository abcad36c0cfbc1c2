// Match Reports > Standings Report and TROVA News, and the write-up steps that mark the news class places.
#include "app/Main.h"
#include "data/DateText.h"
#include "data/MatchData.h"
#include "platform/db/Table.h"
#include "platform/db/Types.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormInstance.h"
#include "results/MatchReportLists.h"
#include "results/reports/IMRep.h"
#include "results/windows/CmtDlg.h"
#include "results/windows/CustomPrev.h"
#include "results/work/NewsPlaces.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// The award settings fill the OpenMatch part of the result, and the check for a shoot-off table is
// made afresh on each call, so a table that appears between two calls is seen.
newsplaces::NewsMatch TMainForm::NewsSettings() const
{
    newsplaces::NewsMatch m;
    static_cast<OpenMatch&>(m) = AwardSettings();
    m.shootOffTable = DataModule1->SOffTable->exists();
    return m;
}

void TMainForm::MarkBBClassPlaces() { newsplaces::markDrivers(*DataModule1, NewsSettings(), {"BB"}); }
void TMainForm::MarkHSClassPlaces() { newsplaces::markDrivers(*DataModule1, NewsSettings(), {"HS"}); }
void TMainForm::MarkSBClassPlaces() { newsplaces::markDrivers(*DataModule1, NewsSettings(), {"SB"}); }
void TMainForm::MarkFSClassPlaces() { newsplaces::markDrivers(*DataModule1, NewsSettings(), {"FS"}); }
void TMainForm::MarkFPClassPlaces() { newsplaces::markDrivers(*DataModule1, NewsSettings(), {"FP"}); }
void TMainForm::MarkAPClassPlaces() { newsplaces::markDrivers(*DataModule1, NewsSettings(), {"AP"}); }

// The write-up steps ignore their sender and do nothing in an international match.
// InternationalMatchReport1Click runs them too, as the marking callback of its report.
void TMainForm::BBMatchWriteup1Click(QObject*)
{
    if (!InternationalMatch)
        MarkBBClassPlaces();
}

void TMainForm::HalfScaleMatchWriteup1Click(QObject*)
{
    if (!InternationalMatch)
        MarkHSClassPlaces();
}

void TMainForm::SBMatchWriteup1Click(QObject*)
{
    // SB and FS go to markDrivers together in a single call, not through MarkSBClassPlaces and
    // MarkFSClassPlaces one after the other.
    if (!InternationalMatch)
        newsplaces::markDrivers(*DataModule1, NewsSettings(), {"SB", "FS"});
}

void TMainForm::FieldPistolMatchWriteup1Click(QObject*)
{
    if (!InternationalMatch)
        MarkFPClassPlaces();
}

void TMainForm::APMatchWriteup1Click(QObject*)
{
    if (!InternationalMatch)
        MarkAPClassPlaces();
}

void TMainForm::emailReport1Click(QObject*)
{
    // The sender picks the report: TROVANews1 gives the news, and anything else, as here, the
    // standings.
    InternationalMatchReport1Click(emailReport1);
}

void TMainForm::TROVANews1Click(QObject*)
{
    InternationalMatchReport1Click(TROVANews1);
}

namespace {

// OutputMode names the composite on screen only while its preview is open.
struct OutputModeBack {
    quint8& mode;
    // Running in the destructor, the reset also covers early returns and exceptions.
    ~OutputModeBack() { mode = preview::NoComposite; }
};

} // namespace

void TMainForm::InternationalMatchReport1Click(QObject* Sender)
{
    // Declared ahead of the composite, so it is destroyed after it and the mode is reset last.
    OutputModeBack modeBack{OutputMode};
    const bool news = Sender == TROVANews1;
    // The address block is read before anything is asked or changed.
    QStringList addressBlock;
    // Only the news needs the address block; for the standings it stays empty. A failed read ends
    // the command with the match date untouched.
    if (news) {
        try {
            addressBlock = matchreport::readTextLines(ui::programFolder(), QStringLiteral("HQ2.txt"));
        } catch (const db::Error& e) {
            ui::MessageDlg(QString::fromUtf8(e.what()), ui::mtError, ui::mbOK);
            return;
        }
    }

    TCommentsDlg* comments = ui::formInstance(CommentsDlg, this);
    comments->matchFolder = MatchFolder;
    comments->matchDate = CurrentMatchDate;
    comments->Edit1->setText(shortDateText(CurrentMatchDate));
    comments->FormActivate();
    const int answer = ui::ShowModal(*comments);
    // Only mrAbort stops the report. Any other answer goes on with the date from the dialog, but
    // just mrOk brings the comment text along; otherwise commentText stays unset, which differs
    // from an empty comment.
    if (answer == ui::mrAbort)
        return;
    const QString dateText = comments->Edit1->text();
    const QDate date = parseDateText(dateText);
    if (!date.isValid()) {
        ui::MessageDlg(QStringLiteral("'%1' is not a valid date.").arg(dateText), ui::mtWarning, ui::mbOK);
        return;
    }
    // This must come before Leaders1Click, which stores the date. The new date stays even if the
    // report stops later.
    CurrentMatchDate = date;
    std::optional<QString> commentText;
    if (answer == ui::mrOk)
        commentText = comments->Memo1->toPlainText();

    const quint8 mode = news ? preview::NewsMode : preview::StandingsMode;
    TIMReport composite(mode);
    {
        // The block ends before the preview opens, so the busy cursor covers only the preparation.
        ui::BusyCursor busy;
        // Show > Leaders picks the awards (and the high lady, senior and junior), stores the settings with the
        // date just confirmed as it closes and reopens the match, and leaves its windows open.
        Leaders1Click(Sender);
        // Leaders1Click closes and reopens the match, so it may come back with none open and
        // nothing to read.
        if (!MatchIsOpen())
            return;
        BuildIronManAggregates(QStringLiteral("BOTH"));

        matchreport::ReportInput input;
        input.composite = news ? matchreport::Composite::News : matchreport::Composite::Standings;
        input.match = *this;
        input.shootOffTable = DataModule1->SOffTable->exists();
        // readMatchReport receives the marking steps as a callback and runs them itself; calling
        // them here instead would change their place in its work.
        matchreport::Content content = matchreport::readMatchReport(*DataModule1, input, [this] {
            BBMatchWriteup1Click(TROVANews1);
            HalfScaleMatchWriteup1Click(TROVANews1);
            SBMatchWriteup1Click(TROVANews1);
            FieldPistolMatchWriteup1Click(TROVANews1);
            APMatchWriteup1Click(TROVANews1);
        });
        // The header formats the stored date anew, so it does not repeat the text as typed.
        MatchReportHeader header{ClubName, ClubCity, ClubState, DirectorName, shortDateText(CurrentMatchDate),
                                 addressBlock};
        composite.fill(std::move(content), header, commentText);
    }
    // Set only now, so that no return during the preparation leaves a composite named that was
    // never shown.
    OutputMode = mode;
    composite.QRCompositeReport1.preview();
}
