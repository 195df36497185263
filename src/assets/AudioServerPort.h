#pragma once

#include "assets/OutputPort.h"

#include <memory>

namespace assets {

// A port on the audio server's default output (PulseAudio, or a server that speaks its
// protocol). libpulse is loaded at the first call; without it, or without a server, the port
// never opens.
std::unique_ptr<OutputPort> audioServerPort();

} // namespace assets
