#pragma once
// Settings files in the Windows INI format: "[Section]" lines, "key=value" lines and ";" comments.
// Section and key names match without regard to case and may hold spaces ("High Lady", "Day AC").
// Every write goes to the file at once; lines the program does not know are kept as they stand.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace ui {

// A settings file that could not be written; what() is the message a user sees.
class IniFileError : public std::runtime_error {
public:
    explicit IniFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class IniFile {
public:
    // Reads the file when it exists; a missing file reads as empty and is created by the first write.
    explicit IniFile(const QString& fileName);

    QString fileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The default when the value is missing or is not a whole number.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // "1" and "0" as written by WriteBool; any other number reads as true; text that is not a number
    // reads as the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The keys of a section in file order.
    QStringList ReadSection(const QString& section) const;
    QStringList ReadSections() const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

private:
    struct Line {
        QString text;    // the line as it stands in the file
        QString section; // for a section line: its name
        QString key;     // for a value line: its key
        QString value;   // for a value line: its value as read
    };
    int findSection(const QString& section) const;
    int findKey(const QString& section, const QString& key) const;
    // The index after the last non-blank line of the section starting at line index sectionLine.
    int sectionEnd(int sectionLine) const;
    void save() const;

    QString fileName_;
    QList<Line> lines_;
};

} // namespace ui
