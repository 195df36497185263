// The two case arrows: capitals or small letters for the word display and the letter strip.

#include "board/Painters.h"
#include "game/Game.h"

namespace board {

void paintWordUpDownArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

void paintLetterUpDownArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

} // namespace board

bool Game::WordUpDownArea_MouseDown(qint64, qint64) { return false; }
void Game::WordUpDownArea_MouseUp(qint64, qint64) {}
void Game::WordUpDownArea_MouseDrag(qint64, qint64) {}
bool Game::LetterUpDownArea_MouseDown(qint64, qint64) { return false; }
void Game::LetterUpDownArea_MouseDrag(qint64, qint64) {}
void Game::LetterUpDownArea_MouseUp(qint64, qint64) {}
