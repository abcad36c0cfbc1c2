#include "support/PdfWords.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace testsupport {

QString runProgram(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<PdfWord> pdfWords(const QString& pdf)
{
    const QString html = runProgram("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression re(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    std::vector<PdfWord> out;
    int page = -1;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty())
            ++page;
        else
            out.push_back(
                {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(4), page, m.captured(3).toDouble()});
    }
    std::stable_sort(out.begin(), out.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.y < b.y - 0.5 || (std::abs(a.y - b.y) <= 0.5 && a.x < b.x);
    });
    return out;
}

} // namespace testsupport
