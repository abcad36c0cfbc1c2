#pragma once
// The one painter of the page model: the preview, the printer and the PDF writer all draw with it.

#include "platform/report/PageModel.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QPaintDevice;

namespace report {

// The glyphs of texts drawn one after another in one colour, gathered to go to the engine as one run a
// font: the PDF writer opens a text object, sets its colour and saves its state for every run it is
// given, which cost more than the glyphs of a list's short texts themselves.
// Each glyph stands across the page on the nearest whole dot of the device (a 600th of an inch or finer
// on a printer or a PDF, far below what paper shows): the writer spells every move from one glyph to the
// next as numbers, a whole one in a few characters, any other with nine decimals, and a list's pages are
// mostly those moves. Down the page a text's glyphs share one line, whose place is kept as laid out.
class GlyphBatch {
public:
    // runs (placed from their layout's origin) drawn with that origin at at.
    void add(const QList<QGlyphRun>& runs, QPointF at);
    // Draws what was gathered, with the painter's pen, and starts again.
    void draw(QPainter& painter);

private:
    struct Run {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    Run& runOf(const QRawFont& font);
    std::vector<Run> runs_;
};

// The texts of one printout laid out once for the device they are drawn on: a list's numbers, names and
// headings come again and again, and QPainter::drawText would lay out and shape every one of them anew.
// Keep one for the pages of one device and scale; it holds at most a few thousand texts at a time.
class PaintedTexts {
public:
    // A text laid out in one font, and its glyphs once an engine that takes them has asked for them.
    struct Text {
        std::shared_ptr<QTextLayout> layout;
        // The glyphs of the layout's one line, placed from the layout's origin.
        QList<QGlyphRun> glyphs;
        bool glyphsMade = false;
    };
    struct Font {
        FontSpec spec;
        QFont font; // for the device
        bool resolved = false; // font as the painter resolved it
        QHash<QString, Text> laidOut;
    };
    // The device font of spec (made once), and the texts laid out in it.
    Font& font(const FontSpec& spec, const QPaintDevice* device, double scale);
    // text laid out in font on device as drawText lays out one line, made once; the reference holds
    // until the next text is laid out.
    Text& text(Font& font, const QString& text, const QPaintDevice* device);
    const QTextLayout& layout(Font& font, const QString& text, const QPaintDevice* device)
    {
        return *this->text(font, text, device).layout;
    }
    // The glyph runs of a text's one line without its spaces (which draw nothing), made once.
    static const QList<QGlyphRun>& glyphRuns(Text& text);

    PaintedTexts();
    ~PaintedTexts();
    PaintedTexts(const PaintedTexts&) = delete;
    PaintedTexts& operator=(const PaintedTexts&) = delete;

    // The glyphs gathered for the PDF writer, kept from page to page so that a page's run does not grow
    // from nothing again.
    GlyphBatch& batch() { return batch_; }

private:
    std::vector<std::unique_ptr<Font>> fonts_;
    int texts_ = 0;
    GlyphBatch batch_;
};

// Draws page with its top-left corner at the painter's origin; scale is device pixels per point. texts,
// when given, keeps the texts laid out for the next pages drawn on the same device at the same scale.
void paintPage(QPainter& painter, const Page& page, double scale, PaintedTexts* texts = nullptr);

// The room the ink of a page takes: the boxes of its texts, its lines, rectangles and pictures.
QRectF inkBounds(const Page& page);
// Whether the printer's paper (as the print dialog left it) holds every page of model as printPages
// draws it; when it does not, why, in words for the user.
bool paperHolds(const QPrinter& printer, const PageModel& model, QString* why = nullptr);
// Prints every page of model on printer (already set up), one sheet per page: on the printer's own
// paper, each page at its own size, turned as the page is and centred on the sheet.
void printPages(QPrinter& printer, const PageModel& model);

// The paper of a page for a printer or PDF writer: its size, orientation and no margins.
QPageLayout pageLayout(const Page& page);

// The QFont that shows spec at its true size on device when drawn scale device pixels per point.
QFont deviceFont(const FontSpec& spec, const QPaintDevice* device, double scale);

} // namespace report
