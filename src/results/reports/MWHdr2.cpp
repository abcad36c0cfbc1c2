/*
 * Builds the title band of a header page as four centred bold labels and a centred memo, and keeps
 * pointers to them because the labels start with empty text and the memo with no lines.
 */
#include "results/reports/MWHdr2.h"

TMWhdr2R::TMWhdr2R(QObject* parent) : reports::ResultForm(parent)
{
    setUpMatchReportForm(QStringLiteral("MWhdr2R"), QStringLiteral("Match Writeup Header"), true);
    // The margins must already be set, since printWidth() subtracts them.
    const double width = printWidth();
    report::Band& title = band(report::BandType::Title, 84);
    report::FontSpec bold;
    bold.bold = true;
    double y = 2;
    const char* names[] = {"QRLabel6", "QRLabel2", "QRLabel9", "QRLabel1"};
    report::Element** labels[] = {&QRLabel6, &QRLabel2, &QRLabel9, &QRLabel1};
    for (int i = 0; i < 4; ++i, y += 16)
        *labels[i] = &reports::styled(title.addLabel(QString::fromLatin1(names[i]), QRectF(0, y, width, 14), QString()),
                                      bold, report::Align::Center, false);
    report::FontSpec memo;
    memo.bold = true;
    memo.size = 9;
    // The four labels start at 2, 18, 34 and 50, which leaves y at 66 and the memo at 74.
    QRMemo1 = &reports::styled(title.addMemo(QStringLiteral("QRMemo1"), QRectF(0, y + 8, width, 12), {}), memo,
                               report::Align::Center, false);
    QRMemo1->stretch = true;
}
