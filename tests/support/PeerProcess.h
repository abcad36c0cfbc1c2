#pragma once
// A second workstation: the running test program started again as a child process that runs one
// (disabled) test, given an environment, and answers commands sent to it one line at a time. The
// child's test reads each command from its standard input and writes "PEER:" and its answer.
//
// The start itself (the test program again on one test, with variables added to this process's
// environment) is startTestProgram, which the children that are no workstation use too: a command run
// until a crash point ends it, a restore that is killed part way.

#include <QMap>
#include <QProcess>
#include <QString>

#include <functional>

namespace testsupport {

// Variables set in a child's environment besides this process's own, by name.
using ChildEnvironment = QMap<QString, QString>;
// Variables every child gets, asked for when it starts: a floor above sets what its children inherit
// of the parent (the subsystems' main: the installation id, support/app/Installation.h).
void setInheritedVariables(std::function<ChildEnvironment()> variables);

// Starts this test program again in process, running test ("Suite.DISABLED_Name") alone with
// environment added to its own. Whether it started (within ten seconds).
bool startTestProgram(QProcess& process, const QString& test, const ChildEnvironment& environment = {});

// A child run to its end: whether it ended by itself within the time given (killed otherwise), its exit
// code (-1 when it did not exit normally) and what it wrote on both channels.
struct TestProgramRun {
    bool ended = false;
    int exitCode = -1;
    QString output;
};
TestProgramRun runTestProgram(const QString& test, const ChildEnvironment& environment, int timeoutMs = 60000);

class PeerProcess {
public:
    // test: the child's test ("Suite.DISABLED_Peer"); environment goes into its environment.
    PeerProcess(const QString& test, const ChildEnvironment& environment);
    PeerProcess(const QString& test, const QString& variable, const QString& value)
        : PeerProcess(test, ChildEnvironment{{variable, value}})
    {}
    ~PeerProcess(); // finish()
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return started_; }
    // Sends one command and waits for its answer ("no answer" after timeoutMs).
    QString send(const QString& command, int timeoutMs = 15000);
    // Sends one command without waiting: the child works on it while this process does its own work, and
    // answer() then waits for what it says.
    void request(const QString& command);
    // The child's next answer ("no answer" after timeoutMs, "ended" when the child ended without one).
    QString answer(int timeoutMs = 15000);
    // Sends "quit", closes the child's input and waits for it to end (killed after timeoutMs): its exit
    // code, -1 when it did not end by itself or crashed. Again: the same code.
    int finish(int timeoutMs = 5000);
    // Ends the child at once, as a workstation that is switched off: nothing it holds is let go by itself.
    void kill();
    // What the child wrote besides its answers (its test's own report), for a failure message.
    QString output() const { return output_; }

    // In the child: answers each command line with answer(command) until "quit" or the end of input.
    static void serve(const std::function<QString(const QString& command)>& answer);

private:
    QProcess process_;
    QString output_;
    bool started_ = false;
    bool finished_ = false;
    int exitCode_ = -1;
};

} // namespace testsupport
