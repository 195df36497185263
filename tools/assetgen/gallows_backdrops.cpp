// The two full-size pictures of the gallows area: the desert backdrop of the scene and the
// villain who greets every new game.

#include "gallows_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <tuple>

namespace gallowsart {
namespace {

// The horizon of the scene's backdrop. The sun of the first miss rests just above it on the
// left, so the left of the horizon stays flat and clear.
constexpr qreal kHorizon = 168;

// Builds one puff from four overlapping ellipses. Every centre offset and radius is multiplied by
// scale, so 0.7 shrinks both the spacing and the size around the anchor at. At scale 1 the merged
// outline spans from at.x - 14 to at.x + 36 and from at.y - 14 to at.y + 9.
void cloud(QPainter &p, const QPointF &at, qreal scale, const QColor &colour)
{
    QPainterPath path;
    path.addEllipse(at + QPointF(0, 0) * scale, 14 * scale, 8 * scale);
    path.addEllipse(at + QPointF(12, -5) * scale, 11 * scale, 9 * scale);
    path.addEllipse(at + QPointF(24, 1) * scale, 12 * scale, 7 * scale);
    path.addEllipse(at + QPointF(10, 3) * scale, 16 * scale, 6 * scale);
    // With winding fill the overlaps of the same-direction ellipses count as inside, and
    // simplified() merges the four into one outline. Under the default odd-even rule the overlaps
    // would be cut out as holes.
    path.setFillRule(Qt::WindingFill);
    // There is no pen, so clouds get no ink outline, unlike everything drawn through shape().
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path.simplified());
}

// A flat-topped mesa with a lit face and a shaded face, its rock in bands.
void mesa(QPainter &p, qreal left, qreal right, qreal top, qreal base, const QColor &lit, const QColor &shade,
          qreal outline = 1.0)
{
    // Every control point is a fraction of w or h, so the silhouette keeps its proportions at any
    // size. For example, left 100, right 196, top 138 and base 168 give w 96 and h 30, and the
    // flat top runs from x 115.36 to 178.72.
    const qreal h = base - top;
    const qreal w = right - left;
    QPainterPath body;
    body.moveTo(left, base);
    // The left flank bows up from the base to a point 12% in and a quarter of the height below the
    // top, then runs straight to the top corner; the right flank mirrors this with slightly
    // different fractions.
    body.cubicTo(left + w * 0.05, base - h * 0.15, left + w * 0.1, base - h * 0.3, left + w * 0.12, top + h * 0.25);
    body.lineTo(left + w * 0.16, top);
    body.lineTo(right - w * 0.18, top);
    body.lineTo(right - w * 0.14, top + h * 0.3);
    body.cubicTo(right - w * 0.1, base - h * 0.3, right - w * 0.05, base - h * 0.12, right, base);
    body.closeSubpath();
    // This first pass fills the lit colour with its outline. The shading below is clipped to the
    // body and covers the inner half of that stroke, so the outline is drawn again at the end.
    shape(p, body, lit, outline, QColor(0x7a, 0x3e, 0x2c));

    // save/restore bracket the clip and the pens and brushes set in between, so later drawing is
    // neither clipped to this mesa nor left with its band pens.
    p.save();
    p.setClipPath(body);
    // Shadow side.
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    // The shaded strip spans from 70% of the width at the top and 80% at the base out to the right
    // edge; the clip trims it to the curving right flank.
    p.drawPolygon(QPolygonF({QPointF(right - w * 0.3, top), QPointF(right, top), QPointF(right, base),
                             QPointF(right - w * 0.2, base)}));
    // Bands of rock.
    p.setPen(QPen(QColor(255, 230, 200, 70), 1.6));
    // Each band is a line across the full width, tilted by one pixel. The clip keeps it inside the
    // rock. Light bands at 22%, 45% and 70% of the height alternate with the dark ones at 32% and
    // 58%.
    for (qreal f : {0.22, 0.45, 0.7})
        p.drawLine(QPointF(left, top + h * f), QPointF(right, top + h * f + 1));
    p.setPen(QPen(QColor(90, 40, 30, 45), 1.2));
    for (qreal f : {0.32, 0.58})
        p.drawLine(QPointF(left, top + h * f), QPointF(right, top + h * f + 1));
    // A lit rim along the top.
    p.setPen(QPen(QColor(255, 220, 170, 120), 2.0));
    // The rim stops at right - w * 0.3, where the shaded strip starts at the top, so only the lit
    // part of the top gets it.
    p.drawLine(QPointF(left + w * 0.16, top + 1), QPointF(right - w * 0.3, top + 1));
    p.restore();
    // This is the outline-only pass over the shading, with no brush and the same width and ink as
    // the first pass.
    shape(p, body, Qt::NoBrush, outline, QColor(0x7a, 0x3e, 0x2c));
}

// A small false-front building of the town, seen from afar.
void building(QPainter &p, qreal left, qreal width, qreal height, qreal base, const QColor &wall, bool sign)
{
    // The middle 60% of the front rises 3 pixels above the shoulders. For example, width 32,
    // height 27 and base 168 give top 141, shoulders at y 144, and a raised part from left + 6.4
    // to left + 25.6.
    const QColor line(0x6a, 0x40, 0x2a);
    const qreal top = base - height;
    QPainterPath front;
    front.moveTo(left, base);
    front.lineTo(left, top + 3);
    front.lineTo(left + width * 0.2, top + 3);
    front.lineTo(left + width * 0.2, top);
    front.lineTo(left + width * 0.8, top);
    front.lineTo(left + width * 0.8, top + 3);
    front.lineTo(left + width, top + 3);
    front.lineTo(left + width, base);
    front.closeSubpath();
    shape(p, front, wall, 0.8, line);
    // Porch roof and door.
    shape(p, rectPath(QRectF(left - 1, base - height * 0.45, width + 2, 2.2)), QColor(0x8a, 0x5a, 0x3a), 0.6, line);
    shape(p, rectPath(QRectF(left + width / 2 - 2, base - 6, 4, 6)), QColor(0x5a, 0x38, 0x24), 0.5, line);
    p.setPen(Qt::NoPen);
    // Two unoutlined 3-pixel windows sit 2.5 pixels in from each side and 5 pixels below the top.
    p.setBrush(QColor(0x5a, 0x48, 0x50));
    p.drawRect(QRectF(left + 2.5, top + 5, 3, 3));
    p.drawRect(QRectF(left + width - 5.5, top + 5, 3, 3));
    // The sign fills the middle half of the raised part, one pixel below its top.
    if (sign) {
        shape(p, rectPath(QRectF(left + width * 0.25, top + 1, width * 0.5, 3)), QColor(0xf0, 0xe0, 0xb0), 0.5,
              line);
    }
}

// The tower is 16 pixels wide and rises 30 pixels above base. The legs and cross brace are drawn
// first so the tank, spanning base - 24 to base - 14, covers their tops, and the roof peaks at
// base - 30.
void waterTower(QPainter &p, qreal left, qreal base)
{
    const QColor line(0x6a, 0x40, 0x2a);
    p.setPen(QPen(line, 1.2));
    p.drawLine(QPointF(left + 2, base), QPointF(left + 4, base - 14));
    p.drawLine(QPointF(left + 14, base), QPointF(left + 12, base - 14));
    p.drawLine(QPointF(left + 3, base - 5), QPointF(left + 13, base - 11));
    p.drawLine(QPointF(left + 13, base - 5), QPointF(left + 3, base - 11));
    shape(p, rectPath(QRectF(left + 1, base - 24, 14, 10), 1.0), QColor(0xa8, 0x72, 0x4a), 0.8, line);
    shape(p, polygonPath({{left, base - 24}, {left + 8, base - 30}, {left + 16, base - 24}}),
          QColor(0x8a, 0x52, 0x3a), 0.8, line);
}

// Five blades fan out at -50 to 50 degrees. Subtracting 90 turns 0 into -90 degrees, which points
// up because image y grows downward. The middle blade has the full length and the others 75%, so
// size 6 gives one 6-pixel blade and four 4.5-pixel ones.
void grassTuft(QPainter &p, const QPointF &at, qreal size)
{
    p.setPen(QPen(QColor(0x8a, 0x9a, 0x4a), 1.1, Qt::SolidLine, Qt::RoundCap));
    for (qreal a : {-50.0, -25.0, 0.0, 25.0, 50.0}) {
        const qreal r = qDegreesToRadians(a - 90);
        // The exact comparison with 0.0 holds because a comes straight from the literal list
        // above.
        p.drawLine(at, at + QPointF(std::cos(r), std::sin(r)) * size * (a == 0.0 ? 1.0 : 0.75));
    }
}

// Draws an outlined ellipse plus a highlight shifted up and left by 30% and 35% of the radii,
// sized 35% by 30% of them.
void pebble(QPainter &p, const QPointF &at, qreal rx, qreal ry)
{
    shape(p, ellipsePath(at, rx, ry), QColor(0xc8, 0x9a, 0x6a), 0.7, QColor(0x9a, 0x6a, 0x42));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 240, 210, 150));
    p.drawEllipse(at + QPointF(-rx * 0.3, -ry * 0.35), rx * 0.35, ry * 0.3);
}

