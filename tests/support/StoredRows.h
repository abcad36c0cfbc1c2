#pragma once
// A table file read and written past the program, through a connection of its own, to see what was stored
// and to play another program on the share.

#include <QString>
#include <QStringList>

namespace testsupport {

// The first column of every row the SQL gives, read from the file with a connection of its own.
QStringList storedRows(const QString& file, const QString& sql);
// Runs the statements on the file past the program, with a connection of its own, as another program on
// the share would (a failure fails the test).
void runOnFile(const QString& file, const QString& sql);

} // namespace testsupport
