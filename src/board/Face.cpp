// The face and the window colour.

#include "board/Painters.h"
#include "game/Game.h"

namespace board {

void paintFaceArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

} // namespace board

bool Game::FaceArea_MouseDown(qint64, qint64) { return false; }
