#pragma once
// Where the device output writes the game's sound stream: the audio server's playback stream
// (AudioServerPort), or a test's stand-in. Used on the stream's thread only.

#include <QtGlobal>

namespace assets {

class OutputPort {
public:
    virtual ~OutputPort() = default;
    // Opens the output to hold up to `frames` frames ahead of what is heard; false when there
    // is none (no audio server, or it does not answer). Opening an open port reopens it with
    // the new length, after what it holds has been played.
    virtual bool open(int frames) = 0;
    // Closes it, or pauses it till it is opened again with the same length, dropping what it
    // still holds: either way the output can rest.
    virtual void close() = 0;
    // The frames written that have not been heard yet; -1 when the output has been lost.
    virtual qint64 held() = 0;
    // Writes frames of the stream; false when the output has been lost.
    virtual bool write(const qint16 *frames, qint64 count) = 0;
};

} // namespace assets
