/*
 * Turns the text of the settings files into MatchSettings and ClubSettings and back, and does the
 * folder work of making a match anew. The readers and writers reach their files through the
 * IniRead and IniWrite callbacks, and a value that breaks its rule is replaced by a default and
 * listed in refusedValues. The folder functions depend on the layout of File > New's work folder:
 * the "whole" file and the order of the renames let settleNewMatchWork tell how far a killed
 * command got. RemoveDataFolderLeftovers runs that recovery over a data folder before it clears
 * other leftovers. Failed renames and folder creations throw db::Error, while removeFolderStepwise
 * reports failure by its result.
 */
#include "app/work/MatchFiles.h"

#include "data/FmxUtils.h"
#include "platform/db/Leftovers.h"
#include "platform/db/Paths.h"
#include "platform/db/Snapshot.h"
#include "platform/db/Types.h"
#include "platform/io/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

QString matchFolderName(const QDate& date)
{
    return QStringLiteral("%1-%2-%3").arg(date.day()).arg(date.month()).arg(date.year());
}

bool isMatchRounds(int rounds)
{
    return rounds == 40 || rounds == 60 || rounds == 80;
}

bool isPlaceCount(int count)
{
    return count >= 0 && count <= 32767;
}

namespace {

const QString formatSection = QStringLiteral("Format");

// Only "TRUE" in any case is true. Any text but "True" and "False" (a planted "yes", a "1", a typing
// error) is noted for the user, as it reads as false whatever the key's default.
bool readBool(const IniRead& read, const char* key, const char* defaultValue, MatchSettings& s)
{
    const QString name = QString::fromLatin1(key);
    const QString text = read(formatSection, name, QString::fromLatin1(defaultValue));
    // The comparison uses the trimmed text, but the list receives the text as read, so the user is
    // shown what the file really holds.
    const QString value = text.trimmed();
    if (value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0)
        s.refusedValues.append({name, text, QStringLiteral("True or False"), QStringLiteral("False")});
    return false;
}

// A whole number of the settings; a text that is none, or a number the rule refuses, gives the default
// and is noted for the user. A planted or damaged file must not class or award by a value no match has.
int readInt(const IniRead& read, const QString& key, int defaultValue, const std::function<bool(int)>& allowed,
            MatchSettings& s)
{
    bool ok = false;
    // A missing key comes back as the default's own text and passes through the same check, so a
    // default must itself satisfy the rule; otherwise a file that merely lacks the key would be
    // listed as refused.
    const QString text = read(formatSection, key, QString::number(defaultValue));
    const int value = text.trimmed().toInt(&ok);
    // With the Rounds rule, " 60 " is trimmed and gives 60, while "50" parses but fails
    // isMatchRounds, so 40 is returned and "50" is listed.
    if (ok && allowed(value))
        return value;
    // The wording of the permitted values is picked by key, apart from the rule in allowed; a key
    // with a new rule needs its own wording here.
    s.refusedValues.append({key, text,
                            key == QLatin1String("Rounds") ? QStringLiteral("40, 60 or 80")
                                                           : QStringLiteral("a whole number from 0 to 32767"),
                            QString::number(defaultValue)});
    return defaultValue;
}

int readRounds(const IniRead& read, MatchSettings& s)
{
    return readInt(read, QStringLiteral("Rounds"), 40, isMatchRounds, s);
}

int readCount(const IniRead& read, const char* key, int defaultValue, MatchSettings& s)
{
    return readInt(read, QString::fromLatin1(key), defaultValue, isPlaceCount, s);
}

// These are spellings readBool accepts, so a written setting reads back without being listed as
// refused.
QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

MatchSettings readMatchSettings(const IniRead& read)
{
    MatchSettings s;
    s.LocalMatch = readBool(read, "LocalMatch", "True", s);
    s.StateMatch = readBool(read, "StateMatch", "false", s);
    s.HomeState = read(formatSection, "HomeState", " ");
    s.RegionalMatch = readBool(read, "RegionalMatch", "false", s);
    s.InternationalMatch = readBool(read, "InternationalMatch", "false", s);
    s.HasBB = readBool(read, "BB", "false", s);
    s.HasSB = readBool(read, "SB", "false", s);
    s.HasFP = readBool(read, "FP", "false", s);
    s.HasAP = readBool(read, "AP", "false", s);
    s.Combine = readBool(read, "Combine", "false", s);
    s.HighScoreAwards = readBool(read, "High Lady", "false", s);
    s.Rounds = readRounds(read, s);
    s.SecondPlaceMin = readCount(read, "Second", 0, s);
    s.ThirdPlaceMin = readCount(read, "Third", 0, s);
    // The default for a missing "Awards" depends on the level, so the level keys must be read
    // first. The first level that is true decides: local gives 1, regional or state 3,
    // international 10. A file marked both local and state therefore defaults to 1. With no level
    // set the key is not read and the count is 0.
    if (s.LocalMatch)
        s.AwardPlaces = readCount(read, "Awards", 1, s);
    else if (s.RegionalMatch || s.StateMatch)
        s.AwardPlaces = readCount(read, "Awards", 3, s);
    else if (s.InternationalMatch)
        s.AwardPlaces = readCount(read, "Awards", 10, s);
    else
        s.AwardPlaces = 0;

    const QString dateText = read(formatSection, "Date", QString()).trimmed();
    s.CurrentMatchDate = dateText.isEmpty() ? QDate() : parseDateText(dateText);
    // The unreadable text is kept before today's date takes its place; after that step it could no
    // longer be told from a good date. A missing date becomes today without being noted.
    if (!dateText.isEmpty() && !s.CurrentMatchDate.isValid())
        s.unreadableDate = dateText;
    if (!s.CurrentMatchDate.isValid())
        s.CurrentMatchDate = QDate::currentDate();
    return s;
}

void writeNewMatchSettings(const MatchSettings& s, const IniWrite& write)
{
    const auto put = [&](const char* key, const QString& value) {
        write(formatSection, QString::fromLatin1(key), value);
    };
    put("LocalMatch", boolText(s.LocalMatch));
    put("StateMatch", boolText(s.StateMatch));
    put("HomeState", s.HomeState);
    put("RegionalMatch", boolText(s.RegionalMatch));
    put("InternationalMatch", boolText(s.InternationalMatch));
    // Both keys are written empty for the other levels; for an international match they are left
    // untouched here.
    if (!s.InternationalMatch) {
        put("DBname", QString());
        put("TableName", QString());
    }
    put("BB", boolText(s.HasBB));
    put("SB", boolText(s.HasSB));
    put("FP", boolText(s.HasFP));
    put("AP", boolText(s.HasAP));
    // A new match starts with Combine on, whatever s.Combine holds; writeSavedMatchSettings later
    // writes the field itself.
    put("Combine", boolText(true));
    put("High Lady", boolText(s.HighScoreAwards));
    put("Rounds", QString::number(s.Rounds));
    put("Second", QString::number(s.SecondPlaceMin));
    put("Third", QString::number(s.ThirdPlaceMin));
    put("Awards", QString::number(s.AwardPlaces));
    put("Date", s.CurrentMatchDate.toString(Qt::ISODate));
}

void writeSavedMatchSettings(const MatchSettings& s, const IniWrite& write)
{
    const auto put = [&](const char* key, const QString& value) {
        write(formatSection, QString::fromLatin1(key), value);
    };
    put("StateMatch", boolText(s.StateMatch));
    put("HomeState", s.HomeState);
    put("BB", boolText(s.HasBB));
    put("SB", boolText(s.HasSB));
    put("FP", boolText(s.HasFP));
    put("AP", boolText(s.HasAP));
    put("Combine", boolText(s.Combine));
    put("High Lady", boolText(s.HighScoreAwards));
    put("Rounds", QString::number(s.Rounds));
    put("Second", QString::number(s.SecondPlaceMin));
    put("Third", QString::number(s.ThirdPlaceMin));
    put("Date", s.CurrentMatchDate.toString(Qt::ISODate));
}

namespace {

// The club settings file, key by key, in the order it is written.
struct ClubKey {
    const char* section;
    const char* key;
    // The pointer to member lets reading and writing walk the same table, so a key cannot be read
    // into one field and written from another.
    QString ClubSettings::*field;
};

const ClubKey clubKeys[] = {
    {"Club", "Name", &ClubSettings::ClubName},
    {"Club", "City", &ClubSettings::ClubCity},
    {"Club", "State", &ClubSettings::ClubState},
    {"Match Director", "Name", &ClubSettings::DirectorName},
    {"Match Director", "Address", &ClubSettings::DirectorAddress},
    {"Match Director", "City", &ClubSettings::DirectorCity},
    {"Match Director", "State", &ClubSettings::DirectorState},
    {"Match Director", "Zip", &ClubSettings::DirectorZip},
    {"Match Director", "TROVA", &ClubSettings::DirectorNumber},
    {"Match Director", "Day AC", &ClubSettings::DirectorDayAC},
    {"Match Director", "Day Phone", &ClubSettings::DirectorDayPhone},
    {"Match Director", "Eve AC", &ClubSettings::DirectorEveAC},
    {"Match Director", "Eve Phone", &ClubSettings::DirectorEvePhone},
    {"Match Director", "eMail", &ClubSettings::DirectorEMail},
};

const QString nsSection = QStringLiteral("NS Names");

} // namespace

ClubSettings readClubSettings(const IniRead& read)
{
    ClubSettings s;
    for (const ClubKey& k : clubKeys)
        s.*k.field = read(QString::fromLatin1(k.section), QString::fromLatin1(k.key), QString());
    // The keys count from 1 and the list from 0: i = 0 is "NS1". The first key alone has a default
    // name; the other three read as empty when missing.
    for (int i = 0; i < 4; ++i)
        s.NSNames[i] = read(nsSection, QStringLiteral("NS%1").arg(i + 1),
                            i == 0 ? QStringLiteral("Vintage Rifle") : QString());
    return s;
}

void writeClubSettings(const ClubSettings& s, const IniWrite& write)
{
    for (const ClubKey& k : clubKeys)
        write(QString::fromLatin1(k.section), QString::fromLatin1(k.key), s.*k.field);
    // value(i) gives an empty text past the end of a shorter list, so all four keys are written
    // and an old name does not stay behind in the file.
    for (int i = 0; i < 4; ++i)
        write(nsSection, QStringLiteral("NS%1").arg(i + 1), s.NSNames.value(i));
}

namespace {

// These files belong to the table they lie beside and to the work going on there. Carried along,
// an old journal would end up next to a copy whose contents it does not describe.
bool workingFile(const QFileInfo& file)
{
    return file.fileName().endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive)
           || db::isSuperJournalName(file.fileName())
           || file.suffix().compare(QStringLiteral("lck"), Qt::CaseInsensitive) == 0
           || io::isWriteLeftoverName(file.fileName());
}

bool present(const QString& path)
{
    // exists() follows a link and is false when its target is gone; the second test makes such a
    // dangling link still count as occupying the name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and system entries must be listed too, as one left behind would make the final rmdir
    // in removeFolderStepwise fail.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void moveInto(const QString& from, const QString& to)
{
    io::fileStep(to);
    if (!QDir().rename(from, to))
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(to)));
}

} // namespace

