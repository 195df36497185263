// The board's small pictures: the three faces, the two case arrows, the timer button in its
// three colours, and the information icon of the Words menu.

#include "AssetSink.h"
#include "art_boardkit.h"

#include <QtMath>

using namespace boardart;

namespace {

// ---------------------------------------------------------------------------------------------
// Faces: a round sunny face, 66 × 66, with a soft shadow falling right and down.

enum class Mood { Happy, Neutral, Sad };

const QColor FaceRim(0x8A, 0x55, 0x12);

void paintEye(QPainter &p, QPointF centre, Mood mood)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour::ink);
    if (mood == Mood::Happy) {
        // Smiling eyes: two arches.
        QPainterPath arch;
        arch.moveTo(centre + QPointF(-5, 2));
        arch.quadTo(centre + QPointF(0, -6), centre + QPointF(5, 2));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour::ink, 3.0, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(arch);
        return;
    }
    p.drawEllipse(centre, 3.6, 4.8);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(centre + QPointF(1.2, -1.8), 1.3, 1.3);
}

QImage faceImage(Mood mood)
{
    const int size = 66;
    const QPointF centre(31.5, 31.5);
    const qreal radius = 29.0;
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);

    QImage image = blank(size, size);
    {
        QPainter p(&image);
        p.drawImage(0, 0, softShadow(disc, QSize(size, size), QPointF(1.8, 2.2), 2, QColor(0, 0, 0, 90)));
    }
    QPainter p(&image);
    smooth(p);

    QRadialGradient shine(centre + QPointF(-9, -11), radius * 1.45);
    const QColor light = mood == Mood::Sad ? QColor(0xFF, 0xEF, 0xB0) : QColor(0xFF, 0xF1, 0x9A);
    shine.setColorAt(0.0, light);
    shine.setColorAt(0.55, colour::sunny);
    shine.setColorAt(1.0, colour::sunnyDark);
    p.setPen(QPen(FaceRim, 2.0));
    p.setBrush(shine);
    p.drawPath(disc);

    // Cheeks.
    if (mood == Mood::Happy) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF2, 0x6D, 0x5B, 110));
        p.drawEllipse(centre + QPointF(-16, 7), 5.5, 3.8);
        p.drawEllipse(centre + QPointF(16, 7), 5.5, 3.8);
    }

    const QPointF leftEye = centre + QPointF(-10, -6);
    const QPointF rightEye = centre + QPointF(10, -6);
    paintEye(p, leftEye, mood);
    paintEye(p, rightEye, mood);

    QPen line(colour::ink, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (mood) {
    case Mood::Happy: {
        // A wide open smile with a tongue.
        QPainterPath mouth;
        mouth.moveTo(centre + QPointF(-14, 5));
        mouth.cubicTo(centre + QPointF(-12, 22), centre + QPointF(12, 22), centre + QPointF(14, 5));
        mouth.quadTo(centre + QPointF(0, 9), centre + QPointF(-14, 5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x7A, 0x1E, 0x2A));
        p.drawPath(mouth);
        p.save();
        p.setClipPath(mouth);
        p.setBrush(QColor(0xF0, 0x6E, 0x7A));
        p.drawEllipse(centre + QPointF(0, 19), 8.0, 6.0);
        p.restore();
        p.setPen(QPen(colour::ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(mouth);
        break;
    }
    case Mood::Neutral: {
        p.setPen(line);
        p.drawLine(centre + QPointF(-10, 12), centre + QPointF(10, 12));
        break;
    }
    case Mood::Sad: {
        // Worried brows, a frown and a tear.
        p.setPen(QPen(colour::ink, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(leftEye + QPointF(-6, -5), leftEye + QPointF(4, -9));
        p.drawLine(rightEye + QPointF(6, -5), rightEye + QPointF(-4, -9));
        QPainterPath frown;
        frown.moveTo(centre + QPointF(-12, 17));
        frown.quadTo(centre + QPointF(0, 5), centre + QPointF(12, 17));
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawPath(frown);
        QPainterPath tear;
        const QPointF t = rightEye + QPointF(3, 7);
        tear.moveTo(t);
        tear.cubicTo(t + QPointF(-1, 3), t + QPointF(-4, 6), t + QPointF(-3.5, 8.5));
        tear.cubicTo(t + QPointF(-3, 11.5), t + QPointF(3, 11.5), t + QPointF(3.5, 8.5));
        tear.cubicTo(t + QPointF(4, 6), t + QPointF(1, 3), t);
        p.setPen(QPen(QColor(0x2A, 0x6F, 0xB8), 1.0));
        p.setBrush(vertical(tear.boundingRect(), QColor(0xD6, 0xF0, 0xFF), QColor(0x5B, 0xAE, 0xEA)));
        p.drawPath(tear);
        break;
    }
    }

    // A gloss on the brow.
    QPainterPath gloss;
    gloss.addEllipse(centre + QPointF(-12, -20), 9, 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 80));
    p.drawPath(gloss);
    p.end();
    return image;
}

// ---------------------------------------------------------------------------------------------
// Buttons: the case arrows and the timer button share one raised look; pressed, the face
// darkens, the light falls from below and the content sinks one pixel.

void paintButtonBody(QPainter &p, const QRectF &box, qreal radius, const QColor &base, bool pressed)
{
    const QPainterPath body = roundedBox(box, radius);
    p.setPen(Qt::NoPen);
    if (pressed)
        p.setBrush(vertical(box, darker(base, 0.22), darker(base, 0.05)));
    else
        p.setBrush(vertical(box, lighter(base, 0.55), base));
    p.drawPath(body);

    p.save();
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    if (pressed) {
        // Shade along the top inside edge.
        p.setPen(QPen(QColor(0, 0, 0, 70), 3.0));
        p.drawPath(roundedBox(box.translated(0.8, 1.4), radius));
    } else {
        // A bright line along the top inside edge and a darker one along the bottom.
        p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
        p.drawPath(roundedBox(box.adjusted(1.2, 1.2, -1.2, 8), radius - 1));
        p.setPen(QPen(QColor(0, 0, 0, 45), 1.2));
        p.drawPath(roundedBox(box.adjusted(1.2, -8, -1.2, -1.2), radius - 1));
    }
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(darker(base, 0.55), 1.0));
    p.drawPath(body);
}

// A solid arrow head pointing up (dir -1) or down (dir 1), its tip at the given point.
QPainterPath arrowHead(QPointF tip, qreal halfWidth, qreal length, int dir)
{
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + QPointF(halfWidth, -dir * length));
    head.lineTo(tip + QPointF(-halfWidth, -dir * length));
    head.closeSubpath();
    return head;
}

// A letter centred on a column and standing on a baseline, with a light rim so it stands off
// the button.
void paintCentredLetter(QPainter &p, const QString &text, qreal pixelSize, qreal centreX, qreal baseline,
                        const QColor &fill)
{
    QPainterPath glyph = textPath(text, face(pixelSize));
    const QRectF ink = glyph.boundingRect();
    glyph.translate(centreX - ink.center().x(), baseline);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glyph);
    p.setPen(Qt::NoPen);
    p.fillPath(glyph, fill);
}

