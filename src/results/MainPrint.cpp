// Commands of the Print menu.
#include "app/Main.h"
#include "data/MatchData.h"
#include "platform/db/Paths.h"
#include "platform/db/Table.h"
#include "platform/sys/Registry.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "results/PrintLists.h"
#include "results/reports/AggregateReport.h"
#include "results/reports/ClassChangeReport.h"
#include "results/reports/FindListReport.h"
#include "results/reports/HighScoreRpt.h"
#include "results/reports/IronMAggRep.h"
#include "results/reports/LeadersRpt.h"
#include "results/windows/CustomPrev.h"
#include "results/windows/NameDialog.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

// Print > Show State: whether the printed lists of a State match are split by residency. The setting
// outlives the run only where the start-up made its key; a missing key is never created here.
void TMainForm::ShowState1Click(QObject*)
{
    ShowState1->setChecked(!ShowState1->isChecked());
    const QString key = QStringLiteral("Print");
    if (!ui::RegistryKey::exists(key))
        return;
    ui::RegistryKey print(key);
    print.writeBool(QStringLiteral("ShowState"), ShowState1->isChecked());
}

namespace {

// Previews each list through a form of its own, one after another; the forms live until the last
// preview has closed, so a command started meanwhile never changes what an open preview shows.
template <typename Form>
std::vector<std::unique_ptr<Form>> reportsFor(printing::PrintLists lists, const std::function<void(Form&)>& setUp)
{
    std::vector<std::unique_ptr<Form>> forms;
    for (printing::PrintList& list : lists) {
        auto form = std::make_unique<Form>();
        form->reportTitle = list.title;
        form->setRows(std::move(list.rows));
        setUp(*form);
        forms.push_back(std::move(form));
    }
    return forms;
}

template <typename Form>
void showAll(const std::vector<std::unique_ptr<Form>>& forms)
{
    for (const auto& form : forms)
        form->show();
}

// The leaders and standings forms with their Kind footer and State column switched.
void previewLists(printing::PrintLists lists, bool showState, bool kindFooter, bool leaders = false)
{
    auto setUp = [&](TStandingsForm& form) {
        form.setKindFooter(kindFooter);
        form.setShowState(showState);
    };
    if (leaders)
        showAll(reportsFor<TLeadersReport>(std::move(lists), setUp));
    else
        showAll(reportsFor<TStandReport>(std::move(lists), setUp));
}

bool shootOffTableExists() { return DataModule1->SOffTable->exists(); }

} // namespace

// Print > Leaders: the placed cards of every Kind, in-state and out-of-state apart in a State match.
void TMainForm::Leaders2Click(QObject*)
{
    printing::PrintLists lists, highScores;
    {
        ui::BusyCursor busy;
        if (Leaders1->isChecked())
            Standings1Click(nullptr);
        lists = printing::leadersLists(*DataModule1, AwardSettings(), shootOffTableExists());
        if (HighScoreAwards)
            BuildAndPickHighScores([&] { highScores = printing::highScoreLists(*DataModule1); });
    }
    const bool showState = ShowState1->isChecked();
    // Every form is made before the first preview shows, and lives until the last one has closed.
    const auto highReports = reportsFor<THiScoreReport>(std::move(highScores),
                                                    [&](THiScoreReport& form) { form.setShowState(showState); });
    previewLists(std::move(lists), showState, false, true);
    showAll(highReports);
}

// Print > Standings: every card of every Kind, placed or not.
void TMainForm::Standings2Click(QObject*)
{
    printing::PrintLists lists;
    {
        ui::BusyCursor busy;
        lists = printing::standingsLists(*DataModule1, AwardSettings(), shootOffTableExists());
    }
    previewLists(std::move(lists), ShowState1->isChecked(), true);
}

// Print > Tied Scores: the tied cards, whose tie marks stay for the Find and Score menus.
void TMainForm::ShootOffsALL1Click(QObject*)
{
    printing::PrintLists lists;
    {
        ui::BusyCursor busy;
        lists = printing::tiedLists(
            *DataModule1, AwardSettings(), [this] { ApplyNSEventNames(); }, shootOffTableExists());
        Find1->setEnabled(true);
        Score1->setEnabled(true);
    }
    if (lists.empty()) {
        ui::MessageDlg(QStringLiteral("There are no tied scores at present."), ui::mtInformation, ui::mbOK);
        return;
    }
    previewLists(std::move(lists), ShowState1->isChecked(), false);
}

