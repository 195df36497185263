// The category pictures: one card of 298 x 149 pixels per built-in category, and the cards of
// the entered-word, random, photo and custom word sources. Every card has the same make-up: a
// coloured gradient with soft decorations, a round white badge on the left holding the emblem
// (a colour emoji, sometimes with a small second one, or a drawn emblem), and the caption in
// white on the right.

#include "AssetSink.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>
#include <cstdio>

namespace {

// Every card is painted on an image of this size, and the badge, caption panel and decoration
// positions below are laid out for these exact pixel dimensions.
constexpr int CardWidth = 298;
constexpr int CardHeight = 149;

// The badge that holds the emblem.
constexpr qreal BadgeX = 64.0;
// Half of CardHeight, so the badge sits vertically centred; with radius 51 it spans x 13 to 115,
// leaving a gap before the caption panel starting at x 124.
constexpr qreal BadgeY = 74.5;
constexpr qreal BadgeRadius = 51.0;

// The caption's panel, right of the badge.
const QRectF CaptionPanel(124.0, 10.0, 164.0, 129.0);

// Picks the extra pattern drawBackground lays over the gradient: Checks draws squares, Stars and
// Snow draw dots, Rainbow only swaps the gradient, and Bubbles adds nothing beyond the soft
// bubbles every card gets.
enum class Decor { Bubbles, Stars, Checks, Snow, Rainbow };
// Picks how drawEmblem fills the badge; None draws card.emoji, StopSign draws card.emoji with
// lettering, and the other values paint their own picture without reading card.emoji.
enum class Drawn { None, Mars, Constellation, Galaxy, StopSign, TwoDice };

// One table row per output picture; members after colour default, so most rows give only five
// values.
struct Card {
    const char *file;
    const char *caption;
    const char *emoji;  // the emblem, UTF-8
    // Tested with *card.accent in drawEmblem, so an empty string means no second badge is drawn.
    const char *accent; // a small second emblem at the badge's lower right, or ""
    // Written as 0xRRGGBB; QColor(QRgb) treats it as opaque. The exact value 0x1C1C1C (the Black
    // Lives Matter row) is also compared directly to switch to yellow bubbles, frame and
    // lettering.
    QRgb colour;
    Decor decor = Decor::Bubbles;
    Drawn drawn = Drawn::None;
};

// The built-in categories in catalogue order, then the four word-source cards.
const Card Cards[] = {
    {"r2149.png", "Anatomy", "🫀", "", 0xC2185B},
    {"r2137.png", "Animals", "🦁", "", 0xC56A00},
    {"r2147.png", "Artists", "🎨", "", 0x8E44AD},
    {"r2188.png", "Astronauts", "🧑‍🚀", "", 0x1A237E, Decor::Stars},
    {"r2134.png", "Astronomy", "🔭", "", 0x0B4F6C, Decor::Stars},
    {"r2144.png", "Authors", "✍️", "", 0x2C5F6F},
    {"r2156.png", "Baseball Teams", "⚾", "", 0x1565C0},
    {"r2157.png", "Basketball Teams", "🏀", "", 0xBF360C},
    {"r2177.png", "Best Actors", "🤵", "🏆", 0x263A5C},
    {"r2175.png", "Best Actresses", "💃", "🏆", 0x8E1446},
    {"r2176.png", "Best Pictures", "🎬", "🏆", 0x8A6D0B},
    {"r2139.png", "Birds", "🦜", "", 0x00897B},
    {"BlackLivesMatter", "Black Lives Matter", "✊🏿", "", 0x1C1C1C},
    {"Books.png", "Books", "📚", "", 0x2F6B45},
    {"r2160.png", "Canada", "🍁", "", 0xC62828},
    {"r2152.png", "Cars", "🚗", "", 0x455A64},
    {"r2142.png", "Cartoons and Comics", "💥", "", 0x1E88E5},
    {"r2191.png", "Chess", "♟️", "", 0x5D4037, Decor::Checks},
    {"r2171.png", "Christmas", "🎄", "", 0xB71C1C, Decor::Snow},
    {"r2141.png", "Cities", "🏙️", "", 0x546E7A},
    {"r2182.png", "Clothing", "👕", "", 0xD81B60},
    {"r2170.png", "Colors", "🌈", "", 0x7E57C2, Decor::Rainbow},
    {"r2133.png", "Composers", "🎼", "", 0x5E35B1},
    {"r2138.png", "Computer Buzzwords", "💻", "", 0x263238},
    {"ConfusingPairs.png", "Confusing Pairs", "🤔", "", 0x6A1B9A},
    {"r2161.png", "Constellations", "", "", 0x0D2145, Decor::Stars, Drawn::Constellation},
    {"r2183.png", "Cosmetics Aisle", "💄", "", 0xC2407A},
    {"r2194.png", "Cosmology", "", "", 0x3A0E55, Decor::Stars, Drawn::Galaxy},
    {"r2131.png", "Countries", "🌍", "", 0x1976D2},
    {"r2186.png", "Country Music", "🤠", "🪕", 0x8D5524},
    {"r2162.png", "Desserts", "🍰", "", 0xD2557E},
    {"r2148.png", "Dinosaurs", "🦖", "", 0x558B2F},
    {"r2196.png", "Dogs", "🐕", "", 0xA0522D},
    {"r2189.png", "Elements", "🧪", "", 0x00796B},
    {"r2181.png", "First Ladies", "👒", "", 0x9C2A6B},
    {"r2159.png", "Football Teams", "🏈", "", 0x2E7D32},
    {"r2173.png", "Fruits", "🍓", "", 0xE53935},
    {"HardHighSchoolWords.png", "Hard High School Words", "🎒", "", 0x3949AB},
    {"r2166.png", "Hard Words", "🤯", "", 0xD84315},
    {"r2158.png", "Hockey Teams", "🏒", "", 0x0277BD},
    {"r2168.png", "Insects", "🐞", "", 0x689F38},
    {"r2163.png", "Islands", "🏝️", "", 0x0097A7},
    {"r2187.png", "Jazz", "🎷", "", 0x311B92},
    {"r2185.png", "Jewelry", "💎", "", 0x1F6FA0},
    {"r2190.png", "Jobs", "💼", "", 0x5C6BC0},
    {"r2167.png", "Magazines", "📰", "", 0xD68A00},
    {"r2195.png", "Mars", "", "", 0x8E2C12, Decor::Stars, Drawn::Mars},
    {"r2153.png", "Monsters", "👹", "", 0x4A5D23},
    {"r2135.png", "Musical Instruments", "🎻", "", 0xA8323E},
    {"r2143.png", "Mythology", "🔱", "", 0x00695C},
    {"r2145.png", "Olympic Events", "🏅", "", 0xB8860B},
    {"r2140.png", "Operas", "🎭", "", 0x7B1F3A},
    {"r2179.png", "Planets", "🪐", "", 0x2B3F8C, Decor::Stars},
    {"r2132.png", "Presidents", "🇺🇸", "", 0x9B1B30},
    {"r2154.png", "Religion", "🙏", "", 0x6A4FA3},
    {"r2128.png", "Rock and Roll", "🎸", "", 0x3D2BB5},
    {"r2169.png", "Rocks and Minerals", "🪨", "💎", 0x6D6552},
    {"r2192.png", "Scientists", "🔬", "", 0x00838F},
    {"r2174.png", "Shakespeare", "🪶", "", 0x5B2C6F},
    {"r2197.png", "Shakespearean Phrases", "📜", "", 0x8B3A3A},
    {"r2178.png", "Star Trek", "🖖", "", 0x0A3D3A, Decor::Stars},
    {"r2129.png", "States", "🗺️", "", 0x2E7D5B},
    {"r2130.png", "State Capitals", "🏛️", "", 0x3B5998},
    {"r2150.png", "Street Signs", "🛑", "", 0x37474F, Decor::Bubbles, Drawn::StopSign},
    {"r2136.png", "Television Shows", "📺", "", 0x5E3A8C},
    {"r2151.png", "Tools", "🛠️", "", 0xB55A00},
    {"r2184.png", "Toys and Games", "🧸", "", 0xE53970},
    {"r2164.png", "Trees", "🌳", "", 0x33691E},
    {"r2193.png", "Universities", "🎓", "", 0x7B1E1E},
    {"r2172.png", "Vegetables", "🥕", "", 0x43A047},
    {"r2155.png", "Vice Presidents", "🦅", "", 0x5A4A7A},
    {"r2165.png", "Weather", "🌦️", "", 0x2F80C8},
    {"r2180.png", "Women in History", "💪", "♀️", 0x8E3E8E},
    {"EnterWordCat.png", "Enter Word", "⌨️", "✏️", 0x6D4C41},
    {"RandomCat.png", "Random Words", "", "", 0x1E7D45, Decor::Bubbles, Drawn::TwoDice},
    {"PhotoCat.png", "Photo Words", "📷", "🖼️", 0x0F6E7A},
    {"CustomCat", "Custom Words", "📝", "📁", 0xC4551D},
};

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// An emoji rendered once at the colour font's own bitmap size, cropped to its ink.
// A glyph the colour font lacks comes out in the pen colour (the fallback font's outline or a
// box), so an image made only of pen-coloured pixels means the emoji is missing.
class EmojiCache {
public:
    // Results are cached by text, including null images, so an emoji that fails renders and warns
    // only once however many cards use it.
    QImage get(const QString &text)
    {
        auto it = m_images.constFind(text);
        if (it != m_images.constEnd())
            return *it;
        QImage img = render(text);
        m_images.insert(text, img);
        return img;
    }

private:
    // Draws the text once on a transparent 200 x 200 canvas, then scans every pixel to find the
    // ink box and to learn whether any colour other than the pen's appeared.
    static QImage render(const QString &text)
    {
        // Magenta pen: any pixel far from this colour can only have come from a colour glyph.
        const QColor probe(0xFF, 0x00, 0xFF);
        QImage img(200, 200, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        QFont font(QStringLiteral("Noto Color Emoji"));
        // Fixed pixel size so every emoji is rendered at one scale; drawFitted rescales the
        // cropped result to the badge.
        font.setPixelSize(109);
        p.setFont(font);
        p.setPen(probe);
        p.drawText(QRect(0, 0, 200, 200), Qt::AlignCenter, text);
        p.end();

        // Bounds start inverted so the first inked pixel sets all four; right stays -1 when
        // nothing was inked.
        int left = img.width(), top = img.height(), right = -1, bottom = -1;
        bool other = false;
        for (int y = 0; y < img.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int a = qAlpha(line[x]);
                // Faint antialiasing fringes under alpha 16 are left out of both the ink box and
                // the colour test.
                if (a < 16)
                    continue;
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
                // The canvas is premultiplied, so colours are unpremultiplied first; otherwise a
                // half-transparent magenta edge would read as a darker, different colour.
                const QColor c = QColor::fromRgba(qUnpremultiply(line[x]));
                // Sum of channel distances from magenta, counted only on pixels more than half
                // opaque: pure magenta gives 0, while an orange pixel (255, 128, 0) gives 0 + 128
                // + 255 = 383, well past 60.
                if (a > 128 && (qAbs(c.red() - 255) + c.green() + qAbs(c.blue() - 255)) > 60)
                    other = true;
            }
        }
        // No ink, or ink only in the pen colour, yields a null image; drawEmoji then draws the
        // caption's first letter instead.
        if (right < 0 || !other) {
            std::fprintf(stderr, "assetgen: warning: emoji %s does not render in colour; drawing a stand-in\n",
                         qPrintable(text));
            return QImage();
        }
        // Bounds are inclusive, hence the +1: ink from x 40 to 159 gives a width of 120.
        return img.copy(left, top, right - left + 1, bottom - top + 1);
    }

