#include "support/PeerProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <iostream>
#include <string>

namespace testsupport {

PeerProcess::PeerProcess(const QString& test, const QString& variable, const QString& value)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
    process_.setProcessEnvironment(environment);
    process_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
    started_ = process_.waitForStarted(10000);
}

PeerProcess::~PeerProcess()
{
    if (process_.state() == QProcess::Running) {
        process_.write("quit\n");
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
}

QString PeerProcess::send(const QString& command)
{
    if (!started_)
        return QStringLiteral("not started");
    process_.write((command + QLatin1Char('\n')).toUtf8());
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000) {
        while (process_.canReadLine()) {
            const QString line = QString::fromUtf8(process_.readLine()).trimmed();
            if (line.startsWith(QLatin1String("PEER:")))
                return line.mid(5);
        }
        process_.waitForReadyRead(200);
    }
    return QStringLiteral("no answer");
}

void PeerProcess::serve(const std::function<QString(const QString& command)>& answer)
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        if (command == QLatin1String("quit"))
            break;
        std::cout << "PEER:" << answer(command).toStdString() << std::endl;
    }
}

} // namespace testsupport
