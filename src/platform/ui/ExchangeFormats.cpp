#include "platform/ui/ExchangeFormats.h"

#include "platform/db/TableFile.h"
#include "platform/db/Values.h"
#include "platform/io/SafeFile.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"
#include "platform/sys/Windows1252.h"
#include "platform/ui/Dialogs.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <csv.h>
#include <xlsxwriter.h>

namespace ui {

namespace {

const QString crlf = QStringLiteral("\r\n");

bool blank(const QVariant& value) { return !value.isValid() || value.isNull(); }

bool numeric(db::FieldType type)
{
    return type == db::FieldType::Float || type == db::FieldType::Currency || type == db::FieldType::Integer
           || type == db::FieldType::SmallInt;
}

// A number as plain digits: no exponent, no thousands, at most 15 significant digits.
QString plainNumber(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e')))
        text = QString::number(value, 'f', 0);
    return text;
}

// "," between each three digits of the whole part.
QString grouped(const QString& plain)
{
    const bool negative = plain.startsWith(QLatin1Char('-'));
    QString digits = negative ? plain.mid(1) : plain;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

// A line break inside a text goes as char(13) and char(10), joined on: the sqlite3 shell reads a
// statement's lines as lines and would drop the carriage return of one inside the quotes.
QString sqlText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    out.replace(QLatin1Char('\r'), QStringLiteral("' || char(13) || '"));
    out.replace(QLatin1Char('\n'), QStringLiteral("' || char(10) || '"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString sqlName(const QString& name)
{
    QString out = name;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString sqlValue(const QVariant& value, db::FieldType type)
{
    if (blank(value))
        return QStringLiteral("NULL");
    if (numeric(type))
        return plainNumber(value.toDouble());
    if (type == db::FieldType::Boolean)
        return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // As the table files hold dates: ISO text, which sorts as dates do.
    if (type == db::FieldType::Date)
        return sqlText(value.toDate().toString(Qt::ISODate));
    return sqlText(exchangeText(value, type));
}

// A delimited field: quoted, with its quotes doubled, when it holds a quote, a line break, spaces at its
// ends (which a reader would trim), or any of the separators a spreadsheet splits at by default (comma,
// semicolon, tab), whichever the file's own delimiter: LibreOffice's import dialog has all three ticked.
QString delimitedField(const QString& text)
{
    const auto special = [](QChar c) {
        return c == u',' || c == u';' || c == u'\t' || c == u'"' || c == u'\n' || c == u'\r';
    };
    const bool quote = std::any_of(text.cbegin(), text.cend(), special) || text != text.trimmed();
    if (!quote)
        return text;
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString delimited(const ExportTable& table, QChar delimiter)
{
    QString out;
    for (const QVariantList& row : table.rows) {
        QStringList fields;
        for (int c = 0; c < table.columns.size(); ++c)
            fields << delimitedField(exchangeText(row.value(c), table.columns[c].type));
        out += fields.join(delimiter) + crlf;
    }
    return out;
}

QString htmlText(const QString& text)
{
    QString out = text.toHtmlEscaped();
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    out.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return out;
}

QString html(const ExportTable& table)
{
    QString out = QStringLiteral("<html>") + crlf + QStringLiteral("<head><meta charset=\"utf-8\"><title>")
                  + htmlText(table.name) + QStringLiteral("</title></head>") + crlf + QStringLiteral("<body>") + crlf
                  + QStringLiteral("<table border=\"1\">") + crlf;
    for (const QVariantList& row : table.rows) {
        out += QStringLiteral("<tr>");
        for (int c = 0; c < table.columns.size(); ++c)
            out += QStringLiteral("<td>") + htmlText(exchangeText(row.value(c), table.columns[c].type))
                   + QStringLiteral("</td>");
        out += QStringLiteral("</tr>") + crlf;
    }
    return out + QStringLiteral("</table>") + crlf + QStringLiteral("</body>") + crlf + QStringLiteral("</html>") + crlf;
}

// Entities for markup; a carriage return as a reference, which a reader keeps; other control characters,
// which XML cannot hold, are left out.
QString xmlText(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        case '\r': out += QStringLiteral("&#13;"); break;
        case '\n':
        case '\t': out += c; break;
        default:
            if (c.unicode() >= 0x20)
                out += c;
        }
    }
    return out;
}

QString xml(const ExportTable& table)
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + crlf + QStringLiteral("<Table name=\"")
                  + xmlText(table.name) + QStringLiteral("\">") + crlf;
    for (const QVariantList& row : table.rows) {
        out += QStringLiteral("<Row>");
        for (int c = 0; c < table.columns.size(); ++c)
            out += QStringLiteral("<Field name=\"") + xmlText(table.columns[c].field) + QStringLiteral("\">")
                   + xmlText(exchangeText(row.value(c), table.columns[c].type)) + QStringLiteral("</Field>");
        out += QStringLiteral("</Row>") + crlf;
    }
    return out + QStringLiteral("</Table>") + crlf;
}

QByteArray rtfCell(const QString& text)
{
    QByteArray out;
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        out += (i > 0 ? QByteArray("\\line ") : QByteArray()) + report::rtfEscaped(lines[i]);
    return out;
}

// The RTF is a table that fits its page: each column as wide as its widest text (its text wraps in the
// cell beyond a most width), on a Letter page turned to landscape when the columns are wider than the
// portrait page. Columns that no page holds side by side go on in further tables below, each of which
// begins with the first column again, so that a row can be told by its record's first field.
QByteArray rtf(const ExportTable& table)
{
    constexpr int margin = 720;     // half an inch, in twips
    constexpr int cellGap = 60;     // the room each side of a cell's text
    constexpr int leastWidth = 360; // a quarter inch
    constexpr int mostWidth = 4320; // three inches
    constexpr int portraitWidth = 12240 - 2 * margin;
    constexpr int landscapeWidth = 15840 - 2 * margin;
    const report::FontSpec font{QStringLiteral("Arial"), 9};
    const auto columnCount = int(table.columns.size());
    QList<QStringList> texts;
    QList<int> widths(columnCount, leastWidth);
    for (const QVariantList& row : table.rows) {
        QStringList cells;
        for (int c = 0; c < columnCount; ++c) {
            const QString text = exchangeText(row.value(c), table.columns[c].type);
            for (const QString& line : QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n'))
                widths[c] = std::max(widths[c], int(std::ceil(report::textWidth(font, line) * 20)) + 2 * cellGap + 20);
            cells << text;
        }
        texts << cells;
    }
    for (int& width : widths)
        width = std::min(width, mostWidth);
    int total = 0;
    for (int width : widths)
        total += width;
    const bool landscape = total > portraitWidth;
    const int room = landscape ? landscapeWidth : portraitWidth;
    // The tables: runs of columns that fit side by side, the first column leading each one after the first.
    QList<QList<int>> blocks;
    for (int c = 0; c < columnCount;) {
        QList<int> block;
        int used = 0;
        if (!blocks.isEmpty()) {
            block << 0;
            used = widths[0];
        }
        while (c < columnCount && (block.size() == (blocks.isEmpty() ? 0 : 1) || used + widths[c] <= room)) {
            used += widths[c];
            block << c++;
        }
        blocks << block;
    }

    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n";
    out += landscape ? "\\paperw15840\\paperh12240\\landscape" : "\\paperw12240\\paperh15840";
    out += "\\margl720\\margr720\\margt720\\margb720\\f0\\fs18\r\n";
    for (int b = 0; b < blocks.size(); ++b) {
        if (b > 0)
            out += "\\pard\\par\r\n";
        QByteArray rowStart = "\\trowd\\trgaph" + QByteArray::number(cellGap);
        int right = 0;
        for (int c : blocks[b]) {
            right += widths[c];
            rowStart += "\\cellx" + QByteArray::number(right);
        }
        for (const QStringList& cells : texts) {
            out += rowStart + "\\pard\\intbl ";
            for (int c : blocks[b])
                out += rtfCell(cells[c]) + "\\cell ";
            out += "\\row\r\n";
        }
    }
    return out + "}\r\n";
}

// Statements that load into the program's own table file of the table (the one table inside it), in one
// transaction: "sqlite3 ScoreCard.db < export.sql".
QString sql(const ExportTable& table)
{
    QStringList names;
    for (const ExportColumn& column : table.columns)
        names << sqlName(column.field);
    const QString head = QStringLiteral("INSERT INTO ") + sqlName(db::storedTableName()) + QStringLiteral(" (")
                         + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (");
    QString out = QStringLiteral("-- The records of %1, for its table file: sqlite3 %1.db < this file").arg(table.name)
                  + crlf + QStringLiteral("BEGIN TRANSACTION;") + crlf;
    for (const QVariantList& row : table.rows) {
        QStringList values;
        for (int c = 0; c < table.columns.size(); ++c)
            values << sqlValue(row.value(c), table.columns[c].type);
        out += head + values.join(QStringLiteral(", ")) + QStringLiteral(");") + crlf;
    }
    return out + QStringLiteral("COMMIT;") + crlf;
}

QByteArray xlsx(const ExportTable& table)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        throw db::Error(QStringLiteral("Cannot create a temporary folder for the spreadsheet."));
    const QString path = folder.filePath(QStringLiteral("export.xlsx"));
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        throw db::Error(QStringLiteral("Cannot create file %1").arg(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (int r = 0; r < table.rows.size(); ++r) {
        for (int c = 0; c < table.columns.size(); ++c) {
            const QVariant value = table.rows[r].value(c);
            if (blank(value))
                continue;
            const db::FieldType type = table.columns[c].type;
            if (numeric(type))
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), value.toDouble(), nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                       exchangeText(value, type).toUtf8().constData(), nullptr);
        }
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        throw db::Error(QStringLiteral("Cannot write the spreadsheet: %1.")
                            .arg(io::writeFailureReason(path, QString::fromUtf8(lxw_strerror(closed)))));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Cannot open file %1").arg(path));
    return file.readAll();
}

QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("Cannot open file %1").arg(path));
    return file.readAll();
}

bool isUtf8(const char* bytes, qsizetype length)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(QByteArrayView(bytes, length));
    Q_UNUSED(text);
    return !decoder.hasError();
}

// The file is fed to the parser one line at a time, so that a field knows its line: a line that is not
// valid UTF-8 (the exports write UTF-8) is read as Windows-1252, which spreadsheets and other Windows
// programs write, and every other line stays UTF-8; a parse error names its line.
struct CsvRows {
    QStringList record;
    QList<QStringList> rows;
    int line = 0;         // the line being fed, from 1
    bool lineUtf8 = true; // whether it is valid UTF-8
    int recordLine = 1;   // the line on which the record being read began
    QList<int> windows1252Lines;
};

void csvField(void* data, size_t length, void* context)
{
    auto* rows = static_cast<CsvRows*>(context);
    const char* bytes = static_cast<const char*>(data);
    const bool utf8 = rows->lineUtf8 && isUtf8(bytes, qsizetype(length));
    if (!utf8 && (rows->windows1252Lines.isEmpty() || rows->windows1252Lines.last() != rows->line))
        rows->windows1252Lines << rows->line;
    rows->record << (utf8 ? QString::fromUtf8(bytes, qsizetype(length))
                          : fromWindows1252(QByteArrayView(bytes, qsizetype(length))));
}

void csvRecord(int, void* context)
{
    auto* rows = static_cast<CsvRows*>(context);
    rows->rows << rows->record;
    rows->record.clear();
}

int noSpace(unsigned char) { return 0; }

// A control character as a user can tell it: its code, and the name of the few that files often hold.
QString controlName(QChar c)
{
    const QString code = QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    switch (c.unicode()) {
    case 0x00: return code + QStringLiteral(" NUL");
    case 0x09: return code + QStringLiteral(" tab");
    case 0x0A: return code + QStringLiteral(" line feed");
    case 0x0D: return code + QStringLiteral(" carriage return");
    default: return code;
    }
}

// A file that begins with a UTF-16 byte order mark (Notepad's "Unicode", a spreadsheet's "Unicode text"),
// as the UTF-8 the parser reads.
QByteArray utf16AsUtf8(const QByteArray& bytes, const QString& shown)
{
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QString text = decoder(QByteArrayView(bytes).sliced(2));
    if (decoder.hasError() || bytes.size() % 2 != 0)
        throw db::Error(QStringLiteral("Cannot read %1: it begins as UTF-16 text (Unicode), but the rest of it is "
                                       "not UTF-16.")
                            .arg(shown));
    return text.toUtf8();
}

// UTF-16 without a byte order mark, as some programs write "Unicode text": a NUL in every second byte, at
// the high byte of each letter of the Latin alphabets. Other NUL bytes, more than the odd stray one, are
// no text at all (a spreadsheet's or a database's own file).
enum class NulBytes { None, Utf16LE, Utf16BE, NotText, Stray };
NulBytes nulBytes(const QByteArray& bytes)
{
    qsizetype even = 0, odd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? even : odd);
    if (even + odd == 0)
        return NulBytes::None;
    const qsizetype pairs = bytes.size() / 2;
    if (bytes.size() % 2 == 0 && odd >= pairs / 2 && even * 20 <= odd)
        return NulBytes::Utf16LE;
    if (bytes.size() % 2 == 0 && even >= pairs / 2 && odd * 20 <= even)
        return NulBytes::Utf16BE;
    return (even + odd) * 100 > bytes.size() ? NulBytes::NotText : NulBytes::Stray;
}

QString notText(const QString& shown)
{
    return QStringLiteral("Cannot read %1: the file is not text in a known encoding (UTF-8, UTF-16 or "
                          "Windows-1252). Save it from its program as text (CSV) first.")
        .arg(shown);
}

QString lineList(const QList<int>& lines)
{
    QStringList numbers;
    for (int line : lines)
        numbers << QString::number(line);
    return numbers.join(QStringLiteral(", "));
}

QList<QStringList> readDelimited(const QString& path, char delimiter, QStringList* notes)
{
    QByteArray bytes = readWhole(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        bytes = utf16AsUtf8(bytes, shown);
    else
        switch (const NulBytes nul = nulBytes(bytes)) {
        case NulBytes::Utf16LE:
        case NulBytes::Utf16BE: {
            QStringDecoder decoder(nul == NulBytes::Utf16LE ? QStringDecoder::Utf16LE
                                                                        : QStringDecoder::Utf16BE);
            const QString text = decoder(bytes);
            if (decoder.hasError())
                throw db::Error(notText(shown));
            bytes = text.toUtf8();
            break;
        }
        case NulBytes::NotText: throw db::Error(notText(shown));
        case NulBytes::None:
        case NulBytes::Stray: break;
        }
    CsvRows rows;
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
        throw db::Error(QStringLiteral("Cannot read %1: out of memory.").arg(path));
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    csv_set_space_func(&parser, noSpace); // spaces inside a field are the field's own
    QString failure;
    qsizetype at = 0;
    while (at < bytes.size() && failure.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n', at);
        const qsizetype length = (end < 0 ? bytes.size() : end + 1) - at;
        ++rows.line;
        rows.lineUtf8 = isUtf8(bytes.constData() + at, length);
        // libcsv's state 0: no record begun, so the next one begins on this line.
        if (parser.pstate == 0)
            rows.recordLine = rows.line;
        if (csv_parse(&parser, bytes.constData() + at, size_t(length), csvField, csvRecord, &rows) != size_t(length))
            failure = QStringLiteral("Cannot read %1: line %2 has a quote inside a field that is not enclosed in "
                                     "quotes, or text after a closing quote. A field holding quotes is enclosed in "
                                     "quotes, its own quotes doubled.")
                          .arg(shown)
                          .arg(rows.line);
        at += length;
    }
    if (failure.isEmpty() && csv_fini(&parser, csvField, csvRecord, &rows) != 0)
        failure = QStringLiteral("Cannot read %1: the quoted field that begins on line %2 is never closed (a quote "
                                 "is missing).")
                      .arg(shown)
                      .arg(rows.recordLine);
    csv_free(&parser);
    if (!failure.isEmpty())
        throw db::Error(failure);
    if (notes && !rows.windows1252Lines.isEmpty())
        *notes << QStringLiteral("%1 %2 not UTF-8 text and will be read as Windows-1252.")
                      .arg(rows.windows1252Lines.size() == 1 ? QStringLiteral("Line") : QStringLiteral("Lines"),
                           lineList(rows.windows1252Lines)
                               + (rows.windows1252Lines.size() == 1 ? QStringLiteral(" is") : QStringLiteral(" are")));
    return rows.rows;
}

QList<QStringList> readXml(const QString& path)
{
    const QByteArray bytes = readWhole(path);
    QXmlStreamReader reader(bytes);
    QList<QStringList> rows;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("Row"))
            continue;
        QStringList record;
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Field"))
                record << reader.readElementText();
            else
                reader.skipCurrentElement();
        }
        rows << record;
    }
    if (reader.hasError())
        throw db::Error(QStringLiteral("Cannot read %1: %2 (line %3).").arg(path, reader.errorString()).arg(reader.lineNumber()));
    return rows;
}

} // namespace

