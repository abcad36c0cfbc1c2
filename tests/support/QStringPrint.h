#pragma once
// Lets GoogleTest print Qt texts and values readably in failure messages. CMake gives it to every source
// of every test program, so that no test needs to include it.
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
