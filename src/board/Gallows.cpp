// The gallows scene: a little desert town that fills in stage by stage with every miss.

#include "board/Painters.h"
#include "game/Game.h"

namespace board {

void paintHangArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

} // namespace board

bool Game::HangArea_MouseDown(qint64, qint64) { return false; }