    // Keyed by the emoji's UTF-8-decoded text; null entries are kept too so failed lookups are not
    // retried.
    QHash<QString, QImage> m_images;
};

// Draws an image scaled to fit a square of the given side centred on a point.
void drawFitted(QPainter &p, const QImage &img, QPointF centre, qreal side)
{
    // Scales by the longer side so the whole image fits the square: a 120 x 100 image in a side of
    // 72.42 scales by 0.6035 to about 72.4 x 60.4. Callers pass only non-null images.
    const qreal scale = side / qMax(img.width(), img.height());
    const QSizeF size(img.width() * scale, img.height() * scale);
    p.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), img);
}

// Paints the gradient, the decor pattern, six soft bubbles, a top gloss and the frame, in that
// order; the seed is the card's table index, so each card gets its own but repeatable random
// layout.
void drawBackground(QPainter &p, const Card &card, int seed)
{
    const QColor base(card.colour);
    const QRectF all(0, 0, CardWidth, CardHeight);

    if (card.decor == Decor::Rainbow) {
        // Seven stops at i / 6 (0, 1/6 … 1) spread the bands evenly along the diagonal.
        QLinearGradient g(0, 0, CardWidth, CardHeight);
        const QRgb bands[] = {0xC62828, 0xE65100, 0xB8860B, 0x2E7D32, 0x1565C0, 0x4527A0, 0x8E24AA};
        for (int i = 0; i < 7; ++i)
            g.setColorAt(i / 6.0, QColor(bands[i]).darker(115));
        p.fillRect(all, g);
    } else {
        // The gradient's end point lies past the card's lower edge, so the darkest stop is never
        // fully reached inside the card.
        QLinearGradient g(0, 0, CardWidth * 0.6, CardHeight * 1.2);
        g.setColorAt(0.0, mix(base, Qt::white, 0.22));
        g.setColorAt(0.55, base);
        g.setColorAt(1.0, base.darker(150));
        p.fillRect(all, g);
    }

    // A fixed seed makes each run draw the same pictures; seed 0 gives 17, seed 1 gives 7936. The
    // same generator then feeds the bubbles, so the stars drawn before change where a card's
    // bubbles fall.
    QRandomGenerator rng(quint32(seed * 7919 + 17));
    switch (card.decor) {
    case Decor::Checks: {
        // Rows run while row * 24 < 149 (rows 0 to 6) and columns while col * 24 < 298 (0 to 12);
        // squares past the edge are clipped by the image.
        const qreal s = 24.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 46));
        for (int row = 0; row * s < CardHeight; ++row)
            for (int col = 0; col * s < CardWidth; ++col)
                if ((row + col) % 2 == 0)
                    p.drawRect(QRectF(col * s, row * s, s, s));
        break;
    }
    case Decor::Stars:
    case Decor::Snow:
        // 46 dots: snow radii 1.2 to 3.6, star radii 0.6 to 2.0, alpha 90 to 229 since
        // bounded(140) yields 0 to 139.
        for (int i = 0; i < 46; ++i) {
            const QPointF at(rng.bounded(CardWidth * 1.0), rng.bounded(CardHeight * 1.0));
            const qreal r = card.decor == Decor::Snow ? 1.2 + rng.bounded(2.4) : 0.6 + rng.bounded(1.4);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 90 + rng.bounded(140)));
            p.drawEllipse(at, r, r);
        }
        // a few twinkles
        for (int i = 0; i < (card.decor == Decor::Stars ? 5 : 0); ++i) {
            // Twinkles are kept to x 140 to 290, the caption's side of the card, where the dots
            // alone would look plain.
            const QPointF at(140 + rng.bounded(150.0), 6 + rng.bounded(137.0));
            const qreal r = 3.5 + rng.bounded(2.5);
            QPainterPath star;
            // Each quadTo uses the centre as control point, pulling the four sides inward into a
            // four-pointed star.
            star.moveTo(at + QPointF(0, -r));
            star.quadTo(at, at + QPointF(r, 0));
            star.quadTo(at, at + QPointF(0, r));
            star.quadTo(at, at + QPointF(-r, 0));
            star.quadTo(at, at + QPointF(0, -r));
            // The pen is still NoPen from the dot loop, so only the fill is drawn.
            p.setBrush(QColor(255, 250, 220, 200));
            p.drawPath(star);
        }
        break;
    case Decor::Bubbles:
    case Decor::Rainbow:
        break;
    }

    // soft bubbles on every card, each card its own arrangement
    p.setPen(Qt::NoPen);
    // The black card gets yellow bubbles at alpha 30 to 54; every other card gets white ones at 14
    // to 29, faint enough to stay behind the emblem and caption.
    const QColor bubble = card.colour == 0x1C1C1C ? QColor(0xF9, 0xD7, 0x1C) : QColor(Qt::white);
    for (int i = 0; i < 6; ++i) {
        const QPointF at(rng.bounded(CardWidth * 1.0), rng.bounded(CardHeight * 1.0));
        // Radii from 14 to 60, so some bubbles spill over the card's edges.
        const qreal r = 14 + rng.bounded(46.0);
        QColor c = bubble;
        c.setAlpha(card.colour == 0x1C1C1C ? 30 + rng.bounded(25) : 14 + rng.bounded(16));
        p.setBrush(c);
        p.drawEllipse(at, r, r);
    }

    // a gloss over the top and a thin inner frame make it a card
    QLinearGradient gloss(0, 0, 0, CardHeight * 0.5);
    // Fades from a light white at the top edge to nothing at mid-height, lighting only the upper
    // half.
    gloss.setColorAt(0, QColor(255, 255, 255, 46));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, CardWidth, CardHeight * 0.5), gloss);
    p.setBrush(Qt::NoBrush);
    // The white inner frame is fully transparent on the black card, which gets the thicker yellow
    // frame below instead.
    p.setPen(QPen(QColor(255, 255, 255, card.colour == 0x1C1C1C ? 0 : 70), 1.5));
    p.drawRoundedRect(QRectF(3.5, 3.5, CardWidth - 7, CardHeight - 7), 9, 9);
    if (card.colour == 0x1C1C1C) {
        p.setPen(QPen(QColor(0xF9, 0xD7, 0x1C), 3));
        p.drawRoundedRect(QRectF(4.5, 4.5, CardWidth - 9, CardHeight - 9), 9, 9);
    }
}

