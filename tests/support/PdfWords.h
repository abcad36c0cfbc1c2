#pragma once
// A PDF read back with pdftotext: every word with its left edge and top, in reading order.

#include "support/HostTool.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

struct PdfWord {
    double x;
    double y;
    QString text;
    int page = 0; // from 0
    double right = 0; // the right edge
};

// Sorted down the page and across it, words of all pages alike (see page).
std::vector<PdfWord> pdfWords(const QString& pdf);
// The text of a PDF as pdftotext -layout lays it out.
QString pdfLayoutText(const QString& pdf);
// A text read from a PDF with its ligature glyphs ("fl" drawn as one, where the font has it) spelled out.
QString withoutLigatures(QString text);

} // namespace testsupport
