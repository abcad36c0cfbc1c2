#include "platform/report/Export.h"

#include "platform/report/Painter.h"
#include "platform/report/Report.h"

#include "platform/io/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <xlsxwriter.h>

namespace report {

const std::vector<SaveFilter>& saveFilters()
{
    static const std::vector<SaveFilter> filters = {
        {QStringLiteral("QuickReport file"), QStringLiteral("*.QRP"), ExportKind::SavedReport},
        {QStringLiteral("Excel spreadsheet"), QStringLiteral("*.XLSX"), ExportKind::Spreadsheet},
        {QStringLiteral("RTF File"), QStringLiteral("*.RTF"), ExportKind::Rtf},
        {QStringLiteral("Text file"), QStringLiteral("*.TXT"), ExportKind::Text},
        {QStringLiteral("HTML document"), QStringLiteral("*.HTM"), ExportKind::Html},
    };
    return filters;
}

QString saveFilterText()
{
    QStringList parts;
    for (const SaveFilter& f : saveFilters())
        parts << QStringLiteral("%1 (%2)").arg(f.description, f.pattern);
    return parts.join(QStringLiteral(";;"));
}

void exportTo(ExportKind kind, const QString& path, const PageModel& model)
{
    switch (kind) {
    case ExportKind::SavedReport:
        model.save(path);
        return;
    case ExportKind::Spreadsheet:
        writeSpreadsheet(path, model);
        return;
    case ExportKind::Rtf:
        writeRtf(path, {&model});
        return;
    case ExportKind::Text:
        writeText(path, model);
        return;
    case ExportKind::Html:
        writeHtml(path, model);
        return;
    case ExportKind::Pdf:
        writePdf(path, model);
        return;
    }
}

void writeWhole(const QString& path, const QByteArray& bytes)
{
    try {
        io::writeFileSafely(path, bytes);
    } catch (const db::Error& error) {
        throw Error(error.message());
    }
}

namespace {

// Where an item sits across the page: its left edge, right edge or centre, by its alignment.
double anchor(const TextItem& t)
{
    switch (t.align) {
    case Align::Right:
        return t.rect.right();
    case Align::Center:
        return t.rect.center().x();
    case Align::Left:
        break;
    }
    return t.rect.left();
}

} // namespace

QString shownText(const TextItem& t)
{
    const double width = t.rect.width();
    if (width <= 0 || t.text.isEmpty() || textWidth(t.font, t.text) <= width)
        return t.text;
    const auto kept = [&t](qsizetype n) {
        switch (t.align) {
        case Align::Right:
            return t.text.right(n);
        case Align::Center:
            return t.text.mid((t.text.size() - n) / 2, n);
        case Align::Left:
            break;
        }
        return t.text.left(n);
    };
    // The most characters that fit, as the painter's clip leaves them.
    qsizetype lo = 0, hi = t.text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (textWidth(t.font, kept(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return kept(lo);
}

// ---- PDF ----

namespace {

void writePdfTo(QIODevice& file, const QString& path, const PageModel& model)
{
    {
        QPdfWriter writer(&file);
        writer.setResolution(720);
        writer.setTitle(model.title);
        const Page blank{QSizeF(inches(8.5), inches(11)), {}};
        const Page& first = model.pages.empty() ? blank : model.pages.front();
        writer.setPageLayout(pageLayout(first));
        QPainter painter;
        if (!painter.begin(&writer))
            throw Error(QStringLiteral("Cannot write file %1").arg(path));
        const double scale = writer.resolution() / 72.0;
        PaintedTexts texts;
        for (size_t i = 0; i < model.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayout(model.pages[i]));
                writer.newPage();
            }
            paintPage(painter, model.pages[i], scale, &texts);
        }
        painter.end();
    }
}

} // namespace

void writePdf(const QString& path, const PageModel& model)
{
    try {
        io::SafeFile file(path);
        file.open();
        writePdfTo(file.device(), path, model);
        file.commit();
    } catch (const db::Error& error) {
        throw Error(error.message());
    }
}

// ---- plain text ----

namespace {

// text in lines of at most width characters, broken after a blank where there is one.
QStringList wrappedInto(const QString& text, int width)
{
    QStringList lines;
    QString rest = text;
    while (rest.size() > width) {
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
        if (cut <= 0)
            cut = width;
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    lines << rest;
    return lines;
}

} // namespace

QStringList plainTextLines(const Page& page)
{
    constexpr double CharWidth = 6.0; // points per character column
    double left = 1e9;
    for (const Item& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item))
            left = std::min(left, t->rect.left());
    const auto column = [left](double x) { return int(std::lround((x - left) / CharWidth)); };
    QStringList out;
    for (const auto& line : textLines(page)) {
        // Each text writes in its own room, from its box's left to a blank before the next box: what the
        // page shows of it, wrapped onto further lines where it is wider than that room, so that every
        // later value keeps its place under its heading.
        struct Cell {
            int from, to; // the room, in character columns
            int least;    // where the text may start at the leftmost
            QStringList lines;
            Align align;
        };
        // A text aligned right or centred stands in its box, its last column kept blank for the next box;
        // one aligned left runs on to a blank before the next text's box. A box of no width is a point,
        // its text whole.
        constexpr int open = std::numeric_limits<int>::max();
        std::vector<Cell> cells;
        for (size_t i = 0; i < line.size(); ++i) {
            const TextItem& t = *line[i];
            const QString shown = shownText(t);
            const bool point = t.rect.width() <= 0;
            int from = std::max(0, column(t.rect.left()));
            int to = std::max(from + 1, column(t.rect.right()) - 1);
            if (t.align == Align::Left)
                to = i + 1 < line.size() ? std::max(from + 1, column(line[i + 1]->rect.left()) - 1) : open;
            if (point)
                from = to = std::max(0, column(t.rect.left()));
            const int room = to == open || point ? int(shown.size()) + 1 : to - from;
            cells.push_back({from, to, point ? 0 : from, wrappedInto(shown, std::max(1, room)), t.align});
        }
        qsizetype rows = 1;
        for (const Cell& c : cells)
            rows = std::max(rows, c.lines.size());
        for (qsizetype r = 0; r < rows; ++r) {
            QString s;
            for (const Cell& c : cells) {
                const QString text = c.lines.value(r);
                if (text.isEmpty())
                    continue;
                const int length = int(text.size());
                int start = c.from;
                if (c.align == Align::Right)
                    start = c.to - length;
                else if (c.align == Align::Center && c.to != open)
                    start = c.from + (c.to - c.from - length) / 2;
                start = std::max({start, c.least, s.isEmpty() ? 0 : int(s.size()) + 1});
                s += QString(start - s.size(), QLatin1Char(' ')) + text;
            }
            out << s;
        }
    }
    return out;
}

void writeText(const QString& path, const PageModel& model)
{
    QString text;
    for (size_t i = 0; i < model.pages.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\f');
        for (const QString& line : plainTextLines(model.pages[i]))
            text += line + QStringLiteral("\r\n");
    }
    writeWhole(path, text.toUtf8());
}

// ---- HTML ----

void writeHtml(const QString& path, const PageModel& model)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                        "<style>\nbody { background: #888; margin: 0; }\n"
                        ".page { position: relative; background: #fff; margin: 12pt auto; overflow: hidden; }\n"
                        ".page div { position: absolute; white-space: pre; }\n</style>\n</head>\n<body>\n")
             .arg(model.title.toHtmlEscaped());
    const auto pt = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral("pt"); };
    for (const Page& page : model.pages) {
        h += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n").arg(pt(page.size.width()), pt(page.size.height()));
        for (const Item& item : page.items) {
            if (const auto* l = std::get_if<LineItem>(&item)) {
                const QRectF r = QRectF(l->from, l->to).normalized();
                h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;border-top:%5 solid #000\"></div>\n")
                         .arg(pt(r.left()), pt(r.top()), pt(std::max(r.width(), l->width)), pt(r.height()), pt(l->width));
            } else if (const auto* rc = std::get_if<RectItem>(&item)) {
                h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;border:%5 solid #000\"></div>\n")
                         .arg(pt(rc->rect.left()), pt(rc->rect.top()), pt(rc->rect.width()), pt(rc->rect.height()),
                              pt(rc->penWidth));
            } else if (const auto* im = std::get_if<ImageItem>(&item)) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                im->image.save(&buffer, "PNG");
                h += QStringLiteral("<img style=\"position:absolute;left:%1;top:%2;width:%3;height:%4\" src=\"data:image/png;base64,%5\">\n")
                         .arg(pt(im->rect.left()), pt(im->rect.top()), pt(im->rect.width()), pt(im->rect.height()),
                              QString::fromLatin1(png.toBase64()));
            }
        }
        for (const TextItem* t : page.textItems()) {
            const char* align = t->align == Align::Right ? "right" : t->align == Align::Center ? "center" : "left";
            h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;text-align:%4;font-family:'%5';font-size:%6%7%8%9\">%10</div>\n")
                     .arg(pt(t->rect.left()), pt(t->rect.top()), pt(t->rect.width()), QLatin1String(align),
                          t->font.family.toHtmlEscaped(), pt(t->font.size),
                          t->font.bold ? QStringLiteral(";font-weight:bold") : QString(),
                          t->font.italic ? QStringLiteral(";font-style:italic") : QString(),
                          t->font.underline ? QStringLiteral(";text-decoration:underline") : QString(),
                          shownText(*t).toHtmlEscaped());
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body>\n</html>\n");
    writeWhole(path, h.toUtf8());
}

