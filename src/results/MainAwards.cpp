// The main window's award pickers: each hands the open match to the award work.
#include "app/Main.h"
#include "app/work/MatchOpening.h"
#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "results/UndecidedChampions.h"
#include "results/work/Awards.h"

#include <algorithm>
#include <deque>
#include <optional>

OpenMatch TMainForm::AwardSettings() const
{
    OpenMatch match;
    static_cast<MatchSettings&>(match) = CurrentMatchSettings();
    // Another workstation may have entered the match's first non-sanctioned card since it was opened here:
    // the cards on file say, until one is known.
    match.HasNSCards = HasNSCards ||
        (DataModule1 && DataModule1->Database2->connected() && matchHoldsNSCards(*DataModule1));
    match.NSNames = NSNames;
    return match;
}

void TMainForm::ClearAwardFlags() { awards::ClearAwardFlags(*DataModule1); }

namespace {

void pickWinners(TMainForm& form, const char* discipline)
{
    awards::showUndecidedChampions(
        awards::PickWinners(*DataModule1, form.AwardSettings(), awards::discipline(QString::fromLatin1(discipline))));
}

} // namespace

void TMainForm::PickBBWinners()
{
    pickWinners(*this, "BB");
}
void TMainForm::PickHSWinners()
{
    pickWinners(*this, "HS");
}
void TMainForm::PickFSWinners()
{
    pickWinners(*this, "FS");
}
void TMainForm::PickSBWinners()
{
    pickWinners(*this, "SB");
}
void TMainForm::PickFPWinners()
{
    pickWinners(*this, "FP");
}
void TMainForm::PickAPWinners()
{
    pickWinners(*this, "AP");
}
void TMainForm::PickNSWinners()
{
    pickWinners(*this, "NS");
}

namespace {

// What the rule operations are handed on the form: the rows of SortQ, each with its card looked up in
// the group view of ScoreCards, and the match's cards in memory to run the award rules on.
class RuleCall {
public:
    enum class Lookup { ShooterKindEvent, ShooterAlone };

    RuleCall(TDataModule1& module, const MatchSettings& match)
        : module_(module), table_(*module.ScoreCards), filter_(table_.filter()), filtered_(table_.filtered())
    {
        if (!table_.active())
            table_.open();
        db::Field *shooter = table_.fieldByName("Shooter"), *kind = table_.fieldByName("Kind");
        db::Field* event = table_.fieldByName("Event");
        for (table_.first(); !table_.eof(); table_.next())
            group_.append({shooter->asString(), kind->asString(), event->asString(), table_.bookmark().rowid});
        context_ = awards::pickContext(module, match);
        cards_.emplace(module); // reads every card, ScoreCards unfiltered
    }

    const awards::PickContext& context() const { return context_; }

    // SortQ's rows in its order. A row whose card is not in the group still counts for the rule as a
    // copy of its card, which is never written.
    awards::CardList list(Lookup lookup)
    {
        db::Query& q = *module_.SortQ;
        if (!q.active())
            q.open();
        db::Field *shooter = q.fieldByName("Shooter"), *kind = q.fieldByName("Kind"), *event = q.fieldByName("Event");
        awards::CardList out;
        for (q.first(); !q.eof(); q.next()) {
            awards::Card* card = nullptr;
            for (const GroupCard& g : group_)
                if (g.shooter == shooter->asString()
                    && (lookup == Lookup::ShooterAlone || (g.kind == kind->asString() && g.event == event->asString()))) {
                    card = cards_->find(g.rowid);
                    break;
                }
            if (!card)
                if (const awards::Card* outside = cards_->find(q.bookmark().rowid)) {
                    copies_.push_back(*outside);
                    card = &copies_.back();
                }
            if (card)
                out.append(card);
        }
        return out;
    }

