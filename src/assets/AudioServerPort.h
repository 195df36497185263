#pragma once

#include "assets/OutputPort.h"

#include <memory>

namespace assets {

// A port on the audio server's default output (PulseAudio, or a server that speaks its
// protocol), on libpulse's threaded main loop: the loop's thread is the game's sound thread.
// libpulse is loaded at the first port; without it the port never connects. Made on a thread
// with a Qt event loop, which watches where a lost server's socket appears.
std::unique_ptr<OutputPort> audioServerPort();

} // namespace assets
