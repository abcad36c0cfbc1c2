#pragma once
// A second workstation: the running test program started again as a child process that runs one
// (disabled) test, given an environment, and answers commands sent to it one line at a time. The
// child's test reads each command from its standard input and writes "PEER:" and its answer.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace testsupport {

class PeerProcess {
public:
    // test: the child's test ("Suite.DISABLED_Peer"); variable=value goes into its environment.
    PeerProcess(const QString& test, const QString& variable, const QString& value);
    ~PeerProcess(); // sends "quit" and waits for the child to end
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return started_; }
    // Sends one command and waits for its answer ("no answer" after 15 seconds).
    QString send(const QString& command);

    // In the child: answers each command line with answer(command) until "quit" or the end of input.
    static void serve(const std::function<QString(const QString& command)>& answer);

private:
    QProcess process_;
    bool started_ = false;
};

} // namespace testsupport
