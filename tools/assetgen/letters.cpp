// The letters of the board: the 52 tiles of the letter strip, the used-letter tile, the tile
// shadow, and the sheet of large letters from which the word display cuts its letters.

#include "AssetSink.h"
#include "art_boardkit.h"

#include <QFontMetricsF>

using namespace boardart;

namespace {

constexpr int TileSize = 21;

// The accented letters of the sheet's two lower rows, in their column order; the small forms
// follow the capitals one for one (ß and the fl ligature have no capital and appear in both).
const QString AccentedCapitals = QStringLiteral("ÀÁÂÄÃÅÆÇÈÉÊËﬂÌÍÎÏÑÒÓÔÖÕŒßÙÚÛÜŸ");
const QString AccentedSmalls = QStringLiteral("àáâäãåæçèéêëﬂìíîïñòóôöõœßùúûüÿ");

QPainterPath tileShape()
{
    return roundedBox(QRectF(0.5, 0.5, TileSize - 1, TileSize - 1), 4.0);
}

// The raised cream tile every letter sits on.
void paintTile(QPainter &p)
{
    const QRectF box(0.5, 0.5, TileSize - 1, TileSize - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(box, colour::tileTop, colour::tileBottom));
    p.drawPath(tileShape());
    // A bright rim at the top and a darker one at the bottom give the tile its bulge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    p.drawLine(QPointF(4, 1.5), QPointF(TileSize - 4, 1.5));
    p.setPen(QPen(QColor(0x6E, 0x5A, 0x3A, 70), 1.0));
    p.drawLine(QPointF(4, TileSize - 2.5), QPointF(TileSize - 4, TileSize - 2.5));
    p.setPen(QPen(colour::tileEdge, 1.0));
    p.drawPath(tileShape());
}

// One letter of the strip, its ink centred on the tile; small letters share one baseline so
// that a row of them reads as a line of text.
QImage letterTile(QChar letter)
{
    QImage image = blank(TileSize, TileSize);
    QPainter p(&image);
    smooth(p);
    paintTile(p);

    const bool capital = letter.isUpper();
    const QFont font = face(capital ? 15 : 15.5);
    const QPainterPath glyph = textPath(QString(letter), font);
    const QRectF ink = glyph.boundingRect();
    const QFontMetricsF fm(font);
    qreal baseline;
    if (capital) {
        // Cap height centred, a hair above the middle for the tile's lower rim.
        const qreal capHeight = fm.capHeight();
        baseline = (TileSize - capHeight) / 2.0 + capHeight - 0.5;
    } else {
        // The span from the ascender top to the descender foot centred.
        const qreal asc = fm.tightBoundingRect(QStringLiteral("bdfhkl")).top();
        const qreal desc = fm.tightBoundingRect(QStringLiteral("gjpqy")).bottom();
        baseline = (TileSize - (desc - asc)) / 2.0 - asc - 0.5;
    }
    const qreal x = std::round((TileSize - ink.width()) / 2.0 - ink.left());
    p.translate(x, std::round(baseline));
    p.fillPath(glyph, colour::ink);
    p.end();
    return image;
}

// A used letter: the tile pressed flat and greyed, crossed off with one stroke.
QImage guessedTile()
{
    QImage image = blank(TileSize, TileSize);
    QPainter p(&image);
    smooth(p);
    const QRectF box(0.5, 0.5, TileSize - 1, TileSize - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(box, QColor(0xB9, 0xB4, 0xA8), QColor(0xD6, 0xD1, 0xC4)));
    p.drawPath(tileShape());
    // The inner shadow along the top and left edges makes the tile look sunk in.
    p.save();
    p.setClipPath(tileShape());
    p.setPen(QPen(QColor(0, 0, 0, 60), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedBox(box.adjusted(0.5, 0.5, 1.5, 1.5), 4.0));
    p.restore();
    p.setPen(QPen(QColor(0x7D, 0x77, 0x6A), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tileShape());
    // The cross-off stroke.
    QPen stroke(QColor(0x8A, 0x84, 0x76), 2.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(stroke);
    p.drawLine(QPointF(6, 15), QPointF(15, 6));
    p.end();
    return image;
}

// The shadow each tile is drawn over, falling to the right and down.
QImage iconShadow()
{
    return softShadow(roundedBox(QRectF(0, 0, TileSize, TileSize), 4.5), QSize(24, 24), QPointF(1.8, 2.0), 1,
                      QColor(0, 0, 0, 120));
}

// The sheet of the word display. Cells are 30 × 44 with a free pixel between them; the word
// display scales a cell to 30 × 43 and lets neighbours overlap by 3 pixels, so every letter is
// kept within 27 pixels of width with its light rim.
constexpr int CellWidth = 30;
constexpr int CellHeight = 44;
constexpr qreal MaxInkWidth = 25.0;
constexpr qreal Rim = 1.6;

struct RowStyle {
    QFont font;
    qreal baseline;
};

// The largest size at which every letter of the given rows fits its cell above one common
// baseline, the rim included.
RowStyle fitRows(const QString &letters, qreal maxPixelSize)
{
    const qreal top = 2.0 + Rim; // a little air below the bar of a line above
    const qreal bottom = CellHeight - 1.0 - Rim;
    for (qreal size = maxPixelSize; size > 10; size -= 0.5) {
        const QFont font = face(size);
        qreal up = 0, down = 0;
        for (QChar c : letters) {
            const QRectF ink = textPath(QString(c), font).boundingRect();
            up = qMin(up, ink.top());
            down = qMax(down, ink.bottom());
        }
        if (down - up <= bottom - top)
            return {font, bottom - down};
    }
    return {face(10), 34};
}

void paintCell(QPainter &p, int column, int rowTop, QChar letter, const RowStyle &style)
{
    QPainterPath glyph = textPath(QString(letter), style.font);
    QRectF ink = glyph.boundingRect();
    // Wide letters (W, M, Æ, Œ) are narrowed to the cell rather than shrunk.
    const qreal squeeze = ink.width() > MaxInkWidth ? MaxInkWidth / ink.width() : 1.0;
    QTransform t;
    t.scale(squeeze, 1.0);
    glyph = t.map(glyph);
    ink = glyph.boundingRect();
    const qreal cellLeft = 1 + 31 * column;
    const qreal x = cellLeft + (CellWidth - ink.width()) / 2.0 - ink.left();
    const qreal y = rowTop + style.baseline;
    glyph.translate(x, y);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 235), 2 * Rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(glyph);
    p.setPen(Qt::NoPen);
    p.fillPath(glyph, colour::ink);
}

QImage letterGrid()
{
    QImage image = blank(931, 181);
    QPainter p(&image);
    smooth(p);

    QString capitals, smalls;
    for (int k = 0; k < 26; ++k) {
        capitals += QChar(u'A' + k);
        smalls += QChar(u'a' + k);
    }
    // Plain and accented letters of one case share their baseline, so "CAFÉ" stands straight.
    const RowStyle capitalStyle = fitRows(capitals + AccentedCapitals, 40);
    const RowStyle smallStyle = fitRows(smalls + AccentedSmalls, 40);
    for (int k = 0; k < 26; ++k) {
        paintCell(p, k, 1, capitals[k], capitalStyle);
        paintCell(p, k, 46, smalls[k], smallStyle);
    }
    for (int k = 0; k < AccentedCapitals.size(); ++k) {
        paintCell(p, k, 91, AccentedCapitals[k], capitalStyle);
        paintCell(p, k, 136, AccentedSmalls[k], smallStyle);
    }
    p.end();
    return image;
}

} // namespace

void makeLetterPictures(AssetSink &sink)
{
    for (int k = 0; k < 26; ++k) {
        const QChar upper(u'A' + k);
        const QChar lower(u'a' + k);
        sink.picture(QStringLiteral("Upper%1.png").arg(upper), letterTile(upper));
        sink.picture(QStringLiteral("Lower%1.png").arg(upper), letterTile(lower));
    }
    sink.picture(QStringLiteral("GuessedLetterIcon.png"), guessedTile());
    sink.picture(QStringLiteral("IconShadow.png"), iconShadow());
    sink.picture(QStringLiteral("LetterGrid"), letterGrid());
}
