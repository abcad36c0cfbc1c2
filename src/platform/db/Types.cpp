#include "platform/db/Types.h"

#include <QLocale>

namespace db {

QString quoted(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString quoted(double number)
{
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString quoted(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace db
