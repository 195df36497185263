// The category picture: the category, or the word's own picture once its game has ended.

#include "board/Painters.h"
#include "game/Game.h"

namespace board {

void paintCatPictArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

} // namespace board

bool Game::CatPictArea_MouseDown(qint64, qint64) { return false; }
