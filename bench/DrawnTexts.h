#pragma once
// The texts a PDF side drew, for comparing both sides of a drawing pair: the program's page model, and the
// direct side's QPainter calls recorded while it draws (only in the answer's run: the timed runs record
// nothing). Each page's texts are compared with their places rounded to whole points, in reading order.
#include "Ratio.h"
#include "platform/report/PageModel.h"

#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The direct side's drawing: draws text at rect (in device units, scale of them to a point) and, when
// recording, notes it at its place in points.
class Recorder {
public:
    explicit Recorder(double scale) : scale_(scale) {}
    std::vector<Drawn>* recording = nullptr;
    long long page = 0;
    void draw(QPainter& p, const QRectF& rect, int flags, const QString& text)
    {
        p.drawText(rect, flags, text);
        if (recording && !text.isEmpty())
            recording->push_back({page, place(rect.left() / scale_), place(rect.top() / scale_), text});
    }

private:
    double scale_;
};

} // namespace benchdraw
