// Writes the match folders of older table layouts that the tests open (tests/data/older-layouts), each a
// data folder with the registry and one match: run once, when a table gains columns, and commit what it
// writes:
//   build/make_older_layouts tests/data/older-layouts
#include "data/TableLayouts.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "support/data/OlderLayouts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Writes the text as UTF-8, replacing what the file held. The count is compared because write can
// return -1 or fewer bytes than asked. Failures are thrown as db::Error, the type main catches.
void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) != text.toUtf8().size())
        throw db::Error(QStringLiteral("Cannot write file %1").arg(path));
}

// The table file of layout in folder, its descriptors beside it, holding the first columns of rows.
void writeTable(const QString& folder, const db::TableLayout& layout, const QList<QVariantList>& rows)
{
    const QDir dir(folder);
    // The table file and its descriptors are put in place before the database is opened on the
    // folder. The key descriptor is written for keyed layouts alone.
    db::createTableFile(dir.filePath(layout.fileName), layout);
    const QString base = QFileInfo(layout.fileName).completeBaseName();
    if (layouts::isKeyed(layout))
        writeText(dir.filePath(base + ".px"), layouts::keyDescriptor(layout));
    writeText(dir.filePath(base + ".val"), layouts::validityDescriptor(layout));

    // Session, database and table are declared in the order they depend on each other, so if
    // something below throws they are destroyed in reverse, the table first.
    db::Session session(QStringLiteral("older layouts"));
    db::Database database(&session, QStringLiteral("older layouts"));
    database.setParams({QStringLiteral("Path=") + folder});
    database.open();
    db::Table table(&database, layout.fileName);
    table.open();
    for (const QVariantList& row : rows) {
        table.append();
        // The table's own field count sets the limit, not the row's length. A row of five values
        // written to a table of three fields gives its first three, so the same rows serve layouts
        // of different widths. For a row that is too short, value(i) gives an invalid QVariant.
        for (int i = 0; i < table.fieldCount(); ++i)
            table.field(i)->setValue(row.value(i));
        table.post();
    }
    table.close();
    database.close();
}

void writeMatch(const QString& folder, const olderlayouts::OlderMatch& match)
{
    using olderlayouts::olderLayout;
    const QString matchFolder = QDir(folder).filePath(olderlayouts::matchFolderName);
    // The whole folder is deleted first, so no file of an earlier run is left among the new ones.
    // Whatever else was put in it goes too.
    if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively())
        throw db::Error(QStringLiteral("Cannot remove folder %1").arg(folder));
    // The match folder lies inside folder, so this one call makes both, and writeTable needs them
    // to exist.
    if (!QDir().mkpath(matchFolder))
        throw db::Error(QStringLiteral("Cannot create folder %1").arg(matchFolder));
    writeTable(folder, olderLayout(layouts::shooters(), match.shootersColumns), olderlayouts::competitors());
    writeTable(matchFolder, olderLayout(layouts::scoreCard(), match.scoreCardColumns), olderlayouts::cards());
    writeTable(matchFolder, olderLayout(layouts::aggScores(), match.aggScoresColumns), olderlayouts::aggregates());
    // This table takes its layout as it stands in the code and gets no rows; the three above are
    // given the column counts of the match.
    writeTable(matchFolder, layouts::nShooters(), {});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_older_layouts FOLDER\n");
        return 2;
    }
    try {
        const QString root = QString::fromLocal8Bit(argv[1]);
        // The first error ends the run with exit code 1. Matches written before it stay on disk,
        // and the next run replaces them.
        for (const olderlayouts::OlderMatch& match : olderlayouts::olderMatches())
            writeMatch(QDir(root).filePath(QString::fromLatin1(match.folder)), match);
    } catch (const db::Error& error) {
        std::fprintf(stderr, "make_older_layouts: %s\n", error.what());
        return 1;
    }
    return 0;
}