QString newMatchTarget(const QString& work)
{
    const QFileInfo info(work);
    const QString name = info.fileName();
    // The last infix is taken, so a folder name that contains "-new-" itself stays whole. For
    // ".5-3-2004-new-abcdef" it lies at 9, and the 8 characters from position 1 give "5-3-2004". A
    // position of 1 or less means no infix or an empty match name, and the result is empty.
    const qsizetype infix = name.lastIndexOf(newMatchWorkInfix);
    if (!name.startsWith(QLatin1Char('.')) || infix <= 1)
        return {};
    return QDir(info.absolutePath()).filePath(name.mid(1, infix - 1));
}

void carryOverMatchFiles(const QString& oldFolder, const QString& newFolder, const QStringList& dropped)
{
    const QDir from(oldFolder);
    for (const QFileInfo& entry :
         from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString name = entry.fileName();
        // What the new folder already has wins, and a subfolder it already has is skipped whole,
        // not merged. Skipping links also keeps the recursion inside oldFolder.
        if (entry.isSymLink() || workingFile(entry) || present(db::resolvePath(newFolder, name)))
            continue;
        if (QDir::match(dropped, name))
            continue;
        const QString to = QDir(newFolder).filePath(name);
        if (entry.isDir()) {
            if (!QDir().mkdir(to))
                throw db::Error(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(to)));
            // The empty list limits the dropped names to the top level: a "*.pdf" in a club's own
            // subfolder is still carried over.
            carryOverMatchFiles(entry.absoluteFilePath(), to, {});
        } else if (entry.isFile()) {
            // A table is held steady (and a journal a killed writer left is played back) while it is read.
            const db::Snapshot steady(entry.absoluteFilePath());
            CopyFileTo(entry.absoluteFilePath(), to);
        }
    }
}