// The gradient runs from the far colour at the horizon to the near colour at the bottom edge
// across the whole width. The horizon line is stroked last over the seam with the sky.
void drawDesertGround(QPainter &p, qreal horizon, const QColor &near, const QColor &far)
{
    QLinearGradient ground(0, horizon, 0, kSceneHeight);
    ground.setColorAt(0.0, far);
    ground.setColorAt(1.0, near);
    p.fillRect(QRectF(0, horizon, kSceneWidth, kSceneHeight - horizon), ground);
    p.setPen(QPen(QColor(0x9a, 0x62, 0x3c), 1.0));
    p.drawLine(QPointF(0, horizon), QPointF(kSceneWidth, horizon));
}

} // namespace

// Paints back to front so each layer covers the earlier ones: sky, clouds, hills, mesas, town,
// ground, street, then details. The sky fill (rows 0 to 169) and the ground fill (from 168 down)
// together cover every pixel, so nothing keeps the uninitialised contents of the new QImage.
QImage makeHangBackground()
{
    QImage image(kSceneWidth, kSceneHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p;
    beginPainting(p, image);

    // Morning sky.
    QLinearGradient sky(0, 0, 0, kHorizon);
    sky.setColorAt(0.0, QColor(0x4f, 0xa4, 0xe2));
    sky.setColorAt(0.55, QColor(0x9d, 0xd0, 0xf2));
    sky.setColorAt(0.85, QColor(0xe6, 0xee, 0xdc));
    sky.setColorAt(1.0, QColor(0xff, 0xe4, 0xb0));
    p.fillRect(QRectF(0, 0, kSceneWidth, kHorizon + 1), sky);
    cloud(p, QPointF(318, 34), 1.0, QColor(255, 255, 255, 230));
    cloud(p, QPointF(372, 66), 0.7, QColor(255, 255, 255, 200));
    cloud(p, QPointF(40, 40), 0.8, QColor(255, 255, 255, 210));

    // Far hills in the haze, low on the left where the sun comes up.
    QPainterPath hills;
    // The hills start at x 88, leaving the left of the horizon flat as kHorizon's comment
    // requires. They climb to the right, from about y 154 to 136.
    hills.moveTo(88, kHorizon);
    hills.cubicTo(110, 160, 130, 152, 160, 154);
    hills.cubicTo(190, 156, 200, 146, 230, 147);
    hills.cubicTo(260, 148, 280, 138, 310, 140);
    hills.cubicTo(350, 142, 380, 134, 416, 136);
    hills.lineTo(416, kHorizon);
    hills.closeSubpath();
    shape(p, hills, QColor(0xd6, 0xb0, 0xc0), 0, Qt::transparent);

    // Mesas.
    mesa(p, 262, 430, 112, kHorizon, QColor(0xd8, 0x86, 0x5c), QColor(0xb2, 0x62, 0x44));
    // The big mesa drawn just before spans x 262 to 430, running past the 416-pixel edge, so the
    // image cuts it off. This one has a lower top (138 against 112) and is narrower.
    mesa(p, 100, 196, 138, kHorizon, QColor(0xdc, 0x92, 0x66), QColor(0xb8, 0x6c, 0x4c));
    // The spire is built by hand rather than with mesa(). It is 26 pixels wide at the horizon and
    // narrows to an 8-pixel top at y 129.
    QPainterPath spire;
    spire.moveTo(226, kHorizon);
    spire.lineTo(231, 140);
    spire.lineTo(234, 129);
    spire.lineTo(242, 129);
    spire.lineTo(245, 140);
    spire.lineTo(252, kHorizon);
    spire.closeSubpath();
    shape(p, spire, QColor(0xcc, 0x7c, 0x58), 1.0, QColor(0x7a, 0x3e, 0x2c));

    // The town at the foot of the big mesa.
    waterTower(p, 284, kHorizon);
    // Each building starts 3 pixels after the previous one ends (324 to 327, 359 to 362, 382 to
    // 385), so the last ends at 411, inside the 416 width. The water tower occupies x 284 to 300
    // just before them, and all of them stand on kHorizon.
    building(p, 302, 22, 20, kHorizon, QColor(0xd8, 0xb0, 0x80), false);
    building(p, 327, 32, 27, kHorizon, QColor(0xc0, 0x80, 0x58), true);
    building(p, 362, 20, 18, kHorizon, QColor(0xe0, 0xc8, 0x98), false);
    building(p, 385, 26, 23, kHorizon, QColor(0xb8, 0x90, 0x68), true);

    // The desert floor and the town's main street.
    drawDesertGround(p, kHorizon, QColor(0xe2, 0xaa, 0x66), QColor(0xf2, 0xd2, 0x96));
    // The street widens from x 330–356 at the horizon to x 100–372 at the bottom edge. It is
    // filled without a pen on top of the ground, so it has no outline.
    QPainterPath street;
    street.moveTo(330, kHorizon);
    street.cubicTo(300, 190, 170, 215, 100, kSceneHeight);
    street.lineTo(372, kSceneHeight);
    street.cubicTo(330, 230, 360, 190, 356, kHorizon);
    street.closeSubpath();
    QLinearGradient dust(0, kHorizon, 0, kSceneHeight);
    dust.setColorAt(0.0, QColor(0xf6, 0xe2, 0xb6));
    dust.setColorAt(1.0, QColor(0xf0, 0xcf, 0x96));
    p.setPen(Qt::NoPen);
    p.setBrush(dust);
    p.drawPath(street);
    // Wheel ruts.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xd8, 0xb0, 0x78), 1.2));
    // The ruts start one pixel below the horizon, inside the street's top, and run to the bottom
    // edge. The brush was cleared first, so these open paths are only stroked.
    QPainterPath rut1;
    rut1.moveTo(338, kHorizon + 1);
    rut1.cubicTo(310, 200, 220, 230, 180, kSceneHeight);
    p.drawPath(rut1);
    QPainterPath rut2;
    rut2.moveTo(346, kHorizon + 1);
    rut2.cubicTo(325, 205, 270, 235, 262, kSceneHeight);
    p.drawPath(rut2);

    // Dune lines, tufts and pebbles, kept clear of where the props stand.
    p.setPen(QPen(QColor(0xd0, 0x98, 0x5a, 150), 1.2));
    // Each tuple holds start, control and end. The structured binding names them a, c, b, so
    // quadTo(c, b) gets the control point and then the end. The list's type comes from the
    // explicit std::tuple in the first entry, and the others are brace-initialised to it.
    for (const auto &[a, c, b] : {std::tuple{QPointF(4, 186), QPointF(40, 180), QPointF(80, 188)},
                                  {QPointF(160, 178), QPointF(200, 173), QPointF(240, 178)},
                                  {QPointF(8, 238), QPointF(30, 232), QPointF(60, 236)},
                                  {QPointF(370, 196), QPointF(395, 190), QPointF(416, 194)}}) {
        QPainterPath dune;
        dune.moveTo(a);
        dune.quadTo(c, b);
        p.drawPath(dune);
    }
    // The tufts and pebbles use fixed picture coordinates, so they stretch with the picture when
    // the board scales it.
    grassTuft(p, QPointF(14, 206), 6);
    grassTuft(p, QPointF(128, 196), 5);
    grassTuft(p, QPointF(270, 182), 4);
    grassTuft(p, QPointF(404, 214), 6);
    grassTuft(p, QPointF(10, 270), 7);
    pebble(p, QPointF(60, 206), 2.6, 1.6);
    pebble(p, QPointF(112, 270), 3.2, 2.0);
    pebble(p, QPointF(392, 178), 2.0, 1.2);
    pebble(p, QPointF(244, 186), 2.2, 1.4);
    pebble(p, QPointF(404, 272), 3.0, 1.8);
    // Tiny far cacti.
    p.setPen(QPen(QColor(0x6a, 0x9a, 0x52), 1.6, Qt::SolidLine, Qt::RoundCap));
    // Each far cactus is a 6-pixel trunk with two 2-pixel arms at different heights, stroked with
    // the round-capped pen set just above.
    for (const QPointF &c : {QPointF(8, 172), QPointF(214, 176), QPointF(262, 171)}) {
        p.drawLine(c, c + QPointF(0, -6));
        p.drawLine(c + QPointF(-2, -3), c + QPointF(-2, -5));
        p.drawLine(c + QPointF(2, -2), c + QPointF(2, -4));
    }
    return image;
}

// ---------------------------------------------------------------------------------------------
// EvilGuy: the villain of the piece, a grinning desperado with a handlebar moustache, waits at
// the entrance of town at dawn.

namespace {

// The post is drawn before the boards so they cover it. It is 9 wide, runs from y 116 to 266, and
// has a ground shadow centred nearly under it.
void drawSignpost(QPainter &p)
{
    const QColor line(0x4a, 0x2c, 0x18);
    groundShadow(p, QRectF(310, 262, 44, 8));
    shape(p, rectPath(QRectF(326, 116, 9, 150)), QColor(0x9a, 0x66, 0x3a), 1.3, line);

    // The lambda draws a board with a 10-pixel arrow tip on the chosen side, a grain line along
    // its middle and a nail dot 5 pixels in from the blunt end. It reuses the outer painter p, so
    // it leaves the brush set to the nail colour and the pen off.
    auto board = [&](const QRectF &r, bool arrowRight) {
        QPainterPath path;
        const qreal tip = 10;
        if (arrowRight) {
            path.moveTo(r.left(), r.top());
            path.lineTo(r.right() - tip, r.top());
            path.lineTo(r.right(), r.center().y());
            path.lineTo(r.right() - tip, r.bottom());
            path.lineTo(r.left(), r.bottom());
        } else {
            path.moveTo(r.right(), r.top());
            path.lineTo(r.left() + tip, r.top());
            path.lineTo(r.left(), r.center().y());
            path.lineTo(r.left() + tip, r.bottom());
            path.lineTo(r.right(), r.bottom());
        }
        path.closeSubpath();
        QLinearGradient wood(0, r.top(), 0, r.bottom());
        wood.setColorAt(0.0, QColor(0xd8, 0xa8, 0x6c));
        wood.setColorAt(1.0, QColor(0xb4, 0x7e, 0x48));
        shape(p, path, wood, 1.4, line);
        p.setPen(QPen(QColor(0x9a, 0x66, 0x3a, 120), 0.8));
        p.drawLine(QPointF(r.left() + 12, r.center().y()), QPointF(r.right() - 14, r.center().y()));
        p.setPen(Qt::NoPen);
        p.setBrush(line);
        p.drawEllipse(QPointF(arrowRight ? r.left() + 5 : r.right() - 5, r.center().y()), 1.2, 1.2);
    };
    // Both boards span the post (x 326–335). The upper one runs from 276 to 384 and points right;
    // the wider, taller lower one runs from 260 to 400 and points left.
    const QRectF upper(276, 126, 108, 24);
    const QRectF lower(260, 156, 140, 36);
    board(upper, true);
    board(lower, false);

    // The lettering is made as large as its board allows.
    auto letter = [&](const QRectF &r, const QString &text, int pixelSize, const QColor &colour) {
        // The font size shrinks one pixel at a time until the text's advance fits r.width(),
        // stopping at 6 even if it still does not fit. The text is drawn twice, a pale copy offset
        // 0.8 pixels down and right and then the colour on top, which gives it a light edge.
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setBold(true);
        font.setPixelSize(pixelSize);
        while (pixelSize > 6 && QFontMetricsF(font).horizontalAdvance(text) > r.width()) {
            font.setPixelSize(--pixelSize);
        }
        p.setFont(font);
        p.setPen(QColor(255, 236, 200, 150));
        p.drawText(r.translated(0.8, 0.8), Qt::AlignCenter, text);
        p.setPen(colour);
        p.drawText(r, Qt::AlignCenter, text);
    };
    // Each text box is trimmed more on the arrow-tip side (14 or 16 pixels) than on the nail side
    // (8). That leaves 86 pixels of width for the upper words and 116 for the lower ones.
    letter(upper.adjusted(8, 0, -14, 0), QStringLiteral("WELCOME TO"), 13, QColor(0x4a, 0x24, 0x14));
    letter(lower.adjusted(16, 0, -8, 0), QStringLiteral("QUILLGROVE"), 22, QColor(0x8a, 0x1e, 0x18));
}

// The figure is mirrored around cx = 165 and painted back to front: coat, shirt, vest, lapels,
// neck, collar and tie, arms, gloves, ears, head, face, moustache, hat. The coat and vest bottoms
// lie at kSceneHeight + 2, below the picture, so their outlines never show along the bottom edge.
void drawVillain(QPainter &p)
{
    const qreal cx = 165;
    const QColor coat(0x2e, 0x28, 0x36);
    const QColor coatLight(0x4a, 0x42, 0x56);
    const QColor red(0xb8, 0x32, 0x3a);
    const QColor black(0x1e, 0x1a, 0x22);
    const QColor glove(0xfa, 0xf6, 0xee);

    // Coat.
    QPainterPath body;
    body.moveTo(cx - 92, kSceneHeight + 2);
    body.cubicTo(cx - 88, 222, cx - 70, 186, cx - 26, 176);
    body.lineTo(cx + 26, 176);
    body.cubicTo(cx + 70, 186, cx + 88, 222, cx + 92, kSceneHeight + 2);
    body.closeSubpath();
    // The horizontal gradient spans cx ± 90, nearly the coat's full ±92 width, and shades it from
    // the lighter left to the darker right.
    QLinearGradient coatShade(cx - 90, 0, cx + 90, 0);
    coatShade.setColorAt(0.0, coatLight);
    coatShade.setColorAt(0.5, coat);
    coatShade.setColorAt(1.0, QColor(0x24, 0x1f, 0x2a));
    shape(p, body, coatShade, 1.8);
    // Shirt front, vest, tie.
    shape(p, polygonPath({{cx - 20, 176}, {cx + 20, 176}, {cx, 246}}), QColor(0xf4, 0xf0, 0xe6), 1.2);
    // The two vest halves are the same polygon with the x offsets negated.
    shape(p, polygonPath({{cx - 20, 178}, {cx - 8, 210}, {cx - 14, kSceneHeight + 2}, {cx - 40, kSceneHeight + 2},
                          {cx - 34, 200}}),
          red, 1.3);
    shape(p, polygonPath({{cx + 20, 178}, {cx + 8, 210}, {cx + 14, kSceneHeight + 2}, {cx + 40, kSceneHeight + 2},
                          {cx + 34, 200}}),
          red, 1.3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xc8, 0x50));
    // There are two brass-coloured buttons on each vest half, at y 252 and 268 and 19 pixels out
    // from the centre.
    for (qreal y : {252.0, 268.0}) {
        p.drawEllipse(QPointF(cx - 19, y), 2.2, 2.2);
        p.drawEllipse(QPointF(cx + 19, y), 2.2, 2.2);
    }
    // Lapels.
    shape(p, polygonPath({{cx - 26, 176}, {cx - 12, 188}, {cx - 34, 230}, {cx - 50, 196}}), coatLight, 1.4);
    // The right lapel uses the darker coat colour and the left the lighter one, matching the coat
    // gradient's light left side.
    shape(p, polygonPath({{cx + 26, 176}, {cx + 12, 188}, {cx + 34, 230}, {cx + 50, 196}}), coat, 1.4);
    // Neck and a black string tie with a silver clasp.
    shape(p, rectPath(QRectF(cx - 14, 150, 28, 30), 4), QColor(0xe8, 0xbe, 0x94), 1.4);
    // Multiplying each x offset by side mirrors one collar-point triangle to both sides.
    for (int side : {-1, 1})
        shape(p, polygonPath({{cx + side * 15, 169}, {cx + side * 1, 181}, {cx + side * 13, 191}}),
              QColor(0xf4, 0xf0, 0xe6), 1.2);
    // The tie strings run down from the clasp at y 190 and are drawn before it, so the clasp
    // covers their tops.
    p.setPen(QPen(black, 1.6));
    p.drawLine(QPointF(cx - 2, 190), QPointF(cx - 6, 214));
    p.drawLine(QPointF(cx + 2, 190), QPointF(cx + 6, 214));
    shape(p, ellipsePath(QPointF(cx, 190), 4.5, 3.6), QColor(0xc8, 0xcc, 0xd4), 1.2);

    // Arms bent, gloved fingertips pressed together: scheming.
    for (int side : {-1, 1}) {
        // Each arm is a stroked path rather than a filled shape. A 25-pixel ink stroke and then a
        // 22-pixel coat stroke over the same path leave a 1.5-pixel outline on each side, with
        // round caps and joins for the shoulder, elbow and wrist. The path runs from the shoulder
        // (±60, 198) out to the elbow (±62, 262) and in to the wrist (±24, 240).
        QPainterPath arm;
        arm.moveTo(cx + side * 60, 198);
        arm.quadTo(cx + side * 76, 236, cx + side * 62, 262);
        arm.lineTo(cx + side * 24, 240);
        p.setBrush(Qt::NoBrush);
        QPen outer(kInk, 25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(outer);
        p.drawPath(arm);
        QPen inner(side < 0 ? coatLight : coat, 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(inner);
        p.drawPath(arm);
    }
    // Cuffs and gloves come in a loop after both arms, so the second arm's stroke cannot cover the
    // first hand.
    for (int side : {-1, 1}) {
        // A white cuff, then the glove: palm and fingers leaning in to touch the other hand's.
        p.save();
        // The painter is translated to the wrist and rotated -30 degrees for side 1 and +30 for
        // side -1, so the cuff, a rectangle centred on the origin, tilts to follow its arm. It is
        // restored before the hand, which uses plain picture coordinates.
        p.translate(cx + side * 22, 240);
        p.rotate(side * -30);
        shape(p, rectPath(QRectF(-5, -11, 10, 22), 3), QColor(0xf4, 0xf0, 0xe6), 1.3);
        p.restore();
        // The glove outline runs from the wrist up to a fingertip 3 pixels off the centre line at
        // y 208. That leaves the two fingertips about 6 pixels apart.
        QPainterPath hand;
        hand.moveTo(cx + side * 22, 246);
        hand.cubicTo(cx + side * 24, 232, cx + side * 16, 220, cx + side * 3, 208);
        hand.quadTo(cx + side * 0.6, 206, cx + side * 1.2, 214);
        hand.lineTo(cx + side * 2.5, 240);
        hand.quadTo(cx + side * 8, 252, cx + side * 22, 246);
        hand.closeSubpath();
        shape(p, hand, glove, 1.4);
        p.setPen(QPen(QColor(0xb8, 0xb0, 0xa6), 1.0, Qt::SolidLine, Qt::RoundCap));
        // The three finger creases each start 3.4 pixels further out and 3 pixels lower than the
        // last, and all end at y 238.
        for (qreal k : {0.0, 1.0, 2.0})
            p.drawLine(QPointF(cx + side * (5.5 + k * 3.4), 222 + k * 3), QPointF(cx + side * (7.5 + k * 3.4), 238));
    }

    // Ears and head.
    shape(p, ellipsePath(QPointF(cx - 40, 118), 7, 10), QColor(0xf0, 0xc4, 0x9c), 1.6);
    // The ears are drawn before the head. The head is ±41 wide at y 112, so it covers each ear's
    // inner part and leaves only the outer rim showing.
    shape(p, ellipsePath(QPointF(cx + 40, 118), 7, 10), QColor(0xf0, 0xc4, 0x9c), 1.6);
    QPainterPath head;
    head.moveTo(cx, 66);
    head.cubicTo(cx + 30, 66, cx + 42, 86, cx + 41, 112);
    head.cubicTo(cx + 40, 140, cx + 24, 162, cx, 164);
    head.cubicTo(cx - 24, 162, cx - 40, 140, cx - 41, 112);
    head.cubicTo(cx - 42, 86, cx - 30, 66, cx, 66);
    head.closeSubpath();
    // The radial gradient is centred up and left of the face's middle, which makes that side the
    // brightest.
    QRadialGradient skin(QPointF(cx - 12, 100), 60);
    skin.setColorAt(0.0, QColor(0xfb, 0xdc, 0xb8));
    skin.setColorAt(1.0, QColor(0xe8, 0xb8, 0x8e));
    shape(p, head, skin, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0x98, 0x84, 160));
    p.drawEllipse(QPointF(cx - 25, 128), 8, 5);
    p.drawEllipse(QPointF(cx + 25, 128), 8, 5);

    // Sly eyes: heavy lids, one brow cocked.
    for (int side : {-1, 1}) {
        // The almond-shaped white clips the pupil and catchlight. The pupil offset side * -3.5 +
        // 1.5 gives +5 for the left eye and -2 for the right, so both look toward the nose,
        // shifted right.
        const QPointF e(cx + side * 16, 106);
        QPainterPath white;
        white.moveTo(e + QPointF(-10, 1));
        white.quadTo(e + QPointF(0, -7), e + QPointF(10, 1));
        white.quadTo(e + QPointF(0, 7), e + QPointF(-10, 1));
        white.closeSubpath();
        shape(p, white, Qt::white, 1.2);
        p.save();
        p.setClipPath(white);
        p.setPen(Qt::NoPen);
        p.setBrush(black);
        p.drawEllipse(e + QPointF(side * -3.5 + 1.5, 1.5), 3.6, 3.6);
        p.setBrush(Qt::white);
        p.drawEllipse(e + QPointF(side * -3.5 + 2.6, 0.2), 1.1, 1.1);
        // Upper lid, half closed.
        p.setBrush(QColor(0xe2, 0xae, 0x86));
        // The lid rectangle reaches down to e.y() - 0.5, just above the eye's midline, hiding the
        // top half of the white and pupil. The 2.2-pixel ink line at e.y() - 0.6 then covers the
        // lid's straight edge.
        p.drawRect(QRectF(e.x() - 11, e.y() - 8, 22, 7.5));
        p.restore();
        p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(e + QPointF(-10, -0.6), e + QPointF(10, -0.6));
    }
    // The left brow stays low and flat, its top near y 90–92, while the right one arcs up toward y
    // 80. The right one is the cocked brow.
    QPainterPath browLeft;
    browLeft.moveTo(cx - 31, 92);
    browLeft.quadTo(cx - 18, 90, cx - 5, 98);
    browLeft.lineTo(cx - 6, 102);
    browLeft.quadTo(cx - 18, 96, cx - 30, 97);
    browLeft.closeSubpath();
    shape(p, browLeft, black, 1.0);
    QPainterPath browRight;
    browRight.moveTo(cx + 5, 95);
    browRight.quadTo(cx + 18, 80, cx + 32, 88);
    browRight.lineTo(cx + 31, 92);
    browRight.quadTo(cx + 18, 86, cx + 6, 99);
    browRight.closeSubpath();
    shape(p, browRight, black, 1.0);

    // Nose.
    shape(p, ellipsePath(QPointF(cx, 122), 9, 8), QColor(0xf2, 0xa6, 0x86), 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawEllipse(QPointF(cx - 3, 119), 2.5, 1.8);

    // Grin with teeth, under the moustache.
    QPainterPath mouth;
    // The lower lip dips through a control point at y 166 and the upper edge barely curves. As
    // with the mesa, the teeth are clipped to the mouth and the outline is stroked again after
    // restore() because the clipped white covers the inner half of the first stroke.
    mouth.moveTo(cx - 24, 136);
    mouth.quadTo(cx, 166, cx + 24, 136);
    mouth.quadTo(cx, 143, cx - 24, 136);
    mouth.closeSubpath();
    shape(p, mouth, QColor(0x7a, 0x1e, 0x22), 1.6);
    p.save();
    p.setClipPath(mouth);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(cx - 25, 134, 50, 10));
    p.setPen(QPen(QColor(0xc8, 0xc0, 0xb8), 0.9));
    for (qreal x : {-12.0, -4.0, 4.0, 12.0})
        p.drawLine(QPointF(cx + x, 138), QPointF(cx + x, 144));
    p.restore();
    shape(p, mouth, Qt::NoBrush, 1.6);
    // Pointed goatee.
    shape(p, polygonPath({{cx - 6, 160}, {cx + 6, 160}, {cx, 175}}), black, 1.0);

    // Handlebar moustache with curled tips.
    for (int side : {-1, 1}) {
        // Each half starts at the centre at y 128, sweeps out to ±44 and curls into a small loop
        // between ±43 and ±56, then returns along its underside to the centre at y 134. It is
        // drawn after the mouth, so it overlaps the upper lip.
        QPainterPath m;
        m.moveTo(cx, 128);
        m.cubicTo(cx + side * 14, 122, cx + side * 34, 124, cx + side * 44, 132);
        m.cubicTo(cx + side * 52, 138, cx + side * 56, 128, cx + side * 50, 122);
        m.cubicTo(cx + side * 47, 119, cx + side * 43, 122, cx + side * 45, 125);
        m.cubicTo(cx + side * 50, 132, cx + side * 44, 140, cx + side * 34, 138);
        m.cubicTo(cx + side * 24, 136, cx + side * 12, 140, cx, 134);
        m.closeSubpath();
        shape(p, m, black, 1.2);
        p.setPen(QPen(QColor(0x5a, 0x52, 0x60), 1.0));
        p.setBrush(Qt::NoBrush);
        QPainterPath shine;
        shine.moveTo(cx + side * 8, 128);
        shine.quadTo(cx + side * 24, 125, cx + side * 36, 130);
        p.drawPath(shine);
    }

    // The black hat with a red band.
    QPainterPath brim;
    // The brim spans ±92 and lies between y 64 and about y 77, and the crown ends at y 74. The
    // crown is drawn first so the brim covers its base. Its band, spanning y 56 to 68, is clipped
    // to the crown and outlined again afterwards.
    brim.moveTo(cx - 92, 64);
    brim.cubicTo(cx - 70, 82, cx + 70, 82, cx + 92, 64);
    brim.cubicTo(cx + 80, 70, cx + 50, 70, cx, 70);
    brim.cubicTo(cx - 50, 70, cx - 80, 70, cx - 92, 64);
    brim.closeSubpath();
    QPainterPath crown;
    crown.moveTo(cx - 46, 74);
    crown.cubicTo(cx - 50, 44, cx - 46, 18, cx - 30, 14);
    crown.quadTo(cx, 24, cx + 30, 14);
    crown.cubicTo(cx + 46, 18, cx + 50, 44, cx + 46, 74);
    crown.closeSubpath();
    QLinearGradient hat(cx - 50, 0, cx + 50, 0);
    hat.setColorAt(0.0, QColor(0x3e, 0x38, 0x48));
    hat.setColorAt(1.0, black);
    shape(p, crown, hat, 1.8);
    p.save();
    p.setClipPath(crown);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawRect(QRectF(cx - 60, 56, 120, 12));
    p.restore();
    shape(p, crown, Qt::NoBrush, 1.8);
    shape(p, brim, hat, 1.8);
}

} // namespace

// Uses its own horizon at 186 instead of kHorizon. Layers go sky, stars, sun, mesas, town, ground,
// road, details and cactus, and then the signpost and the villain are drawn last, on top of all of
// them.
QImage makeEvilGuy()
{
    QImage image(kSceneWidth, kSceneHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p;
    beginPainting(p, image);
    const qreal horizon = 186;

    // Dawn: the last of the night above, a warm glow at the horizon.
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(0x3e, 0x4f, 0x92));
    sky.setColorAt(0.45, QColor(0xb0, 0x78, 0xa8));
    sky.setColorAt(0.78, QColor(0xf4, 0xa0, 0x6a));
    sky.setColorAt(1.0, QColor(0xff, 0xd8, 0x84));
    p.fillRect(QRectF(0, 0, kSceneWidth, horizon + 1), sky);
    p.setPen(Qt::NoPen);
    for (const QPointF &s : {QPointF(24, 16), QPointF(70, 34), QPointF(262, 20), QPointF(318, 40),
                             QPointF(380, 14), QPointF(400, 56), QPointF(240, 52), QPointF(40, 66)}) {
        p.setBrush(QColor(255, 255, 240, 200));
        p.drawEllipse(s, 1.1, 1.1);
    }

    // The sun just rising on the left.
    QRadialGradient glow(QPointF(52, horizon), 70);
    glow.setColorAt(0.0, QColor(255, 240, 170, 200));
    glow.setColorAt(1.0, QColor(255, 240, 170, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(52, horizon), 70, 70);
    shape(p, ellipsePath(QPointF(52, horizon + 4), 24, 24), QColor(0xff, 0xd2, 0x4a), 1.2, QColor(0xd9, 0x7a, 0x12));

    // Mesas and the town, dark against the dawn.
    const QColor far(0x9a, 0x64, 0x88);
    const QColor nearer(0x7e, 0x4c, 0x70);
    // All three mesas pass outline 0. The darker, nearer one (330–440) is drawn last, so it
    // overlaps the far one ending at x 330 and runs past the right edge.
    mesa(p, 236, 330, 140, horizon, far, QColor(0x86, 0x54, 0x78), 0);
    mesa(p, 96, 170, 158, horizon, far, QColor(0x86, 0x54, 0x78), 0);
    mesa(p, 330, 440, 128, horizon, nearer, QColor(0x6a, 0x3e, 0x5e), 0);
    p.setBrush(QColor(0x5e, 0x3a, 0x56));
    // The town is flat blocks in the brush colour set just above.
    for (const QRectF &b : {QRectF(12, 168, 18, 18), QRectF(32, 160, 26, 26), QRectF(62, 170, 16, 16),
                            QRectF(250, 166, 22, 20), QRectF(276, 158, 30, 28)})
        p.drawRect(b);
    // Each small rectangle sits on top of a block: 258,162 on 250,166; 284,154 on 276,158; 38,156
    // on 32,160.
    p.drawRect(QRectF(258, 162, 6, 4));
    p.drawRect(QRectF(284, 154, 14, 4));
    p.drawRect(QRectF(38, 156, 14, 4));

    drawDesertGround(p, horizon, QColor(0xd8, 0x98, 0x5a), QColor(0xf0, 0xc0, 0x84));
    // The road widens from x 150–176 at the horizon to x 40–300 at the bottom edge.
    QPainterPath road;
    road.moveTo(150, horizon);
    road.cubicTo(150, 220, 80, 250, 40, kSceneHeight);
    road.lineTo(300, kSceneHeight);
    road.cubicTo(240, 240, 180, 220, 176, horizon);
    road.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf6, 0xd8, 0xa4));
    p.drawPath(road);
    grassTuft(p, QPointF(14, 232), 8);
    grassTuft(p, QPointF(392, 274), 8);
    pebble(p, QPointF(300, 214), 3, 2);
    pebble(p, QPointF(22, 262), 4, 2.4);

    // A saguaro at the left, a tumbleweed at the right.
    QPainterPath saguaro = rectPath(QRectF(22, 196, 12, 66), 6)
                               .united(rectPath(QRectF(8, 208, 9, 28), 4.5))
                               .united(rectPath(QRectF(12, 228, 14, 9), 3))
                               .united(rectPath(QRectF(40, 202, 9, 26), 4.5))
                               .united(rectPath(QRectF(30, 222, 14, 9), 3));
    // The shadow is drawn before the cactus so the trunk covers part of it. The saguaro above is
    // the union of five rounded rectangles, so it is outlined as one shape with no seams where the
    // arms join.
    groundShadow(p, QRectF(10, 258, 38, 6));
    // The horizontal gradient spans x 0 to 50, roughly the cactus's extent from 8 to 49.
    QLinearGradient green(0, 0, 50, 0);
    green.setColorAt(0.0, QColor(0x78, 0xc4, 0x5c));
    green.setColorAt(1.0, QColor(0x3f, 0x8c, 0x3a));
    shape(p, saguaro, green, 1.4);
    p.setPen(QPen(QColor(0x2f, 0x6e, 0x2c, 170), 1.0));
    // The rib runs down the trunk's centre (22 + 12 / 2 = 28).
    p.drawLine(QPointF(28, 200), QPointF(28, 258));

    drawSignpost(p);
    drawVillain(p);
    return image;
}

} // namespace gallowsart
