// The letter strip: 26 letter icons; a press and release on a free letter guesses it.

#include "board/Painters.h"
#include "game/Game.h"

namespace board {

void paintLetterArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

} // namespace board

bool Game::LetterArea_MouseDown(qint64, qint64) { return false; }
void Game::LetterArea_MouseDrag(qint64, qint64) {}
void Game::LetterArea_MouseUp(qint64, qint64) {}

void Game::figurelettericonsxpositions(qint64 width)
{
    const qint64 gap = (width - 546) / 27;
    for (qint64 i = 1; i <= 26; ++i)
        lettericonxpos[std::size_t(i - 1)] = gap + 5 + (i - 1) * (gap + 21);
}
