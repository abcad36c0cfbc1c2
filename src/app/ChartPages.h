#pragma once
// The chart pages the program draws itself from its scoring rules: the 60/40 conversion chart and the
// classification chart. Each is a table first (what the page says), then a picture of a printed page.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

struct ChartPage {
    QString title;
    QString subtitle;
    QStringList columns;
    QList<QStringList> rows;
    int blocks = 1; // the rows run down the page in this many side-by-side blocks, each with the columns
    QString footer;
};

// Totals first to last of a 60-round match beside their score on the 40-round scale.
ChartPage conversionChartPage(int firstTotal, int lastTotal);
// The two pages of the conversion chart: totals 0 to 30, and 31 to 60.
ChartPage conversionChartLeft();
ChartPage conversionChartRight();
// For each class table: the events it classifies and the converted scores of each class ("-" where the
// table has no such class).
ChartPage classChartPage();

// The page as a picture of the printable area (7.5 by 9.9 inches) at the given resolution.
QImage drawChartPage(const ChartPage& page, int dotsPerInch = 150);
