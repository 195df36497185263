#pragma once
// Where the device output writes the game's sound stream: the audio server's playback stream
// (audioServerPort()), or a test's stand-in. Used on the stream's thread only.
//
// Every call returns by its deadline: what the port could not do by then (the server did not
// answer, gave no room, did not finish an operation) counts as the output lost, and the port
// lets go of it, so that the next open() starts afresh.

#include <QDeadlineTimer>
#include <QStringList>
#include <QtGlobal>

namespace assets {

class OutputPort {
public:
    virtual ~OutputPort() = default;
    // Opens the output to hold up to `frames` frames ahead of what is heard; false when there
    // is none (no audio server, or it does not answer). An open port takes the new length in
    // place, keeping what it holds and playing on; a paused one is let go at the next write.
    virtual bool open(int frames, QDeadlineTimer deadline) = 0;
    // Closes it, or pauses it till it is opened again, dropping what it still holds: either way
    // the output can rest.
    virtual void close(QDeadlineTimer deadline) = 0;
    // The frames written that have not been heard yet; -1 when the output has been lost.
    virtual qint64 held(QDeadlineTimer deadline) = 0;
    // Writes frames of the stream, all of them; false when the output has been lost.
    virtual bool write(const qint16 *frames, qint64 count, QDeadlineTimer deadline) = 0;
    // The folders, nearest first, where the output appears when it comes back (the audio
    // server's socket): while it is lost, the first of them that exists is watched, and a change
    // in it has the output looked for again soon. None: it is only looked for now and then.
    virtual QStringList comesBackIn() const { return {}; }
};

} // namespace assets
