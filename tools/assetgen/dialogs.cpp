// The pictures of the dialogs: the game's logo (large and small), the maker's orb, the help
// and preferences pictures, and the two marks of the phrase editors.

#include "AssetSink.h"
#include "art_boardkit.h"

#include <QtMath>

using namespace boardart;

namespace {

// JPEG pictures have no transparency: they are painted on an opaque copy at the end.
QImage flattened(const QImage &image, const QColor &behind)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(behind);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.end();
    return out;
}

// Text with a light rim, its ink box centred on a point.
void paintRimmedText(QPainter &p, const QString &text, const QFont &font, QPointF centre, const QColor &fill,
                     qreal rim, const QColor &rimColour = QColor(255, 255, 255, 235))
{
    QPainterPath path = textPath(text, font);
    const QRectF ink = path.boundingRect();
    path.translate(centre - ink.center());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rimColour, 2 * rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.fillPath(path, fill);
}

// A round tree: a trunk and a crown of three overlapping leaf balls.
void paintTree(QPainter &p, QPointF foot, qreal size, const QColor &leaf)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour::bark);
    p.drawRect(QRectF(foot.x() - size * 0.09, foot.y() - size * 0.45, size * 0.18, size * 0.45));
    const QPointF c = foot - QPointF(0, size * 0.72);
    QRadialGradient g(c + QPointF(-size * 0.15, -size * 0.2), size * 0.6);
    g.setColorAt(0, lighter(leaf, 0.3));
    g.setColorAt(1, darker(leaf, 0.15));
    p.setBrush(g);
    QPainterPath crown;
    crown.addEllipse(c + QPointF(-size * 0.18, size * 0.05), size * 0.26, size * 0.24);
    crown.addEllipse(c + QPointF(size * 0.18, size * 0.05), size * 0.26, size * 0.24);
    crown.addEllipse(c + QPointF(0, -size * 0.12), size * 0.28, size * 0.27);
    crown.setFillRule(Qt::WindingFill);
    p.drawPath(crown.simplified());
}

