#include "platform/report/TextPrinter.h"

#include "platform/report/Painter.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextLayout>

#include <cmath>

namespace report {

namespace {

TextJobSink& sink()
{
    static TextJobSink s;
    return s;
}

PaperSource& paperSource()
{
    static PaperSource s;
    return s;
}

QPageSize orLetter(const QPageSize& size)
{
    return size.isValid() ? size : QPageSize(QPageSize::Letter);
}

bool familyInstalled(const QString& name)
{
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A family is taken as fixed-pitch only when the font it resolves to is: an alias such as "Monospace" can
// be listed as fixed while it resolves to a font that is not.
bool resolvesFixedPitch(const QString& family)
{
    return QFontDatabase::isFixedPitch(family) && QFontInfo(QFont(family)).fixedPitch();
}

QString fixedPitchFamily()
{
    const QString system = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    if (familyInstalled(system) && resolvesFixedPitch(system))
        return system;
    const QStringList families = QFontDatabase::families();
    for (const QString& family : families)
        if (resolvesFixedPitch(family))
            return family;
    return system;
}

// Lays one line out on the page's cells: a tab to the next multiple of eight, text broken where it
// leaves the page. Each piece of text between tabs and breaks goes to piece(column, text) on the printed
// row the line is at; nextRow() moves on to the next row the line takes.
template <typename Piece, typename NextRow>
void layoutLine(const QString& line, int columns, Piece&& piece, NextRow&& nextRow)
{
    int column = 0;
    qsizetype runStart = 0, runLength = 0;
    int runColumn = 0;
    auto flush = [&] {
        if (runLength > 0)
            piece(runColumn, line.mid(runStart, runLength));
        runLength = 0;
    };
    auto newRow = [&] {
        flush();
        nextRow();
        column = 0;
        runColumn = 0;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\t')) {
            flush();
            column = (column / 8 + 1) * 8;
            if (column > columns)
                newRow();
            runColumn = column;
            continue;
        }
        if (column + 1 > columns && column > 0)
            newRow();
        if (runLength == 0) {
            runColumn = column;
            runStart = i;
        }
        ++runLength;
        ++column;
    }
    flush();
}

// The runs a job takes at most before a long line breaks: one a line, and one more after each tab.
size_t runsOfLines(const QStringList& lines)
{
    size_t runs = 0;
    for (const QString& line : lines)
        runs += size_t(line.count(QLatin1Char('\t'))) + 1;
    return runs;
}

} // namespace

QFont textPrintFont(const TextPrintSettings& settings)
{
    QString family = settings.fontName;
    const bool wantFixed = settings.pitch != TextPrintSettings::Pitch::Variable;
    if (!familyInstalled(family)) {
        // Courier and its like are fixed-pitch; a missing family of unknown pitch is taken as fixed
        // too, since the lists rely on columns.
        family = fixedPitchFamily();
    } else if (settings.pitch == TextPrintSettings::Pitch::Fixed && !resolvesFixedPitch(family)) {
        family = fixedPitchFamily();
    }
    QFont font(family);
    font.setPointSize(settings.pointSize > 0 ? settings.pointSize : 8);
    if (wantFixed) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    }
    return font;
}

TextLayout layoutTextJob(QPagedPaintDevice& device, const TextJob& job)
{
    const QFont font(textPrintFont(job.settings), &device);
    const QFontMetricsF metrics(font, &device);
    TextLayout layout;
    // The stops are counted in the glyphs' own advance, not the font's average width: the two differ at
    // some resolutions, and a value that fills its column would then run past the next stop.
    layout.cellWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    if (layout.cellWidth <= 0)
        layout.cellWidth = qMax<qreal>(1, metrics.averageCharWidth());
    layout.lineHeight = metrics.lineSpacing();
    layout.columns = qMax(1, int(std::floor(device.width() / layout.cellWidth + 1e-6)));
    const qreal height = device.height();
    const qreal ascent = metrics.ascent();
    layout.runs.reserve(runsOfLines(job.lines));
    int page = 0;
    int row = 0;
    // A row that does not fit below the last one begins the next page.
    auto startRow = [&] {
        if ((row + 1) * layout.lineHeight > height + 1e-6 && row > 0) {
            ++page;
            row = 0;
        }
    };
    for (const QString& line : job.lines) {
        startRow();
        layoutLine(
            line, layout.columns,
            [&](int column, QString text) {
                layout.runs.push_back({page, row, column,
                                       QPointF(column * layout.cellWidth, row * layout.lineHeight + ascent),
                                       std::move(text)});
            },
            [&] {
                ++row;
                startRow();
            });
        ++row;
    }
    layout.pageCount = page + 1;
    return layout;
}