void settleNewMatchWork(const QString& work)
{
    const QString target = newMatchTarget(work);
    if (target.isEmpty())
        return;
    const QString built = QDir(work).filePath(newMatchBuilt);
    const QString replaced = QDir(work).filePath(newMatchReplaced);
    // A missing match folder means the command was killed between its two renames, or that the
    // folder has gone since. If it is present, the kill came before the first rename or after the
    // second, and "new" and "old" stay where they are, since the loop below lists files and not
    // folders.
    if (!present(target)) {
        // "new" counts only together with "whole"; without that file it may be half built, and the
        // old match is put back instead.
        if (QFileInfo::exists(QDir(work).filePath(newMatchWhole)) && QFileInfo(built).isDir())
            moveInto(built, target);
        else if (QFileInfo(replaced).isDir())
            moveInto(replaced, target);
        return;
    }
    // Files of an earlier version's File > New, built straight in the work folder and moved in one by one:
    // what the match folder still lacks is moved in, so that no table of either match is lost.
    for (const QFileInfo& file : QDir(work).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // A write killed in the work folder left its temporary there: it goes with the work folder.
        if (file.isSymLink() || file.fileName() == newMatchWhole || io::isWriteLeftoverName(file.fileName())
            || present(db::resolvePath(target, file.fileName())))
            continue;
        // QFile::rename does not overwrite an existing file. A failure throws, so the work folder
        // is kept with the file still in it.
        if (!QFile::rename(file.absoluteFilePath(), QDir(target).filePath(file.fileName())))
            throw db::Error(QStringLiteral("Cannot create file %1")
                                .arg(QDir::toNativeSeparators(QDir(target).filePath(file.fileName()))));
    }
}

bool removeFolderStepwise(const QString& folder)
{
    const QFileInfo info(folder);
    // Links are tested first because isDir() follows them; descending into a linked folder would
    // delete files that lie outside this one.
    if (info.isSymLink() || !info.isDir()) {
        io::fileStep(folder);
        return QFile::remove(folder);
    }
    bool whole = true;
    for (const QString& name : entriesOf(folder))
        whole = removeFolderStepwise(QDir(folder).filePath(name)) && whole;
    io::fileStep(folder);
    return QDir().rmdir(folder) && whole;
}

void RemoveDataFolderLeftovers(const QString& dataFolder)
{
    // This comes first because settleNewMatchWork may put a match folder back in place, and the
    // listing below must include it when the super-journals are checked.
    db::removeAbandonedWorkFolders(
        dataFolder,
        [](const QString& name) { return name.startsWith(QLatin1Char('.')) && name.contains(newMatchWorkInfix); },
        settleNewMatchWork);
    io::removeAbandonedWrites(dataFolder);
    // A commit from the registry may span the folder of a match.
    QStringList matchFolders;
    for (const QFileInfo& folder : QDir(dataFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        matchFolders << folder.absoluteFilePath();
    db::removeStaleSuperJournals(dataFolder, matchFolders);
}
