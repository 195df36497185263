#pragma once
// When the sounds played so far will all have ended, from their lengths, on the game's clock of
// ticks (1/60 second). The sound ports keep one each.

#include <QtGlobal>

namespace assets { class Sound; }

class SoundEnds {
public:
    // A sound started at tick now; an absent sound plays nothing and changes nothing.
    void started(const assets::Sound *sound, qint64 now);
    // Ticks from now until the last of them ends; 0 when all have ended.
    qint64 ticksLeft(qint64 now) const { return m_quietAt > now ? m_quietAt - now : 0; }

    // A length in milliseconds as whole ticks, to the nearest tick.
    static qint64 ticksFor(qint64 milliseconds) { return (milliseconds * 60 + 500) / 1000; }

private:
    qint64 m_quietAt = 0;
};
