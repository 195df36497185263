// The word display: the word on one or two lines, its colour and its flashes.

#include "board/Painters.h"
#include "game/Game.h"
#include "assets/Assets.h"

namespace board {

void paintWordArea(QPainter &painter, QSize size, Game &game)
{
    fillAndOutline(painter, size, game.whitecolor, game.blackcolor);
}

} // namespace board

bool Game::WordArea_MouseDown(qint64, qint64) { return false; }

void Game::flashwordarea()
{
    const qint64 flashes = ps.wordflashes;
    qint64 flashIndex = ps.wordareacolorindex + 1;
    if (flashIndex >= 19)
        flashIndex = 0;
    for (qint64 n = 1; n <= flashes; ++n) {
        wordAreaFlashIndex = flashIndex;
        m_window.repaintNow(Area::WordArea);
        if (ps.soundon == 1)
            m_platform.sound.play(assets::guessclick());
        delay(20);
        wordAreaFlashIndex = -1;
        m_window.repaintNow(Area::WordArea);
        if (ps.soundon == 1)
            m_platform.sound.play(assets::guessclick());
        if (n < flashes)
            delay(20);
    }
}