// A quill with its nib at the lower left and its plume at the upper right.
void paintQuill(QPainter &p, QPointF nib, QPointF top, qreal breadth)
{
    const QLineF shaft(nib, top);
    p.save();
    p.translate(nib);
    p.rotate(-shaft.angle());
    const qreal len = shaft.length();
    // In this frame the shaft runs along +x from the nib.
    QPainterPath vane;
    vane.moveTo(len * 0.22, 0);
    vane.cubicTo(len * 0.45, -breadth * 1.0, len * 0.85, -breadth * 1.1, len, 0);
    vane.cubicTo(len * 0.85, breadth * 0.8, len * 0.5, breadth * 0.9, len * 0.22, 0);
    vane.closeSubpath();
    QLinearGradient g(QPointF(0, -breadth), QPointF(0, breadth));
    g.setColorAt(0, lighter(colour::berry, 0.35));
    g.setColorAt(1, colour::berryDark);
    p.setPen(QPen(darker(colour::berryDark, 0.3), 1.0));
    p.setBrush(g);
    p.drawPath(vane);
    // Barbs.
    p.setPen(QPen(QColor(255, 255, 255, 120), 0.8));
    for (int i = 1; i <= 5; ++i) {
        const qreal x = len * (0.3 + 0.12 * i);
        p.drawLine(QPointF(x, 0), QPointF(x + len * 0.06, -breadth * 0.75));
        p.drawLine(QPointF(x, 0), QPointF(x + len * 0.06, breadth * 0.6));
    }
    // Shaft and nib.
    p.setPen(QPen(colour::paper, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(len * 0.12, 0), QPointF(len * 0.98, 0));
    QPainterPath nibPath;
    nibPath.moveTo(0, 0);
    nibPath.lineTo(len * 0.14, -breadth * 0.22);
    nibPath.lineTo(len * 0.14, breadth * 0.22);
    nibPath.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    p.drawPath(nibPath);
    p.restore();
}

// The game's logo: a quill over a little grove on a hill, a gallows on the far side and the
// letters QG.
QImage gameLogo()
{
    const int s = 82;
    QImage image = blank(s, s);
    QPainter p(&image);
    smooth(p);
    p.fillRect(QRectF(0, 0, s, s), vertical(QRectF(0, 0, s, 60), QColor(0x9C, 0xD4, 0xF6), colour::skyPale));

    // The hill.
    QPainterPath hill;
    hill.moveTo(0, 62);
    hill.cubicTo(20, 52, 50, 50, 82, 60);
    hill.lineTo(82, 82);
    hill.lineTo(0, 82);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(QRectF(0, 52, s, 30), colour::grass, colour::grassDark));
    p.drawPath(hill);

    // A small gallows on the crest of the hill, beside the grove.
    p.setPen(QPen(colour::bark, 2.0, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(QPointF(50, 54), QPointF(50, 42));
    p.drawLine(QPointF(50, 42), QPointF(42, 42));
    p.drawLine(QPointF(50, 46), QPointF(46, 42));
    p.setPen(QPen(colour::inkSoft, 1.0));
    p.drawLine(QPointF(43, 42), QPointF(43, 48));

    // The grove.
    paintTree(p, QPointF(9, 64), 16, colour::leafDark);
    paintTree(p, QPointF(20, 61), 20, colour::leaf);
    paintTree(p, QPointF(31, 60), 14, colour::leafDark);

    paintQuill(p, QPointF(55, 78), QPointF(80, 24), 7.5);

    paintRimmedText(p, QStringLiteral("QG"), face(29), QPointF(34, 22), colour::ink, 2.2);
    p.setPen(QPen(darker(colour::sky, 0.4), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, s - 1, s - 1));
    p.end();
    return flattened(image, Qt::white);
}

// The maker's logo: a glossy orb circled by a ring with a little moon.
QImage orbLogo()
{
    const int s = 82;
    QImage image = blank(s, s);
    QPainter p(&image);
    smooth(p);
    QRadialGradient bg(QPointF(41, 41), 58);
    bg.setColorAt(0, Qt::white);
    bg.setColorAt(1, QColor(0xDC, 0xE6, 0xF6));
    p.fillRect(QRectF(0, 0, s, s), bg);

    const QPointF c(41, 42);
    const qreal r = 24;
    QPainterPath ball;
    ball.addEllipse(c, r, r);

    // The ring, tilted: its back half behind the orb, its front half in front.
    QTransform tilt;
    tilt.translate(c.x(), c.y());
    tilt.rotate(-18);
    const QRectF ringBox(-36, -10, 72, 20);
    QPainterPath ring;
    ring.addEllipse(ringBox);
    const QPainterPath ringPath = tilt.map(ring);
    QPen ringPen(colour::amber, 3.2);

    QPainterPath backHalf, frontHalf;
    {
        QPainterPath upper;
        upper.addRect(QRectF(-40, -14, 80, 14));
        QPainterPath lower;
        lower.addRect(QRectF(-40, 0, 80, 14));
        backHalf = tilt.map(upper);
        frontHalf = tilt.map(lower);
    }
    p.save();
    p.setClipPath(backHalf);
    p.setPen(QPen(colour::amberDark, 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ringPath);
    p.restore();

    p.drawImage(0, 0, softShadow(ball, QSize(s, s), QPointF(2, 3), 2, QColor(0, 0, 0, 70)));
    QRadialGradient shade(c + QPointF(-8, -10), r * 1.6);
    shade.setColorAt(0, lighter(colour::royal, 0.55));
    shade.setColorAt(0.5, colour::royal);
    shade.setColorAt(1, colour::royalDark);
    p.setPen(QPen(darker(colour::royalDark, 0.3), 1.2));
    p.setBrush(shade);
    p.drawPath(ball);
    // Highlight.
    p.setPen(Qt::NoPen);
    QRadialGradient gloss(c + QPointF(-8, -12), 11);
    gloss.setColorAt(0, QColor(255, 255, 255, 210));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(gloss);
    p.drawEllipse(c + QPointF(-8, -12), 12, 8);

    p.save();
    p.setClipPath(frontHalf);
    p.setPen(ringPen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(ringPath);
    p.restore();
    // The moon on the ring's front.
    const QPointF moon = tilt.map(QPointF(26, 7));
    p.setPen(QPen(colour::amberDark, 1.0));
    p.setBrush(lighter(colour::amber, 0.5));
    p.drawEllipse(moon, 4, 4);
    p.end();
    return flattened(image, Qt::white);
}

// Help: an open book under a round question badge.
QImage helpPicture()
{
    const int s = 120;
    QImage image = blank(s, s);
    QPainter p(&image);
    smooth(p);
    p.fillRect(QRectF(0, 0, s, s), vertical(QRectF(0, 0, s, s), colour::skyPale, QColor(0xC9, 0xE6, 0xFA)));

    // The book.
    QPainterPath left, right;
    left.moveTo(60, 84);
    left.cubicTo(46, 76, 30, 78, 16, 84);
    left.lineTo(16, 108);
    left.cubicTo(30, 102, 46, 102, 60, 110);
    left.closeSubpath();
    right = QTransform().translate(120, 0).scale(-1, 1).map(left);
    QPainterPath cover;
    cover.addRoundedRect(QRectF(12, 86, 96, 26), 4, 4);
    p.setPen(Qt::NoPen);
    p.drawImage(0, 0, softShadow(cover, QSize(s, s), QPointF(2, 3), 2, QColor(0, 0, 0, 70)));
    p.setBrush(colour::royalDark);
    p.drawPath(cover);
    p.setPen(QPen(colour::tileEdge, 1.2));
    p.setBrush(vertical(QRectF(16, 76, 88, 34), Qt::white, colour::paper));
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(0x9A, 0x9A, 0xB0), 1.2));
    for (int i = 0; i < 3; ++i) {
        const qreal y = 88 + i * 6;
        p.drawLine(QPointF(23, y + 1), QPointF(52, y - 1 + 2));
        p.drawLine(QPointF(68, y - 1 + 2), QPointF(97, y + 1));
    }

    // The badge.
    const QPointF c(60, 42);
    QPainterPath badge;
    badge.addEllipse(c, 30, 30);
    p.drawImage(0, 0, softShadow(badge, QSize(s, s), QPointF(2, 3), 3, QColor(0, 0, 0, 80)));
    QRadialGradient g(c + QPointF(-10, -12), 44);
    g.setColorAt(0, lighter(colour::amber, 0.45));
    g.setColorAt(1, colour::amberDark);
    p.setPen(QPen(darker(colour::amberDark, 0.3), 1.5));
    p.setBrush(g);
    p.drawPath(badge);
    paintRimmedText(p, QStringLiteral("?"), face(44), c + QPointF(1, 1), Qt::white, 2.0, darker(colour::amberDark, 0.35));
    p.end();
    return flattened(image, Qt::white);
}

QPainterPath gear(QPointF c, qreal outer, qreal inner, qreal hole, int teeth)
{
    QPainterPath path;
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        auto at = [&](qreal r, qreal angle) { return c + QPointF(r * std::cos(angle), r * std::sin(angle)); };
        const QPointF p0 = at(inner, a - step * 0.30);
        if (i == 0)
            path.moveTo(p0);
        else
            path.lineTo(p0);
        path.lineTo(at(outer, a - step * 0.17));
        path.lineTo(at(outer, a + step * 0.17));
        path.lineTo(at(inner, a + step * 0.30));
        path.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), -qRadiansToDegrees(a + step * 0.30),
                   -qRadiansToDegrees(step * 0.40));
    }
    path.closeSubpath();
    QPainterPath h;
    h.addEllipse(c, hole, hole);
    return path.subtracted(h);
}

