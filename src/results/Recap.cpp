/*
 * Counts member cards by Kind, turns typed fees into numbers and back, splits a text file into two
 * address blocks and paints the emblem. The position in recapKinds() is the shared key: counts and
 * fees are plain arrays in that order, so a change to it moves their meaning too. Only
 * countMemberEntries touches the database, through one query used again for each Kind.
 */
#include "results/Recap.h"

#include "data/MatchData.h"
#include "platform/db/Query.h"
#include "platform/db/Types.h"
#include "results/MatchReportLists.h"

#include <QPainter>
#include <QPainterPath>

namespace recap {

const std::array<const char*, KindCount>& recapKinds()
{
    static const std::array<const char*, KindCount> kinds = {"BB", "HS", "SB", "FS", "FP", "AP"};
    return kinds;
}

QString countSql(const QString& kind, bool juniorsOwe)
{
    // One arg call fills both markers, so a percent sign inside the quoted kind cannot be taken
    // for the second marker.
    return QStringLiteral("select * from ScoreCard where (Kind = %1) and (TROVAmember = 'TRUE')%2;")
        .arg(db::quoted(kind), juniorsOwe ? QString() : QStringLiteral(" and (Junior = 'False')"));
}

std::array<int, KindCount> countMemberEntries(TDataModule1& module, bool juniorsOwe)
{
    db::Query& lead = *module.query(QStringLiteral("RLead"));
    std::array<int, KindCount> counts{};
    for (int i = 0; i < KindCount; ++i) {
        lead.close();
        lead.setSql(countSql(QString::fromLatin1(recapKinds()[size_t(i)]), juniorsOwe));
        lead.open();
        // The count is read while the query is open; the close after it frees RLead for the next
        // Kind's statement.
        counts[size_t(i)] = lead.recordCount();
        lead.close();
    }
    return counts;
}

std::optional<double> readAmount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString amountText(double amount)
{
    // 1234.5 gives "1234.50", just seven characters; a larger amount widens the column and is not
    // cut.
    return QStringLiteral("%1").arg(amount, 7, 'f', 2);
}

bool oneDialog(int screenHeight) { return screenHeight > 550; }

AssociationLines readAssociationLines(const QString& folder)
{
    const QStringList lines = matchreport::readTextLines(folder, QStringLiteral("Recap.txt"));
    AssociationLines out;
    // value() gives an empty string past the end, so a short file still yields three remittance
    // and two postal entries. With two lines in the file, the third remittance line and both
    // postal lines are empty.
    for (int i = 0; i < 5; ++i)
        (i < 3 ? out.remittance : out.postal) << lines.value(i);
    return out;
}

QImage emblem()
{
    // A shield with a silhouette target in it: the association's mark as this program draws it.
    QImage image(121, 177, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the ground outside the shield must be filled first.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shield;
    shield.moveTo(8, 8);
    shield.lineTo(113, 8);
    shield.lineTo(113, 100);
    shield.quadTo(113, 150, 60.5, 170);
    shield.quadTo(8, 150, 8, 100);
    shield.closeSubpath();
    p.setPen(QPen(Qt::black, 4));
    p.setBrush(QColor(0x1f, 0x3a, 0x6e));
    p.drawPath(shield);
    // A ram's silhouette: body, head, horn and legs.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(30, 70, 56, 30));
    p.drawEllipse(QRectF(78, 58, 20, 18));
    p.drawRect(QRectF(36, 94, 6, 22));
    p.drawRect(QRectF(74, 94, 6, 22));
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree: 300 * 16 sweeps 300 degrees
    // counter-clockwise from three o'clock.
    p.drawArc(QRectF(80, 50, 16, 16), 0, 300 * 16);
    // The ground line the targets stand on.
    p.drawLine(QPointF(24, 118), QPointF(97, 118));
    p.end();
    return image;
}

} // namespace recap
