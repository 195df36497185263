#pragma once

#include <sys/types.h>

namespace assets {

// Asks for real-time scheduling of a thread of the game's (by its id), as audio programs do, so
// a busy machine does not hold up the sound output: directly where the limits allow it, else
// through the desktop's RealtimeKit. Without either it runs as before, silently.
void askForRealTime(pid_t thread);

} // namespace assets
