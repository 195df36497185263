#include "platform/SoundEnds.h"

#include "assets/Sound.h"

void SoundEnds::started(const assets::Sound *sound, qint64 now)
{
    if (!sound)
        return;
    // A sound played again while it still plays starts from its beginning: its end moves on.
    m_quietAt = qMax(m_quietAt, now + ticksFor(sound->milliseconds()));
}
