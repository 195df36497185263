#pragma once

#include "assets/OutputPort.h"

#include <memory>

namespace assets {

// A port on the audio server's default output (PulseAudio, or a server that speaks its
// protocol), on libpulse's threaded main loop: the loop's thread is the game's sound thread.
// libpulse is loaded at the first port; without it the port never connects. Made on a thread
// with a Qt event loop, which watches where a lost server's socket appears.
std::unique_ptr<OutputPort> audioServerPort();

// What the port's stream asks of the server when it is to hold `frames` frames ahead, in frames:
// how much it holds, and how much of that must be there before the server plays it (at first,
// and again after a pause or after running dry).
struct StreamAsk {
    qint64 length = 0;
    qint64 start = 0;
};
StreamAsk serverStreamAsk(qint64 frames);

} // namespace assets
