// The gallows scene: a little desert town at sunrise that fills in with every miss. See
// gallows_art.h for how the pieces fit together on the board.

#include "AssetSink.h"
#include "gallows_art.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <utility>

namespace gallowsart {

// Creates the blank canvas every picture here starts from: premultiplied ARGB filled with
// transparent, so any pixel nothing paints over stays see-through when the picture is laid over
// the scene.
QImage blankPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Starts the caller's painter on the caller's image, so the image must outlive the painting.
// Antialiasing matters because nearly every shape here is a fraction of a pixel wide or placed at
// fractional coordinates.
void beginPainting(QPainter &p, QImage &image)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Fills and outlines a path in one call; a penWidth of zero or less gives a fill with no outline.
// Calls that pass only four arguments rely on a default argument for ink. Round joins and caps
// keep sharp corners, such as the sun's ray tips, from growing long mitred spikes.
void shape(QPainter &p, const QPainterPath &path, const QBrush &fill, qreal penWidth, const QColor &ink)
{
    p.setBrush(fill);
    if (penWidth > 0) {
        QPen pen(ink, penWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
    } else {
        p.setPen(Qt::NoPen);
    }
    p.drawPath(path);
}

// Paints a soft oval shadow filling the given rectangle. A radial gradient can only be round, so a
// circle of radius width/2 is drawn and squashed vertically about the centre by height/width. For
// the cactus's 22 by 3.2 shadow the factor is 3.2/22, about 0.145, so the radius-11 circle ends up
// 22 wide and 3.2 tall. save and restore keep the scale and brush from leaking into later drawing.
void groundShadow(QPainter &p, const QRectF &ellipse)
{
    QRadialGradient g(ellipse.center(), ellipse.width() / 2);
    g.setColorAt(0.0, kShadow);
    // The middle stop keeps the shadow's colour but halves its alpha, so it fades gently before
    // reaching transparent at the rim.
    g.setColorAt(0.7, QColor(kShadow.red(), kShadow.green(), kShadow.blue(), kShadow.alpha() / 2));
    g.setColorAt(1.0, Qt::transparent);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The gradient is round; squash it with the ellipse.
    p.translate(ellipse.center());
    p.scale(1.0, ellipse.height() / ellipse.width());
    p.translate(-ellipse.center());
    p.drawEllipse(QPointF(ellipse.center()), ellipse.width() / 2, ellipse.width() / 2);
    p.restore();
}

// rx and ry are radii around centre, not a bounding box, so the shape spans centre ± rx across and
// centre ± ry down.
QPainterPath ellipsePath(const QPointF &centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

// Calls that give only the rectangle rely on a default radius; a radius of zero or less gives
// square corners. Both corner radii are the same, measured in the picture's own units.
QPainterPath rectPath(const QRectF &r, qreal radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

// Closing the subpath makes the outline join the last point back to the first, so three points
// give a full triangle.
QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Sun

QImage makeSun()
{
    // The sun is square and drawn around its centre c; all the radii below are absolute units and
    // do not scale with kSunSize.
    QImage image = blankPicture(kSunSize, kSunSize);
    QPainter p;
    beginPainting(p, image);
    const QPointF c(kSunSize / 2.0, kSunSize / 2.0);

    // Below its first stop a gradient repeats that stop's colour, so the inner 55% of the radius
    // is an even translucent yellow that fades to clear at the edge.
    QRadialGradient glow(c, kSunSize / 2.0);
    glow.setColorAt(0.55, QColor(255, 236, 140, 120));
    glow.setColorAt(1.0, QColor(255, 236, 140, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, kSunSize / 2.0, kSunSize / 2.0);

    // Twelve rays, alternately long and short.
    for (int i = 0; i < 12; ++i) {
        // Rays sit every 30 degrees, offset by 15 so none lies on an axis: i=0 points at 15
        // degrees and i=1 at 45. Even rays reach 17.2 and odd ones 15, which gives the long and
        // short pattern.
        const qreal a = qDegreesToRadians(i * 30.0 + 15.0);
        const qreal outer = (i % 2) ? 15.0 : 17.2;
        const qreal half = qDegreesToRadians(9.0);
        const QPointF tip = c + QPointF(std::cos(a), std::sin(a)) * outer;
        // The ray bases lie at radius 10.5, inside the radius-11.2 disc painted next, so the disc
        // hides where the rays meet it.
        const QPointF b1 = c + QPointF(std::cos(a - half), std::sin(a - half)) * 10.5;
        const QPointF b2 = c + QPointF(std::cos(a + half), std::sin(a + half)) * 10.5;
        shape(p, polygonPath({b1, tip, b2}), QColor(0xff, 0xb0, 0x2a), 0.9, QColor(0xd9, 0x7a, 0x12));
    }
    // The gradient centre is moved 3 up and 3 left to give a highlight. Its radius of 14 is larger
    // than the disc's 11.2, so the disc's far edge reaches only about 0.8 of the gradient and
    // never shows the final stop at full strength.
    QRadialGradient disc(c - QPointF(3, 3), 14);
    disc.setColorAt(0.0, QColor(0xff, 0xfb, 0xc8));
    disc.setColorAt(0.6, QColor(0xff, 0xe0, 0x4a));
    disc.setColorAt(1.0, QColor(0xff, 0xc2, 0x2e));
    shape(p, ellipsePath(c, 11.2, 11.2), disc, 1.1, QColor(0xd9, 0x7a, 0x12));
    return image;
}

// ---------------------------------------------------------------------------------------------
// Cactus

QImage makeCactus()
{
    // Everything is painted back to front, so the shadow comes first and the flower last.
    QImage image = blankPicture(kCactusWidth, kCactusHeight);
    QPainter p;
    beginPainting(p, image);
    groundShadow(p, QRectF(2, 32.6, 22, 3.2));

    // The trunk spans x 9.5 to 16.5. Each arm is a tall rounded bar joined to the trunk by a short
    // elbow bar; the left elbow runs from x 5 to 11 and so overlaps the trunk's left edge at 9.5.
    QPainterPath trunk = rectPath(QRectF(9.5, 3.5, 7, 31.5), 3.5);
    QPainterPath left = rectPath(QRectF(3.2, 11.5, 5.2, 15), 2.6).united(rectPath(QRectF(5, 21.2, 6, 5.2), 1.5));
    QPainterPath right = rectPath(QRectF(18, 6.5, 5.2, 15), 2.6).united(rectPath(QRectF(15, 16.5, 6, 5.2), 1.5));
    // Uniting the pieces into one path gives a single outline, so the joins where the arms meet
    // the trunk show no inner stroke lines.
    QPainterPath body = trunk.united(left).united(right);
    // The gradient runs across the full picture width, light on the left and dark on the right, so
    // the trunk and both arms share one shading.
    QLinearGradient green(0, 0, kCactusWidth, 0);
    green.setColorAt(0.0, QColor(0x78, 0xc4, 0x5c));
    green.setColorAt(1.0, QColor(0x3f, 0x8c, 0x3a));
    shape(p, body, green, 1.15);

    // Ribs.
    p.setPen(QPen(QColor(0x2f, 0x6e, 0x2c, 170), 0.8));
    // Each rib runs down the middle of its part: the trunk centre is 9.5 + 3.5 = 13, the left
    // arm's is 3.2 + 2.6 = 5.8 and the right arm's is 18 + 2.6 = 20.6.
    p.drawLine(QPointF(13, 6.5), QPointF(13, 33));
    p.drawLine(QPointF(5.8, 14), QPointF(5.8, 24));
    p.drawLine(QPointF(20.6, 9), QPointF(20.6, 19));
    // A few spines as light dots.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xf5, 0xc8));
    for (const QPointF &d : {QPointF(11.2, 10), QPointF(15, 15), QPointF(11.2, 21), QPointF(15, 27),
                             QPointF(4.6, 17), QPointF(22, 12)})
        p.drawEllipse(d, 0.55, 0.55);
    // A flower on top.
    shape(p, ellipsePath(QPointF(13, 3.2), 2.4, 2.0), QColor(0xff, 0x6f, 0x9a), 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xe0, 0x60));
    p.drawEllipse(QPointF(13, 3.0), 0.8, 0.8);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Carriage: a stagecoach, its pole resting on the ground to the left.

void drawWheel(QPainter &p, const QPointF &c, qreal r)
{
    const QColor rim(0xe2, 0xa8, 0x3e);
    // A thick outline in the default ink is painted first and the thinner rim colour over it,
    // which leaves a dark border of about 0.8 on each side of the rim.
    shape(p, ellipsePath(c, r, r), Qt::NoBrush, 3.6);
    p.setPen(QPen(rim, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(kInk, 1.0));
    // The eight spokes, 45 degrees apart and turned by 10, stop 1.5 short of the radius so they
    // end inside the rim. The hub is painted last and covers the point where they meet.
    for (int i = 0; i < 8; ++i) {
        const qreal a = qDegreesToRadians(i * 45.0 + 10.0);
        p.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * (r - 1.5));
    }
    shape(p, ellipsePath(c, 2.4, 2.4), rim, 1.0);
}

QImage makeCarriage()
{
    QImage image = blankPicture(kCarriageWidth, kCarriageHeight);
    QPainter p;
    beginPainting(p, image);
    // Parts are painted back to front, so the pole and undercarriage go first and the wheels,
    // drawn last, cover the body's lower edge.
    groundShadow(p, QRectF(4, 47.5, 64, 4.5));

    // The pole.
    p.setPen(QPen(kInk, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 48), QPointF(22, 40));
    p.setPen(QPen(kWood, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 48), QPointF(22, 40));

    // Springs and the undercarriage.
    shape(p, rectPath(QRectF(16, 35, 40, 3.5), 1.5), kWoodDark, 1.0);

    // The coach body.
    QPainterPath body;
    // The body has a straight top at y 13 and a flat bottom at y 37, joined by curved sides; the
    // red gradient below spans exactly those two y values.
    body.moveTo(14, 13);
    body.lineTo(58, 13);
    body.cubicTo(61, 20, 61, 30, 54, 37);
    body.lineTo(19, 37);
    body.cubicTo(12, 30, 11, 20, 14, 13);
    body.closeSubpath();
    QLinearGradient red(0, 13, 0, 37);
    red.setColorAt(0.0, QColor(0xd9, 0x55, 0x45));
    red.setColorAt(1.0, QColor(0xa8, 0x32, 0x2c));
    shape(p, body, red, 1.2);
    // Gold trim.
    QPainterPath trim;
    // The trim follows the body's outline about 2.5 units further in and is stroked only, so the
    // red shows through it.
    trim.moveTo(16.5, 15.5);
    trim.lineTo(55.5, 15.5);
    trim.cubicTo(58, 21, 58, 29, 52.5, 34.5);
    trim.lineTo(20.5, 34.5);
    trim.cubicTo(15, 29, 14.5, 21, 16.5, 15.5);
    trim.closeSubpath();
    p.setPen(QPen(QColor(0xf4, 0xc8, 0x50), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trim);
    // Door and window.
    p.setPen(QPen(QColor(0x7a, 0x22, 0x1e), 1.0));
    // The two vertical lines at x 26.5 and 45.5 are the door's edges. The window from x 28.5 to
    // 43.5 sits between them, and the light quadrilateral on it is a glare streak.
    p.drawLine(QPointF(26.5, 17), QPointF(26.5, 34));
    p.drawLine(QPointF(45.5, 17), QPointF(45.5, 34));
    shape(p, rectPath(QRectF(28.5, 17.5, 15, 9.5), 1.5), QColor(0x3e, 0x4f, 0x74), 1.0);
    shape(p, polygonPath({{29, 18}, {34, 18}, {30.5, 26.5}, {29, 26.5}}), QColor(0xf3, 0xe3, 0xb5), 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf4, 0xc8, 0x50));
    p.drawEllipse(QPointF(43.5, 30), 1.0, 1.0);

    // Roof, rail and luggage.
    shape(p, rectPath(QRectF(12, 9.5, 48, 4), 1.5), kWoodDark, 1.1);
    shape(p, rectPath(QRectF(19, 2.5, 13, 7.5), 1.2), QColor(0x8a, 0x5a, 0x33), 1.0);
    p.setPen(QPen(QColor(0xf4, 0xc8, 0x50), 1.0));
    p.drawLine(QPointF(25.5, 3), QPointF(25.5, 9.5));
    shape(p, rectPath(QRectF(33, 4.5, 11, 5.5), 1.2), QColor(0x5f, 0x80, 0x4c), 1.0);
    shape(p, ellipsePath(QPointF(49, 7.5), 4.5, 2.6), QColor(0xc9, 0xa4, 0x6a), 1.0);

    // The driver's box at the front.
    shape(p, rectPath(QRectF(5, 12.5, 9, 4), 1.2), QColor(0x7a, 0x22, 0x1e), 1.0);
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, 16.5), QPointF(9, 27));
    p.drawLine(QPointF(6, 27), QPointF(14, 27));
    // A lantern.
    shape(p, rectPath(QRectF(10, 18, 3.2, 4.2), 0.8), QColor(0xff, 0xe0, 0x60), 0.8);

    // The wheels have different radii but the same lowest point: 40.2 + 9.6 and 38.2 + 11.6 both
    // come to 49.8, so they stand on one ground line.
    drawWheel(p, QPointF(22, 40.2), 9.6);
    drawWheel(p, QPointF(50, 38.2), 11.6);
    return image;
}

// ---------------------------------------------------------------------------------------------
// LittlePeople: two townsfolk waving, a cowboy and a lady in a bonnet.

QImage makeLittlePeople()
{
    QImage image = blankPicture(kPeopleWidth, kPeopleHeight);
    QPainter p;
    beginPainting(p, image);
    const qreal pen = 0.9;
    // The two shadows split the picture into a left half for the cowboy and a right half for the
    // lady.
    groundShadow(p, QRectF(0.5, 22.4, 13, 2.4));
    groundShadow(p, QRectF(14.5, 22.4, 13, 2.4));

    // The cowboy.
    shape(p, rectPath(QRectF(4.6, 16.5, 2.2, 6.5)), QColor(0x6b, 0x4a, 0x2c), pen);
    shape(p, rectPath(QRectF(7.4, 16.5, 2.2, 6.5)), QColor(0x6b, 0x4a, 0x2c), pen);
    shape(p, rectPath(QRectF(3.4, 22.0, 3.6, 1.9), 0.8), kInk, 0.5);
    shape(p, rectPath(QRectF(7.4, 22.0, 3.6, 1.9), 0.8), kInk, 0.5);
    // The arms use the same ink-then-colour double stroke as the carriage pole. The left arm hangs
    // down to (2.8, 16.5) and the right is raised to (12.2, 6.5) to wave. Both are drawn before
    // the torso so it covers their shoulder ends.
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.3, 11.5), QPointF(2.8, 16.5));
    p.drawLine(QPointF(9.9, 11.5), QPointF(12.2, 6.5));
    p.setPen(QPen(QColor(0x4a, 0x8a, 0xd0), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.3, 11.5), QPointF(2.8, 16.5));
    p.drawLine(QPointF(9.9, 11.5), QPointF(12.2, 6.5));
    shape(p, rectPath(QRectF(3.8, 10, 6.6, 7.2), 1.6), QColor(0x4a, 0x8a, 0xd0), pen);
    shape(p, polygonPath({{5.8, 10.2}, {8.4, 10.2}, {7.1, 12.6}}), QColor(0xe0, 0x4a, 0x3a), 0.5);
    // The hands are round dots at the arm ends, drawn after the arms so they cap them.
    shape(p, ellipsePath(QPointF(12.4, 6.2), 1.2, 1.2), kSkin, 0.6);
    shape(p, ellipsePath(QPointF(2.7, 16.8), 1.1, 1.1), kSkin, 0.6);
    // The head comes after the torso, and the hat brim and crown come after the head so they cover
    // its top.
    shape(p, ellipsePath(QPointF(7.1, 7.4), 2.9, 3.0), kSkin, pen);
    shape(p, ellipsePath(QPointF(7.1, 4.5), 5.0, 1.05), QColor(0x9a, 0x66, 0x36), 0.8);
    shape(p, rectPath(QRectF(4.6, 1.0, 5.0, 3.6), 1.2), QColor(0x9a, 0x66, 0x36), 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(6.0, 7.3), 0.45, 0.5);
    p.drawEllipse(QPointF(8.2, 7.3), 0.45, 0.5);

    // The lady.
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.6, 12.4), QPointF(16.0, 6.8));
    p.setPen(QPen(QColor(0xe8, 0x6a, 0xa0), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.6, 12.4), QPointF(16.0, 6.8));
    shape(p, ellipsePath(QPointF(15.8, 6.4), 1.2, 1.2), kSkin, 0.6);
    shape(p, rectPath(QRectF(18.2, 22.3, 2.4, 1.6), 0.6), kInk, 0.4);
    shape(p, rectPath(QRectF(21.8, 22.3, 2.4, 1.6), 0.6), kInk, 0.4);
    // The dress widens from the shoulders to the hem. The quadratic's control point at y 23.6 bows
    // the hem downward below its corners at 22.6.
    QPainterPath dress;
    dress.moveTo(19.0, 11.0);
    dress.lineTo(23.4, 11.0);
    dress.lineTo(26.4, 22.6);
    dress.quadTo(21.2, 23.6, 16.0, 22.6);
    dress.closeSubpath();
    shape(p, dress, QColor(0xe8, 0x6a, 0xa0), pen);
    p.setPen(QPen(QColor(0xff, 0xf2, 0xf6), 1.0));
    p.drawLine(QPointF(17.0, 20.6), QPointF(25.4, 20.6));
    // The bonnet is a larger circle set 1 unit above the face drawn over it, so it shows as a
    // ring, thicker at the top, framing the face.
    shape(p, ellipsePath(QPointF(21.2, 7.2), 3.9, 3.9), QColor(0xff, 0xd2, 0x4a), 0.8);
    shape(p, ellipsePath(QPointF(21.2, 8.2), 2.7, 2.8), kSkin, 0.7);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(20.2, 8.1), 0.42, 0.48);
    p.drawEllipse(QPointF(22.2, 8.1), 0.42, 0.48);
    p.setBrush(kCheek);
    p.drawEllipse(QPointF(23.0, 9.3), 0.6, 0.45);
    return image;
}

