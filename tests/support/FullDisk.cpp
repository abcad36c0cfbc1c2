#include "support/FullDisk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStorageInfo>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace testsupport {

SmallDisk::SmallDisk(int sizeBytes, const QString& folder) : folder_(folder.isEmpty() ? dir_.path() : folder)
{
    // Elsewhere than on Linux the folder is never a small volume of its own, and the tests take their
    // injected-failure path, as a run without root does.
#ifdef Q_OS_LINUX
    if (!dir_.isValid() || ::geteuid() != 0)
        return;
    const QByteArray options = "size=" + QByteArray::number(sizeBytes);
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, options.constData()) == 0;
#else
    Q_UNUSED(sizeBytes);
#endif
}

SmallDisk::~SmallDisk()
{
#ifdef Q_OS_LINUX
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
#endif
}

void SmallDisk::fill(qint64 leaveBytes)
{
    QFile filler(QDir(folder_).filePath(QStringLiteral("filler.bin")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(512, 'x');
    const auto room = [this] {
        QStorageInfo volume(folder_);
        volume.refresh();
        return volume.bytesAvailable();
    };
    while (room() > leaveBytes + block.size() && filler.write(block) == block.size()) {
    }
    if (leaveBytes > 0)
        return;
    while (filler.write(block) == block.size()) {
    }
    // What a block could not take, a byte may still.
    while (filler.write("x", 1) == 1) {
    }
}

FailingWrites::FailingWrites(const QString& suffix) : refused_(std::make_shared<int>(0))
{
    io::setWriteFault([suffix, refused = refused_](const QString& path) {
        if (!path.endsWith(suffix, Qt::CaseInsensitive))
            return false;
        ++*refused;
        return true;
    });
}

FailingWrites::~FailingWrites() { io::setWriteFault({}); }

} // namespace testsupport
