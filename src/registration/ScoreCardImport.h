#pragma once
// Import Scorecard db: the score cards, aggregates, high scores, Iron Man aggregates and non-members of
// another match appended to the open match, by field position, in one transaction.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <utility>

class TDataModule1;
namespace db {
class Table;
}

namespace exchange {

inline constexpr int ImportTableCount = 5;
// The files read, in the order they are offered: "ScoreCard.db", "AggScores.db", "HighScores.db",
// "IMAgg.db", "NShooters.db".
const std::array<QString, ImportTableCount>& importFileNames();
// The data-module table each file is appended to.
db::Table* importTarget(TDataModule1& module, int index);

// One import: read the chosen folders, settle the non-members, count the cards the match holds already,
// then write.
class ScoreCardImport {
public:
    explicit ScoreCardImport(TDataModule1& module);

    // Reads the table of file index from folder (empty: that table is skipped): every row converted to the
    // target's field types by position, text cleaned and cut as ui::importedText says (see notes()). Throws db::Error naming the table when the source has more fields
    // than the target or a value does not convert (with its row).
    void read(int index, const QString& folder);
    // Gives the imported cards no shoot-off result, skips non-members equal to one of the match, and gives
    // a non-member whose number another person of the match holds the number that person already has here
    // (the same match imported again) or else the next free number, in every imported table and inside the
    // display names. Call once, after the reads.
    void settle();
    // Imported cards equal to a card of the match (number, Kind, Event, ReEntry and the four counts).
    int duplicateCards() const;
    // Appends every row read to its table in one transaction; nothing stays written on a failure.
    void write();

    int rowCount(int index) const { return int(rows_[index].size()); }
    // What the reads changed of the source's text (a text longer than its field, control characters),
    // one line each, for the user to decide on before write().
    const QStringList& notes() const { return notes_; }
    // The cards read that take no place where they are (Field Pistol "P" of class C), one line each:
    // they are imported as they are, for the user to decide on before write().
    QStringList placelessCards() const;
    // The numbers given to clashing non-members: old, new.
    const QList<std::pair<QString, QString>>& renumbered() const { return renumbered_; }

private:
    TDataModule1& module_;
    std::array<QList<QVariantList>, ImportTableCount> rows_;
    QList<std::pair<QString, QString>> renumbered_;
    QList<std::pair<int, QVariant>> cardsWrittenAs_; // what settle() gives every card: slot, value
    QStringList notes_;
};

} // namespace exchange
