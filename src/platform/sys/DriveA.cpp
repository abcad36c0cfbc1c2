/*
 * Stands a folder in for drive A and tells whether a path lies in it. The folder name comes from
 * the registry, and every lookup creates the folder if needed, including the one isOnDriveA makes
 * before comparing resolved paths.
 */
#include "platform/sys/DriveA.h"

#include "platform/sys/Registry.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

QString driveAFolder(const QString& dataFolder)
{
    const RegistryKey key(QString::fromLatin1(driveAKey));
    QString folder = key.readString(QString::fromLatin1(driveAValue)).value_or(QString()).trimmed();
    if (folder.isEmpty())
        folder = QStringLiteral("Floppy");
    // A relative name lands under dataFolder, "Floppy" in /data giving /data/Floppy; an absolute
    // one is kept.
    folder = QDir::cleanPath(QDir(dataFolder).absoluteFilePath(folder));
    QDir().mkpath(folder);
    return folder;
}

bool isOnDriveA(const QString& path, const QString& dataFolder)
{
    // A file about to be written does not exist yet: its nearest existing folder tells where it lies.
    const auto canonical = [](const QString& p) {
        QString existing = QDir::cleanPath(QFileInfo(p).absoluteFilePath());
        QString rest;
        // With only /data/Floppy existing, /data/Floppy/new/a.txt leaves rest as /new/a.txt. The
        // root is its own parent, which ends the climb.
        while (!QFileInfo::exists(existing) && existing != QFileInfo(existing).absolutePath()) {
            rest = QLatin1Char('/') + QFileInfo(existing).fileName() + rest;
            existing = QFileInfo(existing).absolutePath();
        }
        const QString real = QFileInfo(existing).canonicalFilePath();
        return QDir::cleanPath((real.isEmpty() ? existing : real) + rest);
    };
    const QString folder = canonical(driveAFolder(dataFolder));
    const QString candidate = canonical(path);
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity sense = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity sense = Qt::CaseSensitive;
#endif
    // The added slash keeps /data/Floppy2 from matching /data/Floppy.
    return candidate.compare(folder, sense) == 0 || candidate.startsWith(folder + QLatin1Char('/'), sense);
}

} // namespace ui
