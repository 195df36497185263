// The guess timer: two warning ticks before the limit, a forfeited guess on the tick after it.

#include "game/Game.h"

#include "assets/Assets.h"

void Game::MyTimer_Action()
{
    // A tick that arrives while a guess is being resolved waits for nothing: it is dropped.
    if (m_resolving || quitting())
        return;
    if (ps.timerchoice == 0)
        return;
    SecondsSinceGuess += 1;
    const qint64 s = SecondsSinceGuess;
    const qint64 limit = thetimelimit;
    if (s > limit) {
        if (ps.soundon == 1)
            m_platform.sound.play(assets::timesup());
        blowaguess();
        tick1flag = 0;
        tick2flag = 0;
        SecondsSinceGuess = 0;
    } else if (s == limit) {
        if (tick2flag == 0) {
            if (ps.soundon == 1)
                m_platform.sound.play(assets::tick());
            tick2flag = 1;
        }
    } else if (s == limit - 1) {
        if (tick1flag == 0) {
            if (ps.soundon == 1)
                m_platform.sound.play(assets::tick());
            tick1flag = 1;
        }
    }
}

void Game::StopTheTimer()
{
    m_window.setGuessTimerEnabled(false);
    m_window.repaintNow(Area::TimerArea);
}
