// Stand-ins for the guess and the new game until the real ones arrive; deleted at merge.

#include "game/Game.h"

void Game::doguess(qint64 letterNumber)
{
    const qint64 i = letterNumber - 1;
    if (i < 0 || i > 25 || letters[std::size_t(i)] == 1 || guesstogo < 1 || m_resolving) {
        m_platform.alert.beep();
        return;
    }
    letters[std::size_t(i)] = 1;
    m_window.repaintNow(Area::WordArea);
    m_window.repaintLater(Area::LetterArea);
    m_resolving = true;
    delay(1);  // the guess's own waits
    m_resolving = false;
}

void Game::newgame()
{
    ++m_gameSerial;
    guesstogo = ps.maxguesses;
    letters.fill(0);
    m_window.repaintNow(Area::WordArea);
    m_window.repaintNow(Area::LetterArea);
    m_window.repaintNow(Area::HangArea);
    ClickToContinueFlag = false;
}

bool Game::refuseNewGameWhileResolving()
{
    if (!m_resolving)
        return false;
    m_platform.alert.beep();
    return true;
}
