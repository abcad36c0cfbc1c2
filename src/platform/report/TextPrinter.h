#pragma once
// The text-printing device: plain lines sent to a printer in one fixed font, the way a line printer
// would take them. The page is a grid of character cells, each as wide as the font's glyphs on the
// device; a tab advances to the next multiple of eight cells, so texts padded with tabs line up in
// columns at every resolution; a line wider than the page continues on the next line.
// Each finished job goes to the default printer, or to the job seam when one is set (tests, previews).

#include <QPageSize>
#include <QString>
#include <QStringList>

#include <functional>

#include <QPointF>

#include <vector>

class QPagedPaintDevice;
class QPrinter;
class QFont;

namespace report {

struct TextPrintSettings {
    QString fontName = QStringLiteral("Courier");
    int pointSize = 8;
    enum class Pitch { Default = 0, Variable = 1, Fixed = 2 };
    Pitch pitch = Pitch::Fixed;
    bool landscape = true;
};

struct TextJob {
    QString title; // the print job's document name
    TextPrintSettings settings;
    QStringList lines; // without line ends
    // The paper asked for. Left invalid by whoever builds the job: printTextJob gives it the printer's
    // default paper before the job goes anywhere.
    QPageSize pageSize;
};

// The font a job prints with. A fixed-pitch font that is not installed ("Courier" on most machines
// outside Windows) falls back to an installed fixed-pitch family, so columns still line up.
QFont textPrintFont(const TextPrintSettings& settings);

// Where the job's text goes on a device: runs of text between tabs, each placed at the character cell
// it starts in (column counts cells from the left edge; origin is the baseline point in device units).
struct TextRun {
    int page = 0;
    int row = 0; // printed row on its page
    int column = 0;
    QPointF origin;
    QString text;
};
struct TextLayout {
    qreal cellWidth = 0; // the advance of one character of the font on the device
    qreal lineHeight = 0;
    int columns = 0; // cells in a row across the page
    int pageCount = 1;
    std::vector<TextRun> runs;
};
TextLayout layoutTextJob(QPagedPaintDevice& device, const TextJob& job);

// Draws the job's lines on the device, page after page, with its orientation already applied.
void renderTextJob(QPagedPaintDevice& device, const TextJob& job);
// The job as a PDF file (what a print preview or a test reads back), on the job's paper (Letter when
// it names none).
void writeTextJobPdf(const QString& path, const TextJob& job);

// The paper a job is printed on: the default printer's own default paper, or Letter where there is no
// default printer or it names none (Qt's own default would be A4 whatever the printer is set to).
QPageSize defaultTextPaper();
// The seam of the printer's answer: while set, it stands in for the default printer's default paper (an
// invalid size: a printer that names none).
using PaperSource = std::function<QPageSize()>;
void setDefaultPaperSource(PaperSource source);

// The seam: while set, every finished job goes to it instead of the printer.
using TextJobSink = std::function<void(const TextJob& job)>;
void setTextJobSink(TextJobSink sink);

// Whether a finished job has somewhere to go: the seam, or a default printer set up on this machine.
bool textPrinterAvailable();

// Sends a finished job, on the printer's default paper (defaultTextPaper), to the seam or the default
// printer. Returns false when neither is there.
bool printTextJob(const TextJob& job);

// Prints a job on printer, on the job's paper (Letter when it names none) and in its orientation: what
// printTextJob does with the default printer.
void printTextJobOn(QPrinter& printer, const TextJob& job);

// Splits a text into the lines of a job: line ends of either kind, no empty line after the last end.
QStringList textLines(const QString& text);

} // namespace report