// Paints a round badge with a drop shadow; dark selects a night-sky fill for the drawn emblems
// that are light-on-dark.
void drawBadge(QPainter &p, const Card &card, QPointF centre, qreal radius, bool dark)
{
    const QColor base(card.colour);
    // a soft shadow below
    p.setPen(Qt::NoPen);
    // Four rings of alpha 14, from radius + 4 down to radius + 1, shifted 2.5 px down; they stack
    // near the badge, so the shadow is densest at its rim and fades outward.
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawEllipse(centre + QPointF(0, 2.5), radius + i, radius + i);
    }
    // The gradient's centre sits up and to the left of the badge, giving a lit top-left and a
    // tinted lower-right.
    QRadialGradient fill(centre - QPointF(radius * 0.3, radius * 0.35), radius * 1.5);
    if (dark) {
        fill.setColorAt(0, QColor(0x22, 0x3A, 0x70));
        fill.setColorAt(1, QColor(0x06, 0x0E, 0x24));
    } else {
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(0.7, mix(Qt::white, base, 0.08));
        fill.setColorAt(1, mix(Qt::white, base, 0.22));
    }
    p.setBrush(fill);
    // Rim colour is the card colour pushed 55% toward white, so it matches the card without being
    // as dark.
    p.setPen(QPen(mix(base, Qt::white, 0.55), 3));
    p.drawEllipse(centre, radius, radius);
}

