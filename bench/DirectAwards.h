#pragma once
// Award picking and tie marking done directly with SQLite, as a careful programmer would write them
// around the program's own rule functions: in one transaction the flags cleared with one UPDATE, the cards
// read once with one SELECT into the rules' cards, the lists walked in memory, and the marks written back
// with one prepared UPDATE per changed card.
#include "Ratio.h"
#include "data/CardNotes.h"
#include "data/MatchSettings.h"
#include "results/work/Awards.h"
#include "results/work/TieMarking.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <deque>
#include <sqlite3.h>
#include <vector>

namespace benchawards {

inline const char* clearFlags = "UPDATE records SET Picked = 0, Champion = 0, First = 0, Second = 0, Third = 0, Tied = 0, "
                         "MatReportRank = 0";

// The cards of the file read once with SQLite into the rule functions' cards, and the marks written back
// where a rule changed them, all in one transaction with the flags cleared first.
class DirectCards {
public:
    // extra: further columns read with every card, each held as a value in extra(i).
    explicit DirectCards(sqlite3* handle, const QStringList& extra = {}) : handle_(handle)
    {
        sqlite3_exec(handle_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(handle_, clearFlags, nullptr, nullptr, nullptr);
        sqlite3_stmt* read = nullptr;
        QString more;
        for (const QString& column : extra)
            more += QStringLiteral(", ") + column;
        sqlite3_prepare_v2(handle_,
                           ("SELECT rowid, TROVAnumber, Kind, Event, Class, ClassNumber, TROVAmember, NRAmember, Total, "
                            "ShootOff, Ram, Turkey, Pig, Chicken, SORank, ReEntry, InState, UChamp, UFirst, USecond, UThird, "
                            "Picked, Champion, First, Second, Third, MatReportRank, Notes" + more + " FROM records ORDER BY rowid")
                               .toUtf8()
                               .constData(),
                           -1, &read, nullptr);
        auto text = [&](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, c)), sqlite3_column_bytes(read, c));
        };
        auto flag = [&](int c) { return sqlite3_column_int(read, c) != 0; };
        while (sqlite3_step(read) == SQLITE_ROW) {
            awards::Card& card = cards_.emplace_back();
            card.rowid = sqlite3_column_int64(read, 0);
            card.stored = int(cards_.size()) - 1;
            card.trovaNumber = text(1);
            card.kind = text(2);
            card.event = text(3);
            card.className = text(4);
            card.classNumber = sqlite3_column_double(read, 5);
            card.member = flag(6) || flag(7);
            double* numbers[] = {&card.total, &card.shootOff, &card.ram, &card.turkey, &card.pig, &card.chicken};
            for (int i = 0; i < 6; ++i)
                *numbers[i] = sqlite3_column_double(read, 8 + i);
            card.soRank = sqlite3_column_int(read, 14);
            card.reEntry = flag(15);
            card.inState = flag(16);
            card.uChamp = flag(17);
            card.uFirst = flag(18);
            card.uSecond = flag(19);
            card.uThird = flag(20);
            card.awards = {flag(21), flag(22), flag(23), flag(24), flag(25), sqlite3_column_int(read, 26), text(27)};
            stored_.push_back(card.awards);
            QVariantList values;
            for (int c = 0; c < extra.size(); ++c) {
                const int at = 28 + c;
                switch (sqlite3_column_type(read, at)) {
                case SQLITE_NULL: values.append(QVariant()); break;
                case SQLITE_TEXT: values.append(text(at)); break;
                default: values.append(sqlite3_column_double(read, at)); break;
                }
            }
            extra_.push_back(std::move(values));
        }
        sqlite3_finalize(read);
    }
    std::deque<awards::Card>& cards() { return cards_; }
    // The extra columns of the card at stored place i.
    const QVariantList& extra(size_t i) const { return extra_[i]; }
    sqlite3* handle() const { return handle_; }
    awards::CardList ofKind(const QString& kind, bool withReEntries = false)
    {
        awards::CardList out;
        for (awards::Card& card : cards_)
            if (card.kind == kind && (withReEntries || !card.reEntry))
                out.append(&card);
        return out;
    }
    // Writes the changed marks and commits.
    void write()
    {
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(handle_,
                           "UPDATE records SET Picked = ?, Champion = ?, First = ?, Second = ?, Third = ?, MatReportRank = ?, "
                           "Notes = ? WHERE rowid = ?",
                           -1, &update, nullptr);
        bool wrong = benchsize::wrongAnswer(); // on purpose, a wrong answer leaves one changed card unwritten
        for (size_t i = 0; i < cards_.size(); ++i) {
            const awards::Card::Awards& a = cards_[i].awards;
            if (a == stored_[i])
                continue;
            if (wrong) {
                wrong = false;
                continue;
            }
            const bool flags[] = {a.picked, a.champion, a.first, a.second, a.third};
            for (int f = 0; f < 5; ++f)
                sqlite3_bind_int(update, f + 1, flags[f] ? 1 : 0);
            sqlite3_bind_int(update, 6, a.matReportRank);
            const QByteArray notes = a.notes.toUtf8();
            if (notes.isEmpty())
                sqlite3_bind_null(update, 7);
            else
                sqlite3_bind_text(update, 7, notes.constData(), int(notes.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(update, 8, cards_[i].rowid);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        sqlite3_exec(handle_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    sqlite3* handle_;
    std::deque<awards::Card> cards_;
    std::vector<awards::Card::Awards> stored_;
    std::vector<QVariantList> extra_;
};

inline const QStringList classNames{"INT", "AAA", "AA", "A", "B", "C"};

// The pickers' walk over the lists, as a careful programmer writes it around the rule functions: per
// Kind and event its list (by residency in a State match) in the event order, its champion, each class
// list ranked and picked.
inline void pickDirect(DirectCards& cards, const OpenMatch& match, const awards::PickContext& context)
{
    const awards::SortOrder eventOrder{awards::SortKey::Total,
                                       context.shootOffTable ? awards::SortKey::SORank : awards::SortKey::ShootOff,
                                       awards::SortKey::Ram, awards::SortKey::Turkey, awards::SortKey::Pig,
                                       awards::SortKey::Chicken};
    for (const awards::Discipline& d : awards::disciplines()) {
        if (!d.inMatch(match))
            continue;
        const bool residency = d.residency && match.level() == MatchLevel::State;
        const QList<int> passes = residency ? QList<int>{0, 1} : QList<int>{-1};
        for (const QString& kind : d.kinds) {
            const awards::CardList all = cards.ofKind(kind);
            if (d.events.isEmpty()) {
                if (all.isEmpty())
                    continue;
                if (d.writesNotes) {
                    const QString name = match.NSNames[size_t(d.kinds.indexOf(kind))].left(notes::NotesWidth);
                    for (awards::Card* card : all)
                        card->awards.notes = name;
                }
                const awards::Card* top = *std::max_element(
                    all.begin(), all.end(), [](const awards::Card* a, const awards::Card* b) { return a->total < b->total; });
                awards::RankAndPickClass(all, top->wholeTotal(), d.placeOrder, context);
                continue;
            }
            for (const awards::EventRule& rule : d.events) {
                QList<awards::CardList> lists;
                for (int pass : passes) {
                    awards::CardList list;
                    for (awards::Card* card : all)
                        if (card->event == rule.event && (pass < 0 || card->inState == (pass == 1)))
                            list.append(card);
                    awards::sortCards(list, eventOrder);
                    lists.append(list);
                }
                if (d.champions && match.level() != MatchLevel::Local)
                    for (int p = 0; p < passes.size(); ++p)
                        if (!lists[p].isEmpty())
                            awards::PickEventChampion(lists[p], kind, rule.event, residency, passes[p] == 1, context);
                for (int c = 0; c < rule.classes; ++c)
                    for (const awards::CardList& list : lists) {
                        awards::CardList inClass;
                        for (awards::Card* card : list)
                            if (card->className == classNames[c])
                                inClass.append(card);
                        if (!inClass.isEmpty())
                            awards::RankAndPickClass(inClass, list.first()->wholeTotal(), d.placeOrder, context);
                    }
            }
        }
    }
}

// The tie markers' walk: per Kind, event and residency its group and tie list, the rule function over them.
inline void markTiesDirect(DirectCards& cards, const OpenMatch& match)
{
    for (const awards::TieDiscipline& d : awards::tieDisciplines()) {
        if (!d.inMatch(match))
            continue;
        const bool residency = d.residency && match.level() == MatchLevel::State;
        const QList<int> passes = residency ? QList<int>{1, 0} : QList<int>{-1};
        for (const QString& kind : d.kinds) {
            const awards::CardList all = cards.ofKind(kind, true);
            const QList<awards::TieEvent> events = d.events.isEmpty() ? QList<awards::TieEvent>{awards::TieEvent{}} : d.events;
            for (const awards::TieEvent& e : events)
                for (int pass : passes) {
                    awards::CardList group, list;
                    for (awards::Card* card : all) {
                        if (pass >= 0 && card->inState != (pass == 1))
                            continue;
                        if (!d.events.isEmpty() && !e.groupEvents.contains(card->event))
                            continue;
                        group.append(card);
                        if (!card->reEntry && (d.events.isEmpty() || card->event == e.event))
                            list.append(card);
                    }
                    if (list.size() > 1)
                        awards::MarkEventTies(group, list);
                }
        }
    }
}

} // namespace benchawards
