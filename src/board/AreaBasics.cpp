// What every area's painting shares: background and outline, the palette, pictures.

#include "board/Painters.h"

#include "game/Game.h"

#include <algorithm>
#include <deque>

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

namespace {

// Pictures stretched over large areas (a big window's gallows scene), kept at the size they were
// last drawn at: smooth scaling to a million pixels costs a millisecond at every paint, drawing
// the kept picture a fraction of that. Small areas scale as they paint and keep nothing. The
// kept scaling has the device's pixels (twice the area's on a screen of two pixels per point),
// so it is as sharp as the screen.
constexpr qint64 kKeepScaledFrom = 250'000;  // pixels of the target
constexpr std::size_t kScaledKept = 4;

struct ScaledPicture {
    qint64 source = 0;  // the picture's cache key
    QSize size;         // in device pixels
    qreal ratio = 1;
    QImage scaled;
};
std::deque<ScaledPicture> g_scaled;  // most recently drawn first

const QImage &scaledPicture(const QImage &picture, QSize size, qreal ratio)
{
    for (auto it = g_scaled.begin(); it != g_scaled.end(); ++it)
        if (it->source == picture.cacheKey() && it->size == size && it->ratio == ratio) {
            if (it != g_scaled.begin())
                std::rotate(g_scaled.begin(), it, std::next(it));
            return g_scaled.front().scaled;
        }
    QImage scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    g_scaled.push_front({picture.cacheKey(), size, ratio, scaled});
    if (g_scaled.size() > kScaledKept)
        g_scaled.pop_back();
    return g_scaled.front().scaled;
}

} // namespace

void drawPictureStretched(QPainter &painter, const QRect &target, const QImage &picture)
{
    if (picture.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    const bool plainPainter = painter.transform().isIdentity();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize devicePixels(qRound(target.width() * ratio), qRound(target.height() * ratio));
    if (plainPainter && qint64(target.width()) * target.height() >= kKeepScaledFrom &&
        picture.size() != devicePixels) {
        painter.drawImage(target.topLeft(), scaledPicture(picture, devicePixels, ratio));
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture, picture.rect());
    painter.restore();
}

} // namespace board
