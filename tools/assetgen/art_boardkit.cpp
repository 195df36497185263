/*
 * Implements the shared drawing helpers that the asset generator's pictures are built from:
 * canvases, render hints, the typeface, text and box outlines, gradients, colour mixing and a
 * blur. blurred unpacks a premultiplied picture into an int array of alpha, red, green and blue
 * per pixel, runs boxPass three times in each direction, and packs the result back. softShadow
 * paints a shape onto a blank canvas and passes it to blurred. No state is kept between calls.
 */
#include "art_boardkit.h"

#include <QtMath>
#include <vector>

namespace boardart {

QImage blank(int width, int height, const QColor &fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void smooth(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

QFont face(qreal pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Rounds to whole pixels and never goes below 1, so a size of 0.4 still gives a 1-pixel font.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QPainterPath textPath(const QString &text, const QFont &font)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

QPainterPath roundedBox(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

namespace {

// One horizontal and one vertical box-blur pass over premultiplied ARGB.
void boxPass(std::vector<int> &px, int w, int h, int r, bool horizontal)
{
    std::vector<int> out(px.size());
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const int window = 2 * r + 1;
    for (int line = 0; line < lines; ++line) {
        for (int ch = 0; ch < 4; ++ch) {
            // Positions outside the line read as 0, so the blur fades toward transparency at the
            // picture's edges instead of repeating the edge pixels.
            auto at = [&](int i) -> int {
                if (i < 0 || i >= len)
                    return 0;
                const int idx = horizontal ? (line * w + i) : (i * w + line);
                return px[size_t(idx) * 4 + size_t(ch)];
            };
            // Running sum: it starts as the window around position 0, and each step adds the value
            // entering on the right and drops the one leaving on the left, so a line costs the
            // same whatever the radius.
            int sum = 0;
            for (int i = -r; i <= r; ++i)
                sum += at(i);
            for (int i = 0; i < len; ++i) {
                const int idx = horizontal ? (line * w + i) : (i * w + line);
                // Always divides by the full window (r 2 gives 5), even where part of the window
                // lies outside the picture.
                out[size_t(idx) * 4 + size_t(ch)] = sum / window;
                sum += at(i + r + 1) - at(i - r);
            }
        }
    }
    // The swap puts the result in px, ready for the next pass.
    px.swap(out);
}

} // namespace

QImage blurred(const QImage &source, int radius)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A radius of 0 or less returns the converted copy unblurred.
    if (radius <= 0)
        return image;
    const int w = image.width();
    const int h = image.height();
    std::vector<int> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            px[i] = qAlpha(line[x]);
            px[i + 1] = qRed(line[x]);
            px[i + 2] = qGreen(line[x]);
            px[i + 3] = qBlue(line[x]);
        }
    }
    // Three box passes come close to a gaussian.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(px, w, h, radius, true);
        boxPass(px, w, h, radius, false);
    }
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
            // Clamps alpha and caps each colour at it, because a premultiplied colour may not
            // exceed its alpha.
            const int a = qBound(0, px[i], 255);
            line[x] = qRgba(qMin(a, px[i + 1]), qMin(a, px[i + 2]), qMin(a, px[i + 3]), a);
        }
    }
    return image;
}

QImage softShadow(const QPainterPath &shape, QSize size, QPointF offset, int radius, const QColor &colour)
{
    QImage image = blank(size.width(), size.height());
    QPainter p(&image);
    smooth(p);
    // The shape is drawn shifted by offset, and any part falling outside size is cut off before
    // the blur.
    p.translate(offset);
    p.fillPath(shape, colour);
    p.end();
    return blurred(image, radius);
}

QLinearGradient vertical(const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QColor lighter(const QColor &c, qreal amount)
{
    // Each channel moves the given fraction of the way toward 1 and alpha is kept: red 0.4 with
    // amount 0.5 gives 0.7.
    return QColor::fromRgbF(float(c.redF() + (1 - c.redF()) * amount), float(c.greenF() + (1 - c.greenF()) * amount),
                            float(c.blueF() + (1 - c.blueF()) * amount), c.alphaF());
}

QColor darker(const QColor &c, qreal amount)
{
    // Each channel is scaled toward 0 and alpha is kept: 0.4 with amount 0.5 gives 0.2.
    return QColor::fromRgbF(float(c.redF() * (1 - amount)), float(c.greenF() * (1 - amount)),
                            float(c.blueF() * (1 - amount)), c.alphaF());
}

} // namespace boardart