// ---------------------------------------------------------------------------------------------
// The gallows frame. Everything below is drawn in the frame's own coordinates.

// The front face of the platform. Hang5 draws a slice of it again over the dropped figure, so
// the figure seems to have fallen through the trapdoor; the slice must match pixel for pixel.
void drawDeckFront(QPainter &p)
{
    // Every coordinate comes from the shared deck constants, and the function keeps no state of
    // its own, so Hang5's clipped redraw produces exactly the same pixels as the stand underneath.
    const QRectF face(kDeckLeft, kDeckFront, kDeckRight - kDeckLeft, kDeckBottom - kDeckFront);
    QLinearGradient wood(0, kDeckFront, 0, kDeckBottom);
    wood.setColorAt(0.0, kWood);
    wood.setColorAt(1.0, kWoodDark);
    shape(p, rectPath(face), wood, 1.2);
    p.setPen(QPen(QColor(0x5e, 0x3c, 0x1f), 0.9));
    // Plank seams at x 34, 66 and 98. The nail heads below come in pairs, one on each side of a
    // seam, plus one near each end of the face.
    for (qreal x : {34.0, 66.0, 98.0})
        p.drawLine(QPointF(x, kDeckFront + 1), QPointF(x, kDeckBottom - 1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x30, 0x1a));
    for (qreal x : {6.0, 30.0, 38.0, 62.0, 70.0, 94.0, 102.0, 122.0})
        p.drawEllipse(QPointF(x, kDeckFront + 5), 0.8, 0.8);
}

