// Score > New ScoreCard, Edit ScoreCard and Delete ScoreCard: the dialogs through the seams, the work of
// posting, editing and deleting in app/ScoreCardPosting, then the standings windows.
#include "app/Main.h"

#include "app/OKBottomDlg.h"
#include "app/PickScoreCardDlg.h"
#include "app/ScoreCardForm.h"
#include "app/ScoreCardPosting.h"
#include "app/editscoreform.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

void enable(std::initializer_list<QObject*> items, bool enabled)
{
    for (QObject* item : items) {
        if (auto* action = qobject_cast<QAction*>(item)) {
            action->setEnabled(enabled);
        } else if (auto* menu = qobject_cast<QMenu*>(item)) {
            menu->setEnabled(enabled);
            menu->menuAction()->setEnabled(enabled);
        } else if (auto* widget = qobject_cast<QWidget*>(item)) {
            widget->setEnabled(enabled);
        }
    }
}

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

cards::MatchRules TMainForm::CardRules() const
{
    cards::MatchRules rules;
    rules.stateMatch = StateMatch;
    rules.homeState = HomeState;
    rules.international = InternationalMatch;
    rules.rounds = Rounds ? Rounds : 40;
    rules.roundsFactor = DataModule1 ? DataModule1->RoundsFactor : 1.0;
    rules.nsNames = NSNames;
    return rules;
}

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

namespace {

// Closes the match and opens it again with its standings windows, in File > Open's menu state. False when
// it could not be opened again (no match is open then, and the failure was shown).
bool reopenMatch(TMainForm& form)
{
    form.FileCloseItemClick();
    bool opened = false;
    try {
        opened = form.OpenMatchDatabase(form.MatchFolder);
    } catch (const std::exception& error) {
        form.CloseScoreDataSets();
        DataModule1->closeDataSets();
        DataModule1->Database2->close();
        DataModule1->Database1->close();
        form.SetNoMatchMenuState();
        ui::ShowException(error);
        return false;
    }
    if (!opened) {
        form.SetNoMatchMenuState();
        return false;
    }
    form.ShowMatchStatus();
    form.OpenMatchViews();
    form.ArrangeMatchWindows();
    enable({form.Score1, form.Show1, form.ToolButton6, form.Print1, form.QuickPrint1, form.MatchReports1, form.Floppy1,
            form.Find1, form.MatchRecap1, form.SaveMatchtoFloppy1, form.CurrentMatch1, form.SaveASCIIScores1,
            form.emailReport1, form.TROVANews1, form.Registration1},
           true);
    enable({form.FileOpen1, form.FileNew1, form.BackupMatches1, form.RestoreMatches1}, false);
    for (QAction* item : {form.Leaders1, form.Aggregate1, form.ClassChanges1, form.CastBullets1, form.ShootOffs5})
        item->setChecked(false);
    form.Standings1->setChecked(true);
    form.EnforceMenuRules();
    return true;
}

} // namespace

void TMainForm::NewScoreCard1Execute(QObject*)
{
    TDataModule1* dm = DataModule1;
    TScoreCard* dialog = scoreCardForm(this);
    dialog->hide();
    ScoreCardMatch match;
    match.hasBB = HasBB;
    match.hasSB = HasSB;
    match.hasFP = HasFP;
    match.hasAP = HasAP;
    match.combine = Combine;
    match.nsNames = NSNames;
    match.rounds = Rounds ? Rounds : 40;
    dialog->FormActivate(match);
    if (ui::ShowModal(*dialog) != ui::mrOk) {
        dialog->cancelRegistryRecords();
        return;
    }
    const cards::CardEntry entry = dialog->entry();
    cards::PostResult posted;
    {
        ui::BusyCursor busy;
        try {
            posted = cards::postNewScoreCard(*dm, entry, CardRules());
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
    if (entry.sanctioned()) {
        RefreshCardWindow(posted.kind);
    } else if (!HasNSCards) {
        // The match's first non-sanctioned card: the match opens again so that its window exists.
        if (!reopenMatch(*this))
            return;
    }
    ShowMatchStatus();
    ArrangeMatchWindows();
    enable({Score1, Show1, ToolButton6, Print1, QuickPrint1, MatchReports1, Find1, MatchRecap1, emailReport1,
            TROVANews1},
           true);
    enable({FileOpen1, FileNew1}, false);
    for (QAction* item : {Leaders1, Aggregate1, ClassChanges1, CastBullets1})
        item->setChecked(false);
    Standings1->setChecked(true);
    EnforceMenuRules();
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
            edit->FormActivate(CardRules());
            ui::ShowModal(*edit);
            edit->finishEditing();
            delete EditScore;
        }
        ui::BusyCursor busy;
        cards::updateEditedCards(*dm, CardRules());
    }
    unfilterCards();
    if (!picked)
        return;
    ui::BusyCursor busy;
    for (const char* kind : {"BB", "HS", "SB", "FS", "FP", "AP"})
        RefreshCardWindow(QLatin1String(kind));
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
                cards::deleteScoreCard(*dm, CardRules()); // the following card becomes current
            } else if (answer == ui::mrAbort) {
                break;
            } else {
                cards->next();
            }
        }
    }
    if (deleted)
        reopenMatch(*this);
}
