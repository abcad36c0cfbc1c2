#pragma once
// The program's version: the About box shows it, and the Windows build reads it from the line below into
// the program's version information and the installer's (CMakeLists.txt).

#include <QString>

inline const QString ProgramVersion = QStringLiteral("2.2.3.156");
