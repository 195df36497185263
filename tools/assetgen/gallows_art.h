#pragma once
// Shared palette, drawing helpers and geometry of the gallows scene's pictures.
//
// The scene is a little desert town at sunrise. The board stretches HangBackground over the whole
// area and lays the other pictures over it at their natural size: the small props at places that
// scale with the area, the gallows frame a fixed 161 pixels above the bottom edge, and the figure
// a fixed offset right of and below the frame's top-left corner. The frame and the figures are
// therefore drawn in one shared coordinate system (the frame's), so that the rope, the trapdoor
// and the figure always meet, whatever the size of the area.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace gallowsart {

// Outline ink and the palette of the scene.
inline const QColor kInk(0x3b, 0x27, 0x1a);
inline const QColor kWoodLight(0xd2, 0xa0, 0x64);
inline const QColor kWood(0xb0, 0x7a, 0x44);
inline const QColor kWoodDark(0x80, 0x55, 0x2e);
inline const QColor kRope(0xe0, 0xc0, 0x80);
inline const QColor kSkin(0xf6, 0xcf, 0xa6);
inline const QColor kCheek(0xf0, 0x9a, 0x86);
inline const QColor kShadow(0x5a, 0x3a, 0x1e, 70);

// The gallows frame (HangStand, HangStand2).
constexpr int kStandWidth = 152;
constexpr int kStandHeight = 156;
// Where the board puts the figure pictures relative to the frame's top-left corner.
constexpr int kHang1X = 69;
constexpr int kHang5X = 57;
constexpr int kFigureY = 25;
// Inside the frame: the rope's axis, the beam, the platform and the trapdoor.
constexpr qreal kRopeX = 83.5;
constexpr qreal kBeamTop = 4;
constexpr qreal kBeamBottom = 14;
constexpr qreal kDeckTop = 104;     // top of the platform's upper face
constexpr qreal kDeckFront = 111;   // top of its front face
constexpr qreal kDeckBottom = 121;
constexpr qreal kDeckLeft = 2;
constexpr qreal kDeckRight = 126;
constexpr qreal kTrapLeft = 70;
constexpr qreal kTrapRight = 98;
constexpr qreal kGround = 153;      // where the legs and the stairs meet the ground
constexpr qreal kFeet = 108;        // where the standing figure's boots rest
// How far the figure drops when the trapdoor opens.
constexpr qreal kDrop = 24;

// Small props.
constexpr int kSunSize = 36;
constexpr int kCactusWidth = 26, kCactusHeight = 36;
constexpr int kCarriageWidth = 70, kCarriageHeight = 52;
constexpr int kPeopleWidth = 28, kPeopleHeight = 25;

// The two big pictures.
constexpr int kSceneWidth = 416, kSceneHeight = 281;

// A transparent picture of the given size.
QImage blankPicture(int width, int height);
// A painter with antialiasing on.
void beginPainting(QPainter &p, QImage &image);
// Fills a path and outlines it in ink.
void shape(QPainter &p, const QPainterPath &path, const QBrush &fill, qreal penWidth = 1.2,
           const QColor &ink = kInk);
// A soft ground shadow under a prop.
void groundShadow(QPainter &p, const QRectF &ellipse);
QPainterPath ellipsePath(const QPointF &centre, qreal rx, qreal ry);
QPainterPath rectPath(const QRectF &r, qreal radius = 0);
QPainterPath polygonPath(std::initializer_list<QPointF> points);

// Backdrops (gallows_backdrops.cpp).
QImage makeHangBackground();
QImage makeEvilGuy();

} // namespace gallowsart