void renderTextJob(QPagedPaintDevice& device, const TextJob& job)
{
    const TextLayout layout = layoutTextJob(device, job);
    QPainter painter(&device);
    const QFont font(textPrintFont(job.settings), &device);
    painter.setFont(font);
    // The lists repeat their names, classes and scores on row after row: each distinct text is laid out
    // and shaped once, and a page's glyphs go to the device together.
    QHash<QString, QList<QGlyphRun>> shaped;
    auto glyphsOf = [&](const QString& text) -> const QList<QGlyphRun>& {
        if (const auto at = shaped.constFind(text); at != shaped.constEnd())
            return *at;
        QTextLayout laid(text, painter.font(), &device);
        laid.setCacheEnabled(true);
        laid.beginLayout();
        QTextLine line = laid.createLine();
        QList<QGlyphRun> glyphs;
        if (line.isValid()) {
            line.setLineWidth(0x01000000);
            // The baseline at the line's origin, as drawText places a text at a point, whatever the
            // ascent of a font that stands in for a missing glyph.
            line.setPosition(QPointF(0, -line.ascent()));
            laid.endLayout();
            glyphs = line.glyphRuns();
        } else {
            laid.endLayout();
        }
        return *shaped.insert(text, std::move(glyphs));
    };
    GlyphBatch batch;
    int page = 0;
    for (const TextRun& run : layout.runs) {
        if (run.page > page) {
            batch.draw(painter);
            for (; page < run.page; ++page)
                device.newPage();
        }
        batch.add(glyphsOf(run.text), run.origin);
    }
    batch.draw(painter);
    // Pages that hold only empty lines still come out.
    for (; page < layout.pageCount - 1; ++page)
        device.newPage();
}

void writeTextJobPdf(const QString& path, const TextJob& job)
{
    QPdfWriter writer(path);
    writer.setTitle(job.title);
    writer.setResolution(600);
    writer.setPageSize(orLetter(job.pageSize));
    writer.setPageOrientation(job.settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    renderTextJob(writer, job);
}

QPageSize defaultTextPaper()
{
    if (paperSource())
        return orLetter(paperSource()());
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    return orLetter(printer.isNull() ? QPageSize() : printer.defaultPageSize());
}

void setDefaultPaperSource(PaperSource source)
{
    paperSource() = std::move(source);
}

void setTextJobSink(TextJobSink s)
{
    sink() = std::move(s);
}

bool textPrinterAvailable()
{
    return sink() || !QPrinterInfo::defaultPrinter().isNull();
}

bool printTextJob(const TextJob& job)
{
    TextJob sent = job;
    if (!sent.pageSize.isValid())
        sent.pageSize = defaultTextPaper();
    if (sink()) {
        sink()(sent);
        return true;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    printTextJobOn(printer, sent);
    return true;
}

void printTextJobOn(QPrinter& printer, const TextJob& job)
{
    printer.setDocName(job.title);
    // A printer keeps the paper it was made with when the printer takes that paper too, whatever paper
    // the printer is set to: the paper is asked for by name.
    printer.setPageSize(orLetter(job.pageSize));
    printer.setPageOrientation(job.settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    renderTextJob(printer, job);
}

QStringList textLines(const QString& text)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace report
