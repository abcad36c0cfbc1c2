// Score > New ScoreCard, Edit ScoreCard and Delete ScoreCard: the dialogs through the seams, the work of
// posting, editing and deleting in app/ScoreCardPosting, then the standings windows.
#include "app/Main.h"

#include "app/OKBottomDlg.h"
#include "app/PickScoreCardDlg.h"
#include "app/ScoreCardForm.h"
#include "app/editscoreform.h"
#include "app/work/ScoreCardPosting.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Leaves the score-card table unfiltered and open, on its first card.
void unfilterCards()
{
    db::Table* cards = DataModule1->ScoreCards;
    cards->close();
    cards->setFilter(QString());
    cards->setOnFilterRecord({});
    cards->setFiltered(false);
    cards->open();
}

// Whatever way a command ends, the score-card table is left unfiltered.
struct UnfilterCards {
    ~UnfilterCards()
    {
        try {
            unfilterCards();
        } catch (...) {
        }
    }
};

} // namespace

void TMainForm::RefreshCardWindow(const QString& kind)
{
    // The window of the card's Kind is built again with its lists.
    if (kind == QLatin1String("BB"))
        RefreshBBWindow();
    else if (kind == QLatin1String("HS"))
        RefreshHSWindow();
    else if (kind == QLatin1String("SB"))
        RefreshSBWindow();
    else if (kind == QLatin1String("FS"))
        RefreshFSWindow();
    else if (kind == QLatin1String("FP"))
        RefreshFPWindow();
    else if (kind == QLatin1String("AP"))
        RefreshAPWindow();
    else if (kind.startsWith(QLatin1Char('N')))
        RefreshNSWindow();
}

void TMainForm::NewScoreCard1Execute(QObject*)
{
    TDataModule1* dm = DataModule1;
    TScoreCard* dialog = scoreCardForm(this);
    dialog->hide();
    dialog->FormActivate(*this);
    if (ui::ShowModal(*dialog) != ui::mrOk) {
        dialog->cancelRegistryRecords();
        return;
    }
    const cards::CardEntry entry = dialog->entry();
    cards::PostResult posted;
    {
        ui::BusyCursor busy;
        try {
            posted = cards::postNewScoreCard(*dm, entry, *this);
        } catch (...) {
            dialog->cancelRegistryRecords();
            throw;
        }
        if (posted.outcome == cards::PostOutcome::Refused)
            dialog->cancelRegistryRecords();
    }
    if (posted.outcome == cards::PostOutcome::Refused) {
        ui::MessageDlg(posted.message, ui::mtWarning, ui::mbOK);
        return;
    }
    if (posted.outcome == cards::PostOutcome::Duplicate) {
        ui::MessageDlg(cards::duplicateMessage(posted.number, entry.kindText, entry.event), ui::mtWarning, ui::mbOK);
        return;
    }

    ui::BusyCursor busy;
    bool reopened = false;
    if (entry.sanctioned()) {
        RefreshCardWindow(posted.kind);
    } else if (!HasNSCards) {
        // The match's first non-sanctioned card: the match opens again so that its window exists.
        if (!ReopenMatchViews())
            return;
        reopened = true; // with the high scores built anew
    }
    // The non-sanctioned lists hold non-sanctioned cards only: a sanctioned card leaves them as they
    // are, and a match opened again has just made them.
    if (!entry.sanctioned() && !reopened)
        RefreshNSWindow();
    if (!reopened)
        RefreshHighScoresWindow(true);
    ShowMatchStatus(); // the entry count
}

void TMainForm::EditScoreCard1Click(QObject*)
{
    TDataModule1* dm = DataModule1;
    TPickScoreCard* pick = pickScoreCardForm(this);
    pick->hide();
    pick->Button1->setToolTip(QStringLiteral("Selects this Shooter's ScoreCards for editing."));
    pick->Button2->setToolTip(QStringLiteral("Don't edit any scorecards for this shooter."));
    pick->FormActivate();
    const bool picked = ui::ShowModal(*pick) == ui::mrOk;
    const UnfilterCards unfilter;
    if (picked) {
        {
            TEditScore* edit = editScoreForm(this);
            edit->hide();
            edit->FormActivate(*this);
            ui::ShowModal(*edit);
            edit->finishEditing();
            delete EditScore;
        }
        ui::BusyCursor busy;
        cards::updateEditedCards(*dm, *this);
    }
    unfilterCards();
    if (!picked)
        return;
    ui::BusyCursor busy;
    for (const char* kind : {"BB", "HS", "SB", "FS", "FP", "AP"})
        RefreshCardWindow(QLatin1String(kind));
    RefreshHighScoresWindow(true);
}

void TMainForm::DeleteScoreCard1Click(QObject*)
{
    TDataModule1* dm = DataModule1;
    TPickScoreCard* pick = pickScoreCardForm(this);
    pick->hide();
    pick->Button1->setToolTip(QStringLiteral("Selects this Shooter's ScoreCards for possible deletion."));
    pick->Button2->setToolTip(QStringLiteral("Don't delete any scorecards for this shooter."));
    pick->FormActivate();
    if (ui::ShowModal(*pick) != ui::mrOk) {
        unfilterCards();
        return;
    }
    TOKBottomDlg* confirm = okBottomDlg(this);
    confirm->hide();
    bool deleted = false;
    {
        const UnfilterCards unfilter;
        db::Table* cards = dm->ScoreCards;
        cards->first();
        while (!cards->eof()) {
            auto text = [cards](const char* name) { return cards->fieldByName(QLatin1String(name))->asString(); };
            confirm->Label3->setText(QStringLiteral("Shooter: ") + text("Shooter"));
            confirm->Label4->setText(QStringLiteral("Event: ") + text("Kind") + QStringLiteral(", ") + text("Event"));
            confirm->Label5->setText(QStringLiteral("Firearm: ") + text("Pistol"));
            confirm->Label6->setText(QStringLiteral("Score: ") + text("Total"));
            const int answer = ui::ShowModal(*confirm);
            if (answer == ui::mrOk) {
                deleted = true;
                cards::deleteScoreCard(*dm, *this); // the following card becomes current
            } else if (answer == ui::mrAbort) {
                break;
            } else {
                cards->next();
            }
        }
    }
    if (deleted)
        ReopenMatchViews();
}
