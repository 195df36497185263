#pragma once
// The one audio stream every sound of the game plays through: it mixes whatever is playing, and
// plays it out whole. Qt 6.4's QSoundEffect opens a stream per play and stops it as soon as the
// samples have been handed over, dropping what the output still holds: the ends of the sounds, or
// on a slow output whole sounds, were never heard.
//
// The stream is pulled on a thread of its own, so a busy or stalled user-interface thread never
// starves it, and an audio server that is slow to answer never holds up the game: on the
// machine's output, libpulse's loop thread, as the audio server asks for it (see OutputDriver).
// About a second after the last sound has ended the stream rests and nothing runs until the next
// play wakes it. When the output is lost (the audio server ended), it is looked for again now
// and then, and the stream plays again once it is back.

#include "assets/OutputDriver.h"
#include "assets/OutputPort.h"
#include "assets/SoundMixer.h"

#include <QObject>

#include <functional>
#include <memory>

namespace assets {

class SoundStream {
public:
    // The mixer of the application's stream while it has an output: playing, or resting (a play
    // wakes it). nullptr when nothing would be heard: before the output is open (the first call
    // starts opening it on the stream's own thread and returns at once), without an audio
    // output, while the output is lost (until it is back), after the stream has closed, and
    // without an application object. Any thread may call it; a call while the output is lost
    // has it looked for again at once, and when it had played before (an audio server that may
    // have come back) returns the mixer: what is played then is heard if the output is back in
    // time, and told over if not.
    static SoundMixer *mixer();

    // What pulls the samples of the application's stream, made on the stream's thread and
    // living there: by default the machine's audio output. It calls setOutputOpen() when it can
    // and can no longer play; nullptr for none.
    using Output = std::function<QObject *(SoundMixer &mixer)>;
    // Replaces what pulls the application's stream (closes the one open now). Tests give a reader
    // of their own, so the stream can be heard without an audio device.
    static void openWith(Output output);

    // The machine's audio output (the audio server's default output), or a port of a test's,
    // driven by an OutputDriver. The port is made on the stream's thread.
    using MakePort = std::function<std::unique_ptr<OutputPort>()>;
    static Output deviceOutput();
    static Output deviceOutput(MakePort port, OutputDriver::Timing timing);
};

} // namespace assets
