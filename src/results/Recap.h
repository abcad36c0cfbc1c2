#pragma once
// The match recap's work: the member entries of each discipline counted for the sanction fee, the fee
// amounts read and printed, the club and match-director details, and the association's remittance and
// postal lines. No window here.

#include "data/MatchSettings.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TDataModule1;

namespace recap {

// The disciplines of the recap in its order.
inline constexpr int KindCount = 6;
const std::array<const char*, KindCount>& recapKinds(); // BB, HS, SB, FS, FP, AP

// The statement that counts one Kind's member entries; without juniorsOwe junior cards are left out.
QString countSql(const QString& kind, bool juniorsOwe);
// Every member card of each Kind, re-entries included, counted through RLead (left closed, holding the
// last statement).
std::array<int, KindCount> countMemberEntries(TDataModule1& module, bool juniorsOwe);

// An amount as typed: empty counts 0; text that is no number gives none.
std::optional<double> readAmount(const QString& text);
// Two decimals, right-aligned in at least seven characters: 12 gives "  12.00".
QString amountText(double amount);

// One dialog on a screen of more than 550 pixels; two on a smaller one.
bool oneDialog(int screenHeight);

// The association's lines of "Recap.txt" in folder: lines 1 to 3 the remittance address, 4 and 5 the
// postal address of the memberships. Throws db::Error "Cannot open file <path>" when it cannot be read.
struct AssociationLines {
    QStringList remittance, postal;
};
AssociationLines readAssociationLines(const QString& folder);

// What the recap form prints.
struct RecapValues {
    ClubDetails club;
    QString dateText;                        // as typed; empty prints as 14 blanks
    std::array<double, KindCount> fees{};    // in recapKinds() order
    double renewals = 0, newMemberships = 0;
    AssociationLines association;
};

// The association's emblem, drawn by the program: 121 x 177 pixels.
QImage emblem();

} // namespace recap
