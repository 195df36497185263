// The gallows scene: a little desert town that fills in stage by stage with every miss.

#include "board/Painters.h"

#include "assets/Assets.h"
#include "game/Game.h"

#include <cmath>

namespace {

// The scene is designed on 346 × 307; most places scale with the area, the gallows and the
// figures keep a fixed distance from the bottom edge.
constexpr double kDesignWidth = 346.0;
constexpr double kDesignHeight = 307.0;

struct Frame {
    qint64 W = 0;
    qint64 H = 0;
    qint64 GX = 0;  // the gallows' left edge
    qint64 GY = 0;  // the gallows' top edge
    qint64 FY = 0;  // the figure's top edge
};

Frame frameOf(QSize size)
{
    Frame f;
    f.W = size.width();
    f.H = size.height();
    qint64 x = 121;
    qint64 y = 0;
    board::getnewhangxy(f.W, f.H, x, y);
    f.GX = x;
    f.GY = f.H - 161;
    f.FY = f.GY + 25;
    return f;
}

void pictureAtDesign(QPainter &painter, const Frame &f, qint64 x, qint64 y, const QImage &picture)
{
    board::getnewhangxy(f.W, f.H, x, y);
    board::drawPicture(painter, x, y, picture);
}

} // namespace

namespace board {

void getnewhangxy(qint64 w, qint64 h, qint64 &x, qint64 &y)
{
    x = qint64(std::trunc(double(x) * (double(w) / kDesignWidth)));
    y = qint64(std::trunc(double(y) * (double(h) / kDesignHeight)));
}

QPoint sunPosition(QSize size, const Game &game)
{
    const Frame f = frameOf(size);
    qint64 xs = 30;
    qint64 ys = 140;
    getnewhangxy(f.W, f.H, xs, ys);
    const qint64 steps = qint64(game.ps.maxguesses) - 1;
    if (steps <= 0)
        return QPoint(int(xs), int(ys));
    const qint64 k = steps - game.guesstogo;  // misses made, less one
    const qint64 x = xs + qint64(std::trunc((double(f.GX + 69 - xs) / double(steps)) * double(k)));
    const qint64 y = ys - qint64(std::trunc((double(ys - 40) / double(steps)) * double(k)));
    return QPoint(int(x), int(y));
}

void stage(QPainter &painter, QSize size, const Game &game, qint64 n)
{
    const Frame f = frameOf(size);
    switch (n) {
    case 11: {
        fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
        drawPictureStretched(painter, insideOutline(size), assets::HangBackground());
        const QPoint sun = sunPosition(size, game);
        drawPicture(painter, sun.x(), sun.y(), assets::Sun());
        break;
    }
    case 10: pictureAtDesign(painter, f, 275, 265, assets::Cactus()); break;
    case 9: pictureAtDesign(painter, f, 20, 239, assets::Carriage()); break;
    case 8: pictureAtDesign(painter, f, 60, 278, assets::LittlePeople()); break;
    case 7: pictureAtDesign(painter, f, 250, 257, assets::LittlePeople()); break;
    case 6: pictureAtDesign(painter, f, 298, 244, assets::LittlePeople()); break;
    case 5: pictureAtDesign(painter, f, 78, 259, assets::Cactus()); break;
    case 4: drawPicture(painter, f.GX, f.GY, assets::HangStand()); break;
    case 3: pictureAtDesign(painter, f, 320, 264, assets::LittlePeople()); break;
    case 2: drawPicture(painter, f.GX + 69, f.FY, assets::Hang1()); break;
    case 1: break;
    case 0:
        drawPicture(painter, f.GX, f.GY, assets::HangStand2());
        drawPicture(painter, f.GX + 57, f.FY, assets::Hang5());
        // The other areas waiting to be repainted are painted in the same pass as this one, after
        // it; nothing is repainted from inside this paint.
        break;
    default: break;
    }
}

void dostages(QPainter &painter, QSize size, const Game &game)
{
    const qint64 left = game.guesstogo;
    if (left < 0 || left > 11)
        return;
    for (qint64 n = 11; n >= left; --n) {
        // The final scene draws the second gallows and the last figure in place of the first
        // ones, so stages 4 and 2 are left out.
        if (left == 0 && (n == 4 || n == 2))
            continue;
        stage(painter, size, game, n);
    }
}

void paintHangArea(QPainter &painter, QSize size, Game &game)
{
    if (game.guesstogo == game.ps.maxguesses) {
        // No miss yet: the start picture inside a black outline. The area is cleared first so
        // that nothing of an earlier paint shows where the picture is missing or transparent.
        fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
        drawPictureStretched(painter, insideOutline(size), assets::EvilGuy());
        return;
    }
    // A number of guesses left that has no stages (above 11) still covers the whole area.
    if (game.guesstogo < 0 || game.guesstogo > 11)
        fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
    dostages(painter, size, game);
}

} // namespace board

bool Game::HangArea_MouseDown(qint64, qint64)
{
    if (!ClickToContinueFlag)
        return false;
    if (!refuseNewGameWhileResolving())
        newgame();
    return true;
}
