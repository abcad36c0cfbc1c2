/*
 * Runs an external program to its end and hands back its exit code and both output channels.
 * runProgram keeps only the standard output, so its callers cannot tell a failed run from one that
 * printed nothing.
 */
#include "support/HostTool.h"

#include <QProcess>

namespace testsupport {

ToolRun runTool(const QString& program, const QStringList& args, const QProcessEnvironment& environment)
{
#ifdef Q_OS_WIN
    constexpr int starts = 3;
#else
    constexpr int starts = 1;
#endif
    ToolRun run;
    for (int start = 0; start < starts; ++start) {
        QProcess p;
        p.setProcessEnvironment(environment);
        p.start(program, args);
        run.finished = p.waitForFinished(30000);
        // exitCode() means something only after a normal exit, so a timeout or a crash gives -1.
        run.code = run.finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.out = p.readAllStandardOutput();
        run.err = p.readAllStandardError();
        // A hung tool is not waited for three times over.
        if (!run.finished || run.code == 0 || !run.out.isEmpty() || !run.err.isEmpty())
            break;
    }
    return run;
}

QString runProgram(const QString& program, const QStringList& args)
{
    return QString::fromUtf8(runTool(program, args).out);
}

} // namespace testsupport