// Preferences: a gear with two slider knobs and a small amber gear, drawn at the 60 x 60 the
// dialog's canvas shows.
QImage prefPicture()
{
    const int s = 60;
    QImage image = blank(s, s);
    QPainter p(&image);
    smooth(p);
    p.fillRect(QRectF(0, 0, s, s), vertical(QRectF(0, 0, s, s), colour::skyPale, QColor(0xC9, 0xE6, 0xFA)));

    // The main gear.
    const QPainterPath big = gear(QPointF(25, 24), 19, 15, 6, 10);
    p.drawImage(0, 0, softShadow(big, QSize(s, s), QPointF(1.5, 2), 2, QColor(0, 0, 0, 80)));
    QRadialGradient g(QPointF(20, 18), 28);
    g.setColorAt(0, QColor(0xB6, 0xC2, 0xD6));
    g.setColorAt(1, QColor(0x5C, 0x6A, 0x88));
    p.setPen(QPen(colour::ink, 1.2));
    p.setBrush(g);
    p.drawPath(big);

    // Two sliders along the bottom.
    for (int i = 0; i < 2; ++i) {
        const qreal y = 47 + i * 6.5;
        const qreal knob = i == 0 ? 41 : 17;
        p.setPen(QPen(colour::inkSoft, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, y), QPointF(52, y));
        p.setPen(QPen(colour::ink, 1.0));
        p.setBrush(i == 0 ? colour::berry : colour::grass);
        p.drawEllipse(QPointF(knob, y), 3.6, 3.6);
    }
    // A small amber gear meshing at the upper right.
    p.setPen(QPen(colour::ink, 1.0));
    QRadialGradient a(QPointF(46, 12), 11);
    a.setColorAt(0, lighter(colour::amber, 0.4));
    a.setColorAt(1, colour::amberDark);
    p.setBrush(a);
    p.drawPath(gear(QPointF(47.5, 14), 8.5, 6.5, 2.5, 8));
    // A quiet frame, as the other dialog pictures have.
    p.setPen(QPen(darker(colour::sky, 0.4), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, s - 1, s - 1));
    p.end();
    return flattened(image, Qt::white);
}