// ---- RTF ----

QByteArray rtfEscaped(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

namespace {

int twips(double points) { return int(std::lround(points * 20)); }

} // namespace

QByteArray rtfDocument(const std::vector<const PageModel*>& models)
{
    // One font table for the whole document.
    QStringList fonts{QStringLiteral("Arial")};
    double left = 1e9;
    QSizeF paper(inches(8.5), inches(11));
    bool paperSet = false;
    for (const PageModel* m : models) {
        for (const Page& p : m->pages) {
            if (!paperSet) {
                paper = p.size;
                paperSet = true;
            }
            for (const Item& item : p.items)
                if (const auto* t = std::get_if<TextItem>(&item)) {
                    if (!fonts.contains(t->font.family))
                        fonts << t->font.family;
                    left = std::min(left, t->rect.left());
                }
        }
    }
    if (left == 1e9)
        left = inches(0.5);
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        r += "{\\f" + QByteArray::number(i) + "\\fnil " + rtfEscaped(fonts[i]) + ";}";
    r += "}\r\n";
    r += "\\paperw" + QByteArray::number(twips(paper.width())) + "\\paperh" + QByteArray::number(twips(paper.height()));
    if (paper.width() > paper.height())
        r += "\\landscape";
    r += "\\margl" + QByteArray::number(twips(left)) + "\\margr" + QByteArray::number(twips(left)) +
         "\\margt" + QByteArray::number(twips(inches(0.5))) + "\\margb" + QByteArray::number(twips(inches(0.5))) + "\r\n";
    bool firstPage = true;
    for (const PageModel* m : models) {
        for (const Page& page : m->pages) {
            if (!firstPage)
                r += "\\page\r\n";
            firstPage = false;
            double previousBottom = -1;
            for (const auto& line : textLines(page)) {
                double top = 1e9, bottom = 0;
                for (const TextItem* t : line) {
                    top = std::min(top, t->rect.top());
                    bottom = std::max(bottom, t->rect.bottom());
                }
                r += "\\pard\\plain";
                if (previousBottom >= 0 && top > previousBottom)
                    r += "\\sb" + QByteArray::number(twips(top - previousBottom));
                for (const TextItem* t : line) {
                    if (t->align == Align::Right)
                        r += "\\tqr";
                    else if (t->align == Align::Center)
                        r += "\\tqc";
                    r += "\\tx" + QByteArray::number(std::max(1, twips(anchor(*t) - left)));
                }
                r += ' ';
                for (const TextItem* t : line) {
                    r += "{\\f" + QByteArray::number(fonts.indexOf(t->font.family)) + "\\fs" +
                         QByteArray::number(int(std::lround(t->font.size * 2)));
                    if (t->font.bold)
                        r += "\\b";
                    if (t->font.italic)
                        r += "\\i";
                    if (t->font.underline)
                        r += "\\ul";
                    r += "\\tab " + rtfEscaped(shownText(*t)) + "}";
                }
                r += "\\par\r\n";
                previousBottom = bottom;
            }
        }
    }
    r += "\\par }\r\n";
    return r;
}

void writeRtf(const QString& path, const std::vector<const PageModel*>& models) { writeWhole(path, rtfDocument(models)); }

// ---- spreadsheet ----

namespace {

// A text that a spreadsheet shows as it stands when it holds the number: finite, in plain digits with no
// sign but a leading "-", no leading zero, no exponent, no grouping, no blanks, no trailing zero after a
// point, and at most the 15 significant digits a spreadsheet keeps. "Nan", "Inf", "00123", "007", "1E5",
// "25.50" and " 12" stay texts.
bool plainNumber(const QString& text, double* value)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number) || (number == 0 && std::signbit(number)))
        return false;
    const QString written = QString::number(number, 'f', QLocale::FloatingPointShortest);
    if (written != text)
        return false;
    qsizetype significant = 0;
    bool leading = true;
    for (const QChar c : written) {
        if (!c.isDigit() || (leading && c == QLatin1Char('0')))
            continue;
        leading = false;
        ++significant;
    }
    *value = number;
    return significant <= 15;
}

