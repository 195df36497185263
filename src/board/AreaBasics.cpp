// What every area's painting shares: background and outline, the palette, pictures.

#include "board/Painters.h"

#include "game/Game.h"

namespace board {

void outlineRect(QPainter &painter, const QRect &rect, const QColor &outline)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    painter.fillRect(QRect(x, y, w, 1), outline);
    painter.fillRect(QRect(x, y + h - 1, w, 1), outline);
    painter.fillRect(QRect(x, y, 1, h), outline);
    painter.fillRect(QRect(x + w - 1, y, 1, h), outline);
}

void fillAndOutline(QPainter &painter, QSize size, const QColor &fill, const QColor &outline)
{
    const QRect whole(QPoint(0, 0), size);
    painter.fillRect(whole, fill);
    outlineRect(painter, whole, outline);
}

QColor paletteColor(const Game &game, qint64 index)
{
    if (index < 0 || index >= qint64(game.thecolors.size()))
        return game.whitecolor;
    return game.thecolors[std::size_t(index)];
}

void drawPicture(QPainter &painter, qint64 x, qint64 y, const QImage &picture)
{
    if (picture.isNull())
        return;
    painter.drawImage(QPoint(int(x), int(y)), picture);
}

QRect insideOutline(QSize size) { return QRect(1, 1, size.width() - 2, size.height() - 2); }

void drawPictureStretched(QPainter &painter, const QRect &target, const QImage &picture)
{
    if (picture.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture, picture.rect());
    painter.restore();
}

} // namespace board
