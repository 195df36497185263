// The statistics box: cumulative and current statistics on two aligned lines.

#include "board/Painters.h"
#include "game/Game.h"

namespace board {

void paintScoreArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

} // namespace board

bool Game::ScoreArea_MouseDown(qint64, qint64) { return false; }