struct Extent {
    double left, right;
    bool operator<(const Extent& o) const { return left != o.left ? left < o.left : right < o.right; }
};

bool overlap(const Extent& a, const Extent& b) { return a.left < b.right && b.left < a.right; }

Extent extentOf(const TextItem& t)
{
    // Rounded to half a point, so that items laid out alike fall together.
    return {std::round(t.rect.left() * 2) / 2, std::round(t.rect.right() * 2) / 2};
}

// The spreadsheet's columns: items whose extents across the page overlap share a column, as a heading
// and the values below it do. Narrow items make the columns, widest last; an item that overlaps more than
// one column (a title across the page, a class name over the name and pistol columns) joins none of them
// and goes into the first it overlaps, or the last one for text aligned right.
class SheetColumns {
public:
    explicit SheetColumns(const PageModel& model)
    {
        std::map<Extent, bool> rightAligned;
        for (const Page& p : model.pages)
            for (const Item& item : p.items)
                if (const auto* t = std::get_if<TextItem>(&item))
                    rightAligned.emplace(extentOf(*t), t->align == Align::Right);
        std::vector<Extent> byWidth;
        for (const auto& [extent, right] : rightAligned)
            byWidth.push_back(extent);
        std::stable_sort(byWidth.begin(), byWidth.end(), [](const Extent& a, const Extent& b) {
            return a.right - a.left < b.right - b.left;
        });
        std::vector<Extent> columns;
        std::map<Extent, std::vector<size_t>> overlapped; // of the items that span columns
        std::map<Extent, size_t> joined;
        for (const Extent& e : byWidth) {
            std::vector<size_t> hit;
            for (size_t c = 0; c < columns.size(); ++c)
                if (overlap(columns[c], e))
                    hit.push_back(c);
            if (hit.empty()) {
                joined[e] = columns.size();
                columns.push_back(e);
            } else if (hit.size() == 1) {
                joined[e] = hit.front();
                columns[hit.front()] = {std::min(columns[hit.front()].left, e.left),
                                        std::max(columns[hit.front()].right, e.right)};
            } else {
                overlapped[e] = hit;
            }
        }
        // Numbered left to right.
        std::vector<size_t> order(columns.size());
        for (size_t c = 0; c < order.size(); ++c)
            order[c] = c;
        std::sort(order.begin(), order.end(), [&columns](size_t a, size_t b) { return columns[a] < columns[b]; });
        std::vector<lxw_col_t> number(columns.size());
        for (size_t i = 0; i < order.size(); ++i)
            number[order[i]] = lxw_col_t(i);
        for (const auto& [extent, c] : joined)
            column_[extent] = number[c];
        for (const auto& [extent, hit] : overlapped) {
            std::vector<lxw_col_t> numbers;
            for (size_t c : hit)
                numbers.push_back(number[c]);
            column_[extent] = rightAligned[extent] ? *std::max_element(numbers.begin(), numbers.end())
                                                   : *std::min_element(numbers.begin(), numbers.end());
        }
    }
    lxw_col_t of(const TextItem& t) const { return column_.at(extentOf(t)); }

private:
    std::map<Extent, lxw_col_t> column_;
};

} // namespace

