/*
 * Gets text or placed words out of a PDF by running pdftotext and reading its standard output.
 * Both ways pass through withoutLigatures before anything is parsed, so tests can compare plain
 * letters. pdfWords turns the -bbox markup into words in one pass, counting pages as it goes, and
 * then sorts them.
 */
#include "support/PdfWords.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace testsupport {

QString withoutLigatures(QString text)
{
    static const std::pair<char16_t, const char*> ligatures[] = {
        {0xfb00, "ff"}, {0xfb01, "fi"}, {0xfb02, "fl"}, {0xfb03, "ffi"}, {0xfb04, "ffl"}, {0xfb05, "st"}, {0xfb06, "st"}};
    for (const auto& [glyph, letters] : ligatures)
        text.replace(QChar(glyph), QLatin1String(letters));
    return text;
}

QString pdfLayoutText(const QString& pdf)
{
    return withoutLigatures(runProgram("pdftotext", {"-layout", pdf, "-"}));
}

std::vector<PdfWord> pdfWords(const QString& pdf)
{
    const QString html = withoutLigatures(runProgram("pdftotext", {"-bbox", pdf, "-"}));
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    std::vector<PdfWord> out;
    int page = -1;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // A page tag matches without captures, so an empty first group means a new page; starting
        // from -1, the first page becomes 0.
        if (m.captured(1).isEmpty())
            ++page;
        else
            out.push_back(
                {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(4), page, m.captured(3).toDouble()});
    }
    // Tops within 0.5 count as one line: a word at x 50, y 100.3 comes before one at x 200, y
    // 100.0.
    std::stable_sort(out.begin(), out.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.y < b.y - 0.5 || (std::abs(a.y - b.y) <= 0.5 && a.x < b.x);
    });
    return out;
}

} // namespace testsupport
