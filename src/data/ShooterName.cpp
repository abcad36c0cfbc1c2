#include "data/ShooterName.h"

namespace shooters {

std::pair<QString, QString> fitNameParts(QString lastName, QString firstName,
                                         const std::function<bool(const QString& last, const QString& first)>& fits)
{
    while (firstName.size() > 1 && !fits(lastName, firstName))
        firstName.chop(1);
    while (!lastName.isEmpty() && !fits(lastName, firstName))
        lastName.chop(1);
    return {lastName, firstName};
}

QString ShooterDisplayName(const QString& lastName, const QString& firstName, const QString& suffix,
                           const QString& number, bool nraMember)
{
    // The number ends the text and is what every list and look-up finds the competitor by; a name too long
    // for the field gives way instead.
    const QString tail = QStringLiteral(" (") + number + (nraMember ? QStringLiteral(" NRA)") : QStringLiteral(")"));
    const QString afterLast = (suffix.isEmpty() ? QString() : QStringLiteral(", ") + suffix) + QStringLiteral(": ");
    const qsizetype room = ShooterTextSize - afterLast.size() - tail.size();
    const auto [last, first] = fitNameParts(lastName, firstName, [room](const QString& l, const QString& f) {
        return l.size() + f.size() <= room;
    });
    const QString name = last + afterLast + first + tail;
    // Only a number or suffix longer than any the registry holds could still overflow.
    return name.left(ShooterTextSize);
}

} // namespace shooters
