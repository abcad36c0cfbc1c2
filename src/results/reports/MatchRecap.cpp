/*
 * Sets out a one-page form as single labels, an image and rules in one title band, with no detail
 * band and no data rows. The constructor sets the margins first, because fill() takes its width
 * from them, and lets the form print without rows. fill() then works down the page with a running
 * y: the club and director rows, the sanction fees, and the membership fees. The two fee sections
 * each have a second column at the right with its own running position, side.
 */
#include "results/reports/MatchRecap.h"

using report::Align;

namespace {

report::FontSpec font(double size = 12, bool bold = false, bool underline = false)
{
    report::FontSpec f;
    f.size = size;
    f.bold = bold;
    f.underline = underline;
    return f;
}

} // namespace

QString TMatRecap::QRLabel7Print(const QString& dateText)
{
    return dateText.isEmpty() ? QString(14, QLatin1Char(' ')) : dateText;
}

TMatRecap::TMatRecap(QObject* parent) : reports::ResultForm(parent)
{
    setUpMatchReportForm(QStringLiteral("MatRecap"), QStringLiteral("Match Recap"), true);
}

// Adds its elements to the title band and starts the label numbers at 1, so it belongs to a
// freshly made form.
void TMatRecap::fill(const recap::RecapValues& v)
{
    report::Band& title = band(report::BandType::Title, 690);
    const double width = printWidth();
    int n = 0;
    // Labels are numbered in the order of the calls, so a put() or value() inserted higher up
    // renames the labels after it. The returned reference lets a caller adjust the one label, as
    // the heading's height and the date's name are.
    auto put = [&](double x, double y, double w, const QString& text, const report::FontSpec& f,
                   Align align = Align::Left) -> report::Element& {
        return reports::styled(title.addLabel(QStringLiteral("QRLabel%1").arg(++n), QRectF(x, y, w, 16), text), f,
                               align, false);
    };
    // Underlined, so that an entry stands out from its plain caption and a text of blanks prints
    // as a ruled space.
    auto value = [&](double x, double y, double w, const QString& text, Align align = Align::Left) {
        return put(x, y, w, text, font(12, false, true), align);
    };
    // An address line as long as the club typed it: wrapped to its width, each further line lineStep
    // lower, so that none runs past the page; y ends on the last line.
    auto wrapped = [&](double x, double& y, double w, const QString& text, const report::FontSpec& f, double lineStep) {
        // Since y belongs to the caller, the next y += step counts from the last line written. An
        // address of three lines from y 214 stands at 214, 230 and 246, and the row after it at
        // 268 instead of 236.
        const QStringList lines = report::wrapText(f, text, w);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                y += lineStep;
            put(x, y, w, lines[i], f);
        }
    };
    title.addImage(QStringLiteral("QRImage1"), QRectF(0, 0, 60.5, 88.5), recap::emblem());
    // put() makes each label 16 high, which is too low for 18 pt type, so this one is raised to
    // 24.
    put(0, 20, width, reportTitle, font(18), Align::Center).rect.setHeight(24);
    put(0, 100, width, QStringLiteral("Club Information + Match Director Information"), font(12, false, true),
        Align::Center);
    const ClubDetails& c = v.club;
    double y = 126;
    const double step = 22;
    put(0, y, 80, QStringLiteral("Club Name:"), font());
    value(84, y, 420, c.ClubName);
    y += step;
    put(0, y, 150, QStringLiteral("City (nearest to club):"), font());
    value(154, y, 220, c.ClubCity);
    put(390, y, 40, QStringLiteral("State:"), font());
    value(434, y, 80, c.ClubState);
    y += step;
    put(0, y, 170, QStringLiteral("Date match was Scheduled:"), font());
    value(174, y, 100, QRLabel7Print(v.dateText)).name = QStringLiteral("QRLabel7");
    put(290, y, 130, QStringLiteral("If Canceled reason:"), font());
    // The reason has no value in RecapValues; twenty underlined blanks leave a ruled space for it.
    value(424, y, 110, QString(20, QLatin1Char(' ')));
    y += step;
    put(0, y, 150, QStringLiteral("Match Director's Name:"), font());
    value(154, y, 220, c.DirectorName);
    put(390, y, 54, QStringLiteral("TROVA#"), font());
    value(444, y, 90, c.DirectorNumber);
    y += step;
    put(0, y, 60, QStringLiteral("Address:"), font());
    wrapped(64, y, width - 64, c.DirectorAddress, font(12, false, true), 16);
    y += step;
    put(0, y, 40, QStringLiteral("City:"), font());
    value(44, y, 200, c.DirectorCity);
    put(260, y, 40, QStringLiteral("State:"), font());
    value(304, y, 60, c.DirectorState);
    put(380, y, 30, QStringLiteral("ZIP:"), font());
    value(414, y, 100, c.DirectorZip);
    y += step;
    put(0, y, 160, QStringLiteral("Phone Number: Daytime: ("), font());
    value(164, y, 34, c.DirectorDayAC);
    put(200, y, 8, QStringLiteral(")"), font());
    value(210, y, 80, c.DirectorDayPhone);
    put(300, y, 64, QStringLiteral("Evening: ("), font());
    value(366, y, 34, c.DirectorEveAC);
    put(402, y, 8, QStringLiteral(")"), font());
    value(412, y, 80, c.DirectorEvePhone);
    y += step;
    put(0, y, 100, QStringLiteral("E-mail Address:"), font());
    wrapped(104, y, width - 104, c.DirectorEMail, font(12, false, true), 16);
    y += step + 6;
    title.addShape(QStringLiteral("QRShape1"), QRectF(0, y, width, 2), report::ShapeKind::HorizontalLine);

    y += 12;
    // Remembers the row of the section heading, so that the notes at the right can start level
    // with the first fee row however far the addresses above have pushed the page down.
    const double feesTop = y;
    put(0, y, 200, QStringLiteral("Sanction Fee Recap"), font(12, false, true));
    const char* feeLabels[] = {
        "Big Bore:", "Half Scale:", "Small Bore:", "Fifth Scale", "Field Pistol:", "Air Pistol:"};
    double total = 0;
    // A caption and its fee are paired only by index: feeLabels must follow the order of v.fees
    // and hold at least KindCount entries. The total is added up from the numbers, not from the
    // printed texts.
    for (int i = 0; i < recap::KindCount; ++i) {
        y += step;
        put(0, y, 90, QString::fromLatin1(feeLabels[i]), font());
        value(100, y, 80, recap::amountText(v.fees[size_t(i)]), Align::Right);
        total += v.fees[size_t(i)];
    }
    y += step;
    put(0, y, 90, QStringLiteral("Total Fees:"), font(12, true));
    value(100, y, 80, recap::amountText(total), Align::Right);
    // The right column starts on the first fee row. With feesTop at 320 the two note lines stand
    // at 342 and 360, the payee at 378 and the mailing caption at 404, and the remittance lines
    // follow from 422.
    double side = feesTop + step;
    for (const char* line :
         {"Note: Enclose check or money order for total", "          sanction fees made payable to:"}) {
        put(220, side, 320, QString::fromLatin1(line), font());
        side += 18;
    }
    put(260, side, 200, QStringLiteral("TROVA,Inc."), font(12, true));
    side += 26;
    put(220, side, 60, QStringLiteral("Mail to:"), font());
    put(290, side, 200, QStringLiteral("TROVA, Inc."), font(12, true));
    for (const QString& line : v.association.remittance) {
        side += 18;
        // The line step is added before each remittance line, and wrapped() adds more for a long
        // one, so side ends on the last line written.
        wrapped(290, side, width - 290, line, font(), 18);
    }
    // Either column may be the longer one, depending on the number of address lines, so the rule
    // goes one step below the lower of the two.
    y = std::max(y, side) + step;
    title.addShape(QStringLiteral("QRShape2"), QRectF(0, y, width, 2), report::ShapeKind::HorizontalLine);

    y += 12;
    const double membersTop = y;
    put(0, y, 200, QStringLiteral("Membership Fees"), font(12, true, true));
    // The third row is worked out here from the other two, so it agrees with them whatever the
    // caller passes.
    const std::pair<const char*, double> memberships[] = {{"Renewal Membership Fees:  $", v.renewals},
                                                          {"New Membership Fees:  $", v.newMemberships},
                                                          {"Total Membership Fees:  $", v.renewals + v.newMemberships}};
    for (const auto& [label, amount] : memberships) {
        y += step;
        put(0, y, 180, QString::fromLatin1(label), font());
        value(184, y, 70, recap::amountText(amount), Align::Right);
    }
    // Again the right column starts level with the first amount row; this one ends with the postal
    // address in place of the remittance address.
    side = membersTop + step;
    for (const char* line : {"Memberships: Enclose check or money order", "                       made out to:"}) {
        put(266, side, width - 266, QString::fromLatin1(line), font());
        side += 18;
    }
    put(320, side, 200, QStringLiteral("TROVA, Inc."), font(12, true, true));
    for (const QString& line : v.association.postal) {
        side += 18;
        wrapped(320, side, width - 320, line, font(12, true), 18);
    }
}
