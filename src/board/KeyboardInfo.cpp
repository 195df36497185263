// Typed letters and the information text area.

#include "assets/Assets.h"
#include "game/Game.h"

bool Game::InfoTextArea_MouseDown(qint64, qint64)
{
    if (ClickToContinueFlag && !refuseNewGameWhileResolving())
        newgame();
    return true;  // taken in every case: no insertion point, no selection by the mouse
}

bool Game::InfoTextArea_KeyDown(const QString &key)
{
    if (ClickToContinueFlag) {
        // Any key goes on to the next game, and does nothing in it.
        if (!refuseNewGameWhileResolving())
            newgame();
        return true;
    }
    if (key.isEmpty())
        return false;

    // Only the letters A to Z, in either case; accented letters, digits, punctuation, blanks and
    // control keys are left to the text area. A key of several characters counts by its first.
    const char16_t c = key.at(0).unicode();
    qint64 k = -1;
    if (c >= u'A' && c <= u'Z')
        k = c - u'A';
    else if (c >= u'a' && c <= u'z')
        k = c - u'a';
    if (k < 0)
        return false;

    if (letters[std::size_t(k)] == 1) {
        if (ps.soundon == 1)
            m_platform.sound.play(assets::Scratch());
        return false;
    }
    // A letter typed while a guess is being resolved waits its turn (doguess queues it).
    doguess(k + 1);
    return true;
}

void Game::drawinfotext(const QString &text)
{
    m_window.showInfoText(text);
    infotext = text;
    m_window.repaintNow(Area::InfoTextArea);
}
