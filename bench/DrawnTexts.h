#pragma once
// The texts a PDF side drew, for comparing both sides of a drawing pair: the program's page model, and the
// direct side's QPainter calls recorded while it draws (only in the answer's run: the timed runs record
// nothing). Each page's texts are compared with their places rounded to whole points, in reading order.
#include "Ratio.h"
#include "platform/report/PageModel.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QRectF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <tuple>
#include <vector>

namespace benchdraw {

// A place in points, in steps of 3: both sides' arithmetic may differ in the fraction of a point.
inline long long place(double points) { return std::llround(points / 3); }

struct Drawn {
    long long page;
    long long x, y;
    QString text;
    bool operator<(const Drawn& o) const { return std::tie(page, y, x, text) < std::tie(o.page, o.y, o.x, o.text); }
};

inline benchratio::Answer answerOf(std::vector<Drawn> texts, long long pages)
{
    std::sort(texts.begin(), texts.end());
    benchratio::Checksum sum;
    for (const Drawn& d : texts) {
        if (qEnvironmentVariableIsSet("BENCH_DEBUG")) // shows what the answers hold, text by text
            std::fprintf(stderr, "page %lld at %lld,%lld: %s\n", d.page, d.x, d.y, qPrintable(d.text));
        sum.add(d.page);
        sum.add(d.x);
        sum.add(d.y);
        sum.add(d.text);
    }
    return benchratio::answerOf(static_cast<long long>(texts.size()), sum, "pages " + std::to_string(pages));
}

// The program's side: every non-empty text of the model at its place, in points.
inline benchratio::Answer answerOf(const report::PageModel& model)
{
    std::vector<Drawn> texts;
    for (int p = 0; p < model.pageCount(); ++p)
        for (const report::TextItem* t : model.page(p).textItems())
            if (!t->text.isEmpty())
                texts.push_back({p, place(t->rect.left()), place(t->rect.top()), t->text});
    return answerOf(std::move(texts), model.pageCount());
}

// The texts a direct side draws again and again (a list's pistols, classes and scores), each laid out and
// shaped once in its font and its glyph runs kept, as a careful programmer does: QPainter::drawText would
// lay out and shape every one anew. draw() places a text as drawText(rect, flags, text) places one line:
// aligned left, right or centred across the box, centred down it, clipped at its sides only when it
// does not fit. The glyphs of a page's texts go to the PDF writer together, one run a font (the writer
// opens a text object for every run it is given): flush() draws them, before a new page and at the end.
class GlyphTexts {
public:
    void draw(QPainter& p, const QRectF& rect, int flags, const QString& text)
    {
        if (text.isEmpty())
            return;
        const Shaped& shaped = shapedIn(p, text);
        qreal x = rect.left();
        if (flags & Qt::AlignRight)
            x = rect.right() - shaped.advance;
        else if (flags & Qt::AlignHCenter)
            x = rect.left() + (rect.width() - shaped.advance) / 2;
        const QPointF at(x, rect.top() + (rect.height() - shaped.height) / 2);
        if (shaped.width > rect.width()) {
            p.save();
            p.setClipRect(rect, Qt::IntersectClip);
            for (const QGlyphRun& run : shaped.runs)
                p.drawGlyphRun(at, run);
            p.restore();
            return;
        }
        gather(shaped, at);
    }
    // Draws text with its baseline starting at baseline, as drawText(point, text) does.
    void drawAt(QPainter& p, QPointF baseline, const QString& text)
    {
        if (text.isEmpty())
            return;
        const Shaped& shaped = shapedIn(p, text);
        gather(shaped, baseline - QPointF(0, shaped.ascent));
    }
    void flush(QPainter& p)
    {
        QGlyphRun run; // over the gathered lists, without a copy
        for (Gathered& g : gathered_) {
            run.setRawFont(g.font);
            run.setRawData(g.glyphs.constData(), g.positions.constData(), int(g.glyphs.size()));
            if (!g.glyphs.isEmpty())
                p.drawGlyphRun(QPointF(0, 0), run);
            g.glyphs.clear();
            g.positions.clear();
        }
    }

private:
    struct Shaped {
        QList<QGlyphRun> runs; // placed from the line's top left
        qreal advance = 0, width = 0, height = 0, ascent = 0;
    };
    struct Font {
        QFont font; // as the painter holds it
        QHash<QString, Shaped> texts;
    };
    struct Gathered {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    const Shaped& shapedIn(QPainter& p, const QString& text)
    {
        const QFont& font = p.font();
        if (!current_ || !(current_->font == font)) {
            current_ = nullptr;
            for (Font& f : fonts_)
                if (f.font == font)
                    current_ = &f;
            if (!current_)
                current_ = &fonts_.emplace_back(Font{font, {}});
        }
        if (const auto at = current_->texts.constFind(text); at != current_->texts.constEnd())
            return *at;
        QTextLayout layout(text, font, p.device());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(1e7);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        return *current_->texts.insert(text,
                                       Shaped{line.glyphRuns(), line.horizontalAdvance(), line.naturalTextWidth(),
                                              line.ascent() + line.descent(), line.ascent()});
    }
    void gather(const Shaped& shaped, QPointF at)
    {
        for (const QGlyphRun& run : shaped.runs) {
            Gathered& into = gatheredIn(run.rawFont());
            into.glyphs += run.glyphIndexes();
            for (const QPointF& g : run.positions())
                into.positions.push_back(g + at);
        }
    }
    Gathered& gatheredIn(const QRawFont& font)
    {
        for (Gathered& g : gathered_)
            if (g.font == font)
                return g;
        return gathered_.emplace_back(Gathered{font, {}, {}});
    }
    std::deque<Font> fonts_; // a font's place holds while others are added
    Font* current_ = nullptr;
    std::vector<Gathered> gathered_;
};

// The direct side's drawing: draws text at rect (in device units, scale of them to a point) and, when
// recording, notes it at its place in points.
class Recorder {
public:
    explicit Recorder(double scale) : scale_(scale) {}
    std::vector<Drawn>* recording = nullptr;
    long long page = 0;
    void draw(QPainter& p, const QRectF& rect, int flags, const QString& text)
    {
        glyphs_.draw(p, rect, flags, text);
        if (recording && !text.isEmpty())
            recording->push_back({page, place(rect.left() / scale_), place(rect.top() / scale_), text});
    }
    // The page's texts drawn, before the next page begins and at the end.
    void flush(QPainter& p) { glyphs_.flush(p); }

private:
    double scale_;
    GlyphTexts glyphs_;
};

} // namespace benchdraw
