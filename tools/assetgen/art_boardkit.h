#pragma once
// Shared colours and drawing helpers of the board's own artwork: the letter tiles, the faces,
// the buttons and the dialog pictures all take their colours and shapes from here, so they
// look like one family.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

namespace boardart {

// The family's colours.
namespace colour {
inline const QColor ink{0x26, 0x2B, 0x45};        // letters, outlines of drawings
inline const QColor inkSoft{0x4A, 0x50, 0x6E};    // secondary lines
inline const QColor tileTop{0xFF, 0xFD, 0xF4};    // letter tile face, top
inline const QColor tileBottom{0xF4, 0xE2, 0xB4}; // letter tile face, bottom
inline const QColor tileEdge{0x6E, 0x5A, 0x3A};   // letter tile rim
inline const QColor sunny{0xFF, 0xD2, 0x3F};      // faces, highlights
inline const QColor sunnyDark{0xE8, 0x9E, 0x1C};
inline const QColor sky{0x8F, 0xCB, 0xF2};
inline const QColor skyPale{0xE4, 0xF3, 0xFD};
inline const QColor leaf{0x5B, 0xB0, 0x4A};
inline const QColor leafDark{0x2F, 0x7A, 0x35};
inline const QColor berry{0xD9, 0x3F, 0x4C};
inline const QColor berryDark{0x9E, 0x22, 0x30};
inline const QColor amber{0xF5, 0xB8, 0x24};
inline const QColor amberDark{0xB9, 0x78, 0x0C};
inline const QColor grass{0x3E, 0xB0, 0x53};
inline const QColor grassDark{0x1F, 0x76, 0x34};
inline const QColor royal{0x2F, 0x6F, 0xD0};
inline const QColor royalDark{0x1B, 0x44, 0x8E};
inline const QColor bark{0x8A, 0x5A, 0x32};
inline const QColor paper{0xFB, 0xF6, 0xEA};
} // namespace colour

// A transparent picture of the given size, ready to paint on.
QImage blank(int width, int height, const QColor &fill = Qt::transparent);

// Turns on the smooth drawing every picture uses.
void smooth(QPainter &painter);

// The family's typeface (DejaVu Sans, installed with the build packages) at a pixel size.
QFont face(qreal pixelSize, bool bold = true);

// The outline of a text with its baseline starting at the origin.
QPainterPath textPath(const QString &text, const QFont &font);

// A rounded rectangle.
QPainterPath roundedBox(const QRectF &rect, qreal radius);

// A soft copy of a picture: a box blur of the given radius over its colours and alpha.
QImage blurred(const QImage &image, int radius);

// A soft shadow of a shape: the shape filled with the colour, offset, then blurred; as large
// as the given size.
QImage softShadow(const QPainterPath &shape, QSize size, QPointF offset, int radius, const QColor &colour);

// A linear gradient from top to bottom of a rectangle.
QLinearGradient vertical(const QRectF &rect, const QColor &top, const QColor &bottom);

// Colours a little lighter or darker (factor 0..1 of the way to white or black).
QColor lighter(const QColor &c, qreal amount);
QColor darker(const QColor &c, qreal amount);

} // namespace boardart