void drawRopeSegment(QPainter &p, qreal top, qreal bottom)
{
    // The rope is an ink strip 5 wide with a 3-wide rope-coloured strip inside it, which leaves a
    // 1-unit dark edge on each side.
    const QRectF outer(kRopeX - 2.5, top, 5, bottom - top);
    p.fillRect(outer, kInk);
    p.fillRect(QRectF(kRopeX - 1.5, top, 3, bottom - top), kRope);
    // Twists of the rope.
    p.save();
    // The clip narrows drawing to the inner 3-wide strip, so the twist strokes never run over the
    // ink edges; restore removes the clip again.
    p.setClipRect(outer.adjusted(1, 0, -1, 0));
    p.setPen(QPen(QColor(0xb0, 0x8a, 0x50), 0.8));
    // The strokes start 2 above top because each one drops 2 over its length, so the first one
    // already crosses the top edge. With top 10 and bottom 20 they start at y 8, 11, 14 and 17.
    for (qreal y = top - 2; y < bottom; y += 3.0)
        p.drawLine(QPointF(kRopeX - 1.5, y), QPointF(kRopeX + 1.5, y + 2));
    p.restore();
}

// The knot and the loop of the noose, hanging from the rope at knotTop.
void drawNooseKnot(QPainter &p, qreal knotTop)
{
    // The knot is a 9 by 12 rounded block centred on the rope, crossed by three wraps 3 units
    // apart.
    shape(p, rectPath(QRectF(kRopeX - 4.5, knotTop, 9, 12), 2.5), kRope, 1.1);
    p.setPen(QPen(QColor(0xa0, 0x78, 0x40), 1.0));
    for (qreal y : {3.0, 6.0, 9.0})
        p.drawLine(QPointF(kRopeX - 3.5, knotTop + y), QPointF(kRopeX + 3.5, knotTop + y));
}

