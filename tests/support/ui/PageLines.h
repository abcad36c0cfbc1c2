#pragma once
// A rendered report read as text: every line of every page, each line's texts joined by "|".
#include "platform/report/PageModel.h"

#include <QStringList>

inline QStringList linesOf(const report::PageModel& pages)
{
    QStringList out;
    for (int p = 0; p < pages.pageCount(); ++p)
        for (const auto& line : report::textLines(pages.page(p))) {
            QStringList texts;
            for (const report::TextItem* item : line)
                texts << item->text;
            out << texts.join(QLatin1Char('|'));
        }
    return out;
}