QString exchangeText(const QVariant& value, db::FieldType type)
{
    if (blank(value))
        return {};
    switch (type) {
    case db::FieldType::String: return value.toString();
    case db::FieldType::Float:
    case db::FieldType::Integer:
    case db::FieldType::SmallInt: return grouped(plainNumber(value.toDouble()));
    case db::FieldType::Currency: {
        const double amount = value.toDouble();
        const QString text = grouped(QString::number(std::fabs(amount), 'f', 2));
        return (amount < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + text;
    }
    case db::FieldType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case db::FieldType::Date: return QLocale::c().toString(value.toDate(), QStringLiteral("M/d/yyyy"));
    }
    return value.toString();
}

QVariant exchangeValue(const QString& text, const db::ColumnDef& column)
{
    if (!numeric(column.type))
        return db::convertValue(text, column);
    QString number = text.trimmed();
    number.remove(QLatin1Char(','));
    number.remove(QLatin1Char('$'));
    return db::convertValue(number, column);
}

QList<ExportFormat> exportFormats()
{
    return {ExportFormat::Text, ExportFormat::Html, ExportFormat::Xml, ExportFormat::Rtf,
            ExportFormat::Sql,  ExportFormat::Clipboard, ExportFormat::Xlsx};
}

QString exportFormatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Text: return QStringLiteral("Delimited text (CSV)");
    case ExportFormat::Html: return QStringLiteral("HTML");
    case ExportFormat::Xml: return QStringLiteral("XML");
    case ExportFormat::Rtf: return QStringLiteral("Rich text (RTF)");
    case ExportFormat::Sql: return QStringLiteral("SQL");
    case ExportFormat::Clipboard: return QStringLiteral("Clipboard");
    case ExportFormat::Xlsx: return QStringLiteral("Excel spreadsheet (XLSX)");
    }
    return {};
}

