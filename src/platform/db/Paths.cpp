#include "platform/db/Paths.h"

#include "platform/db/Types.h"

#include <QDir>
#include <QFileInfo>

namespace db {

QString resolvePath(const QString& folder, const QString& fileName)
{
    const QStringList parts = QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || QDir::isAbsolutePath(fileName) || fileName.contains(QLatin1Char(':')))
        throw Error(QStringLiteral("\"%1\" is not a file name inside the folder %2.")
                        .arg(fileName, QDir::toNativeSeparators(folder)));
    QString path = QDir::cleanPath(folder);
    bool onDisk = true; // once a part is missing, the rest is joined as given
    for (const QString& part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            throw Error(QStringLiteral("\"%1\" is not a file name inside the folder %2.")
                            .arg(fileName, QDir::toNativeSeparators(folder)));
        QString next = path + QLatin1Char('/') + part;
#ifdef Q_OS_WIN
        // Windows finds a name in any case: its spelling on disk is looked up all the same, so that one file
        // has one path whatever the case it is asked for in.
        const bool lookUp = onDisk;
#else
        const bool lookUp = onDisk && !QFileInfo::exists(next);
#endif
        if (lookUp) {
            onDisk = false;
            const QStringList entries =
                QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = path + QLatin1Char('/') + entry;
                    onDisk = true;
                    break;
                }
            }
        }
        path = next;
    }
    return path;
}

} // namespace db
