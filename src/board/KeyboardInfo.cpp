// Typed letters and the information text area.

#include "board/Painters.h"
#include "game/Game.h"


bool Game::InfoTextArea_MouseDown(qint64, qint64) { return false; }
bool Game::InfoTextArea_KeyDown(const QString &) { return false; }

void Game::drawinfotext(const QString &text)
{
    infotext = text;
    m_window.showInfoText(text);
    m_window.repaintNow(Area::InfoTextArea);
}