void drawNooseLoop(QPainter &p, qreal knotTop)
{
    // The loop starts at knotTop + 11, one unit above the knot's bottom at knotTop + 12. Because
    // the knot is drawn after the loop in every caller, it covers that join.
    const QRectF r(kRopeX - 6, knotTop + 11, 12, 14);
    p.setBrush(Qt::NoBrush);
    // The stroke is 4.8 wide in ink and then 2.6 wide in rope colour, leaving 1.1 of outline on
    // each side, the same as the rope's edges.
    p.setPen(QPen(kInk, 4.8));
    p.drawEllipse(r);
    p.setPen(QPen(kRope, 2.6));
    p.drawEllipse(r);
}

// The front of the loop where it goes round the figure's neck.
void drawNeckBand(QPainter &p, qreal knotTop)
{
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 180 and sweeping 180 covers the lower half of the oval, from knotTop + 13 down
    // to knotTop + 19. Flat caps keep the ends from poking past the sides of the loop.
    const QRectF r(kRopeX - 6, knotTop + 13, 12, 6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 4.8, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(r, 180 * 16, 180 * 16);
    p.setPen(QPen(kRope, 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(r, 180 * 16, 180 * 16);
}

// The stand's closed noose and the Hang1 figure share this knot height, so the loop around the
// figure's neck lines up with the empty noose it replaces.
constexpr qreal kKnotTop = 46;   // where the empty noose's knot hangs

// Paints the whole frame back to front; each section relies on later ones covering its edges.
// trapOpen swaps the trapdoor and the lever and leaves only a stub of rope.
void drawStand(QPainter &p, bool trapOpen)
{
    groundShadow(p, QRectF(2, kGround - 2.5, 148, 5));

    // Legs and cross braces under the platform.
    const QColor brace(0x9a, 0x66, 0x36);
    // Two X-shaped braces fill the bays between the legs, from x 15 to 60 and from 67 to 112,
    // between y 125 and 149. They are drawn before the legs so the legs cover their ends.
    for (const auto &[a, b] : {std::pair{QPointF(15, 125), QPointF(60, 149)}, {QPointF(15, 149), QPointF(60, 125)},
                               {QPointF(67, 125), QPointF(112, 149)}, {QPointF(67, 149), QPointF(112, 125)}}) {
        p.setPen(QPen(kInk, 4.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
        p.setPen(QPen(brace, 2.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
    }
    // The legs at x 8, 60 and 112 start one unit above kDeckBottom so they tuck under the deck
    // front drawn later.
    for (qreal x : {8.0, 60.0, 112.0})
        shape(p, rectPath(QRectF(x, kDeckBottom - 1, 7, kGround - kDeckBottom + 1)), kWoodDark, 1.2);

    // The open flap hangs from kDeckBottom and is drawn before the stairs and the deck, so nothing
    // that comes later shows behind it.
    if (trapOpen) {
        // The trapdoor hangs from its hinge under the hole.
        shape(p, polygonPath({{kTrapLeft - 1, kDeckBottom}, {kTrapLeft + 5, kDeckBottom},
                              {kTrapLeft + 3, kDeckBottom + 26}, {kTrapLeft - 3, kDeckBottom + 25}}),
              kWood, 1.2);
    }

    // Stairs down the right side, with a hand rail.
    const qreal r = kDeckRight;
    // The stair side is a stepped outline: three steps, each 8 across and 12 down from kDeckFront
    // + 5, ending on the ground.
    shape(p, polygonPath({{r - 1, kDeckFront + 5}, {r + 8, kDeckFront + 5}, {r + 8, kDeckFront + 17},
                          {r + 16, kDeckFront + 17}, {r + 16, kDeckFront + 29}, {r + 24, kDeckFront + 29},
                          {r + 24, kGround}, {r + 16, kGround}, {r - 1, kDeckBottom + 1}}),
          kWood, 1.2);
    // Tread i sits 8 × i to the right and 12 × i lower, 2 units above the top of its step. For i =
    // 0 that is kDeckFront + 3, against the step top at + 5.
    for (int i = 0; i < 3; ++i)
        shape(p, rectPath(QRectF(r - 1 + 8 * i, kDeckFront + 3 + 12 * i, 9.5, 3)), kWoodLight, 1.0);
    // The lower rail post stands on the lowest step and ends at kDeckFront + 29. The upper post,
    // drawn next, rises from y 84 to the deck top. The rail joins the tops of the two, ending at r
    // + 21.7, the middle of the lower post.
    shape(p, rectPath(QRectF(r + 20, kDeckFront + 10, 3.5, kDeckFront + 29 - (kDeckFront + 10))), kWoodDark, 1.0);
    shape(p, rectPath(QRectF(r - 5, 84, 3.5, kDeckTop - 84)), kWoodDark, 1.0);
    p.setPen(QPen(kInk, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r - 3.2, 85), QPointF(r + 21.7, kDeckFront + 11));
    p.setPen(QPen(kWoodLight, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r - 3.2, 85), QPointF(r + 21.7, kDeckFront + 11));

    // The platform's upper face, with the trapdoor.
    QLinearGradient top(0, kDeckTop, 0, kDeckFront);
    top.setColorAt(0.0, kWoodLight);
    top.setColorAt(1.0, QColor(0xc0, 0x8c, 0x52));
    // The back corners of the upper face are set 3 in from each end, which makes the deck look
    // seen from slightly above.
    shape(p, polygonPath({{kDeckLeft + 3, kDeckTop}, {kDeckRight - 3, kDeckTop}, {kDeckRight, kDeckFront},
                          {kDeckLeft, kDeckFront}}),
          top, 1.2);
    // The trapdoor starts 1.2 below the deck top and reaches the front edge, so the deck front
    // drawn next lies over its lower border.
    const QRectF trap(kTrapLeft, kDeckTop + 1.2, kTrapRight - kTrapLeft, kDeckFront - kDeckTop - 1.2);
    if (trapOpen) {
        QLinearGradient hole(0, trap.top(), 0, trap.bottom());
        hole.setColorAt(0.0, QColor(0x2a, 0x1a, 0x10));
        hole.setColorAt(1.0, QColor(0x4a, 0x30, 0x1c));
        shape(p, rectPath(trap), hole, 1.0);
    } else {
        // The closed trapdoor is split down the middle at kRopeX, below the noose, with a grey
        // plate near each outer end.
        shape(p, rectPath(trap), QColor(0xc8, 0x94, 0x58), 0.9);
        p.setPen(QPen(QColor(0x8a, 0x5c, 0x30), 0.8));
        p.drawLine(QPointF(kRopeX, trap.top() + 0.5), QPointF(kRopeX, trap.bottom() - 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x55, 0x55, 0x5a));
        p.drawRect(QRectF(kTrapLeft + 2, kDeckTop + 2.5, 4, 2));
        p.drawRect(QRectF(kTrapRight - 6, kDeckTop + 2.5, 4, 2));
    }
    // The front face goes on after the trap so its top edge overlaps the hole or the doors.
    drawDeckFront(p);

    // The lever that opens the trapdoor: up while shut, pulled when open.
    const QPointF pivot(58, kDeckTop + 2);
    // Only the knob moves: shut it leans right to (64, 89), pulled it swings left to (47, 92)
    // around the same pivot.
    const QPointF knob = trapOpen ? QPointF(47, 92) : QPointF(64, 89);
    p.setPen(QPen(kInk, 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, knob);
    p.setPen(QPen(QColor(0x70, 0x70, 0x78), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(pivot, knob);
    shape(p, ellipsePath(knob, 2.6, 2.6), QColor(0xd8, 0x3a, 0x30), 1.0);

    // The upright, the beam and the brace.
    QLinearGradient post(14, 0, 25, 0);
    post.setColorAt(0.0, kWoodLight);
    post.setColorAt(1.0, kWood);
    // The upright runs from y 1 to just past the deck top and is shaded across its 11-unit width,
    // light on the left.
    shape(p, rectPath(QRectF(14, 1, 11, kDeckTop - 0.5)), post, 1.2);
    p.setPen(QPen(QColor(0x8a, 0x5c, 0x30), 0.8));
    p.drawLine(QPointF(18, 20), QPointF(18, 40));
    p.drawLine(QPointF(21, 60), QPointF(21, 88));
    // The diagonal brace runs from the upright at y 46 to 55 up to the beam's underside between x
    // 48 and 58. The beam drawn after it covers its upper end.
    shape(p, polygonPath({{25, 46}, {25, 55}, {58, kBeamBottom}, {48, kBeamBottom}}), kWood, 1.2);
    QLinearGradient beam(0, kBeamTop, 0, kBeamBottom);
    beam.setColorAt(0.0, kWoodLight);
    beam.setColorAt(1.0, kWood);
    shape(p, rectPath(QRectF(8, kBeamTop, 98, kBeamBottom - kBeamTop), 1.5), beam, 1.2);
    p.setPen(QPen(QColor(0x8a, 0x5c, 0x30), 0.8));
    p.drawLine(QPointF(34, kBeamTop + 4), QPointF(58, kBeamTop + 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x30, 0x1a));
    p.drawEllipse(QPointF(19.5, 9), 1.0, 1.0);
    p.drawEllipse(QPointF(53, 17), 0.9, 0.9);

    // The rope is tied round the beam.
    shape(p, rectPath(QRectF(kRopeX - 3.5, kBeamTop - 1.5, 7, kBeamBottom - kBeamTop + 3), 1.5), kRope, 1.0);
    p.setPen(QPen(QColor(0xa0, 0x78, 0x40), 0.9));
    for (qreal y : {kBeamTop + 2.0, kBeamTop + 5.0, kBeamTop + 8.0})
        p.drawLine(QPointF(kRopeX - 2.5, y), QPointF(kRopeX + 2.5, y + 1.5));

    // With the trap open, Hang5's picture carries the rope from kFigureY down. The stand's rope
    // stops 6 units below that so the two overlap and no gap shows where they meet.
    if (trapOpen) {
        // Only the top of the rope: the figure's picture carries the rest.
        drawRopeSegment(p, kBeamBottom + 1.5, kFigureY + 6);
    } else {
        // With the trap shut the empty noose hangs complete. The rope ends one unit into the knot,
        // and the knot goes on after the loop to cover both joins.
        drawRopeSegment(p, kBeamBottom + 1.5, kKnotTop + 1);
        drawNooseLoop(p, kKnotTop);
        drawNooseKnot(p, kKnotTop);
    }
}

// Builds one stand picture; the trapOpen flag alone decides whether the closed or the open version
// is drawn.
QImage makeHangStand(bool trapOpen)
{
    QImage image = blankPicture(kStandWidth, kStandHeight);
    QPainter p;
    beginPainting(p, image);
    drawStand(p, trapOpen);
    return image;
}

// ---------------------------------------------------------------------------------------------
// The figure: a cartoon outlaw in a red shirt and a brown hat. Drawn in the frame's coordinates;
// drop moves the whole figure down.

const QColor kShirt(0xd6, 0x4b, 0x3c);
const QColor kJeans(0x3f, 0x6c, 0xb4);
const QColor kBoot(0x6b, 0x3f, 0x22);
const QColor kHat(0x9a, 0x66, 0x36);
const QColor kHatBand(0x4a, 0x2e, 0x18);

void drawHat(QPainter &p, const QPointF &brimCentre)
{
    const qreal x = brimCentre.x(), y = brimCentre.y();
    QPainterPath crown;
    crown.moveTo(x - 7.5, y);
    crown.cubicTo(x - 8, y - 6, x - 7, y - 11, x - 4, y - 11.5);
    crown.quadTo(x, y - 9.5, x + 4, y - 11.5);
    crown.cubicTo(x + 7, y - 11, x + 8, y - 6, x + 7.5, y);
    crown.closeSubpath();
    shape(p, crown, kHat, 1.1);
    shape(p, rectPath(QRectF(x - 7.6, y - 4, 15.2, 2.8)), kHatBand, 0.8);
    QPainterPath brim;
    brim.moveTo(x - 12.8, y - 2.5);
    brim.quadTo(x, y + 5, x + 12.8, y - 2.5);
    brim.quadTo(x, y + 1.5, x - 12.8, y - 2.5);
    brim.closeSubpath();
    shape(p, brim, kHat, 1.1);
}

void drawLimb(QPainter &p, const QPointF &a, const QPointF &b, qreal width, const QColor &colour)
{
    p.setPen(QPen(kInk, width + 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

// The body from the neck down; a dangling figure points its boots down instead of out.
void drawBody(QPainter &p, qreal drop, bool dangling)
{
    // Every y is an offset from drop, so drop 0 is the standing pose and any other value moves the
    // whole body down unchanged.
    const qreal cx = kRopeX;
    const qreal y0 = drop;
    // Legs and boots.
    drawLimb(p, QPointF(cx - 3, y0 + 88), QPointF(cx - 3.3, y0 + 102), 4.2, kJeans);
    drawLimb(p, QPointF(cx + 3, y0 + 88), QPointF(cx + 3.3, y0 + 102), 4.2, kJeans);
    // Dangling boots are upright blocks hanging below the legs; standing boots are drawn in
    // profile with the toes pointing outward.
    if (dangling) {
        shape(p, rectPath(QRectF(cx - 6.6, y0 + 100.5, 6.2, 7.5), 2.4), kBoot, 1.0);
        shape(p, rectPath(QRectF(cx + 0.4, y0 + 100.5, 6.2, 7.5), 2.4), kBoot, 1.0);
    } else {
        QPainterPath left;
        left.moveTo(cx - 0.6, y0 + 100.5);
        left.lineTo(cx - 0.6, y0 + 108);
        left.lineTo(cx - 10.5, y0 + 108);
        left.quadTo(cx - 10.5, y0 + 104.5, cx - 6.5, y0 + 104);
        left.lineTo(cx - 6.2, y0 + 100.5);
        left.closeSubpath();
        shape(p, left, kBoot, 1.0);
        // The right boot is the left one mirrored about x = cx. Translating by 2cx and then
        // scaling x by −1 maps x to 2cx − x, so the toe at cx − 10.5 lands at cx + 10.5.
        QTransform mirror;
        mirror.translate(2 * cx, 0);
        mirror.scale(-1, 1);
        shape(p, mirror.map(left), kBoot, 1.0);
    }
    // Arms hang at the sides.
    drawLimb(p, QPointF(cx - 7, y0 + 67), QPointF(cx - 9.8, y0 + 81), 3.6, kShirt);
    drawLimb(p, QPointF(cx + 7, y0 + 67), QPointF(cx + 9.8, y0 + 81), 3.6, kShirt);
    shape(p, ellipsePath(QPointF(cx - 10, y0 + 83.2), 2.3, 2.3), kSkin, 1.0);
    shape(p, ellipsePath(QPointF(cx + 10, y0 + 83.2), 2.3, 2.3), kSkin, 1.0);
    // Shirt, vest and belt.
    QPainterPath torso;
    // The quadratic's control point at y0 + 62.5 makes the shoulder line rise in the middle. The
    // vest panels, belt and buckle are laid over the shirt in that order.
    torso.moveTo(cx - 7.5, y0 + 65);
    torso.quadTo(cx, y0 + 62.5, cx + 7.5, y0 + 65);
    torso.lineTo(cx + 6.5, y0 + 89);
    torso.lineTo(cx - 6.5, y0 + 89);
    torso.closeSubpath();
    shape(p, torso, kShirt, 1.1);
    shape(p, polygonPath({{cx - 7.2, y0 + 66}, {cx - 2.2, y0 + 66}, {cx - 1.6, y0 + 85}, {cx - 6.6, y0 + 85}}),
          QColor(0x7a, 0x4a, 0x26), 0.8);
    shape(p, polygonPath({{cx + 7.2, y0 + 66}, {cx + 2.2, y0 + 66}, {cx + 1.6, y0 + 85}, {cx + 6.6, y0 + 85}}),
          QColor(0x7a, 0x4a, 0x26), 0.8);
    shape(p, rectPath(QRectF(cx - 6.8, y0 + 85, 13.6, 3.4)), QColor(0x4a, 0x2e, 0x18), 0.8);
    shape(p, rectPath(QRectF(cx - 1.6, y0 + 85.2, 3.2, 3.0), 0.6), QColor(0xf4, 0xc8, 0x50), 0.6);
    // Neck and an open collar.
    shape(p, rectPath(QRectF(cx - 2.6, y0 + 58, 5.2, 6)), kSkin, 1.0);
    shape(p, polygonPath({{cx - 4.5, y0 + 64}, {cx, y0 + 66.5}, {cx - 2.5, y0 + 69}}), QColor(0xf8, 0xe8, 0xd0), 0.8);
    shape(p, polygonPath({{cx + 4.5, y0 + 64}, {cx, y0 + 66.5}, {cx + 2.5, y0 + 69}}), QColor(0xf8, 0xe8, 0xd0), 0.8);
}

void drawHead(QPainter &p, qreal drop, bool final)
{
    // The head's centre is 52 below drop, over the neck, which runs from y0 + 58 to 64 in
    // drawBody.
    const QPointF c(kRopeX, drop + 52);
    shape(p, ellipsePath(c + QPointF(-8.4, 1), 1.8, 2.4), kSkin, 0.9);
    shape(p, ellipsePath(c + QPointF(8.4, 1), 1.8, 2.4), kSkin, 0.9);
    shape(p, ellipsePath(c, 8.5, 9.2), kSkin, 1.2);
    p.setPen(Qt::NoPen);
    p.setBrush(kCheek);
    p.drawEllipse(c + QPointF(-5, 3.5), 1.8, 1.2);
    p.drawEllipse(c + QPointF(5, 3.5), 1.8, 1.2);
    if (!final) {
        // Worried: wide eyes glancing up at the rope, raised brows, a wobbly mouth, a sweat drop.
        for (qreal dx : {-3.2, 3.2}) {
            shape(p, ellipsePath(c + QPointF(dx, -0.5), 2.2, 2.6), Qt::white, 0.8);
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(c + QPointF(dx + 0.4, -1.5), 1.0, 1.1);
        }
        p.setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-5.4, -4.6), c + QPointF(-1.6, -5.8));
        p.drawLine(c + QPointF(5.4, -4.6), c + QPointF(1.6, -5.8));
        // Two quadratic bends in opposite directions give the S-shaped wobbly mouth.
        QPainterPath mouth;
        mouth.moveTo(c + QPointF(-2.8, 5.4));
        mouth.quadTo(c + QPointF(-1.4, 4.2), c + QPointF(0, 5.4));
        mouth.quadTo(c + QPointF(1.4, 6.6), c + QPointF(2.8, 5.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mouth);
        // The local path named drop hides the parameter from here to the end of this block, which
        // uses only c, so the head position is not affected.
        QPainterPath drop;
        const QPointF d = c + QPointF(10.5, -3.5);
        drop.moveTo(d + QPointF(0, -3));
        drop.quadTo(d + QPointF(1.8, 0.5), d + QPointF(0, 1.2));
        drop.quadTo(d + QPointF(-1.8, 0.5), d + QPointF(0, -3));
        shape(p, drop, QColor(0x8f, 0xd0, 0xf5), 0.7, QColor(0x3a, 0x7a, 0xb0));
    } else {
        // Out of guesses: cartoon crosses for eyes, a little round mouth.
        p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap));
        // Each eye is a cross of two diagonals 3.4 across, centred slightly above the head's
        // middle.
        for (qreal dx : {-3.4, 3.4}) {
            const QPointF e = c + QPointF(dx, -0.8);
            p.drawLine(e + QPointF(-1.7, -1.7), e + QPointF(1.7, 1.7));
            p.drawLine(e + QPointF(-1.7, 1.7), e + QPointF(1.7, -1.7));
        }
        shape(p, ellipsePath(c + QPointF(0, 5), 1.5, 1.3), QColor(0x8a, 0x30, 0x2a), 0.9);
    }
    // Hair under the hat, or tousled when the hat is gone.
    if (final) {
        QPainterPath hair;
        hair.moveTo(c + QPointF(-8.2, -2.5));
        hair.cubicTo(c + QPointF(-9, -10), c + QPointF(-2, -11.5), c + QPointF(0, -9));
        hair.cubicTo(c + QPointF(2, -12), c + QPointF(9, -10), c + QPointF(8.2, -2.5));
        hair.quadTo(c + QPointF(4, -6.5), c + QPointF(0, -5.2));
        hair.quadTo(c + QPointF(-4, -6.5), c + QPointF(-8.2, -2.5));
        hair.closeSubpath();
        shape(p, hair, QColor(0x7a, 0x48, 0x24), 1.0);
    }
}

// Stage 2: the outlaw stands on the trapdoor with the noose round his neck.
QImage makeHang1()
{
    // The picture is cut from kFigureY down to two rows below kFeet, which leaves room for the
    // foot shadow that reaches 1.5 below the feet.
    const int width = 30;
    const int height = int(kFeet) + 2 - kFigureY;
    QImage image = blankPicture(width, height);
    QPainter p;
    beginPainting(p, image);
    // Shifting the origin lets everything below use the frame's coordinates; the picture's
    // top-left corner corresponds to (kHang1X, kFigureY) in the frame.
    p.translate(-kHang1X, -kFigureY);
    groundShadow(p, QRectF(kRopeX - 11, kFeet - 1.5, 22, 3));
    // Draw order builds the noose effect. The loop goes behind the body and the neck band in front
    // of the neck, so the rope seems to pass round the neck. The hat comes after the head and
    // brow.
    drawRopeSegment(p, kFigureY, kKnotTop + 1);
    drawNooseLoop(p, kKnotTop);
    drawBody(p, 0, false);
    drawNooseKnot(p, kKnotTop);
    drawHead(p, 0, false);
    drawHat(p, QPointF(kRopeX, 44.5));
    drawNeckBand(p, kKnotTop);
    return image;
}

// Stage 0: the trapdoor has opened, the outlaw has dropped into it and his hat lies on the boards.
QImage makeHang5()
{
    // The extra width reaches the fallen hat at x 111, and the height adds kDrop because the whole
    // figure is moved down by it.
    const int width = 70;
    const int height = int(kFeet + kDrop) + 2 - kFigureY;
    QImage image = blankPicture(width, height);
    QPainter p;
    beginPainting(p, image);
    p.translate(-kHang5X, -kFigureY);
    // The knot moves down with the body, so the rope and loop stay attached to the dropped figure.
    const qreal knot = kKnotTop + kDrop;
    drawRopeSegment(p, kFigureY, knot + 1);
    drawNooseLoop(p, knot);
    drawBody(p, kDrop, true);
    drawNooseKnot(p, knot);
    // The head droops a little to one side.
    p.save();
    // The rotation pivots at drop + 61, inside the neck's 58 to 64 range, so the head tilts about
    // the neck without lifting off it.
    p.translate(kRopeX, kDrop + 61);
    p.rotate(-10);
    p.translate(-kRopeX, -(kDrop + 61));
    drawHead(p, kDrop, true);
    p.restore();
    drawNeckBand(p, knot);

    // The platform's front face hides his hips: he is down in the hole.
    p.save();
    // The clip is 1 unit narrower than the trap on each side and 1 unit taller than the deck front
    // at each end. The redrawn deck front therefore covers only the part of the figure below the
    // boards, and its edges stay inside the opening.
    p.setClipRect(QRectF(kTrapLeft + 1, kDeckFront - 1, kTrapRight - kTrapLeft - 2, kDeckBottom - kDeckFront + 2));
    drawDeckFront(p);
    p.restore();

    // The hat, fallen on the boards beside the trapdoor.
    p.save();
    // The hat is turned 8 degrees about its own brim centre, which stays in place on the deck top
    // to the right of the hole.
    const QPointF brim(111, kDeckTop + 5.5);
    p.translate(brim);
    p.rotate(8);
    p.translate(-brim);
    drawHat(p, brim);
    p.restore();
    return image;
}

} // namespace
} // namespace gallowsart

// Each picture is built independently and passed to the sink under its name. The stand is produced
// twice, shut for HangStand and open for HangStand2, so the scene can swap between them.
void makeGallowsPictures(AssetSink &sink)
{
    using namespace gallowsart;
    sink.picture(QStringLiteral("EvilGuy.png"), makeEvilGuy());
    sink.picture(QStringLiteral("HangBackground.png"), makeHangBackground());
    sink.picture(QStringLiteral("Sun"), makeSun());
    sink.picture(QStringLiteral("Cactus"), makeCactus());
    sink.picture(QStringLiteral("Carriage"), makeCarriage());
    sink.picture(QStringLiteral("LittlePeople"), makeLittlePeople());
    sink.picture(QStringLiteral("HangStand"), makeHangStand(false));
    sink.picture(QStringLiteral("HangStand2"), makeHangStand(true));
    sink.picture(QStringLiteral("Hang1"), makeHang1());
    sink.picture(QStringLiteral("Hang5"), makeHang5());
}
