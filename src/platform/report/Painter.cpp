#include "platform/report/Painter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QPrinter>
#include <QTextLine>

#include <algorithm>
#include <optional>

namespace report {

QFont deviceFont(const FontSpec& spec, const QPaintDevice* device, double scale)
{
    QFont f(spec.family);
    const double dpi = device ? device->logicalDpiY() : 72.0;
    // A point of the page is scale device pixels; a font point is dpi / 72 pixels on this device.
    f.setPointSizeF(std::max(0.1, spec.size * scale * 72.0 / dpi));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

namespace {

QRectF scaled(const QRectF& r, double s) { return QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s); }

Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Beyond this many texts the laid-out ones are dropped and laid out again as they come: the few that
// come on every row are back at once, the names seen once go.
constexpr int kMostTexts = 8192;

// Where the one line laid out in layout stands when drawn in box as QPainter::drawText(box, flags, text)
// draws it with Qt::TextSingleLine and a vertical centre: aligned in the box, clipped at its sides only
// when it does not fit.
struct Placed {
    QPointF origin; // of the layout
    bool clipped = false;
};

Placed placed(const QTextLine& line, const QRectF& box, Qt::Alignment align, bool clip)
{
    const qreal width = line.naturalTextWidth();
    const qreal height = line.ascent() + line.descent(); // as drawText centres it, not rounded up
    const qreal yoff = (box.height() - height) / 2;
    qreal boundsOff = 0, xoff = 0;
    if (align & Qt::AlignRight) {
        boundsOff = box.width() - width;
        xoff = box.width() - line.horizontalAdvance();
    } else if (align & Qt::AlignHCenter) {
        boundsOff = (box.width() - width) / 2;
        xoff = (box.width() - line.horizontalAdvance()) / 2;
    }
    const bool clipped = clip && !box.contains(QRectF(box.x() + boundsOff, box.y() + yoff, width, height));
    return {QPointF(box.x() + xoff, box.y() + yoff), clipped};
}

void drawLaidOut(QPainter& painter, const QTextLine& line, const QRectF& box, const Placed& at)
{
    if (at.clipped) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&painter, at.origin);
    if (at.clipped)
        painter.restore();
}

} // namespace

void GlyphBatch::add(const QList<QGlyphRun>& runs, QPointF at)
{
    for (const QGlyphRun& run : runs) {
        Run& into = runOf(run.rawFont());
        into.glyphs += run.glyphIndexes();
        // Grown as a list grows, never reserved to the glyph: a page's run is thousands of glyphs.
        const QList<QPointF> positions = run.positions();
        const qsizetype from = into.positions.size();
        into.positions.resize(from + positions.size());
        QPointF* out = into.positions.data() + from;
        for (const QPointF& p : positions)
            *out++ = QPointF(qRound(p.x() + at.x()), p.y() + at.y());
    }
}

