#pragma once
// The competitor's name as the cards and aggregates store it in their 50-character Shooter field, built
// in one place for posting and for every look-up by that text.

#include <QString>

#include <functional>
#include <utility>

namespace shooters {

// A name cut to its room, as the score card cuts it: the first name gives way first, down to its initial,
// then the last name. fits says whether a last name and first name, joined as they are printed, fit.
// Names that fit whole come back whole; names that cannot be made to fit come back at their shortest.
std::pair<QString, QString> fitNameParts(QString lastName, QString firstName,
                                         const std::function<bool(const QString& last, const QString& first)>& fits);

// The room of the Shooter field of the cards and the aggregate records.
inline constexpr int ShooterTextSize = 50;

// "Smith, Jr: Ada (12345)", "Smith: Ada (1234567 NRA)". A text that would not fit the field keeps its
// number whole: the first name is cut (down to its initial), then the last name.
QString ShooterDisplayName(const QString& lastName, const QString& firstName, const QString& suffix,
                           const QString& number, bool nraMember);

} // namespace shooters