void writeSpreadsheet(const QString& path, const PageModel& model)
{
    // Every line of text is a row; every item is a cell of its column.
    const SheetColumns columns(model);

    // Made in a folder of its own, then written to its place whole: a spreadsheet cut short by a full
    // disk never takes the place of an earlier one.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw Error(QStringLiteral("Cannot create a temporary folder for the spreadsheet."));
    const QString partial = scratch.filePath(QStringLiteral("report.xlsx"));
    lxw_workbook* book = workbook_new(QFile::encodeName(partial).constData());
    if (!book)
        throw Error(QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path)));
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Report");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_row_t row = 0;
    for (const Page& page : model.pages) {
        for (const auto& line : textLines(page)) {
            lxw_col_t lastColumn = 0;
            bool any = false;
            for (const TextItem* t : line) {
                lxw_col_t col = columns.of(*t);
                if (any && col <= lastColumn)
                    col = lastColumn + 1; // two items of one line in one column keep their own cells
                lastColumn = col;
                any = true;
                lxw_format* format = t->font.bold ? bold : nullptr;
                double number = 0;
                if (plainNumber(t->text, &number))
                    worksheet_write_number(sheet, row, col, number, format);
                else
                    worksheet_write_string(sheet, row, col, t->text.toUtf8().constData(), format);
            }
            ++row;
        }
    }
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        throw Error(QStringLiteral("Cannot write file %1: %2.")
                        .arg(QDir::toNativeSeparators(path),
                             io::writeFailureReason(partial, QString::fromUtf8(lxw_strerror(closed)))));
    QFile made(partial);
    if (!made.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot write file %1: %2.").arg(QDir::toNativeSeparators(path), made.errorString()));
    writeWhole(path, made.readAll());
}

} // namespace report