QByteArray exportBytes(ExportFormat format, const ExportTable& table)
{
    switch (format) {
    // With a byte order mark: without one, spreadsheet programs take the text for the Windows code page
    // and garble every letter beyond ASCII. The program's own import reads the mark.
    case ExportFormat::Text: return QByteArray("\xEF\xBB\xBF") + delimited(table, QLatin1Char(',')).toUtf8();
    case ExportFormat::Clipboard: return delimited(table, QLatin1Char('\t')).toUtf8();
    case ExportFormat::Html: return html(table).toUtf8();
    case ExportFormat::Xml: return xml(table).toUtf8();
    case ExportFormat::Rtf: return rtf(table);
    case ExportFormat::Sql: return sql(table).toUtf8();
    case ExportFormat::Xlsx: return xlsx(table);
    }
    return {};
}

void writeExport(ExportFormat format, const ExportTable& table, const QString& path)
{
    const QByteArray bytes = exportBytes(format, table);
    if (format == ExportFormat::Clipboard) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(bytes));
        return;
    }
    try {
        report::writeWhole(path, bytes);
    } catch (const std::exception& error) {
        throw db::Error(QString::fromStdString(error.what()));
    }
}

QList<ImportFormat> importFormats() { return {ImportFormat::Text, ImportFormat::Xml}; }

