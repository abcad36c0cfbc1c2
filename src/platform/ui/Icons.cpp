/*
 * Paints rounded tiles with centred white letters as 32 by 32 icons.
 */
#include "platform/ui/Icons.h"

#include <QPainter>
#include <QPixmap>

namespace ui {

QIcon letterIcon(const QString& letters, const QColor& colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(140));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    QFont font = painter.font();
    font.setBold(true);
    // One or two letters are drawn 14 pixels high, three or more 10, to keep longer text within
    // the tile.
    font.setPixelSize(letters.size() > 2 ? 10 : 14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

} // namespace ui
