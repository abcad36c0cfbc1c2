#pragma once
// Zip files made by hand for tests of what reading an archive refuses: any entry name, links, and the
// entries stored uncompressed so that a test can find (and damage) their bytes.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

namespace testsupport {

// One entry: a file with its data, or a link to linkTarget.
struct HandEntry {
    const char* name;
    QByteArray data;
    const char* linkTarget = nullptr;
};

// Writes the zip; false (with a test failure) when it cannot.
bool writeHandZip(const QString& path, const QList<HandEntry>& entries);

// The unsafe or damaged archives every reader must refuse, each with a word of the reason it must give.
// make writes the archive at the path (a part-missing archive needs a part size of 1,440,000 known).
struct BadArchive {
    const char* label;
    void (*make)(const QString& archivePath);
    const char* reason;
};
QList<BadArchive> badArchives();

// Every file below folder (hidden ones too) by its path below it, with a hash of its bytes: what a test
// compares before and after.
QMap<QString, QByteArray> treeHashes(const QString& folder);

// A file written with its folders made (a test failure when it cannot be), and read back ("<missing>").
void writeTestFile(const QString& path, const QByteArray& data);
QByteArray readTestFile(const QString& path);

// unzip run on the arguments: its exit code and output.
std::pair<int, QString> runUnzip(const QStringList& arguments);

} // namespace testsupport
