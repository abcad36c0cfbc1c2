#pragma once
// A tool of the machine (pdftotext, pdfinfo, unzip, ...) run to its end for a test to read its answer.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ToolRun {
    bool finished = false; // false: it did not end within the wait
    int code = -1;         // the exit code; -1 for a tool that crashed or never ran
    QByteArray out;
    QByteArray err;
};

// Runs program with args (30 s at most). Under Wine these tools are reached through a Windows program of
// their own, which a loaded machine now and then ends before it has run a line: there a run that failed
// and wrote nothing on either channel is started again, three starts in all. On other systems it is one.
ToolRun runTool(const QString& program, const QStringList& args,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The standard output of a program run to its end, as runTool runs it.
QString runProgram(const QString& program, const QStringList& args);

} // namespace testsupport
