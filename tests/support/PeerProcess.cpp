/*
 * Starts the running test program again on a single test and deals with it as a child process.
 * startTestProgram puts the environment together for both uses: runTestProgram waits for the
 * child's end, while PeerProcess keeps it for a conversation. There request() writes a line,
 * serve() in the child prints the reply behind "PEER:", and answer() picks that line out and files
 * other lines in output_. started_ and finished_ see to it that the child is ended only once.
 */
#include "support/PeerProcess.h"

#include "registration/work/RestoreJournal.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <iostream>
#include <string>
#include <utility>

namespace testsupport {

namespace {

std::function<ChildEnvironment()>& inheritedVariables()
{
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialization.
    static std::function<ChildEnvironment()> variables;
    return variables;
}

// The folder the children's temporary folders (their settings, their fixtures' folders) are made in,
// removed with everything in it when this process ends: a child ended at a crash point or killed never
// removes its own, and a crash sweep's hundreds of children would leave them in the system's folder.
QString childrenTemporaryFolder()
{
    static QTemporaryDir folder;
    return QDir::toNativeSeparators(folder.path());
}

} // namespace

void setInheritedVariables(std::function<ChildEnvironment()> variables)
{
    inheritedVariables() = std::move(variables);
}

bool startTestProgram(QProcess& process, const QString& test, const ChildEnvironment& environment)
{
    // Later inserts replace earlier ones: the system's variables come first, then the temporary
    // folder, then the inherited variables, and last those of the caller, which win over all the
    // others.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // TMPDIR names it on POSIX, TMP and TEMP on Windows.
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
        variables.insert(QString::fromLatin1(name), childrenTemporaryFolder());
    if (inheritedVariables()) {
        const ChildEnvironment inherited = inheritedVariables()();
        for (auto it = inherited.begin(); it != inherited.end(); ++it)
            variables.insert(it.key(), it.value());
    }
    for (auto it = environment.begin(); it != environment.end(); ++it)
        variables.insert(it.key(), it.value());
    process.setProcessEnvironment(variables);
    // GoogleTest skips a disabled test even when the filter names it, hence the first argument.
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
    return process.waitForStarted(10000);
}

TestProgramRun runTestProgram(const QString& test, const ChildEnvironment& environment, int timeoutMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    TestProgramRun run;
    // A failed start and a timeout both end here, with ended false and exitCode -1. The wait after
    // kill() lets the output written so far be collected.
    if (!startTestProgram(child, test, environment) || !child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(5000);
        run.output = QString::fromUtf8(child.readAll());
        return run;
    }
    run.ended = true;
    run.output = QString::fromUtf8(child.readAll());
    if (child.exitStatus() == QProcess::NormalExit)
        run.exitCode = child.exitCode();
    return run;
}

PeerProcess::PeerProcess(const QString& test, const ChildEnvironment& environment)
{
    // What goes wrong in the child shows in this test's log.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The standard output stays piped, since the answers come over it.
    started_ = startTestProgram(process_, test, environment);
}

PeerProcess::~PeerProcess()
{
    finish();
}

void PeerProcess::request(const QString& command)
{
    if (started_ && process_.state() == QProcess::Running)
        process_.write((command + QLatin1Char('\n')).toUtf8());
}

QString PeerProcess::answer(int timeoutMs)
{
    if (!started_)
        return QStringLiteral("not started");
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            // The prefix is five characters long, hence mid(5): "PEER:done" gives "done".
            if (line.startsWith(QLatin1String("PEER:")))
                return line.mid(5);
            output_ += line + QLatin1Char('\n');
        }
        // Looked at only after the buffered lines are used up, so that an answer written just
        // before the child ended is returned before "ended" is.
        if (process_.state() != QProcess::Running) {
            output_ += QString::fromUtf8(process_.readAll());
            return QStringLiteral("ended");
        }
        // Waits in short slices, so the time limit is looked at again even while the child is
        // silent.
        process_.waitForReadyRead(200);
    }
    return QStringLiteral("no answer");
}

QString PeerProcess::send(const QString& command, int timeoutMs)
{
    request(command);
    return answer(timeoutMs);
}

int PeerProcess::finish(int timeoutMs)
{
    if (!started_ || finished_)
        return exitCode_;
    finished_ = true;
    if (process_.state() == QProcess::Running) {
        // The closed channel gives the child an end of input, which ends the loop in serve() just
        // as "quit" does.
        process_.write("quit\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(timeoutMs)) {
            process_.kill();
            process_.waitForFinished(5000);
            // A killed child leaves exitCode_ at -1.
            return exitCode_;
        }
    }
    // Answers nobody asked for end up in output_ too, prefix included.
    output_ += QString::fromUtf8(process_.readAll());
    if (process_.exitStatus() == QProcess::NormalExit)
        exitCode_ = process_.exitCode();
    return exitCode_;
}

void PeerProcess::kill()
{
    if (!started_ || finished_)
        return;
    // A later finish(), the destructor's included, then returns -1 without touching the child.
    finished_ = true;
    process_.kill();
    process_.waitForFinished(5000);
}

void PeerProcess::serve(const std::function<QString(const QString& command)>& answer)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        if (command == QLatin1String("quit"))
            break;
        // std::endl flushes: in a buffered pipe the reply would stay behind while the parent waits
        // for it. A reply has to be a single line, as the parent takes only the line with the
        // prefix for the answer.
        std::cout << "PEER:" << answer(command).toStdString() << std::endl;
    }
}

} // namespace testsupport
