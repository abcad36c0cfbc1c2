/*
 * Decides which score cards win awards and writes the result to ScoreCards. MatchCards reads the
 * cards into memory, Picking sorts them into lists by kind, event, residency and class, and the
 * pickers raise award flags on those cards through pointers; nothing reaches the table until
 * write() posts the cards that changed. In each event list the champion is picked before the class
 * places. Whether the shoot-off table exists decides both the sort order and the way places are
 * given. PickLeaders clears old flags and runs the disciplines of the match, while PickWinners
 * runs a single one on the flags as they stand.
 */
#include "results/work/Awards.h"

#include "data/CardNotes.h"
#include "data/MatchData.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/Transaction.h"
#include "platform/db/Types.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <deque>

namespace awards {

namespace {

// The order matters: an event's class count takes that many names from the front. A count of 5
// covers INT to B, and a count of 3 covers INT, AAA and AA only, so cards of the other classes get
// no class award in that event.
const QStringList classNames{QStringLiteral("INT"), QStringLiteral("AAA"), QStringLiteral("AA"),
                             QStringLiteral("A"),   QStringLiteral("B"),   QStringLiteral("C")};

// The event lists and the champion's tie-break: the shoot-off place while "ShootOff.db" exists, else
// the shoot-off hits, then the four counts.
SortOrder eventOrder(bool shootOffTable)
{
    return {SortKey::Total, shootOffTable ? SortKey::SORank : SortKey::ShootOff,
            SortKey::Ram,   SortKey::Turkey,
            SortKey::Pig,   SortKey::Chicken};
}
// The place order of the sanctioned disciplines, and the base of the report ranks of all of them.
const SortOrder rankOrder{SortKey::Total,  SortKey::SORank, SortKey::Ram,
                          SortKey::Turkey, SortKey::Pig,    SortKey::Chicken};

// The report ranks: the shoot-off place, then the four counts; a list that reads the shoot-off hits (the
// non-sanctioned one, after its counts) reads them last here too, so that a tie of equal counts ranks
// by its shoot-off also where the cards hold no shoot-off place.
SortOrder reportRankOrder(const SortOrder& placeOrder)
{
    // For the non-sanctioned order this gives Total, SORank, Ram, Turkey, Pig, Chicken, ShootOff.
    // The sanctioned place order holds no ShootOff, so there the result is rankOrder itself.
    SortOrder order = rankOrder;
    if (placeOrder.contains(SortKey::ShootOff))
        order.append(SortKey::ShootOff);
    return order;
}
// Class places: among equal totals a shoot-off's first place, then its second and third, come first.
const SortOrder classPlaceOrder{SortKey::Total,  SortKey::ManualPlace, SortKey::ShootOff, SortKey::Ram,
                                SortKey::Turkey, SortKey::Pig,         SortKey::Chicken};

// Each pair is an event code and the number of classes, counted from the front of classNames, that
// are awarded in it.
QList<EventRule> events(std::initializer_list<std::pair<const char*, int>> list)
{
    QList<EventRule> out;
    for (const auto& [event, classes] : list)
        out.append({QString::fromLatin1(event), classes});
    return out;
}

// Adds to the common row of a sanctioned discipline what the award pickers need: a champion for
// each event and the place order.
Discipline sanctioned(const char* kind, QList<EventRule> eventRules, bool (*inMatch)(const OpenMatch&))
{
    Discipline d = sanctionedRow<Discipline>(kind, std::move(eventRules), inMatch);
    d.champions = true;
    d.placeOrder = rankOrder;
    return d;
}

QList<Discipline> makeDisciplines()
{
    // Small Bore and Big Bore share these events, so a change here alters both.
    const auto gunEvents = events({{"P", 6}, {"R", 6}, {"U", 6}, {"S", 5}, {"US", 5}, {"UAS", 3}});
    // The event list stays empty, which sends this discipline through pickWholeKind: no classes,
    // no champion, one ranking for each of the four kinds.
    Discipline ns;
    ns.name = QStringLiteral("NS");
    ns.kinds = {QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3"), QStringLiteral("N4")};
    ns.writesNotes = true;
    ns.placeOrder = {SortKey::Total, SortKey::Ram, SortKey::Turkey, SortKey::Pig, SortKey::Chicken, SortKey::ShootOff};
    ns.inMatch = [](const OpenMatch& m) { return m.HasNSCards; };
    // FS and HS have no flag of their own: they are picked whenever the match has SB or BB cards
    // respectively.
    return {ns,
            sanctioned("AP", events({{"P", 6}, {"R", 6}, {"U", 6}, {"S", 5}, {"US", 5}, {"USIS", 5}, {"UAS", 3}}),
                       [](const OpenMatch& m) { return m.HasAP; }),
            sanctioned("FP", events({{"P", 5}, {"PAS", 5}}), [](const OpenMatch& m) { return m.HasFP; }),
            sanctioned("SB", gunEvents, [](const OpenMatch& m) { return m.HasSB; }),
            sanctioned("FS", events({{"UFS", 6}, {"UASFS", 3}}), [](const OpenMatch& m) { return m.HasSB; }),
            sanctioned("HS", events({{"UHS", 6}, {"UASHS", 3}}), [](const OpenMatch& m) { return m.HasBB; }),
            sanctioned("BB", gunEvents, [](const OpenMatch& m) { return m.HasBB; })};
}

// Turns every key into a number of which the larger comes first, so that compareCards needs no
// direction for each key.
double keyValue(const Card& card, SortKey key)
{
    switch (key) {
    case SortKey::Total: return card.total;
    // With more than one mark on a card the highest place counts: a card with both uFirst and
    // uSecond yields 3.
    case SortKey::ManualPlace: return card.uFirst ? 3 : card.uSecond ? 2 : card.uThird ? 1 : 0;
    // Negated because a lower place is better: place 1 gives -1 and beats place 2 with -2. As in
    // an ascending sort, 0 comes ahead of 1.
    case SortKey::SORank: return -card.soRank;
    case SortKey::ShootOff: return card.shootOff;
    case SortKey::Ram: return card.ram;
    case SortKey::Turkey: return card.turkey;
    case SortKey::Pig: return card.pig;
    case SortKey::Chicken: return card.chicken;
    }
    return 0;
}

// -1 when a comes before b by the keys, 1 when after, 0 when the keys are equal.
int compareCards(const Card& a, const Card& b, const SortOrder& order)
{
    // The first key that differs decides, and later ones are not looked at: with equal totals, 20
    // rams beat 19 whatever the turkeys are.
    for (SortKey key : order) {
        const double x = keyValue(a, key), y = keyValue(b, key);
        if (x != y)
            return x > y ? -1 : 1;
    }
    return 0;
}

// A UChamp that stands at the top total of its event list; one below it counts as none.
bool holdsTitle(const Card& card, int eventTop)
{
    return card.uChamp && card.wholeTotal() == eventTop;
}

// The title replaces a class place, so places already on the card are dropped. This matters in
// PickWinners, which does not clear the flags that were read from the table.
void markChampion(Card& card)
{
    card.awards.champion = true;
    card.awards.first = card.awards.second = card.awards.third = false;
    card.awards.picked = true;
}

// The champion among rank-1 shoot-off rows tied at the top: the rounds R1 to R10 in turn, each among
// the rows still tied after the rounds before.
Card* decideByRounds(const CardList& tied, const QString& kind, const QString& event, int top, bool residencyPass,
                     bool inState, const PickContext& context)
{
    // Links the shoot-off rows to the tied cards by shooter number. Should a number occur twice,
    // the card that sorts first is kept.
    QHash<QString, Card*> cardOf;
    for (Card* card : tied)
        if (!cardOf.contains(card->trovaNumber))
            cardOf.insert(card->trovaNumber, card);
    // Rows count only for this kind and event, at the top total and with rank 1; numbers are
    // rounded before they are compared. Residency is checked only when the list itself was split
    // by it.
    QVector<const ShootOffRow*> rows;
    for (const ShootOffRow& row : context.shootOffs)
        if (row.kind == kind && row.event == event && std::lround(row.total) == top && std::lround(row.rank) == 1
            && (!residencyPass || row.inState == inState) && cardOf.contains(row.trovaNumber))
            rows.append(&row);
    // Fewer than two rows leave no rounds to compare, so the list's own order decides. The list
    // must not be empty, which the caller ensures by calling with two or more cards.
    if (rows.size() <= 1)
        return tied.first();
    for (int round = 0; round < 10; ++round) {
        // Starting at 0 relies on round scores not being negative: then at least one row reaches
        // best, and still.first() below is valid.
        long best = 0;
        for (const ShootOffRow* row : rows)
            best = std::max(best, std::lround(row->rounds[size_t(round)]));
        // Only the best of this round go on. With 5, 5 and 4 in R1 the third row drops out; with 4
        // and 3 in R2 the first of the remaining two wins.
        QVector<const ShootOffRow*> still;
        for (const ShootOffRow* row : rows)
            if (std::lround(row->rounds[size_t(round)]) == best)
                still.append(row);
        if (still.size() < 2)
            return cardOf.value(still.first()->trovaNumber);
        rows = still;
    }
    // Ten equal rounds leave the tie open: the event is reported through the context, and the
    // title goes to the first tied card in list order so that the event still has a champion.
    context.undecided
        << QStringLiteral("Champion for: %1, %2. This shootoff must have gone more than 10 rounds.").arg(kind, event);
    return tied.first();
}

// The rows of "ShootOff.db", read through a cursor of its own, so that the module's SOffTable stays as
// it is.
QVector<ShootOffRow> readShootOffs(TDataModule1& module)
{
    QVector<ShootOffRow> out;
    db::Table table(module.Database2, module.SOffTable->tableName());
    table.open();
    // The fields are looked up once ahead of the loop; each then gives the value of the row the
    // cursor stands on.
    auto f = [&](const QString& name) { return table.fieldByName(name); };
    db::Field *trova = f("TROVAnumber"), *kind = f("Kind"), *event = f("Event"), *total = f("Total");
    db::Field *rank = f("Rank"), *inState = f("InState");
    std::array<db::Field*, 10> rounds{};
    for (int r = 0; r < 10; ++r)
        rounds[size_t(r)] = f(QStringLiteral("R%1").arg(r + 1));
    for (table.first(); !table.eof(); table.next()) {
        ShootOffRow row;
        row.trovaNumber = trova->asString();
        row.kind = kind->asString();
        row.event = event->asString();
        row.total = total->asFloat();
        row.rank = rank->asFloat();
        row.inState = inState->asBoolean();
        for (int r = 0; r < 10; ++r)
            row.rounds[size_t(r)] = rounds[size_t(r)]->asFloat();
        out.append(row);
    }
    return out;
}

// The cards of the open match, read once, and written back where a picker changed them.
class Picking {
public:
    // Shoot-off rows and cards are both read here, so changes made to the tables afterwards do not
    // influence the picks.
    Picking(TDataModule1& module, const OpenMatch& match)
        : match_(match),
          context_(pickContext(module, match)),
          cards_(module)
    {}

    void write() { cards_.write(); }
    const QStringList& undecided() const { return context_.undecided; }

    // Splits each kind into event lists, picks the champion of each list, then ranks the classes
    // within it.
    void pick(const Discipline& d)
    {
        // Only a State match separates residents from the others; elsewhere one pass with -1 takes
        // all cards.
        const bool residency = d.residency && match_.level() == MatchLevel::State;
        const QList<int> passes = residency ? QList<int>{0, 1} : QList<int>{-1}; // out, in; or all cards
        for (const QString& kind : d.kinds) {
            const CardList cards = cards_.ofKind(kind);
            if (d.events.isEmpty()) {
                pickWholeKind(d, kind, cards);
                continue;
            }
            for (const EventRule& rule : d.events) {
                // Holds one list for each pass, in the order of passes. Empty lists are kept as
                // well, because the champion loop uses the same index for both.
                QList<CardList> lists;
                for (int pass : passes) {
                    CardList list;
                    for (Card* card : cards)
                        if (card->event == rule.event && (pass < 0 || card->inState == (pass == 1)))
                            list.append(card);
                    // The sort puts the highest total first, which PickEventChampion and the event
                    // top below depend on.
                    sortCards(list, eventOrder(context_.shootOffTable));
                    lists.append(list);
                }
                // A Local match has no champions. Elsewhere the title is settled before the class
                // places, since markChampion clears the places on its card.
                if (d.champions && match_.level() != MatchLevel::Local)
                    for (int p = 0; p < passes.size(); ++p)
                        if (!lists[p].isEmpty())
                            PickEventChampion(lists[p], kind, rule.event, residency, passes[p] == 1, context_);
                for (int c = 0; c < rule.classes; ++c)
                    for (const CardList& list : lists) {
                        CardList inClass;
                        for (Card* card : list)
                            if (card->className == classNames[c])
                                inClass.append(card);
                        // The top passed on is that of the whole event list, not of the class. If
                        // the event's best is 78 and the class's best is 70, a uChamp card at 70
                        // does not count as holding the title.
                        if (!inClass.isEmpty())
                            RankAndPickClass(inClass, list.first()->wholeTotal(), d.placeOrder, context_);
                    }
            }
        }
    }

private:
    // Ranks all cards of a kind as a single list, for disciplines without events.
    void pickWholeKind(const Discipline& d, const QString& kind, const CardList& cards)
    {
        if (cards.isEmpty())
            return;
        // The kind's position selects the event name: "N1" takes the first of NSNames, "N4" the
        // fourth. It is cut to NotesWidth characters and goes on every card of the kind, winner or
        // not.
        if (d.writesNotes) {
            const QString name = match_.NSNames[size_t(d.kinds.indexOf(kind))].left(notes::NotesWidth);
            for (Card* card : cards)
                card->awards.notes = name;
        }
        // These cards are still in the order they were read, so the top total has to be searched
        // for; the event lists can take their first card instead.
        const Card* top = *std::max_element(cards.begin(), cards.end(),
                                            [](const Card* a, const Card* b) { return a->total < b->total; });
        RankAndPickClass(cards, top->wholeTotal(), d.placeOrder, context_);
    }

    OpenMatch match_;
    PickContext context_;
    MatchCards cards_;
};

} // namespace

// Returns pointers into cards_ in reading order. They must not outlive this object, and what is
// changed through them is what write() compares and posts.
CardList MatchCards::ofKind(const QString& kind, bool withReEntries)
{
    CardList out;
    for (Card& card : cards_)
        if (card.kind == kind && (withReEntries || !card.reEntry))
            out.append(&card);
    return out;
}

// Gives nullptr for a row that was not read.
Card* MatchCards::find(qint64 rowid)
{
    const auto at = byRowid_.constFind(rowid);
    return at == byRowid_.constEnd() ? nullptr : &cards_[size_t(*at)];
}

MatchCards::MatchCards(TDataModule1& module) : module_(module)
{
    db::Table& table = *module_.ScoreCards;
    // A filter would hide cards from the picks, so a filtered table is closed and opened again
    // without one. A table already open without a filter is read as it is.
    if (table.active() && table.filtered())
        table.close();
    if (!table.active()) {
        table.setFilter(QString());
        table.setFiltered(false);
        table.open();
    }
    auto f = [&](const char* name) { return table.fieldByName(QString::fromLatin1(name)); };
    db::Field *trova = f("TROVAnumber"), *kind = f("Kind"), *event = f("Event"), *cls = f("Class");
    db::Field *total = f("Total"), *shootOff = f("ShootOff"), *ram = f("Ram"), *turkey = f("Turkey");
    db::Field *pig = f("Pig"), *chicken = f("Chicken"), *soRank = f("SORank"), *reEntry = f("ReEntry");
    db::Field *inState = f("InState"), *uChamp = f("UChamp"), *uFirst = f("UFirst"), *uSecond = f("USecond");
    db::Field *uThird = f("UThird"), *classNumber = f("ClassNumber"), *trovaMember = f("TROVAmember");
    db::Field* nraMember = f("NRAmember");
    // The award fields are kept as members because write() sets them again on the same table.
    picked_ = f("Picked");
    champion_ = f("Champion");
    first_ = f("First");
    second_ = f("Second");
    third_ = f("Third");
    rank_ = f("MatReportRank");
    notes_ = f("Notes");
    for (table.first(); !table.eof(); table.next()) {
        Card card;
        card.rowid = table.bookmark().rowid;
        // The reading position, by which sortCards separates cards whose keys are all equal.
        card.stored = int(cards_.size());
        card.trovaNumber = trova->asString();
        card.kind = kind->asString();
        card.event = event->asString();
        card.className = cls->asString();
        card.classNumber = classNumber->asFloat();
        // Membership in either body is enough.
        card.member = trovaMember->asBoolean() || nraMember->asBoolean();
        card.total = total->asFloat();
        card.shootOff = shootOff->asFloat();
        card.ram = ram->asFloat();
        card.turkey = turkey->asFloat();
        card.pig = pig->asFloat();
        card.chicken = chicken->asFloat();
        card.soRank = soRank->asInteger();
        card.reEntry = reEntry->asBoolean();
        card.inState = inState->asBoolean();
        card.uChamp = uChamp->asBoolean();
        card.uFirst = uFirst->asBoolean();
        card.uSecond = uSecond->asBoolean();
        card.uThird = uThird->asBoolean();
        card.awards.picked = picked_->asBoolean();
        card.awards.champion = champion_->asBoolean();
        card.awards.first = first_->asBoolean();
        card.awards.second = second_->asBoolean();
        card.awards.third = third_->asBoolean();
        card.awards.matReportRank = rank_->asInteger();
        card.awards.notes = notes_->asString();
        // The index is taken before the card is appended, and cards_ and stored_ grow together, so
        // one number finds both a card and its award fields as read.
        byRowid_.insert(card.rowid, int(cards_.size()));
        stored_.push_back(card.awards);
        cards_.push_back(std::move(card));
    }
}

// Posts every card whose award fields changed; ScoreCards ends unfiltered on its first card.
void MatchCards::write()
{
    db::Table& table = *module_.ScoreCards;
    // The changed cards are posted as one transaction. Under PickLeaders this one is opened inside
    // the transaction already running there.
    db::Transaction transaction(module_.Database2);
    for (table.first(); !table.eof(); table.next()) {
        const qint64 rowid = table.bookmark().rowid;
        // Cards are matched by row id rather than by position; a row that was not read at
        // construction is left alone.
        auto at = byRowid_.constFind(rowid);
        if (at == byRowid_.constEnd())
            continue;
        const Card& card = cards_[size_t(*at)];
        // Compares with the award fields as they were read. This saves posting unchanged cards,
        // but it also means that the flags in the table must not be altered between reading and
        // writing.
        if (card.awards == stored_[size_t(*at)])
            continue;
        table.edit();
        picked_->setAsBoolean(card.awards.picked);
        champion_->setAsBoolean(card.awards.champion);
        first_->setAsBoolean(card.awards.first);
        second_->setAsBoolean(card.awards.second);
        third_->setAsBoolean(card.awards.third);
        rank_->setAsInteger(card.awards.matReportRank);
        // A card posted only for its flags keeps its Notes as they are.
        if (card.awards.notes != stored_[size_t(*at)].notes)
            notes_->setAsString(card.awards.notes);
        table.post();
    }
    transaction.commit();
    table.first();
}

// Totals count as tied when they round to the same whole number: 77.6 and 78.4 both give 78. The
// sorts, by contrast, use the unrounded total.
int Card::wholeTotal() const
{
    return int(std::lround(total));
}

const QList<Discipline>& disciplines()
{
    // Built on the first call and then kept, so references to its rows stay valid.
    static const QList<Discipline> table = makeDisciplines();
    return table;
}

const Discipline& discipline(const QString& name)
{
    return rowNamed(disciplines(), name, "award picker");
}

// The reading position as the last criterion makes the result repeatable, as std::sort alone may
// put equal cards in any order.
void sortCards(CardList& cards, const SortOrder& order)
{
    std::sort(cards.begin(), cards.end(), [&](const Card* a, const Card* b) {
        const int by = compareCards(*a, *b, order);
        return by != 0 ? by < 0 : a->stored < b->stored;
    });
}

// Translates an SQL order clause into sort keys: "order by Total desc, SORank, Ram desc;" becomes
// Total, SORank, Ram. Anything that cannot be expressed this way throws db::Error instead of being
// dropped.
SortOrder sortOrderOf(const QString& orderClause)
{
    static const QHash<QString, SortKey> keys{
        {QStringLiteral("total"), SortKey::Total},       {QStringLiteral("sorank"), SortKey::SORank},
        {QStringLiteral("shootoff"), SortKey::ShootOff}, {QStringLiteral("ram"), SortKey::Ram},
        {QStringLiteral("turkey"), SortKey::Turkey},     {QStringLiteral("pig"), SortKey::Pig},
        {QStringLiteral("chicken"), SortKey::Chicken}};
    QString text = orderClause.simplified();
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    static const QString head = QStringLiteral("order by ");
    if (!text.startsWith(head, Qt::CaseInsensitive))
        throw db::Error(QStringLiteral("\"%1\" is not an order clause.").arg(orderClause.trimmed()));
    SortOrder order;
    for (const QString& term : text.mid(head.size()).split(QLatin1Char(','))) {
        const QStringList words = term.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // An empty term, as left by a trailing comma, is treated like an unknown column and
        // rejected below before the key is read.
        const auto key = words.isEmpty() ? keys.constEnd() : keys.constFind(words.first().toLower());
        // SQL sorts upward unless told otherwise.
        const bool descending = words.size() == 2 && words[1].compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0;
        const bool ascending = words.size() == 1
                               || (words.size() == 2
                                   && words[1].compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0);
        // A SortOrder stores no direction, so a term must ask for the one keyValue implies:
        // ascending for SORank, descending for the rest. "SORank desc" is refused, and so is a
        // plain "Total".
        if (key == keys.constEnd() || !(ascending || descending) || (*key == SortKey::SORank) != ascending)
            throw db::Error(QStringLiteral("The award lists cannot be sorted by \"%1\".").arg(term.trimmed()));
        order.append(*key);
    }
    return order;
}

// Sorts by total and then by marked place, and the stable sort keeps the previous order among the
// rest. Three cards at 70, unmarked, uSecond and uFirst, come out as uFirst, uSecond, unmarked.
void raiseManualPlaces(CardList& cards)
{
    static const SortOrder places{SortKey::Total, SortKey::ManualPlace};
    std::stable_sort(cards.begin(), cards.end(),
                     [](const Card* a, const Card* b) { return compareCards(*a, *b, places) < 0; });
}

PickContext pickContext(TDataModule1& module, const MatchSettings& match)
{
    PickContext context;
    context.match = match;
    // Without the table the shoot-off rows stay empty, and the flag tells the pickers to use the
    // shoot-off hits and class places instead.
    context.shootOffTable = module.SOffTable->exists();
    if (context.shootOffTable)
        context.shootOffs = readShootOffs(module);
    return context;
}

// Resets what the pickers and the report ranks leave behind. UChamp, UFirst, USecond and UThird
// are not touched, so these marks still steer the next picking.
void ClearAwardFlags(TDataModule1& module)
{
    module.ScoreCards->assignAll({{QStringLiteral("Picked"), false},
                                  {QStringLiteral("Champion"), false},
                                  {QStringLiteral("First"), false},
                                  {QStringLiteral("Second"), false},
                                  {QStringLiteral("Third"), false},
                                  {QStringLiteral("Tied"), false},
                                  {QStringLiteral("MatReportRank"), 0}});
}

// Picks one discipline without clearing earlier flags and without asking whether the match has it;
// both are up to the caller. Returns the events whose tie the ten rounds did not settle.
QStringList PickWinners(TDataModule1& module, const OpenMatch& match, const Discipline& discipline)
{
    Picking picking(module, match);
    picking.pick(discipline);
    picking.write();
    return picking.undecided();
}

QStringList PickLeaders(TDataModule1& module, const OpenMatch& match)
{
    db::Transaction transaction(module.Database2);
    // Must come before Picking is made: its constructor keeps the award fields as read for
    // comparison, and it would otherwise start from the old flags.
    ClearAwardFlags(module);
    Picking picking(module, match);
    for (const Discipline& d : disciplines())
        if (d.inMatch(match))
            picking.pick(d);
    picking.write();
    transaction.commit();
    return picking.undecided();
}

// Runs marking, reading and the optional clearing within one transaction. The clearing comes last
// because read() works on the flags that mark() has set; if either throws, the commit is not
// reached.
void RunResultCommand(TDataModule1& module, const std::function<void()>& mark, const std::function<void()>& read,
                      AfterReading after)
{
    db::Transaction transaction(module.Database2);
    mark();
    read();
    if (after == AfterReading::ClearAfterReading)
        ClearAwardFlags(module);
    transaction.commit();
}

// Needs a list sorted by total, highest first. A marked card at the top total wins outright;
// otherwise the top cards are compared, by shoot-off if there is one. Returns nullptr when no card
// takes the title.
Card* PickEventChampion(const CardList& list, const QString& kind, const QString& event, bool residencyPass,
                        bool inState, const PickContext& context)
{
    if (list.isEmpty())
        return nullptr;
    const int top = list.first()->wholeTotal();
    Card* champion = nullptr;
    // Only the first marked card is looked at. Since totals fall along the list, a later one
    // cannot stand higher.
    for (Card* card : list)
        if (card->uChamp) {
            if (card->wholeTotal() == top)
                champion = card;
            break;
        }
    if (!champion) {
        CardList tied;
        for (Card* card : list)
            if (card->wholeTotal() == top)
                tied.append(card);
        // With a shoot-off table a tie is open only to cards of place 1. Of two cards at 78 with
        // places 1 and 2, the first remains; if none has place 1, nobody is champion. Without the
        // table all tied cards stay, and the list order, with the shoot-off hits right after the
        // total, decides.
        if (tied.size() > 1 && context.shootOffTable) {
            CardList ranked;
            for (Card* card : tied)
                if (card->soRank == 1)
                    ranked.append(card);
            tied = ranked;
        }
        if (tied.size() >= 2 && context.shootOffTable)
            champion = decideByRounds(tied, kind, event, top, residencyPass, inState, context);
        else if (!tied.isEmpty())
            champion = tied.first();
    }
    if (champion)
        markChampion(*champion);
    return champion;
}

// The list comes by value, so the sorting here does not disturb the caller's order.
void RankAndPickClass(CardList list, int eventTop, const SortOrder& placeOrder, const PickContext& context)
{
    // In a Local match, or without a shoot-off table, the class gets first, second and third place
    // by its size. Otherwise it gets report ranks and a fixed number of picks, and those place
    // flags are not set.
    if (context.match.level() == MatchLevel::Local || !context.shootOffTable) {
        sortCards(list, classPlaceOrder);
        PickClassPlaces(list, eventTop, context);
        return;
    }
    sortCards(list, reportRankOrder(placeOrder));
    for (int i = 0; i < list.size(); ++i)
        list[i]->awards.matReportRank = i + 1;
    // Sorted again because picks may follow another order than report ranks, as they do for the
    // non-sanctioned kinds. With AwardPlaces at 3, a class of five gets ranks 1 to 5 and three
    // picked cards; a class of two has both picked.
    sortCards(list, placeOrder);
    for (int i = 0; i < list.size() && i < context.match.AwardPlaces; ++i)
        list[i]->awards.picked = true;
}

// Hands out the places by walking down the sorted list once, passing over a title holder.
void PickClassPlaces(const CardList& list, int eventTop, const PickContext& context)
{
    const int cards = int(list.size());
    const bool championInClass = std::any_of(list.begin(), list.end(),
                                             [&](const Card* c) { return holdsTitle(*c, eventTop); });
    // Shared by all three places through the lambda below, so a card that has been handed out is
    // not offered again.
    int next = 0;
    // The next card in order that holds neither a place nor the title.
    auto nextCard = [&]() -> Card* {
        while (next < cards) {
            Card* card = list[next++];
            if (!holdsTitle(*card, eventTop))
                return card;
        }
        return nullptr;
    };
    // A title holder in the class stands in for its first place. With the holder on top of a class
    // of four, no first is given, the second row takes second place and the third row takes third,
    // if the class is large enough for them.
    if (!championInClass)
        if (Card* card = nextCard())
            card->awards.first = card->awards.picked = true;
    // A minimum of 0 switches second place off, and a minimum of 1 still requires two cards.
    if (context.match.SecondPlaceMin > 0 && cards >= std::max(2, context.match.SecondPlaceMin))
        if (Card* card = nextCard())
            card->awards.second = card->awards.picked = true;
    // Third place stands on the list's third row at the highest, also where no second place is given:
    // the runner-up of a class without a second place takes no third.
    next = std::max(next, 2);
    // With SecondPlaceMin 0, ThirdPlaceMin 3 and three cards without a title holder, the first row
    // takes first place, the second row nothing and the third row third place. If only the title
    // holder is left from there on, no third is given.
    if (context.match.ThirdPlaceMin > 0 && cards >= std::max(3, context.match.ThirdPlaceMin))
        if (Card* card = nextCard())
            card->awards.third = card->awards.picked = true;
}

} // namespace awards