// Stand-in for an emoji the font lacks: the caption's first letter.
void drawInitial(QPainter &p, const Card &card, QPointF centre, qreal side)
{
    // Font size is 80% of the side; left(1) takes the caption's first UTF-16 unit, which for these
    // captions is a Latin letter.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(side * 0.8));
    p.setFont(font);
    p.setPen(QColor(card.colour));
    p.drawText(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), Qt::AlignCenter,
               QString::fromUtf8(card.caption).left(1));
}

// Looks the text up in the cache and draws it fitted, or draws the caption's initial when it
// failed to render.
void drawEmoji(QPainter &p, EmojiCache &emoji, const Card &card, const char *text, QPointF centre, qreal side)
{
    const QImage img = emoji.get(QString::fromUtf8(text));
    if (img.isNull())
        drawInitial(p, card, centre, side);
    else
        drawFitted(p, img, centre, side);
}

// Called with 0.74 of the badge radius, so the planet's rim leaves a band of badge showing around
// it.
void drawMars(QPainter &p, QPointF c, qreal r)
{
    QRadialGradient body(c - QPointF(r * 0.35, r * 0.4), r * 1.4);
    body.setColorAt(0, QColor(0xF4, 0x9A, 0x5C));
    body.setColorAt(0.55, QColor(0xD0, 0x5A, 0x2A));
    body.setColorAt(1, QColor(0x6E, 0x1E, 0x0C));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    // Clip to the disc so plains, craters and polar cap cannot spill past it; restore comes before
    // the rim so the rim is not clipped.
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, r, r);
    p.setClipPath(clip);
    // dark plains and a canyon
    p.setBrush(QColor(0x7A, 0x28, 0x10, 120));
    p.drawEllipse(c + QPointF(-r * 0.35, r * 0.15), r * 0.45, r * 0.22);
    p.drawEllipse(c + QPointF(r * 0.4, -r * 0.2), r * 0.3, r * 0.16);
    p.setPen(QPen(QColor(0x6A, 0x20, 0x0C, 150), r * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-r * 0.2, r * 0.5), c + QPointF(r * 0.55, r * 0.38));
    p.setPen(Qt::NoPen);
    // craters
    const QPointF craters[] = {{0.15, -0.45}, {-0.5, -0.25}, {0.5, 0.55}, {-0.1, 0.75}};
    const qreal sizes[] = {0.12, 0.09, 0.1, 0.07};
    for (int i = 0; i < 4; ++i) {
        const QPointF at = c + craters[i] * r;
        p.setBrush(QColor(0x80, 0x2C, 0x12, 150));
        p.drawEllipse(at, sizes[i] * r, sizes[i] * r);
        p.setBrush(QColor(0xFF, 0xB0, 0x80, 90));
        // A lighter disc shifted up-left inside each dark crater reads as its lit inner wall.
        p.drawEllipse(at + QPointF(-sizes[i] * r * 0.25, -sizes[i] * r * 0.25), sizes[i] * r * 0.6, sizes[i] * r * 0.6);
    }
    // polar cap
    p.setBrush(QColor(0xFF, 0xF6, 0xF0, 230));
    // Centred almost on the top edge; the clip cuts off its upper half, leaving a cap hugging the
    // pole.
    p.drawEllipse(c + QPointF(-r * 0.05, -r * 0.98), r * 0.42, r * 0.2);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xFF, 0xD0, 0xB0, 120), 1.5));
    // Drawn after restore so the full outline shows.
    p.drawEllipse(c, r, r);
}

