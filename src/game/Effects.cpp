// Random sound effects, the one source of random numbers, and waits that keep events flowing.

#include "game/Game.h"

#include "app/Failures.h"

template <std::size_t N>
void Game::playRandomSound(const std::array<SoundRef, N> &table)
{
    if (ps.soundon != 1)
        return;
    const qint64 index = getrandomnumber(0, qint64(N) - 1);
    m_platform.sound.play(table[std::size_t(index)]);
}

void Game::playmissletter() { playRandomSound(MissLetterSounds); }
void Game::playgotletter() { playRandomSound(GotLetterSounds); }
void Game::playwingame() { playRandomSound(WinGameSounds); }
void Game::playlosegame() { playRandomSound(LoseGameSounds); }

qint64 Game::getrandomnumber(qint64 low, qint64 high)
{
    if (!theglobrand)
        throw NilObjectException("the random generator does not exist yet");
    if (high < low)
        return low;
    return theglobrand->between(low, high);
}

void Game::delay(qint64 ticks)
{
    // Once the game is closing, a wait ends at once: the program is on its way out. Between
    // events the thread sleeps until the next one or the wait's last tick.
    const qint64 start = m_platform.events.ticks();
    const qint64 due = start + ticks;
    while (!quitting() && m_platform.events.ticks() < due)
        m_platform.events.processEvents(due);
}
