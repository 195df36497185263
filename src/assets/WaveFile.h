#pragma once
// The game's sound files: WAVE files read into samples as the effects stream plays them.

#include "assets/EffectsOutput.h"

#include <QString>

namespace assets {

// Reads a WAV file of PCM or floating-point samples as the stream plays them; empty when the
// file cannot be read.
EffectsOutput::Samples readWaveSamples(const QString &path);

} // namespace assets
