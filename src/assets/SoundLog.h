#pragma once
// The sound's log, off unless asked for (QT_LOGGING_RULES="quillgrove.sound.debug=true"): every
// sound started, by name, to check the game's sound against a recording of its output, every
// sound file read, and when the output rests, wakes, is lost and comes back.

#include <QLoggingCategory>

namespace assets {

Q_DECLARE_LOGGING_CATEGORY(lcSound)

} // namespace assets
