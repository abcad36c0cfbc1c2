/*
 * Lays out a temporary program folder, a copy of the built Template beside a Matches folder, and
 * points the program at it. The constructor stops at the first step that fails and then leaves
 * valid_ false and the program folder where it was. The destructor sets the program folder to an
 * empty path either way.
 */
#include "support/ProgramFolderFixture.h"

#include "data/TableLayouts.h"
#include "platform/db/Types.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool copyFolderFiles(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QFileInfoList files = QDir(from).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        if (file.fileName().startsWith('.'))
            continue;
        // QFile::copy does not overwrite, so a name already present in the target makes the whole
        // copy fail.
        if (!QFile::copy(file.absoluteFilePath(), QDir(to).filePath(file.fileName())))
            return false;
    }
    return true;
}

// The data folder as the build gives it its registry files.
bool supplyRegistry(const QString& templateFolder, const QString& dataFolder)
{
    // Only db::Error becomes false; another exception would leave the fixture's constructor.
    try {
        layouts::supplyRegistry(templateFolder, dataFolder);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

} // namespace

QString ProgramFolderFixture::builtTemplateFolder()
{
    return QDir(QStringLiteral(VENDRO_BUILD_DIR)).filePath("Template");
}

ProgramFolderFixture::ProgramFolderFixture(bool withRegistry)
{
    // The order matters: the registry is supplied from the Template copied just before, into the
    // Matches folder made just before.
    valid_ = root_.isValid() && copyFolderFiles(builtTemplateFolder(), templateFolder()) &&
             QDir().mkpath(matchesFolder()) &&
             (!withRegistry || supplyRegistry(templateFolder(), matchesFolder()));
    if (valid_)
        testsupport::pointProgramFolderAt(root_.path());
}

ProgramFolderFixture::~ProgramFolderFixture()
{
    testsupport::pointProgramFolderAt(QString());
}

QString ProgramFolderFixture::templateFolder() const
{
    return path("Template");
}

QString ProgramFolderFixture::matchesFolder() const
{
    return path("Matches");
}

QString ProgramFolderFixture::path(const QString& relative) const
{
    return QDir(root_.path()).filePath(relative);
}
