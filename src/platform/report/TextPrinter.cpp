#include "platform/report/TextPrinter.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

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
// leaves the page. Each piece is (column, text) on a row; the rows are the printed lines the text takes.
struct Piece {
    int column;
    QString text;
};

std::vector<std::vector<Piece>> layoutLine(const QString& line, int columns)
{
    std::vector<std::vector<Piece>> rows(1);
    int column = 0;
    QString run;
    int runColumn = 0;
    auto flush = [&] {
        if (!run.isEmpty())
            rows.back().push_back({runColumn, run});
        run.clear();
    };
    auto newRow = [&] {
        flush();
        rows.emplace_back();
        column = 0;
        runColumn = 0;
    };
    for (const QChar c : line) {
        if (c == QLatin1Char('\t')) {
            flush();
            column = (column / 8 + 1) * 8;
            if (column > columns)
                newRow();
            runColumn = column;
            continue;
        }
        if (column + 1 > columns && column > 0)
            newRow();
        if (run.isEmpty())
            runColumn = column;
        run += c;
        ++column;
    }
    flush();
    return rows;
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
    int page = 0;
    int row = 0;
    for (const QString& line : job.lines) {
        for (const auto& pieces : layoutLine(line, layout.columns)) {
            if ((row + 1) * layout.lineHeight > height + 1e-6 && row > 0) {
                ++page;
                row = 0;
            }
            for (const Piece& piece : pieces)
                layout.runs.push_back({page, row, piece.column,
                                       QPointF(piece.column * layout.cellWidth, row * layout.lineHeight + metrics.ascent()),
                                       piece.text});
            ++row;
        }
    }
    layout.pageCount = page + 1;
    return layout;
}

void renderTextJob(QPagedPaintDevice& device, const TextJob& job)
{
    const TextLayout layout = layoutTextJob(device, job);
    QPainter painter(&device);
    painter.setFont(QFont(textPrintFont(job.settings), &device));
    int page = 0;
    for (const TextRun& run : layout.runs) {
        for (; page < run.page; ++page)
            device.newPage();
        painter.drawText(run.origin, run.text);
    }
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
