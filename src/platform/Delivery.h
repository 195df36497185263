#pragma once
// Work done on threads of the game's own (picture decodes, large folder listings) hands its
// results back to the user-interface thread through the application object, while it is there:
// the game leaving closes the way back before the application object goes, and a late result is
// dropped.

#include <functional>

namespace delivery {

// Opens the way back, once: on the user-interface thread, with an application object.
void open();
// Runs done on the user-interface thread, unless the game is leaving or the way back was never
// opened: then done is dropped. Any thread.
void deliver(std::function<void()> done);
// Whether the game is leaving: from the application's aboutToQuit (or its end, when its loop
// never ran) on. Any thread.
bool leaving();

} // namespace delivery