void GlyphBatch::draw(QPainter& painter)
{
    for (Run& r : runs_) {
        if (r.glyphs.isEmpty())
            continue;
        {
            QGlyphRun run;
            run.setRawFont(r.font);
            run.setGlyphIndexes(r.glyphs);
            run.setPositions(r.positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
        } // the run lets go of the lists first: cleared unshared, they keep their room
        r.glyphs.clear();
        r.positions.clear();
    }
}

GlyphBatch::Run& GlyphBatch::runOf(const QRawFont& font)
{
    for (Run& r : runs_)
        if (r.font == font)
            return r;
    runs_.push_back(Run{font, {}, {}});
    return runs_.back();
}

PaintedTexts::PaintedTexts() = default;
PaintedTexts::~PaintedTexts() = default;

PaintedTexts::Font& PaintedTexts::font(const FontSpec& spec, const QPaintDevice* device, double scale)
{
    for (const auto& f : fonts_)
        if (f->spec == spec)
            return *f;
    auto made = std::make_unique<Font>();
    made->spec = spec;
    made->font = QFont(deviceFont(spec, device, scale), device);
    fonts_.push_back(std::move(made));
    return *fonts_.back();
}

PaintedTexts::Text& PaintedTexts::text(Font& font, const QString& text, const QPaintDevice* device)
{
    if (const auto at = font.laidOut.find(text); at != font.laidOut.end())
        return *at;
    if (++texts_ > kMostTexts) {
        for (const auto& f : fonts_)
            f->laidOut.clear();
        texts_ = 1;
    }
    // One line as drawText makes it: line breaks and tabs as spaces, laid out from the left without a
    // width to wrap at, the alignment applied when it is drawn.
    QString line = text;
    const auto control = [](QChar c) { return c == u'\r' || c == u'\n' || c == u'\t'; };
    if (std::any_of(text.cbegin(), text.cend(), control)) // copied only when it has one
        std::replace_if(line.begin(), line.end(), control, QChar(u' '));
    auto laid = std::make_shared<QTextLayout>(line, font.font, device);
    QTextOption option;
    option.setAlignment(Qt::AlignLeft);
    laid->setTextOption(option);
    laid->setCacheEnabled(true);
    laid->beginLayout();
    QTextLine l = laid->createLine();
    if (l.isValid()) {
        l.setLineWidth(0x01000000);
        l.setPosition(QPointF(0, 0));
    }
    laid->endLayout();
    return *font.laidOut.insert(text, Text{std::move(laid), {}, false});
}

namespace {

// run without its spaces: a space draws nothing, and the PDF writer would spend a move and a glyph on
// each (a list's names and pistols hold one in fifteen glyphs). A reader of the file still finds the
// words apart by the room between them, as it does in any PDF.
void dropSpaces(QGlyphRun& run)
{
    const QRawFont font = run.rawFont();
    const QChar spaces[] = {QChar(u' '), QChar(0x00a0)};
    quint32 blank[2] = {0, 0};
    int found = 2;
    if (!font.glyphIndexesForChars(spaces, 2, blank, &found))
        return;
    const auto isBlank = [&](quint32 g) { return g != 0 && (g == blank[0] || g == blank[1]); }; // 0: no such glyph
    const QList<quint32> glyphs = run.glyphIndexes();
    if (std::none_of(glyphs.cbegin(), glyphs.cend(), isBlank))
        return;
    const QList<QPointF> positions = run.positions();
    QList<quint32> keptGlyphs;
    QList<QPointF> keptPositions;
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        if (!isBlank(glyphs[i])) {
            keptGlyphs << glyphs[i];
            keptPositions << positions[i];
        }
    run.setGlyphIndexes(keptGlyphs);
    run.setPositions(keptPositions);
}

} // namespace

const QList<QGlyphRun>& PaintedTexts::glyphRuns(Text& text)
{
    if (!text.glyphsMade) {
        text.glyphs = text.layout->lineCount() ? text.layout->lineAt(0).glyphRuns() : QList<QGlyphRun>();
        for (QGlyphRun& run : text.glyphs)
            dropSpaces(run);
        text.glyphsMade = true;
    }
    return text.glyphs;
}

void paintPage(QPainter& painter, const Page& page, double scale, PaintedTexts* texts)
{
    PaintedTexts own;
    PaintedTexts& laidOut = texts ? *texts : own;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Lines of a list share a font and a colour: each is set when it changes, not for every text, for a
    // font set anew is looked up anew when its text is drawn.
    // The PDF writer takes the glyphs of many texts at once (see GlyphBatch); other devices draw each
    // text's line, which is what the preview's pixels are checked against.
    const bool batched = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    GlyphBatch& batch = laidOut.batch();
    const FontSpec* font = nullptr;
    PaintedTexts::Font* shown = nullptr;
    std::optional<QColor> pen;
    for (const Item& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item)) {
            if (!font || *font != t->font) {
                batch.draw(painter);
                shown = &laidOut.font(t->font, painter.device(), scale);
                painter.setFont(shown->font);
                if (!shown->resolved) {
                    // Laid out in the font the painter draws with: the device's defaults filled in.
                    shown->font = painter.font();
                    shown->resolved = true;
                }
                font = &t->font;
            }
            if (pen != t->color) {
                batch.draw(painter);
                painter.setPen(t->color);
                pen = t->color;
            }
            // A text is clipped at the sides of its box, never drawn over its neighbour; its line is given
            // room above and below, so that a font a little taller on this device keeps its descenders.
            QRectF box = scaled(t->rect, scale);
            box.adjust(0, -box.height() / 2, 0, box.height() / 2);
            if (t->text.isEmpty())
                continue;
            const bool clip = t->rect.width() > 0; // a box of no width is a point
            PaintedTexts::Text& text = laidOut.text(*shown, t->text, painter.device());
            if (text.layout->lineCount() == 0)
                continue;
            const QTextLine line = text.layout->lineAt(0);
            const Placed at = placed(line, box, qtAlign(t->align), clip);
            // An underline is drawn under each text's own glyphs, never across the gaps between texts.
            if (batched && !at.clipped && !t->font.underline) {
                batch.add(PaintedTexts::glyphRuns(text), at.origin);
            } else {
                batch.draw(painter);
                drawLaidOut(painter, line, box, at);
            }
            continue;
        }
        batch.draw(painter);
        if (const auto* l = std::get_if<LineItem>(&item)) {
            painter.setPen(QPen(l->color, std::max(1.0, l->width * scale)));
            pen.reset();
            painter.drawLine(l->from * scale, l->to * scale);
        } else if (const auto* r = std::get_if<RectItem>(&item)) {
            painter.setPen(r->penWidth > 0 ? QPen(r->pen, std::max(1.0, r->penWidth * scale)) : QPen(Qt::NoPen));
            pen.reset();
            painter.setBrush(r->fill.alpha() ? QBrush(r->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(scaled(r->rect, scale));
        } else if (const auto* i = std::get_if<ImageItem>(&item)) {
            painter.drawImage(scaled(i->rect, scale), i->image);
        }
    }
    batch.draw(painter);
    painter.restore();
}

QPageLayout pageLayout(const Page& page)
{
    const bool landscape = page.size.width() > page.size.height();
    const QSizeF portrait = landscape ? page.size.transposed() : page.size;
    return QPageLayout(QPageSize(portrait, QPageSize::Point), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

QRectF inkBounds(const Page& page)
{
    QRectF ink;
    for (const Item& item : page.items) {
        QRectF r;
        if (const auto* t = std::get_if<TextItem>(&item)) {
            if (t->text.isEmpty())
                continue;
            r = t->rect;
        } else if (const auto* l = std::get_if<LineItem>(&item)) {
            r = QRectF(l->from, l->to).normalized().adjusted(-l->width / 2, -l->width / 2, l->width / 2, l->width / 2);
        } else if (const auto* rc = std::get_if<RectItem>(&item)) {
            r = rc->rect.adjusted(-rc->penWidth / 2, -rc->penWidth / 2, rc->penWidth / 2, rc->penWidth / 2);
        } else if (const auto* im = std::get_if<ImageItem>(&item)) {
            r = im->rect;
        }
        ink = ink.isNull() ? r : ink.united(r);
    }
    return ink;
}

namespace {

bool landscape(const Page& page) { return page.size.width() > page.size.height(); }

// The sheet a page is drawn on: the printer's paper, turned as the page is.
QSizeF sheetFor(const QPageSize& paper, const Page& page)
{
    const QSizeF portrait = paper.size(QPageSize::Point);
    return landscape(page) ? portrait.transposed() : portrait;
}

// The page centred on its sheet.
QPointF offsetOn(const QSizeF& sheet, const Page& page)
{
    return QPointF((sheet.width() - page.size.width()) / 2, (sheet.height() - page.size.height()) / 2);
}

QString inchesText(const QSizeF& size)
{
    return QStringLiteral("%1 x %2 in").arg(size.width() / 72, 0, 'g', 3).arg(size.height() / 72, 0, 'g', 3);
}

} // namespace

bool paperHolds(const QPrinter& printer, const PageModel& model, QString* why)
{
    const QPageSize paper = printer.pageLayout().pageSize();
    for (const Page& page : model.pages) {
        const QSizeF sheet = sheetFor(paper, page);
        const QRectF ink = inkBounds(page).translated(offsetOn(sheet, page));
        constexpr double slack = 0.5; // of a point
        if (ink.isNull() || QRectF(QPointF(0, 0), sheet).adjusted(-slack, -slack, slack, slack).contains(ink))
            continue;
        if (why)
            *why = QStringLiteral("The paper %1 (%2) cannot hold the report's pages (%3). Please choose a larger "
                                  "paper in the print dialog.")
                       .arg(paper.name(), inchesText(paper.size(QPageSize::Point)), inchesText(page.size));
        return false;
    }
    return true;
}

void printPages(QPrinter& printer, const PageModel& model)
{
    if (model.pages.empty())
        return;
    // The paper is the one the print dialog shows (the printer's own, or the one chosen there): a
    // report laid out on Letter is drawn on an A4 sheet as it is, not sent as a Letter job.
    const QPageSize paper = printer.pageLayout().pageSize();
    printer.setFullPage(true);
    const auto turn = [&printer](const Page& page) {
        printer.setPageOrientation(landscape(page) ? QPageLayout::Landscape : QPageLayout::Portrait);
    };
    turn(model.pages.front());
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("The printer could not be started."));
    const double scale = printer.resolution() / 72.0;
    PaintedTexts texts;
    bool first = true;
    for (const Page& page : model.pages) {
        if (!first) {
            turn(page);
            printer.newPage();
        }
        first = false;
        painter.save();
        painter.translate(offsetOn(sheetFor(paper, page), page) * scale);
        paintPage(painter, page, scale, &texts);
        painter.restore();
    }
    painter.end();
}

} // namespace report
