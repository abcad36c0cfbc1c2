/*
 * Lays out the comments page, with a heading and a memo in one title band. The memo starts empty;
 * whoever creates the form fills its lines through QRMemo2, and can switch the heading off through
 * QRLabel23.
 */
#include "results/reports/IMWrupFooter.h"

TIMWFooter::TIMWFooter(QObject* parent) : reports::ResultForm(parent)
{
    setUpMatchReportForm(QStringLiteral("IMWFooter"), QStringLiteral("Match Comments"), true);
    const double width = printWidth();
    report::Band& title = band(report::BandType::Title, 40);
    report::FontSpec heading;
    heading.bold = true;
    heading.size = 12;
    QRLabel23 = &reports::styled(title.addLabel(QStringLiteral("QRLabel23"), QRectF(0, 2, width, 16),
                                                QStringLiteral("International Match Comments")),
                                 heading, report::Align::Center, false);
    // Placed from 24 down, clear of the heading, and it keeps that place when the heading is off.
    // The height of 12 is only where it starts.
    QRMemo2 = &reports::styled(title.addMemo(QStringLiteral("QRMemo2"), QRectF(0, 24, width, 12), {}),
                               report::FontSpec{}, report::Align::Left, true);
}
