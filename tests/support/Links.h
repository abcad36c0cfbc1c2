#pragma once
// Whether QFile::link makes a link here. On Windows it makes a shortcut file, which the file system and
// the program take for a plain file, so the cases that plant a link have nothing to plant there.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace testsupport {

inline bool linksAreMade()
{
    static const bool made = [] {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("link"));
        return QFile::link(dir.path(), link) && QFileInfo(link).isSymLink();
    }();
    return made;
}

// The cases of a table that plant a link say so in their label.
inline bool plantsALink(const char* label)
{
    return QByteArray(label).contains("link");
}

} // namespace testsupport