// The small logo of the phrase editors: a rounded tile with sky, hill and the letters QG.
QImage smallLogo()
{
    const int s = 32;
    QImage image = blank(s, s);
    QPainter p(&image);
    smooth(p);
    const QRectF box(1, 1, 29.5, 29.5);
    const QPainterPath tile = roundedBox(box, 6);
    p.drawImage(0, 0, softShadow(tile, QSize(s, s), QPointF(0.8, 1.0), 1, QColor(0, 0, 0, 80)));
    p.save();
    p.setClipPath(tile);
    p.fillRect(box, vertical(box, QColor(0x9C, 0xD4, 0xF6), colour::skyPale));
    QPainterPath hill;
    hill.moveTo(0, 24);
    hill.cubicTo(10, 19, 22, 19, 32, 23);
    hill.lineTo(32, 32);
    hill.lineTo(0, 32);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(QRectF(0, 19, 32, 13), colour::grass, colour::grassDark));
    p.drawPath(hill);
    p.restore();
    paintRimmedText(p, QStringLiteral("QG"), face(15), QPointF(15.5, 14.5), colour::ink, 1.4);
    p.setPen(QPen(darker(colour::sky, 0.45), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tile);
    p.end();
    return image;
}

// A hand with its thumb raised, in a 16 × 16 box.
QPainterPath thumbUp()
{
    QPainterPath hand;
    hand.moveTo(6.0, 7.0);
    hand.lineTo(8.2, 2.6);
    hand.cubicTo(8.8, 1.2, 11.0, 1.4, 10.8, 3.2);
    hand.lineTo(10.2, 6.2);
    hand.lineTo(13.6, 6.2);
    hand.cubicTo(15.0, 6.2, 15.4, 7.6, 14.9, 8.6);
    hand.lineTo(13.8, 14.0);
    hand.cubicTo(13.6, 14.8, 13.0, 15.0, 12.4, 15.0);
    hand.lineTo(6.0, 15.0);
    hand.closeSubpath();
    QPainterPath cuff;
    cuff.addRoundedRect(QRectF(1.5, 7.0, 3.6, 8.0), 0.8, 0.8);
    return hand.united(cuff);
}

QImage thumbBadge(bool up)
{
    const int s = 29;
    QImage image = blank(s, s);
    QPainter p(&image);
    smooth(p);
    const QColor base = up ? colour::grass : colour::berry;
    const QPointF c(14.0, 14.0);
    QPainterPath disc;
    disc.addEllipse(c, 13.0, 13.0);
    p.drawImage(0, 0, softShadow(disc, QSize(s, s), QPointF(0.6, 0.9), 1, QColor(0, 0, 0, 90)));
    QRadialGradient g(c + QPointF(-4, -5), 18);
    g.setColorAt(0, lighter(base, 0.4));
    g.setColorAt(1, darker(base, 0.12));
    p.setPen(QPen(darker(base, 0.45), 1.0));
    p.setBrush(g);
    p.drawPath(disc);

    QTransform t;
    if (up) {
        t.translate(c.x() - 9.2, c.y() - 9.9);
        t.scale(1.15, 1.15);
    } else {
        // Turned over: the same hand with the thumb pointing down.
        t.translate(c.x() - 9.2, c.y() + 9.9);
        t.scale(1.15, -1.15);
    }
    const QPainterPath hand = t.map(thumbUp());
    p.setPen(QPen(darker(base, 0.55), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.end();
    return image;
}

} // namespace

void makeDialogPictures(AssetSink &sink)
{
    sink.picture(QStringLiteral("qg82x82.jpg"), gameLogo());
    sink.picture(QStringLiteral("orblogo82x82.jpg"), orbLogo());
    sink.picture(QStringLiteral("help120.jpg"), helpPicture());
    sink.picture(QStringLiteral("pref120.jpg"), prefPicture());
    sink.picture(QStringLiteral("QG32.png"), smallLogo());
    sink.picture(QStringLiteral("GoodOnes29.png"), thumbBadge(true));
    sink.picture(QStringLiteral("BadOnes29.png"), thumbBadge(false));
}