    // The whole-number top total of the event list a class list belongs to, below which a UChamp counts
    // as none: the Kind's cards of the list's event (of every event for the non-sanctioned Kinds) and,
    // where a State match splits them, of its residency.
    int eventTop(const awards::CardList& list)
    {
        if (list.isEmpty())
            return 0;
        const awards::Card& first = *list.first();
        bool everyEvent = false, byResidency = false;
        for (const awards::Discipline& d : awards::disciplines())
            if (d.kinds.contains(first.kind)) {
                everyEvent = d.events.isEmpty();
                byResidency = d.residency && context_.match.level() == MatchLevel::State;
            }
        int top = first.wholeTotal();
        for (const awards::Card* card : cards_->ofKind(first.kind))
            if ((everyEvent || card->event == first.event) && (!byResidency || card->inState == first.inState))
                top = std::max(top, card->wholeTotal());
        return top;
    }

    // Posts the changed cards in one transaction and gives ScoreCards its filter back.
    void write()
    {
        cards_->write();
        table_.close();
        table_.setFilter(filter_);
        table_.setFiltered(filtered_);
        table_.open();
        table_.first();
    }

private:
    struct GroupCard {
        QString shooter, kind, event;
        qint64 rowid = 0;
    };
    TDataModule1& module_;
    db::Table& table_;
    const QString filter_;
    const bool filtered_;
    QList<GroupCard> group_; // in the table's stored order
    awards::PickContext context_;
    std::optional<awards::MatchCards> cards_;
    std::deque<awards::Card> copies_;
};

// The class list of the class-place mode, in the order its places are read.
const QString classPlaceOrder =
    QStringLiteral(" order by Total DESC, ShootOff DESC, Ram DESC, Turkey DESC, Pig DESC, Chicken DESC;");

void reopen(db::Query& query, const QString& sql)
{
    query.close();
    query.setSql(sql);
    query.open();
}

} // namespace

void TMainForm::PickEventChampion(const QString& Kind, const QString& Event)
{
    RuleCall call(*DataModule1, AwardSettings());
    const MatchLevel level = call.context().match.level();
    const awards::CardList list = call.list(RuleCall::Lookup::ShooterKindEvent);
    // A State match's event lists are of one residency; its shoot-offs are then compared within it.
    const bool oneResidency =
        !list.isEmpty()
        && std::all_of(list.begin(), list.end(), [&](const awards::Card* c) { return c->inState == list.first()->inState; });
    awards::PickEventChampion(list, Kind, Event, level == MatchLevel::State && oneResidency,
                              !list.isEmpty() && list.first()->inState, call.context());
    awards::showUndecidedChampions(call.context().undecided);
    db::Query& q = *DataModule1->SortQ;
    if (q.filtered()) {
        q.close();
        q.setFilter(QString());
        q.setFiltered(false);
        q.open();
    }
    call.write();
}

void TMainForm::RankAndPickClass(const QString& WhereText, const QString& OrderClause)
{
    const awards::SortOrder placeOrder = awards::sortOrderOf(OrderClause);
    RuleCall call(*DataModule1, AwardSettings());
    const MatchLevel level = call.context().match.level();
    const bool classPlaces = level == MatchLevel::Local || !call.context().shootOffTable;
    reopen(*DataModule1->SortQ, WhereText + (classPlaces ? classPlaceOrder : OrderClause + QLatin1Char(';')));
    const awards::CardList list =
        call.list(classPlaces ? RuleCall::Lookup::ShooterAlone : RuleCall::Lookup::ShooterKindEvent);
    awards::RankAndPickClass(list, call.eventTop(list), placeOrder, call.context());
    call.write();
}

void TMainForm::PickClassPlaces()
{
    RuleCall call(*DataModule1, AwardSettings());
    awards::CardList list = call.list(RuleCall::Lookup::ShooterAlone);
    awards::raiseManualPlaces(list);
    awards::PickClassPlaces(list, call.eventTop(list), call.context());
    call.write();
}