// The same concave four-pointed star as the background twinkles, with a caller-chosen size and
// colour.
void drawSparkle(QPainter &p, QPointF at, qreal r, const QColor &colour)
{
    QPainterPath star;
    star.moveTo(at + QPointF(0, -r));
    star.quadTo(at, at + QPointF(r, 0));
    star.quadTo(at, at + QPointF(0, r));
    star.quadTo(at, at + QPointF(-r, 0));
    star.quadTo(at, at + QPointF(0, -r));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(star);
}

// The Big Dipper, its stars joined by lines.
void drawConstellation(QPainter &p, QPointF c, qreal r)
{
    // Seven star positions as fractions of r, from the handle's end to the bowl.
    const QPointF stars[] = {{-0.78, -0.38}, {-0.42, -0.3}, {-0.12, -0.12}, {0.18, 0.02},
                             {0.26, 0.42},   {0.72, 0.34},  {0.72, -0.06}};
    QPolygonF line;
    for (const QPointF &s : stars)
        line << c + s * r;
    // Returning to the fourth star after the seventh closes the last four points into the bowl,
    // leaving the first three as the handle.
    line << c + stars[3] * r;
    p.setPen(QPen(QColor(0xA8, 0xC8, 0xFF, 170), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(line);
    for (const QPointF &s : stars) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xF4, 0xC0, 70));
        // Glow, sparkle and core use fixed pixel sizes, not multiples of r, so only positions
        // scale with the badge.
        p.drawEllipse(c + s * r, 6.5, 6.5);
        drawSparkle(p, c + s * r, 9.5, QColor(0xFF, 0xF1, 0xB8));
        p.setBrush(Qt::white);
        p.drawEllipse(c + s * r, 2.2, 2.2);
    }
    // faint background stars
    const QPointF faint[] = {{-0.3, 0.45}, {0.05, -0.62}, {-0.62, 0.2}, {0.45, -0.5}, {-0.05, 0.68}, {0.55, 0.7}};
    p.setBrush(QColor(255, 255, 255, 150));
    for (const QPointF &s : faint)
        p.drawEllipse(c + s * r, 1.1, 1.1);
}