// The case arrows: a tall blue button with a capital above, a small letter below and a
// two-way arrow between them.
QImage caseArrow(int height, bool pressed)
{
    const int width = 24;
    QImage image = blank(width, height);
    QPainter p(&image);
    smooth(p);
    const QRectF box(0.5, 0.5, width - 1, height - 1);
    paintButtonBody(p, box, 5, colour::sky, pressed);
    if (pressed)
        p.translate(0.7, 1.0);

    const qreal cx = width / 2.0;
    const QColor mark = colour::royalDark;
    if (height >= 80) {
        paintCentredLetter(p, QStringLiteral("A"), 17, cx, 24, colour::ink);
        paintCentredLetter(p, QStringLiteral("a"), 17, cx, height - 9, colour::ink);
        // The two-way arrow.
        const qreal top = 32, bottom = height - 32;
        p.setPen(QPen(mark, 3.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(cx, top + 8), QPointF(cx, bottom - 8));
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawPath(arrowHead(QPointF(cx, top), 6.5, 10, -1));
        p.drawPath(arrowHead(QPointF(cx, bottom), 6.5, 10, 1));
    } else {
        paintCentredLetter(p, QStringLiteral("A"), 12.5, cx, 14, colour::ink);
        paintCentredLetter(p, QStringLiteral("a"), 12.5, cx, height - 5, colour::ink);
        // A small two-way arrow between the letters.
        const qreal mid = height / 2.0 + 0.5;
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawPath(arrowHead(QPointF(cx, mid - 5), 4.5, 4.2, -1));
        p.drawPath(arrowHead(QPointF(cx, mid + 5), 4.5, 4.2, 1));
        p.setPen(QPen(mark, 2.0));
        p.drawLine(QPointF(cx, mid - 1.5), QPointF(cx, mid + 1.5));
    }
    p.end();
    return image;
}

// The timer button: a coloured pill with a little clock and the word "Timer".
QImage timerButton(const QColor &base, bool pressed)
{
    const int width = 66, height = 24;
    QImage image = blank(width, height);
    QPainter p(&image);
    smooth(p);
    const QRectF box(0.5, 0.5, width - 1, height - 1);
    paintButtonBody(p, box, 8, base, pressed);
    if (pressed)
        p.translate(0.7, 1.0);

    // The clock.
    const QPointF c(13.0, 12.0);
    p.setPen(QPen(colour::ink, 1.6));
    p.setBrush(vertical(QRectF(c.x() - 8, c.y() - 8, 16, 16), Qt::white, QColor(0xE9, 0xEC, 0xF2)));
    p.drawEllipse(c, 8.0, 8.0);
    p.setPen(QPen(colour::ink, 1.0));
    for (int i = 0; i < 12; i += 3) {
        const qreal a = i * M_PI / 6;
        p.drawLine(c + QPointF(std::sin(a) * 5.8, -std::cos(a) * 5.8),
                   c + QPointF(std::sin(a) * 7.0, -std::cos(a) * 7.0));
    }
    p.setPen(QPen(colour::ink, 1.7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, c + QPointF(0, -5.2));
    p.drawLine(c, c + QPointF(3.8, 1.6));
    p.setPen(Qt::NoPen);
    p.setBrush(colour::berry);
    p.drawEllipse(c, 1.3, 1.3);

    // The word: white with a dark drop on deep colours, dark with a light drop on bright ones.
    const bool bright = base.lightnessF() > 0.5 && base.greenF() > 0.6;
    const QColor text = bright ? colour::ink : QColor(Qt::white);
    const QColor drop = bright ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 120);
    QPainterPath word = textPath(QStringLiteral("Timer"), face(11.5));
    const QRectF ink = word.boundingRect();
    word.translate(std::round(23 + (width - 26 - ink.width()) / 2.0 - ink.left()), std::round(12 - ink.center().y()));
    p.setPen(Qt::NoPen);
    p.fillPath(word.translated(0, 1), drop);
    p.fillPath(word, text);
    p.end();
    return image;
}

// ---------------------------------------------------------------------------------------------
// The information icon of the Words menu: a blue disc with a white "i".

QImage tinyInfo()
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    smooth(p);
    const QPointF c(8, 8);
    p.setPen(QPen(colour::royalDark, 1.0));
    QRadialGradient g(c + QPointF(-2, -3), 10);
    g.setColorAt(0, lighter(colour::royal, 0.35));
    g.setColorAt(1, colour::royal);
    p.setBrush(g);
    p.drawEllipse(c, 7.3, 7.3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.6), 1.45, 1.45);
    QPainterPath stem;
    stem.moveTo(6.2, 7.0);
    stem.lineTo(9.0, 7.0);
    stem.lineTo(9.0, 11.2);
    stem.lineTo(10.0, 11.2);
    stem.lineTo(10.0, 12.6);
    stem.lineTo(6.2, 12.6);
    stem.lineTo(6.2, 11.2);
    stem.lineTo(7.2, 11.2);
    stem.lineTo(7.2, 8.3);
    stem.lineTo(6.2, 8.3);
    stem.closeSubpath();
    p.drawPath(stem);
    p.end();
    return image;
}

} // namespace

