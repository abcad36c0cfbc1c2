#include "platform/report/Report.h"

#include "platform/LocaleDates.h"
#include "platform/report/Records.h"
#include "platform/report/ReportPrinter.h"

#include <QDate>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace report {

// ---- text metrics ----

namespace {

// Metrics are taken on an image of 720 dots per inch, so that layout does not depend on the screen.
const QImage& referenceDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(28346); // 720 dpi
        i.setDotsPerMeterY(28346);
        return i;
    }();
    return image;
}

// A report lays out with a handful of fonts, asked for on every text. Each keeps the widths it has
// measured: a list of thousands of lines prints the same numbers, pistols and names again and again, and
// measuring a text means shaping it anew each time.
struct FontMeasures {
    FontSpec spec;
    std::unique_ptr<QFontMetricsF> metrics;
    QHash<QString, double> widths; // in device pixels, by text
    double height = 0;             // in device pixels
    // The lines of each text wrapped at a width (in points): a list's names wrap row after row.
    QHash<std::pair<QString, double>, QStringList> wraps;
};

// Whether two fonts are one: the sizes and styles first, the family's text last, and that only when the
// two do not share it (a report's fonts mostly share one family's text).
bool sameFont(const FontSpec& a, const FontSpec& b)
{
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
        && (a.family.constData() == b.family.constData() ? a.family.size() == b.family.size() : a.family == b.family);
}

FontMeasures& measures(const FontSpec& spec)
{
    // A short list, searched from the one found last.
    static std::vector<FontMeasures> cache;
    static size_t last = 0;
    if (last < cache.size() && sameFont(cache[last].spec, spec))
        return cache[last];
    for (size_t i = 0; i < cache.size(); ++i)
        if (sameFont(cache[i].spec, spec)) {
            last = i;
            return cache[i];
        }
    QFont f(spec.family);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    auto m = std::make_unique<QFontMetricsF>(f, &referenceDevice());
    const double height = m->height();
    cache.push_back({spec, std::move(m), {}, height, {}});
    last = cache.size() - 1;
    return cache.back();
}

double toPoints(double pixels)
{
    static const double dpi = referenceDevice().logicalDpiY(); // asked of the image once, not for every text
    return pixels * 72.0 / dpi;
}

} // namespace

double textWidth(const FontSpec& font, const QString& text)
{
    FontMeasures& m = measures(font);
    if (const auto found = m.widths.constFind(text); found != m.widths.constEnd())
        return toPoints(*found);
    // Kept within bounds: a long run of texts never seen again (a report of distinct names) starts over.
    constexpr qsizetype kept = 20000;
    if (m.widths.size() >= kept)
        m.widths.clear();
    const double pixels = m.metrics->horizontalAdvance(text);
    m.widths.insert(text, pixels);
    return toPoints(pixels);
}

double lineHeight(const FontSpec& font) { return toPoints(measures(font).height); }

namespace {

// A paragraph of single-spaced words that fits is its own one line: every shorter run of its words fits
// as well, so the word-by-word walk of wrapUnknown would end with the same line.
bool fitsWhole(const FontSpec& font, const QString& paragraph, double width)
{
    const QLatin1Char space(' ');
    return !paragraph.startsWith(space) && !paragraph.endsWith(space) && !paragraph.contains(QLatin1String("  "))
        && textWidth(font, paragraph) <= width;
}

// The lines of text wrapped at width, worked out word by word.
QStringList wrapUnknown(const FontSpec& font, const QString& text, double width)
{
    // Most texts of a list are one paragraph that fits: taken whole, without a list made to split it.
    const bool oneParagraph = !text.contains(QLatin1Char('\n'));
    if (oneParagraph && fitsWhole(font, text, width))
        return {text};
    QStringList out;
    const QStringList paragraphs = oneParagraph ? QStringList{text} : text.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        const QLatin1Char space(' ');
        if (fitsWhole(font, paragraph, width)) {
            out << paragraph;
            continue;
        }
        QString line;
        double lineWidth = 0;
        for (const QString& word : paragraph.split(space, Qt::SkipEmptyParts)) {
            const QString candidate = line.isEmpty() ? word : line + space + word;
            const double candidateWidth = textWidth(font, candidate);
            if (line.isEmpty() || candidateWidth <= width) {
                line = candidate;
                lineWidth = candidateWidth;
            } else {
                out << line;
                line = word;
                lineWidth = textWidth(font, line);
            }
            // A word wider than the whole width is broken where it no longer fits.
            while (lineWidth > width && line.size() > 1) {
                int cut = line.size() - 1;
                while (cut > 1 && textWidth(font, line.left(cut)) > width)
                    --cut;
                out << line.left(cut);
                line = line.mid(cut);
                lineWidth = textWidth(font, line);
            }
        }
        out << line;
    }
    return out;
}

} // namespace

