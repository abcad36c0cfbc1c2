#pragma once
// The competitor's name as the cards and aggregates store it in their 50-character Shooter field, built
// in one place for posting and for every look-up by that text.

#include <QString>

namespace shooters {

// The room of the Shooter field of the cards and the aggregate records.
inline constexpr int ShooterTextSize = 50;

// "Smith, Jr: Ada (12345)", "Smith: Ada (1234567 NRA)". A text that would not fit the field keeps its
// number whole: the first name is cut (down to its initial), then the last name.
QString ShooterDisplayName(const QString& lastName, const QString& firstName, const QString& suffix,
                           const QString& number, bool nraMember);

} // namespace shooters
