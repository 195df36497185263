// The remaining-guess column: one bar per guess left.

#include "board/Painters.h"
#include "game/Game.h"
#include "assets/Assets.h"

namespace board {

void paintGuessArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

} // namespace board

bool Game::GuessArea_MouseDown(qint64, qint64) { return false; }

void Game::flashguessarea()
{
    guessAreaFlashIndex = 11;
    m_window.repaintNow(Area::GuessArea);
    if (ps.soundon == 1)
        m_platform.sound.play(assets::guessclick());
    delay(10);
    guessAreaFlashIndex = -1;
    m_window.repaintNow(Area::GuessArea);
    if (ps.soundon == 1)
        m_platform.sound.play(assets::guessclick());
}
