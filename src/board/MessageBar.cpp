// The message bar: the title, the hint invitation, the hint and the continue prompt.

#include "board/Painters.h"
#include "game/Game.h"

namespace board {

void paintMessageArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

} // namespace board

bool Game::MessageArea_MouseDown(qint64, qint64) { return false; }
void Game::MessageArea_MouseDrag(qint64, qint64) {}
void Game::MessageArea_MouseUp(qint64, qint64) {}

bool Game::hintAvailable() const
{
    return !thenexthinttext.isEmpty() && (ps.hintmode == 1 || (ps.hintmode == 2 && guesstogo == 1));
}

void Game::drawhintarea(qint64 kind)
{
    gHINTTYPE = kind;
    m_window.repaintLater(Area::MessageArea);
}