// Print > Class Changes: one list over all cards; the converted scores print in a match of more than
// 40 rounds.
void TMainForm::ClassChanges2Click(QObject*)
{
    auto rows = printing::classChangeRows(*DataModule1);
    if (rows->recordCount() == 0) {
        ui::MessageDlg(QStringLiteral("There are no class changes today."), ui::mtInformation, ui::mbOK);
        return;
    }
    TClChangeReportForm form;
    form.setRows(std::move(rows));
    form.setConverted(Rounds > 40);
    form.show();
}

// Print > Cast Bullets: the cards shot with cast bullets, one list over all cards.
void TMainForm::CastBullets2Click(QObject*)
{
    auto rows = printing::castBulletRows(*DataModule1);
    if (rows->recordCount() == 0) {
        ui::MessageDlg(QStringLiteral("No one used cast bullets today."), ui::mtInformation, ui::mbOK);
        return;
    }
    printing::PrintLists lists;
    lists.push_back({QStringLiteral("Cast Bullets"), std::move(rows)});
    previewLists(std::move(lists), ShowState1->isChecked(), false);
}

// Find > Competitor: every card of one competitor, asked for by name.
void TMainForm::Competitor1Click(QObject*)
{
    struct FreeAfterUse {
        ~FreeAfterUse()
        {
            delete NameDlg;
            NameDlg = nullptr;
            delete FindList;
            FindList = nullptr;
        }
    } freeAfterUse;
    if (NameDlg == nullptr)
        NameDlg = new TNameDlg(this);
    if (ui::ShowModal(*NameDlg) != ui::mrOk)
        return;
    const QString first = NameDlg->Edit1->text(), last = NameDlg->Edit2->text();
    FilterField = QStringLiteral("Shooter");
    FilterValue = printing::competitorFilter(last, first);
    printing::FoundCards found = printing::findCompetitor(*DataModule1, last, first);
    if (found.rows->recordCount() == 0) {
        ui::MessageDlg(QStringLiteral("No Score Cards found for:") + FilterValue, ui::mtInformation, ui::mbOK);
        return;
    }
    if (!found.oneCompetitor) {
        ui::MessageDlg(QStringLiteral("More than one competitors score cards were found."), ui::mtWarning, ui::mbOK);
        return;
    }
    FindList = new TFindList;
    FindList->setRows(std::move(found.rows));
    FindList->show();
}

// Print > Aggregate: the aggregate forms of the match joined into one composite, in-state and
// out-of-state apart in a State match.
void TMainForm::Aggregate2Click(QObject*)
{
    const OpenMatch match = AwardSettings();
    const bool split = match.level() == MatchLevel::State;
    const QList<awards::Residency> passes =
        split ? QList<awards::Residency>{awards::Residency::InState, awards::Residency::OutOfState}
              : QList<awards::Residency>{awards::Residency::All};
    for (awards::Residency residency : passes) {
        std::vector<std::unique_ptr<reports::ResultForm>> forms;
        {
            ui::BusyCursor busy;
            for (printing::AggregateList& a : printing::aggregateLists(*DataModule1, match, residency)) {
                auto form = std::make_unique<TAggregateForm>(AggregateKind(a.kind));
                form->reportTitle = a.list.title;
                form->setRows(std::move(a.list.rows));
                forms.push_back(std::move(form));
            }
            printing::PrintList ironMan = printing::ironManList(*DataModule1, residency);
            if (ironMan.rows) {
                auto form = std::make_unique<TIronMAggReport>();
                form->reportTitle = ironMan.title;
                form->setRows(std::move(ironMan.rows));
                forms.push_back(std::move(form));
            }
        }
        if (forms.empty()) {
            ui::MessageDlg(!split ? QStringLiteral("There are no Aggregate scores at present.")
                           : residency == awards::Residency::InState
                               ? QStringLiteral("There are no in-state Aggregate scores yet.")
                               : QStringLiteral("There are no out-of-state Aggregate scores yet."),
                           ui::mtInformation, ui::mbOK);
            continue;
        }
        // The composite's title names the residency so that each pass keeps a PDF copy of its own.
        report::CompositeReport composite;
        composite.reportTitle = QStringLiteral("Aggregates")
                                + (!split ? QString()
                                   : residency == awards::Residency::InState ? QStringLiteral(" (In State)")
                                                                             : QStringLiteral(" (Out of State)"));
        composite.page.duplex = false;
        composite.onAddReports = [&forms](report::CompositeReport& c) {
            c.clearReports();
            for (auto& form : forms)
                c.addReport(form.get());
        };
        OutputMode = preview::AggregateMode;
        composite.preview();
    }
    if (Aggregate1->isChecked())
        Aggregate1Click(nullptr);
}