QStringList wrapText(const FontSpec& font, const QString& text, double width)
{
    std::pair<QString, double> key(text, width);
    const auto& known = measures(font).wraps;
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    QStringList lines = wrapUnknown(font, text, width);
    // Kept within bounds as the widths are; looked up again, as measuring may have added a font.
    QHash<std::pair<QString, double>, QStringList>& wraps = measures(font).wraps;
    constexpr qsizetype kept = 20000;
    if (wraps.size() >= kept)
        wraps.clear();
    wraps.insert(std::move(key), lines);
    return lines;
}

void fitText(const FontSpec& font, QString& text, FontSpec& fitted, double width, Element::Fit fit, double minFontSize)
{
    fitted = font;
    if (fit == Element::Fit::Overflow || text.isEmpty())
        return;
    const double whole = textWidth(font, text);
    if (whole <= width)
        return;
    if (fit == Element::Fit::Shrink) {
        const double smallest = std::max(0.25, minFontSize);
        // Widths grow about in proportion to the size: start at the proportional size and step down from
        // there. Quarter-point steps keep the sizes a report measures with few.
        double size = std::floor(font.size * width / whole * 4) / 4;
        for (; size >= smallest; size -= 0.25) {
            fitted.size = size;
            if (textWidth(fitted, text) <= width)
                return;
        }
        fitted.size = smallest;
    }
    // The longest beginning of the text that fits.
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (textWidth(fitted, text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    text.truncate(lo);
}

// ---- page set-up, bands ----

QSizeF PageSetup::size() const
{
    QSizeF s;
    switch (paper) {
    case PaperSize::Letter:
        s = QSizeF(inches(8.5), inches(11));
        break;
    case PaperSize::Legal:
        s = QSizeF(inches(8.5), inches(14));
        break;
    case PaperSize::A4:
        s = QSizeF(millimetres(210), millimetres(297));
        break;
    case PaperSize::Custom:
        s = QSizeF(paperWidth, paperLength);
        break;
    }
    return orientation == Orientation::Landscape ? s.transposed() : s;
}

Element& Band::add(ElementKind kind, const QString& name, QRectF rect)
{
    elements_.push_back(std::make_unique<Element>(kind, name, rect));
    return *elements_.back();
}

Element& Band::addLabel(const QString& name, QRectF rect, const QString& text)
{
    Element& e = add(ElementKind::Label, name, rect);
    e.text = text;
    return e;
}

Element& Band::addField(const QString& name, QRectF rect, const QString& field)
{
    Element& e = add(ElementKind::FieldText, name, rect);
    e.field = field;
    return e;
}

Element& Band::addExpression(const QString& name, QRectF rect, std::function<QString()> expression)
{
    Element& e = add(ElementKind::Expression, name, rect);
    e.expression = std::move(expression);
    return e;
}

Element& Band::addSystemData(const QString& name, QRectF rect, SystemKind kind, const QString& prefix)
{
    Element& e = add(ElementKind::SystemData, name, rect);
    e.system = kind;
    e.text = prefix;
    return e;
}

Element& Band::addImage(const QString& name, QRectF rect, const QImage& image)
{
    Element& e = add(ElementKind::Image, name, rect);
    e.image = image;
    return e;
}

Element& Band::addShape(const QString& name, QRectF rect, ShapeKind shape)
{
    Element& e = add(ElementKind::Shape, name, rect);
    e.shape = shape;
    return e;
}

Element& Band::addMemo(const QString& name, QRectF rect, const QStringList& lines)
{
    Element& e = add(ElementKind::Memo, name, rect);
    e.lines = lines;
    e.wordWrap = true;
    e.stretch = true;
    return e;
}

Element* Band::element(const QString& name) const
{
    for (const auto& e : elements_)
        if (e->name == name)
            return e.get();
    return nullptr;
}

// ---- the layout of one generation ----

namespace {

bool isColumnar(BandType t)
{
    return t == BandType::ColumnHeader || t == BandType::GroupHeader || t == BandType::Detail ||
           t == BandType::GroupFooter;
}

bool isTextKind(ElementKind k) { return k != ElementKind::Image && k != ElementKind::Shape; }

struct Prepared {
    const Element* element;
    QStringList lines; // text kinds: the lines still to print
    double lineHeight = 0;
    bool pageCount = false; // a page-count item, written once the count is known
    FontSpec font;          // the element's font, or smaller where its text was drawn smaller to fit
    double width = 0;       // the box the text prints in: the element's, cut at the edge of its label
};

class Layout {
public:
    Layout(Report& report, GenerationSink* sink) : r_(report), sink_(sink)
    {
        const PageSetup& ps = r_.page;
        size_ = ps.size();
        left_ = ps.leftMargin;
        width_ = std::max(1.0, size_.width() - ps.leftMargin - ps.rightMargin);
        columns_ = std::max(1, ps.columns);
        columnWidth_ = std::max(1.0, (width_ - (columns_ - 1) * ps.columnSpace) / columns_);
        pageFooter_ = live(r_.findBand(BandType::PageFooter));
        bottom_ = size_.height() - ps.bottomMargin - (pageFooter_ ? pageFooter_->height : 0);
    }

    PageModel run()
    {
        model_.title = r_.reportTitle;
        if (r_.beforePrint)
            r_.beforePrint();
        RecordSource* ds = r_.dataSet;
        if (ds)
            ds->first();
        report(0);
        if (ds && ds->eof() && !r_.printIfEmpty) {
            report(100);
            return std::move(model_);
        }
        startPage();
        const auto& groups = r_.groups();
        const size_t g = groups.size();
        Band* detail = r_.findBand(BandType::Detail);
        if (ds) {
            const int total = ds->recordCount();
            int done = 0;
            std::vector<QString> previous(g);
            bool first = true;
            while (!ds->eof()) {
                std::vector<QString> keys(g);
                QString key;
                for (size_t i = 0; i < g; ++i) {
                    const Group& gr = *groups[i];
                    if (!gr.field.isEmpty())
                        key += QChar(0x1f) + ds->text(gr.field);
                    else if (gr.expression)
                        key += QChar(0x1f) + gr.expression();
                    keys[i] = key;
                }
                size_t changed = 0;
                if (!first) {
                    while (changed < g && keys[changed] == previous[changed])
                        ++changed;
                    for (size_t i = g; i-- > changed;)
                        printBand(groups[i]->footer);
                }
                // The headings of a group keep with its first row: where the row does not fit below
                // them, they start the next page (or column) with it.
                if (changed < g)
                    keep_ = Keep{true, model_.pages.size(), column_, page().items.size(), y_};
                for (size_t i = changed; i < g; ++i)
                    printBand(groups[i]->header);
                printBand(detail);
                keep_.active = false;
                previous = keys;
                first = false;
                ds->next();
                ++done;
                if (total > 0)
                    report(std::min(99, done * 100 / total));
                if (sink_ && sink_->cancelled())
                    break;
            }
            if (!first)
                for (size_t i = g; i-- > 0;)
                    printBand(groups[i]->footer);
        } else if (detail || g) {
            // Without a data set the groups and the detail print once.
            for (size_t i = 0; i < g; ++i)
                printBand(groups[i]->header);
            printBand(detail);
            for (size_t i = g; i-- > 0;)
                printBand(groups[i]->footer);
        }
        printBand(r_.findBand(BandType::Summary));
        finishPage();
        const QString count = QString::number(model_.pageCount());
        for (const auto& [page, item, prefix] : pageCountRefs_)
            std::get<TextItem>(model_.pages[size_t(page)].items[size_t(item)]).text = prefix + count;
        report(100);
        return std::move(model_);
    }

private:
    static Band* live(Band* b) { return b && b->enabled ? b : nullptr; }

    void report(int percent)
    {
        if (sink_ && percent != lastProgress_) {
            lastProgress_ = percent;
            sink_->progress(percent);
        }
    }

    Page& page() { return model_.pages.back(); }

    void startPage()
    {
        model_.pages.push_back(Page{size_, {}});
        ++pageNo_;
        y_ = r_.page.topMargin;
        column_ = 0;
        printBand(r_.findBand(BandType::PageHeader));
        if (pageNo_ == 1)
            printBand(r_.findBand(BandType::Title));
        columnTop_ = y_;
        printBand(r_.findBand(BandType::ColumnHeader));
        bodyTop_ = freshTop_ = y_;
    }

    void finishPage()
    {
        if (pageFooter_) {
            y_ = bottom_;
            const double saveBottom = bottom_;
            bottom_ = size_.height() - r_.page.bottomMargin;
            inFooter_ = true;
            printBand(pageFooter_);
            inFooter_ = false;
            bottom_ = saveBottom;
        }
        if (sink_)
            sink_->pageAvailable(page());
    }

    // Moves to the next column, or to a new page after the last one.
    void advance()
    {
        if (currentColumnar_ && column_ + 1 < columns_) {
            ++column_;
            y_ = columnTop_;
            printBand(r_.findBand(BandType::ColumnHeader));
            freshTop_ = y_;
            return;
        }
        finishPage();
        startPage();
    }

    double x() const
    {
        return currentColumnar_ ? left_ + column_ * (columnWidth_ + r_.page.columnSpace) : left_;
    }

    QString systemText(const Element& e, bool& isCount)
    {
        isCount = false;
        switch (e.system) {
        case SystemKind::PageNumber:
            return e.text + QString::number(pageNo_);
        case SystemKind::PageCount:
            isCount = true; // written once the count is known
            return e.text + QLatin1Char('?');
        case SystemKind::Date:
            return e.text + platform::shortDate(QDate::currentDate());
        case SystemKind::Time:
            return e.text + QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
        case SystemKind::DateTime:
            return e.text + platform::shortDateTime(QDateTime::currentDateTime());
        case SystemKind::ReportTitle:
            return e.text + r_.reportTitle;
        }
        return {};
    }

    Prepared prepare(const Element& e, double bandWidth)
    {
        Prepared p{&e, {}, 0, false, e.font, e.rect.width()};
        if (!isTextKind(e.kind()))
            return p;
        QString value;
        switch (e.kind()) {
        case ElementKind::Label:
            value = e.text;
            break;
        case ElementKind::FieldText:
            value = r_.dataSet && !r_.dataSet->eof() ? r_.dataSet->text(e.field) : QString();
            break;
        case ElementKind::Expression:
            value = e.expression ? e.expression() : QString();
            break;
        case ElementKind::SystemData:
            value = systemText(e, p.pageCount);
            break;
        case ElementKind::Memo:
            value = e.lines.join(QLatin1Char('\n'));
            break;
        default:
            break;
        }
        if (e.onPrint)
            e.onPrint(value);
        p.lineHeight = lineHeight(e.font);
        if (value.isEmpty())
            return p;
        if (e.wordWrap) {
            // A text that fits its box as its fit says wraps between its words only: a word wider than
            // the box stands on a line of its own, drawn smaller or cut below.
            double wrapWidth = e.rect.width();
            if (e.fit != Element::Fit::Overflow)
                for (const QString& word : value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    wrapWidth = std::max(wrapWidth, textWidth(e.font, word));
            p.lines = wrapText(e.font, value, wrapWidth);
        } else {
            p.lines = value.split(QLatin1Char('\n'));
        }
        if (!e.stretch) {
            const int fit = std::max(1, int(std::floor(e.rect.height() / p.lineHeight + 0.01)));
            while (p.lines.size() > fit)
                p.lines.removeLast();
        }
        if (!e.wordWrap || e.fit != Element::Fit::Overflow) {
            // On a sheet of labels no text runs onto the next label.
            Element::Fit fit = e.fit;
            if (currentColumnar_ && e.rect.right() > bandWidth) {
                p.width = std::max(0.0, bandWidth - e.rect.left());
                if (fit == Element::Fit::Overflow)
                    fit = Element::Fit::Cut;
            }
            if (fit != Element::Fit::Overflow)
                for (QString& line : p.lines) {
                    FontSpec fitted;
                    fitText(e.font, line, fitted, p.width, fit, e.minFontSize);
                    if (fitted.size < p.font.size)
                        p.font = fitted;
                }
        }
        return p;
    }

    void emitText(const Prepared& p, const QString& line, double top, double x0)
    {
        const Element& e = *p.element;
        page().items.emplace_back(TextItem{QRectF(x0 + e.rect.left(), top, p.width, p.lineHeight), line, p.font, e.align, e.color});
        if (p.pageCount)
            pageCountRefs_.push_back({pageNo_ - 1, int(page().items.size()) - 1, e.text});
    }

    void emitStatic(const Element& e, double bandTop, double x0)
    {
        const QRectF r(x0 + e.rect.left(), bandTop + e.rect.top(), e.rect.width(), e.rect.height());
        if (e.kind() == ElementKind::Image) {
            if (e.image.isNull())
                return;
            QRectF target = r;
            if (!e.stretchImage) {
                QSizeF s = QSizeF(e.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.topLeft(), s);
            }
            page().items.push_back(ImageItem{target, e.image});
        } else if (e.kind() == ElementKind::Shape) {
            switch (e.shape) {
            case ShapeKind::HorizontalLine: {
                const double cy = r.center().y();
                page().items.push_back(LineItem{{r.left(), cy}, {r.right(), cy}, e.penWidth, e.color});
                break;
            }
            case ShapeKind::VerticalLine: {
                const double cx = r.center().x();
                page().items.push_back(LineItem{{cx, r.top()}, {cx, r.bottom()}, e.penWidth, e.color});
                break;
            }
            case ShapeKind::Rectangle:
                page().items.push_back(RectItem{r, e.penWidth, e.color, e.fill});
                break;
            }
        }
    }

    void printBand(Band* b)
    {
        if (!b || !b->enabled)
            return;
        bool print = true;
        if (b->beforePrint)
            b->beforePrint(*b, print);
        if (!print)
            return;
        if (b->newPage && !inFooter_ && y_ > bodyTop_ + 0.01) {
            finishPage();
            startPage();
        }
        const bool previousColumnar = currentColumnar_;
        currentColumnar_ = isColumnar(b->type) && columns_ > 1;
        const double bandWidth = currentColumnar_ ? columnWidth_ : width_;

        std::vector<Prepared> prepared;
        prepared.reserve(b->elements().size());
        for (const auto& e : b->elements())
            if (e->enabled)
                prepared.push_back(prepare(*e, bandWidth));

        bool firstChunk = true;
        for (;;) {
            // The height this chunk needs: the band's own, or what its growing texts need.
            double needed = firstChunk ? b->height : 0;
            bool growing = false;
            for (const Prepared& p : prepared) {
                if (!p.element->stretch || p.lines.isEmpty())
                    continue;
                growing = true;
                const double top = firstChunk ? p.element->rect.top() : 0;
                needed = std::max(needed, top + p.lines.size() * p.lineHeight);
            }
            const double available = bottom_ - y_;
            // At the top of a page or column: nothing but its headers printed there yet.
            const bool atTop = (y_ <= columnTop_ + 0.01 || y_ <= freshTop_ + 0.01) && !inFooter_;
            if (needed <= available + 0.01 || (atTop && !growing) || inFooter_) {
                emitChunk(*b, prepared, firstChunk, y_, bandWidth, true, needed);
                y_ += needed;
                break;
            }
            // A band that does not fit in what is left of the page starts the next one whole: a row split
            // there would put its last lines at the head of the next page, above the next row, where they
            // read as that row's.
            if (!atTop) {
                if (firstChunk && keepsHeadings())
                    carryHeadings();
                else
                    advance();
                continue;
            }
            // Only a growing band taller than a whole page is split: what fits stays here, the rest goes
            // on. It splits only where its fixed parts and the first line of a growing text fit.
            double firstPart = 1e9, fixedBottom = 0;
            for (const Prepared& p : prepared) {
                const double top = firstChunk ? p.element->rect.top() : 0;
                if (p.element->stretch && !p.lines.isEmpty())
                    firstPart = std::min(firstPart, top + p.lineHeight);
                else if (firstChunk && !p.element->stretch)
                    fixedBottom = std::max(fixedBottom, p.element->rect.bottom());
            }
            if (growing && available >= std::max(firstPart, fixedBottom)) {
                emitChunk(*b, prepared, firstChunk, y_, bandWidth, false, available);
                firstChunk = false;
            } else {
                // Not even one line fits on an empty page: print it anyway rather than loop.
                emitChunk(*b, prepared, firstChunk, y_, bandWidth, true, needed);
                y_ += needed;
                break;
            }
            advance();
        }
        if (b->afterPrint)
            b->afterPrint(*b);
        currentColumnar_ = previousColumnar;
    }

    // Whether the bands printed since the group headings began are headings alone, at the foot of this
    // page or column below something else, to go on with the band that does not fit after them.
    bool keepsHeadings()
    {
        return keep_.active && keep_.page == model_.pages.size() && keep_.column == column_ &&
            keep_.top > freshTop_ + 0.01 && page().items.size() > keep_.firstItem;
    }

    // Takes the headings printed at the foot of this page or column to the top of the next, where the
    // band that follows them prints below them.
    void carryHeadings()
    {
        std::vector<Item> carried(std::make_move_iterator(page().items.begin() + qsizetype(keep_.firstItem)),
                                  std::make_move_iterator(page().items.end()));
        page().items.resize(keep_.firstItem);
        // The carried page-count items, by their place among the carried items.
        std::vector<std::pair<size_t, QString>> counts;
        const int fromPage = pageNo_ - 1;
        for (auto it = pageCountRefs_.begin(); it != pageCountRefs_.end();) {
            const auto& [refPage, item, prefix] = *it;
            if (refPage == fromPage && size_t(item) >= keep_.firstItem) {
                counts.emplace_back(size_t(item) - keep_.firstItem, prefix);
                it = pageCountRefs_.erase(it);
            } else {
                ++it;
            }
        }
        const double height = y_ - keep_.top;
        const double oldX = x();
        advance();
        const QPointF by(x() - oldX, y_ - keep_.top);
        const size_t first = page().items.size();
        for (Item& item : carried) {
            std::visit(
                [&](auto& i) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(i)>, LineItem>) {
                        i.from += by;
                        i.to += by;
                    } else {
                        i.rect.translate(by);
                    }
                },
                item);
            page().items.push_back(std::move(item));
        }
        for (const auto& [at, prefix] : counts)
            pageCountRefs_.push_back({pageNo_ - 1, int(first + at), prefix});
        keep_ = Keep{true, model_.pages.size(), column_, first, y_};
        y_ += height;
    }

    // Emits the band at top. With all, every line prints in a band of height extent; otherwise each growing
    // text prints the lines that fit in extent (the space left) and keeps the rest for the next part.
    void emitChunk(const Band& b, std::vector<Prepared>& prepared, bool firstChunk, double top, double bandWidth,
                   bool all, double extent)
    {
        const double x0 = x();
        const double available = extent;
        if (firstChunk && b.frameTop)
            page().items.push_back(LineItem{{x0, top}, {x0 + bandWidth, top}, 0.5, Qt::black});
        for (Prepared& p : prepared) {
            const Element& e = *p.element;
            const double elementTop = firstChunk ? e.rect.top() : 0;
            if (!isTextKind(e.kind())) {
                if (firstChunk)
                    emitStatic(e, top, x0);
                continue;
            }
            if (!e.stretch) {
                if (!firstChunk)
                    continue; // a fixed text prints with the band's first part
                for (int i = 0; i < p.lines.size(); ++i)
                    emitText(p, p.lines[i], top + elementTop + i * p.lineHeight, x0);
                p.lines.clear();
                continue;
            }
            int count = int(p.lines.size());
            if (!all)
                count = std::clamp(int(std::floor((available - elementTop) / p.lineHeight + 0.01)), 0, count);
            for (int i = 0; i < count; ++i)
                emitText(p, p.lines[i], top + elementTop + i * p.lineHeight, x0);
            p.lines = p.lines.mid(count);
        }
        if (all && b.frameBottom)
            page().items.push_back(LineItem{{x0, top + extent}, {x0 + bandWidth, top + extent}, 0.5, Qt::black});
    }

    Report& r_;
    GenerationSink* sink_;
    PageModel model_;
    QSizeF size_;
    double left_ = 0, width_ = 0, columnWidth_ = 0, bottom_ = 0, y_ = 0, columnTop_ = 0, bodyTop_ = 0;
    double freshTop_ = 0; // where the bands of the current page or column start, below its headers
    int columns_ = 1, column_ = 0, pageNo_ = 0, lastProgress_ = -1;
    bool currentColumnar_ = false, inFooter_ = false;
    Band* pageFooter_ = nullptr;
    std::vector<std::tuple<int, int, QString>> pageCountRefs_;
    // Where the headings of the group now printing began: page (count of pages then), column, first item
    // and top.
    struct Keep {
        bool active = false;
        size_t page = 0;
        int column = 0;
        size_t firstItem = 0;
        double top = 0;
    } keep_;
};

} // namespace

// ---- reports ----

Report::Report(QObject* parent) : QObject(parent) {}
Report::~Report() = default;

Band& Report::newBand(BandType type, double height)
{
    static const char* names[] = {"Title",       "PageHeader",  "ColumnHeader", "GroupHeader",
                                  "Detail",      "GroupFooter", "Summary",      "PageFooter"};
    bands_.push_back(std::make_unique<Band>(type, QString::fromLatin1(names[int(type)]), height));
    return *bands_.back();
}

Band& Report::band(BandType type, double height)
{
    if (Band* b = findBand(type))
        return *b;
    return newBand(type, height);
}

Band* Report::findBand(BandType type) const
{
    if (type == BandType::GroupHeader || type == BandType::GroupFooter)
        return nullptr;
    for (const auto& b : bands_)
        if (b->type == type)
            return b.get();
    return nullptr;
}

Group& Report::addGroup(const QString& name, const QString& field, double headerHeight)
{
    auto g = std::make_unique<Group>();
    g->name = name;
    g->field = field;
    g->header = &newBand(BandType::GroupHeader, headerHeight);
    g->header->name = name;
    groups_.push_back(std::move(g));
    return *groups_.back();
}

Group& Report::addGroup(const QString& name, std::function<QString()> expression, double headerHeight)
{
    Group& g = addGroup(name, QString(), headerHeight);
    g.expression = std::move(expression);
    return g;
}

Band& Report::addGroupFooter(Group& group, double height)
{
    if (!group.footer) {
        group.footer = &newBand(BandType::GroupFooter, height);
        group.footer->name = group.name + QStringLiteral("Footer");
    }
    return *group.footer;
}

Element* Report::element(const QString& name) const
{
    for (const auto& b : bands_)
        if (Element* e = b->element(name))
            return e;
    return nullptr;
}

Band* Report::bandNamed(const QString& name) const
{
    for (const auto& b : bands_)
        if (b->name == name)
            return b.get();
    return nullptr;
}

PageModel Report::generate(GenerationSink* sink) { return Layout(*this, sink).run(); }

void Report::preview()
{
    ReportPrinter printer(this);
    runPreview(printer, reportTitle, [&] { printer.endGeneration(generate(&printer)); }, false);
}

void Report::previewModal()
{
    ReportPrinter printer(this);
    runPreview(printer, reportTitle, [&] { printer.endGeneration(generate(&printer)); }, true);
}

// ---- composites ----

namespace {

// Passes a member's generation on, its progress scaled into the member's share of the whole.
class MemberSink : public GenerationSink {
public:
    MemberSink(GenerationSink* outer, int index, int count) : outer_(outer), index_(index), count_(count) {}
    void progress(int percent) override
    {
        if (outer_)
            outer_->progress(std::min(99, (index_ * 100 + percent) / count_));
    }
    void pageAvailable(const Page& page) override
    {
        if (outer_)
            outer_->pageAvailable(page);
    }
    bool cancelled() const override { return outer_ && outer_->cancelled(); }

private:
    GenerationSink* outer_;
    int index_, count_;
};

} // namespace

CompositeReport::CompositeReport(QObject* parent) : QObject(parent) {}

void CompositeReport::addReport(Report* member)
{
    if (member)
        members_.emplace_back(member);
}

std::vector<Report*> CompositeReport::reports() const
{
    std::vector<Report*> out;
    for (const auto& m : members_)
        if (m)
            out.push_back(m.data());
    return out;
}

PageModel CompositeReport::generate(GenerationSink* sink)
{
    members_.clear();
    if (onAddReports)
        onAddReports(*this);
    PageModel model;
    model.title = reportTitle;
    if (sink)
        sink->progress(0);
    const std::vector<Report*> members = reports();
    for (size_t i = 0; i < members.size(); ++i) {
        MemberSink memberSink(sink, int(i), int(members.size()));
        model.appendSection(members[i]->objectName(), members[i]->generate(&memberSink));
        if (sink && sink->cancelled())
            break;
    }
    if (sink)
        sink->progress(100);
    return model;
}

void CompositeReport::preview()
{
    ReportPrinter printer(this);
    runPreview(printer, reportTitle, [&] { printer.endGeneration(generate(&printer)); }, false);
}

} // namespace report
