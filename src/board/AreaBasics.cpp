#include "board/Painters.h"

namespace board {

void fillAndOutline(QPainter &painter, QSize size, const QColor &fill, const QColor &outline)
{
    painter.fillRect(QRect(QPoint(0, 0), size), fill);
    if (size.width() <= 0 || size.height() <= 0)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(outline);
    const int w = size.width();
    const int h = size.height();
    painter.drawRect(0, 0, w, 1);
    painter.drawRect(0, h - 1, w, 1);
    painter.drawRect(0, 0, 1, h);
    painter.drawRect(w - 1, 0, 1, h);
    painter.restore();
}

} // namespace board
