#include "data/ShooterName.h"

namespace shooters {

QString ShooterDisplayName(const QString& lastName, const QString& firstName, const QString& suffix,
                           const QString& number, bool nraMember)
{
    // The number ends the text and is what every list and look-up finds the competitor by; a name too long
    // for the field gives way instead.
    const QString tail = QStringLiteral(" (") + number + (nraMember ? QStringLiteral(" NRA)") : QStringLiteral(")"));
    const QString afterLast = (suffix.isEmpty() ? QString() : QStringLiteral(", ") + suffix) + QStringLiteral(": ");
    QString last = lastName;
    QString first = firstName;
    qsizetype excess = last.size() + afterLast.size() + first.size() + tail.size() - ShooterTextSize;
    if (excess > 0) {
        const qsizetype cut = qMin(excess, qMax<qsizetype>(0, first.size() - 1));
        first.chop(cut);
        excess -= cut;
    }
    if (excess > 0) {
        const qsizetype cut = qMin(excess, last.size());
        last.chop(cut);
        excess -= cut;
    }
    const QString name = last + afterLast + first + tail;
    // Only a number or suffix longer than any the registry holds could still overflow.
    return excess > 0 ? name.left(ShooterTextSize) : name;
}

} // namespace shooters