void makeBoardPictures(AssetSink &sink)
{
    sink.picture(QStringLiteral("HappyFacePict.png"), faceImage(Mood::Happy));
    sink.picture(QStringLiteral("SadFacePict.png"), faceImage(Mood::Sad));
    sink.picture(QStringLiteral("NeutralFacePict.png"), faceImage(Mood::Neutral));

    sink.picture(QStringLiteral("BigArrow.png"), caseArrow(100, false));
    sink.picture(QStringLiteral("BigArrowPressed.png"), caseArrow(100, true));
    sink.picture(QStringLiteral("LittleArrow.png"), caseArrow(43, false));
    sink.picture(QStringLiteral("LittleArrowPressed.png"), caseArrow(43, true));

    const QColor red(0xE0, 0x3C, 0x3C), yellow(0xF2, 0xB8, 0x1C), green(0x2E, 0xA8, 0x4A);
    sink.picture(QStringLiteral("TimerRed.png"), timerButton(red, false));
    sink.picture(QStringLiteral("TimerRedPressed.png"), timerButton(red, true));
    sink.picture(QStringLiteral("TimerYellow.png"), timerButton(yellow, false));
    sink.picture(QStringLiteral("TimerYellowPressed.png"), timerButton(yellow, true));
    sink.picture(QStringLiteral("TimerGreen.png"), timerButton(green, false));
    sink.picture(QStringLiteral("TimerGreenPressed.png"), timerButton(green, true));

    sink.picture(QStringLiteral("TinyInfo.png"), tinyInfo());
}
