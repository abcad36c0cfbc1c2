/*
 * Reads an INI file once, in the constructor, into a list of lines that keep both their raw text
 * and the section, key and value parsed from it. Lookups search that list and do not touch the
 * file again. A change edits the list and then saves all of it; when saving throws, the earlier
 * list is put back, so that memory does not run ahead of the file. Because save writes the raw
 * texts, comments and unknown lines survive a rewrite.
 */
#include "platform/sys/IniFile.h"

#include "platform/db/PlainFile.h"
#include "platform/io/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace ui {

namespace {

// Text after the bracket is allowed, so "[Day AC] note" is a section line too.
bool isSectionLine(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'));
}

// A value in matching quotes reads without them, as the Windows functions do.
QString unquoted(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// Tries UTF-8 first and takes the bytes one by one as Latin-1 only when that fails. The byte order
// mark goes first: in the Latin-1 branch it would become three characters, and a header on the
// first row would no longer start with its bracket.
QString decode(const QByteArray& bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Files written by older programs are in the Windows code page.
    return QString::fromLatin1(data);
}

} // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName)
{
    // A pipe or a device planted under the file's name reads as no file, and is never waited on.
    QFile file;
    if (!db::openPlainFile(file, fileName_, db::Links::Followed))
        return;
    const QString text = decode(file.readAll());
    QStringList rows = text.split(QLatin1Char('\n'));
    // The newline that ends the file leaves an empty last row. If it were kept, save would add one
    // more blank line on each rewrite.
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    QString current;
    for (QString row : rows) {
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        Line line;
        line.text = row;
        const QString trimmed = row.trimmed();
        if (isSectionLine(trimmed)) {
            // For "[Day AC]" the closing bracket is at index 7, so six characters from index 1 are
            // taken: "Day AC".
            current = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
            line.section = current;
        } else if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char(';')) && trimmed.contains(QLatin1Char('='))) {
            // The first equals sign divides the line: "Path=a=b" has the key "Path" and the value
            // "a=b".
            const int eq = trimmed.indexOf(QLatin1Char('='));
            line.key = trimmed.left(eq).trimmed();
            line.value = unquoted(trimmed.mid(eq + 1).trimmed());
            line.section = current;
        } else {
            // Blank lines, comments and lines that cannot be parsed get no key, so the lookups
            // pass over them. Lines above the first header have an empty section name.
            line.section = current;
        }
        lines_.append(line);
    }
}

// Returns the first header of that name, or -1. The test on the raw text is needed because
// comments and blank lines carry a section name and an empty key as well.
int IniFile::findSection(const QString& section) const
{
    const QString wanted = section.trimmed();
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].key.isEmpty() && isSectionLine(lines_[i].text.trimmed())
            && lines_[i].section.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Compares the section name stored with each line, so a key is also found under a second header of
