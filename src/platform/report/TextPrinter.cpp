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

// Lays one line out across the page width: tabs to the next stop, text broken where it leaves the page.
// Each piece is (x, text) on a row; the rows are the printed lines the one text line takes.
struct Piece {
    qreal x;
    QString text;
};

std::vector<std::vector<Piece>> layoutLine(const QString& line, const QFontMetricsF& metrics, qreal tab,
                                           qreal width)
{
    std::vector<std::vector<Piece>> rows(1);
    qreal x = 0;
    QString run;
    qreal runX = 0;
    auto flush = [&] {
        if (!run.isEmpty())
            rows.back().push_back({runX, run});
        run.clear();
    };
    auto newRow = [&] {
        flush();
        rows.emplace_back();
        x = 0;
        runX = 0;
    };
    for (const QChar c : line) {
        if (c == QLatin1Char('\t')) {
            flush();
            x = (std::floor(x / tab + 1e-6) + 1) * tab;
            if (x > width + 1e-6)
                newRow();
            runX = x;
            continue;
        }
        const qreal advance = metrics.horizontalAdvance(c);
        if (x + advance > width + 1e-6 && x > 0)
            newRow();
        if (run.isEmpty())
            runX = x;
        run += c;
        x += advance;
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

void renderTextJob(QPagedPaintDevice& device, const TextJob& job)
{
    QPainter painter(&device);
    const QFont font(textPrintFont(job.settings), &device);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    const qreal tab = 8 * metrics.averageCharWidth();
    const qreal width = device.width();
    const qreal height = device.height();
    const qreal lineHeight = metrics.lineSpacing();
    qreal y = 0;
    for (const QString& line : job.lines) {
        for (const auto& row : layoutLine(line, metrics, tab, width)) {
            if (y + lineHeight > height + 1e-6 && y > 0) {
                device.newPage();
                y = 0;
            }
            for (const Piece& piece : row)
                painter.drawText(QPointF(piece.x, y + metrics.ascent()), piece.text);
            y += lineHeight;
        }
    }
}

void writeTextJobPdf(const QString& path, const TextJob& job)
{
    QPdfWriter writer(path);
    writer.setTitle(job.title);
    writer.setResolution(600);
    writer.setPageOrientation(job.settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    renderTextJob(writer, job);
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
    if (sink()) {
        sink()(job);
        return true;
    }
    if (QPrinterInfo::defaultPrinter().isNull())
        return false;
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    printer.setDocName(job.title);
    printer.setPageOrientation(job.settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    renderTextJob(printer, job);
    return true;
}

QStringList textLines(const QString& text)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace report
