#include "platform/db/Types.h"

#include <QLocale>
#include <cmath>

namespace db {

QString quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString quoted(double number)
{
    // Fixed notation, shortest digits that read back as the same number: "100000", never "1e+05".
    if (!std::isfinite(number))
        throw Error(QStringLiteral("%1 cannot be written into a filter: it is not a number.").arg(number));
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
}

QString quoted(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace db