// the same name. Of duplicate keys the first in the file counts.
int IniFile::findKey(const QString& section, const QString& key) const
{
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    for (int i = 0; i < lines_.size(); ++i)
        if (!lines_[i].key.isEmpty() && lines_[i].section.compare(wantedSection, Qt::CaseInsensitive) == 0
            && lines_[i].key.compare(wantedKey, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// With a header at index 3, a key at 4, a blank at 5 and the next header at 6 the result is 5, so
// a new key goes in above the blank line that separates the sections. A section without lines
// gives the index right after its header.
int IniFile::sectionEnd(int sectionLine) const
{
    int end = sectionLine + 1;
    for (int i = sectionLine + 1; i < lines_.size(); ++i) {
        if (lines_[i].key.isEmpty() && isSectionLine(lines_[i].text.trimmed()))
            break;
        if (!lines_[i].text.trimmed().isEmpty())
            end = i + 1;
    }
    return end;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int i = findKey(section, key);
    return i < 0 ? defaultValue : lines_[i].value;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    QString text = lines_[i].value.trimmed();
    bool ok = false;
    int value;
    // Hexadecimal is accepted, so "0x1F" reads as 31. A number too large for an int fails the
    // conversion and gives the default.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Replaces the key's line, or adds the key at the end of its section, making the section when it
// is missing. Names that could not be read back as written are refused before anything changes: an
// equals sign would cut the key short, and a closing bracket the section name.
void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (sectionName.isEmpty() || keyName.isEmpty() || keyName.contains(QLatin1Char('='))
        || sectionName.contains(QLatin1Char(']')))
        throw IniFileError(QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(fileName_)));
    // A value is one line: line breaks would start new keys.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    const QList<Line> before = lines_;
    Line line;
    line.section = sectionName;
    line.key = keyName;
    // The stored value is trimmed and unquoted just as the constructor does it, so reading it now
    // gives the same as reading it after a reload. The line's text keeps the quotes, which is how
    // a value can hold spaces at its ends.
    line.value = unquoted(clean.trimmed());
    line.text = keyName + QLatin1Char('=') + clean;

    const int existing = findKey(sectionName, keyName);
    // Writing back a value the file already holds changes nothing: the file is left as it is (the
    // settings are written key by key, and most keys keep their values).
    if (existing >= 0 && lines_[existing].text == lines_[existing].key + QLatin1Char('=') + clean
        && QFileInfo::exists(fileName_))
        return;
    if (existing >= 0) {
        // The key keeps the spelling and the place it has in the file, even when the caller writes
        // it in another case.
        line.key = lines_[existing].key;
        line.section = lines_[existing].section;
        line.text = line.key + QLatin1Char('=') + clean;
        lines_[existing] = line;
    } else {
        int sectionLine = findSection(sectionName);
        if (sectionLine < 0) {
            // A new section is set off by a blank line, unless the file is empty or already ends
            // with one.
            if (!lines_.isEmpty() && !lines_.last().text.trimmed().isEmpty()) {
                Line blank;
                blank.section = lines_.last().section;
                lines_.append(blank);
            }
            Line header;
            header.section = sectionName;
            header.text = QLatin1Char('[') + sectionName + QLatin1Char(']');
            lines_.append(header);
            sectionLine = int(lines_.size()) - 1;
        }
        line.section = lines_[sectionLine].section;
        lines_.insert(sectionEnd(sectionLine), line);
    }
    try {
        save();
    } catch (...) {
        // The change did not reach the file, so it is taken back here as well.
        lines_ = before;
        throw;
    }
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::SectionExists(const QString& section) const
{
    return findSection(section) >= 0;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

// Keys under repeated headers of the same name are all listed, and a duplicate key appears once
// for each of its lines.
QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    for (const Line& line : lines_)
        if (!line.key.isEmpty() && line.section.compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            keys << line.key;
    return keys;
}

QStringList IniFile::ReadSections() const
{
    QStringList sections;
    for (const Line& line : lines_)
        if (line.key.isEmpty() && isSectionLine(line.text.trimmed()))
            sections << line.section;
    return sections;
}

void IniFile::EraseSection(const QString& section)
{
    const QList<Line> before = lines_;
    const QString wanted = section.trimmed();
    bool removed = false;
    // Going backwards keeps the indexes still to be visited valid after a removal. Headers and
    // keys of all sections with this name go; comments and blank lines stay.
    for (int i = int(lines_.size()) - 1; i >= 0; --i)
        if (lines_[i].section.compare(wanted, Qt::CaseInsensitive) == 0
            && (!lines_[i].key.isEmpty() || isSectionLine(lines_[i].text.trimmed()))) {
            lines_.removeAt(i);
            removed = true;
        }
    if (!removed)
        return;
    try {
        save();
    } catch (...) {
        lines_ = before;
        throw;
    }
}

// Removes only the first match, so a later duplicate of the key becomes the one that is read.
void IniFile::DeleteKey(const QString& section, const QString& key)
{
    const int i = findKey(section, key);
    if (i < 0)
        return;
    const QList<Line> before = lines_;
    lines_.removeAt(i);
    try {
        save();
    } catch (...) {
        lines_ = before;
        throw;
    }
}

// Writes UTF-8 with CRLF after each line, whatever encoding and line ends the file had when it was
// read. A db::Error is turned into IniFileError, the type callers of this class are told to
// expect.
void IniFile::save() const
{
    const QFileInfo info(fileName_);
    QDir().mkpath(info.absolutePath());
    QByteArray data;
    for (const Line& line : lines_) {
        data += line.text.toUtf8();
        data += "\r\n";
    }
    // Written whole to a temporary file and then put in place, so a failed write leaves the old file.
    try {
        io::writeFileSafely(fileName_, data);
    } catch (const db::Error& error) {
        throw IniFileError(error.message());
    }
}

} // namespace ui
