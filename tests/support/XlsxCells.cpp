/*
 * Turns a spreadsheet file into a map from cell position to typed text. The whole zip is first
 * unpacked into memory, then the shared strings are collected in file order, because string cells
 * in the sheet refer to them by index. The sheet is read last, one cell element at a time, and its
 * type attribute decides where the text comes from. Problems are reported as test failures, not
 * exceptions.
 */
#include "support/XlsxCells.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// An archive that cannot be opened gives an empty map, which the caller notices by the absent
// worksheet.
QMap<QString, QByteArray> zipEntries(const QString& path)
{
    QMap<QString, QByteArray> entries;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, QFile::encodeName(path).constData(), 10240) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        // Anything but ARCHIVE_OK, the end of the archive included, stops the loop and keeps the
        // entries read so far.
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
            QByteArray bytes;
            char buffer[8192];
            la_ssize_t n;
            while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, n);
            entries.insert(QString::fromUtf8(archive_entry_pathname(entry)), bytes);
        }
    }
    archive_read_free(a);
    return entries;
}

// The text of the element the reader stands on: every <t> inside it joined (a rich string has runs).
QString textRuns(QXmlStreamReader& xml)
{
    // Copied, because the reader's current name changes with the next token.
    const QString end = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

} // namespace

QString cellName(CellAt at)
{
    QString letters;
    // Letters count from A = 1 with no zero digit, hence the c - 1. Column 27 starts with c = 28:
    // 27 % 26 = 1 gives B, then c = 1 gives A, so the name is "AB".
    for (int c = at.column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(at.row + 1);
}

QMap<CellAt, XlsxCell> readXlsxCells(const QString& path)
{
    const QMap<QString, QByteArray> entries = zipEntries(path);
    if (!entries.contains("xl/worksheets/sheet1.xml")) {
        ADD_FAILURE() << "no first worksheet in " << path.toStdString();
        return {};
    }
    QStringList shared;
    QXmlStreamReader strings(entries.value("xl/sharedStrings.xml"));
    while (!strings.atEnd()) {
        strings.readNext();
        // An item without text still adds an empty string, which keeps later indexes right.
        if (strings.isStartElement() && strings.name() == QLatin1String("si"))
            shared << textRuns(strings);
    }
    QMap<CellAt, XlsxCell> cells;
    QXmlStreamReader sheet(entries.value("xl/worksheets/sheet1.xml"));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (!sheet.isStartElement() || sheet.name() != QLatin1String("c"))
            continue;
        // The reverse of cellName: for "AB3" the letters give 1, then 1 * 26 + 2 = 28, less one is
        // column 27; the digits give row 2.
        const QString ref = sheet.attributes().value("r").toString();
        CellAt at{0, 0};
        qsizetype digits = 0;
        while (digits < ref.size() && ref[digits].isLetter()) {
            at.column = at.column * 26 + (ref[digits].unicode() - 'A' + 1);
            ++digits;
        }
        --at.column;
        at.row = ref.mid(digits).toInt() - 1;
        const QString type = sheet.attributes().value("t").toString();
        QString value;
        QString inlineText;
        while (!sheet.atEnd()) {
            sheet.readNext();
            if (sheet.isStartElement() && sheet.name() == QLatin1String("v"))
                value = sheet.readElementText();
            else if (sheet.isStartElement() && sheet.name() == QLatin1String("is"))
                inlineText = textRuns(sheet);
            else if (sheet.isEndElement() && sheet.name() == QLatin1String("c"))
                break;
        }
        XlsxCell cell;
        // The type is tested before the empty value, so a string cell with empty text stays in the
        // map while an untyped cell without a value is dropped.
        if (type == "s") {
            cell.text = shared.value(value.toInt());
        } else if (type == "inlineStr") {
            cell.text = inlineText;
        } else if (type == "str") {
            cell.text = value;
        } else if (type == "b") {
            cell = {XlsxCell::Boolean, value};
        } else if (type == "e") {
            cell = {XlsxCell::Error, value};
        } else if (value.isEmpty()) {
            continue; // a blank cell that only carries a format
        } else {
            cell = {XlsxCell::Number, value};
        }
        cells.insert(at, cell);
    }
    // An XML error also ends the loops above, so it has to be asked for here; the cells read
    // before it are still returned.
    if (sheet.hasError() || strings.hasError())
        ADD_FAILURE() << "unreadable XML in " << path.toStdString();
    return cells;
}

} // namespace testsupport
