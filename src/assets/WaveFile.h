#pragma once
// The game's sound files: WAVE files read into samples as the sound stream plays them.

#include "assets/SoundMixer.h"

#include <QString>

#include <functional>

namespace assets {

// Reads a WAV file of PCM or floating-point samples as the stream plays them; empty when the
// file cannot be read.
SoundMixer::Samples readWaveSamples(const QString &path);

// Mono frames at rate frames a second, brought to the stream's rate by linear interpolation.
// frameAt(k) gives frame k, 0 <= k < frames, full scale being 1 (a frame's channels averaged);
// anything louder is held at full scale. Empty when there are no frames.
SoundMixer::Samples toStreamRate(qint64 frames, int rate, const std::function<double(qint64)> &frameAt);

} // namespace assets
