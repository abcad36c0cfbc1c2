#pragma once
// Lets GoogleTest print Qt texts and values readably in failure messages.
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QVariant& value, std::ostream* os)
{
    if (!value.isValid() || value.isNull())
        *os << "<blank>";
    else
        *os << value.typeName() << ' ' << value.toString().toStdString();
}
