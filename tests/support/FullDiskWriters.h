#pragma once
// File writers on a full disk: the earlier file keeps its bytes, the write throws with "The disk is
// full", and no temporary file is left beside it. Each floor's test hands its writers to the two runs:
// with the failure injected (everywhere), and on a small tmpfs filled to the brim (where the test may
// mount one).

#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace testsupport {

struct Writer {
    const char* name;
    const char* fileName;
    std::function<void(const QString& path, const QString& content)> write;
};

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the earlier file, makes the disk full by makeFull, writes again and checks what is left.
inline void expectEarlierFileKept(const QString& folder, const Writer& writer, const std::function<void()>& makeFull)
{
    SCOPED_TRACE(writer.name);
    const QString path = QDir(folder).filePath(QString::fromLatin1(writer.fileName));
    writer.write(path, QStringLiteral("Earlier"));
    const QByteArray earlier = readAll(path);
    ASSERT_FALSE(earlier.isEmpty());
    makeFull();
    QString message;
    try {
        writer.write(path, QStringLiteral("Later, and a good deal longer than the earlier text was"));
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    }
    EXPECT_TRUE(message.contains("The disk is full")) << message.toStdString();
    EXPECT_FALSE(message.contains("Unknown error")) << message.toStdString();
    EXPECT_EQ(readAll(path), earlier);
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        EXPECT_TRUE(name == QLatin1String(writer.fileName) || name == QLatin1String("filler.bin"))
            << "left behind: " << name.toStdString();
}

inline void expectInjectedFailureKeepsEveryEarlierFile(const std::vector<Writer>& writers)
{
    for (const Writer& writer : writers) {
        QTemporaryDir dir;
        std::unique_ptr<FailingWrites> failing;
        expectEarlierFileKept(dir.path(), writer, [&failing] { failing = std::make_unique<FailingWrites>(); });
        EXPECT_GT(failing->refused(), 0) << writer.name;
    }
}

// Skips the test where no tmpfs can be mounted.
inline void expectFullTmpfsKeepsEveryEarlierFile(const std::vector<Writer>& writers)
{
    for (const Writer& writer : writers) {
        SmallDisk disk;
        if (!disk.isMounted())
            GTEST_SKIP() << "a tmpfs cannot be mounted here";
        expectEarlierFileKept(disk.folder(), writer, [&disk] { disk.fill(); });
    }
}

} // namespace testsupport