// A spiral galaxy seen at a slant: a bright core and two arms of stars.
void drawGalaxy(QPainter &p, QPointF c, qreal r)
{
    // Translate, rotate by -28° and squash vertically to 0.62: everything up to restore becomes a
    // tilted ellipse around c.
    p.save();
    p.translate(c);
    p.rotate(-28);
    p.scale(1.0, 0.62);
    QRadialGradient halo(QPointF(0, 0), r * 0.9);
    halo.setColorAt(0, QColor(0xC8, 0xA8, 0xFF, 150));
    halo.setColorAt(1, QColor(0x60, 0x40, 0xC0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(0, 0), r * 0.9, r * 0.9);
    // Its own fixed seed makes the galaxy identical whatever the card's place in the table.
    QRandomGenerator rng(2194);
    for (int arm = 0; arm < 2; ++arm) {
        for (int i = 0; i < 140; ++i) {
            const qreal t = i / 140.0;
            // The second arm starts half a turn round; each arm sweeps t * 2.72π radians as t goes
            // from 0 toward 1.
            const qreal angle = arm * M_PI + t * 3.4 * M_PI / 2 * 1.6;
            // Stars move out from 0.1r to about 0.87r and scatter more further out; at r = 51 and
            // t = 0.5, distance is 0.49r ≈ 25 px and jitter 0.063r ≈ 3.2 px.
            const qreal dist = r * (0.1 + 0.78 * t);
            const qreal jitter = r * 0.07 * (0.4 + t);
            const QPointF at(qCos(angle) * dist + (rng.generateDouble() - 0.5) * jitter * 2,
                             qSin(angle) * dist + (rng.generateDouble() - 0.5) * jitter * 2);
            // Alpha falls from 230 at the core to about 70 at the arms' ends.
            const int alpha = int(230 * (1.0 - t * 0.7));
            // About one star in four is tinted pink.
            const QColor colour = rng.bounded(4) == 0 ? QColor(0xFF, 0xC8, 0xF0, alpha) : QColor(0xE0, 0xE8, 0xFF, alpha);
            p.setBrush(colour);
            const qreal size = 0.7 + rng.generateDouble() * 1.5 * (1.0 - t * 0.5);
            p.drawEllipse(at, size, size);
        }
    }
    QRadialGradient core(QPointF(0, 0), r * 0.3);
    core.setColorAt(0, QColor(255, 255, 245, 255));
    core.setColorAt(0.35, QColor(255, 240, 200, 200));
    core.setColorAt(1, QColor(255, 200, 160, 0));
    p.setBrush(core);
    p.drawEllipse(QPointF(0, 0), r * 0.3, r * 0.3);
    p.restore();
    // Drawn after restore, so these sparkles are not tilted or squashed.
    drawSparkle(p, c + QPointF(-r * 0.55, -r * 0.5), 5, QColor(255, 255, 255, 200));
    drawSparkle(p, c + QPointF(r * 0.6, r * 0.45), 4, QColor(255, 255, 255, 170));
}

// Draws the card's emoji, then white lettering over it; the text path is built at the origin and
// moved so its ink box centre lands on c. At side 72.42 the font is qRound(19.55) = 20 px.
void drawStopSign(QPainter &p, EmojiCache &emoji, const Card &card, QPointF c, qreal side)
{
    drawEmoji(p, emoji, card, card.emoji, c, side);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setBold(true);
    font.setPixelSize(qRound(side * 0.27));
    QPainterPath text;
    text.addText(0, 0, font, QStringLiteral("STOP"));
    const QRectF box = text.boundingRect();
    p.save();
    p.translate(c - box.center());
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(text);
    p.restore();
}

// Each die is translated first and then rotated, so drawing it at the origin turns it about its
// own centre; the larger second die is drawn last and overlaps the first.
void drawTwoDice(QPainter &p, EmojiCache &emoji, const Card &card, QPointF c, qreal side)
{
    const char *die = "🎲";
    p.save();
    p.translate(c + QPointF(-side * 0.2, -side * 0.16));
    p.rotate(-16);
    drawEmoji(p, emoji, card, die, QPointF(0, 0), side * 0.62);
    p.restore();
    p.save();
    p.translate(c + QPointF(side * 0.17, side * 0.17));
    p.rotate(12);
    drawEmoji(p, emoji, card, die, QPointF(0, 0), side * 0.66);
    p.restore();
}

// Draws the badge, the emblem chosen by card.drawn, and, when accent is non-empty, a smaller badge
// with the accent emoji on the lower right.
void drawEmblem(QPainter &p, EmojiCache &emoji, const Card &card)
{
    const QPointF centre(BadgeX, BadgeY);
    // Only the constellation and galaxy, which are light drawings, get the dark badge.
    const bool dark = card.drawn == Drawn::Constellation || card.drawn == Drawn::Galaxy;
    drawBadge(p, card, centre, BadgeRadius, dark);
    // 72.42 px, inside the badge's 102 px diameter so emoji corners stay on the badge.
    const qreal side = BadgeRadius * 1.42;

    switch (card.drawn) {
    case Drawn::Mars:
        drawMars(p, centre, BadgeRadius * 0.74);
        break;
    case Drawn::Constellation:
        drawConstellation(p, centre, BadgeRadius);
        break;
    case Drawn::Galaxy:
        drawGalaxy(p, centre, BadgeRadius);
        break;
    case Drawn::StopSign:
        drawStopSign(p, emoji, card, centre, side);
        break;
    case Drawn::TwoDice:
        drawTwoDice(p, emoji, card, centre, side);
        break;
    case Drawn::None:
        drawEmoji(p, emoji, card, card.emoji, centre, side);
        break;
    }

    if (*card.accent) {
        const qreal r = 19.0;
        // Offset 0.72 of the radius on both axes puts the small badge at (100.72, 111.22),
        // straddling the large badge's edge; its emoji is 26.6 px.
        const QPointF at = centre + QPointF(BadgeRadius * 0.72, BadgeRadius * 0.72);
        drawBadge(p, card, at, r, false);
        drawEmoji(p, emoji, card, card.accent, at, r * 1.4);
    }
}

// Splits the caption into as few lines as fit the width, then balances them.
QStringList wrapCaption(const QString &caption, const QFontMetricsF &fm, qreal width)
{
    // Greedy fill first; a single word wider than the width gives an empty list, which drawCaption
    // takes as "this size does not fit".
    const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    for (const QString &w : words) {
        if (fm.horizontalAdvance(w) > width)
            return {};
        // A word joins the last line only if the joined text still fits, otherwise it starts a new
        // line.
        if (!lines.isEmpty() && fm.horizontalAdvance(lines.last() + QLatin1Char(' ') + w) <= width)
            lines.last() += QLatin1Char(' ') + w;
        else
            lines << w;
    }
    // Balance two lines: move words down while that makes the longer line shorter.
    if (lines.size() == 2) {
        QStringList a = lines[0].split(QLatin1Char(' ')), b = lines[1].split(QLatin1Char(' '));
        // At least one word is kept on the first line; each step moves the first line's last word
        // to the front of the second.
        while (a.size() > 1) {
            QStringList a2 = a, b2 = b;
            b2.prepend(a2.takeLast());
            const qreal before = qMax(fm.horizontalAdvance(a.join(' ')), fm.horizontalAdvance(b.join(' ')));
            const qreal after = qMax(fm.horizontalAdvance(a2.join(' ')), fm.horizontalAdvance(b2.join(' ')));
            // Stops as soon as a move no longer shortens the wider line, or would make the second
            // line exceed the width.
            if (after >= before || fm.horizontalAdvance(b2.join(' ')) > width)
                break;
            a = a2;
            b = b2;
        }
        lines = {a.join(' '), b.join(' ')};
    }
    return lines;
}

void drawCaption(QPainter &p, const Card &card)
{
    const QString caption = QString::fromUtf8(card.caption);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setBold(true);
    // The largest size up to 30 pixels that sets the caption on at most two lines.
    QStringList lines;
    // Tries sizes from 30 down to 13 and keeps the first that passes; if none does, the loop ends
    // with size 12 and lines as split at size 13.
    int size = 30;
    for (; size > 12; --size) {
        font.setPixelSize(size);
        const QFontMetricsF fm(font);
        lines = wrapCaption(caption, fm, CaptionPanel.width());
        // Needs a split, at most two lines, and their stacked height within the panel's 129 px.
        if (!lines.isEmpty() && lines.size() <= 2 && lines.size() * fm.height() * 0.98 <= CaptionPanel.height())
            break;
    }
    font.setPixelSize(size);
    const QFontMetricsF fm(font);
    const qreal lineHeight = fm.height() * 0.98;
    const qreal blockHeight = lineHeight * lines.size();
    // Centres the block on the panel's middle (y 74.5): the first baseline is one ascent below the
    // block's top, raised 1 px.
    qreal baseline = CaptionPanel.center().y() - blockHeight / 2 + fm.ascent() - 1;

    QPainterPath path;
    for (const QString &line : lines) {
        // Each line is centred on its own about x 206, the panel's middle.
        const qreal x = CaptionPanel.center().x() - fm.horizontalAdvance(line) / 2;
        path.addText(x, baseline, font, line);
        baseline += lineHeight;
    }
    const bool black = card.colour == 0x1C1C1C;
    // The outline is the card colour darkened (darker(220)), or plain black on the black card.
    const QColor edge = black ? QColor(0, 0, 0) : QColor(card.colour).darker(220);
    p.save();
    // a drop shadow, an outline in the card's dark shade, then the letters
    p.translate(0, 2);
    // The order matters: the shadow stroke is shifted 2 px down, the 4 px outline is drawn back in
    // place, and the fill last covers the strokes' inner halves so only a rim shows.
    p.setPen(QPen(QColor(0, 0, 0, 70), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.translate(0, -2);
    p.setPen(QPen(edge, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(black ? QColor(0xF9, 0xD7, 0x1C) : QColor(Qt::white));
    p.drawPath(path);
    p.restore();
}

QImage paintCard(EmojiCache &emoji, const Card &card, int seed)
{
    // Painted on a transparent premultiplied image, then converted to RGB32, dropping alpha; the
    // background fills the whole card, so nothing transparent is lost.
    QImage img(CardWidth, CardHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // Later steps draw over earlier ones: caption over twinkles and bubbles, badge over the
    // background.
    drawBackground(p, card, seed);
    drawEmblem(p, emoji, card);
    drawCaption(p, card);
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

} // namespace

// One cache serves all cards, so emoji repeated across cards (the trophy accents, the two gems,
// the two dice) render once.
void makeCategoryPictures(AssetSink &sink)
{
    EmojiCache emoji;
    // The seed is each card's index in Cards, so reordering the table changes every following
    // card's random decorations.
    int seed = 0;
    for (const Card &card : Cards)
        sink.picture(QString::fromUtf8(card.file), paintCard(emoji, card, seed++));
}
