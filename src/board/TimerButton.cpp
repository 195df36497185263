// The timer button: shows whether a time limit is set and the timer runs; opens the preferences.

#include "board/Painters.h"
#include "game/Game.h"

namespace board {

void paintTimerArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

} // namespace board

bool Game::TimerArea_MouseDown(qint64, qint64) { return false; }
void Game::TimerArea_MouseDrag(qint64, qint64) {}
void Game::TimerArea_MouseUp(qint64, qint64) {}