QString importFormatName(ImportFormat format)
{
    switch (format) {
    case ImportFormat::Text: return QStringLiteral("Delimited text (CSV)");
    case ImportFormat::Xml: return QStringLiteral("XML");
    }
    return {};
}

QList<QStringList> readImportFile(ImportFormat format, const QString& path, char delimiter, QStringList* notes)
{
    return format == ImportFormat::Xml ? readXml(path) : readDelimited(path, delimiter, notes);
}

QString importedText(const QString& text, const db::ColumnDef& column, const std::function<QString()>& where,
                     QStringList& notes)
{
    // Nearly every text is clean and fits: it is given back as it is, without a copy.
    const bool fits = column.type != db::FieldType::String || column.size <= 0 || text.size() <= column.size;
    if (fits && std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return text;
    QString out;
    out.reserve(text.size());
    int removed = 0;
    QStringList named; // each character removed, once, in the order met
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            ++removed;
            const QString name = controlName(c);
            if (!named.contains(name))
                named << name;
            continue;
        }
        out += c;
    }
    if (removed > 0) {
        const QString what = removed == 1 ? QStringLiteral("a control character (%1) is").arg(named.first())
                                          : QStringLiteral("%1 control characters (%2) are")
                                                .arg(removed)
                                                .arg(named.join(QStringLiteral(", ")));
        notes << QStringLiteral("%1: %2 removed.").arg(where(), what);
    }
    if (column.type == db::FieldType::String && column.size > 0 && out.size() > column.size) {
        notes << QStringLiteral("%1: \"%2\" has %3 characters and is cut to the field's %4 (\"%5\").")
                     .arg(where(), out)
                     .arg(out.size())
                     .arg(column.size)
                     .arg(out.left(column.size));
        out.truncate(column.size);
    }
    return out;
}

bool confirmImportChanges(const QStringList& notes, const QString& remarksHeading, const QStringList& remarks)
{
    if (notes.isEmpty() && remarks.isEmpty())
        return true;
    const auto listed = [](const QStringList& all) {
        constexpr int Shown = 20;
        QStringList lines = all.mid(0, Shown);
        if (all.size() > Shown)
            lines << QStringLiteral("... and %1 more.").arg(all.size() - Shown);
        return lines.join(QLatin1Char('\n'));
    };
    QStringList parts;
    if (!notes.isEmpty())
        parts << QStringLiteral("The import changes what the file holds:\n") + listed(notes);
    if (!remarks.isEmpty())
        parts << remarksHeading + QLatin1Char('\n') + listed(remarks);
    parts << (notes.isEmpty() ? QStringLiteral("Import them as they are?") : QStringLiteral("Import with these changes?"));
    return MessageDlg(parts.join(QStringLiteral("\n\n")), mtConfirmation, mbYesNo) == mrYes;
}

} // namespace ui
